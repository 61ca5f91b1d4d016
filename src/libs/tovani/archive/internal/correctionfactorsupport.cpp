#include "correctionfactorsupport.h"

#include "../kvarchive.h"
#include "../kvarchiveitems.h"
#include "kvarchiveprivate.h"
#include <tovani/commit/calibrationcommit.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/records/kvconfiguration.h>

#include <cmath>

namespace Tovani {
namespace Internal {

ArchiveHold holdArchive(QWeakPointer<KVArchive> const &archive)
{
    ArchiveHold hold;
    hold.archive = archive.toStrongRef();
    if (!hold.archive)
        return hold;
    hold.configuration = dynamic_cast<KVConfiguration *>(hold.archive->configuration().data());
    hold.chromaticity
        = dynamic_cast<KVChromaticityCorrection *>(hold.archive->chromaticityCorrection().data());
    hold.system = dynamic_cast<KVSystemCorrection *>(hold.archive->systemCorrection().data());
    return hold;
}

QString correctionFileName(KVConfiguration const &configuration, QString const &extension,
                           int position)
{
    return archiveItemName(KVArchivePrivate::baseName(configuration), extension, position);
}

bool reachesMeter(ArchiveHold const &hold)
{
    return hold.archive && hold.archive->isConnected();
}

bool uploadHeldImage(ArchiveHold const &hold, QString const &extension, short index)
{
    return hold.archive && hold.archive->uploadHeldImage(extension, index);
}

FactorImages::FactorImages(ArchiveHold const &hold, QString const &title)
    : m_hold(hold)
    , m_stage(hold.archive ? hold.archive->parts() : nullptr)
{
    m_stage.title = title;
}

Meter::CorrectionSaveOutcome FactorImages::commit(QDir const &folder)
{
    Meter::CorrectionSaveOutcome const done = m_changes > 0
        ? Meter::CorrectionSaveOutcome::saved()
        : Meter::CorrectionSaveOutcome::unchanged();
    if (m_stage.writes.isEmpty())
        return done;
    Colorimeter::CalibrationFinish const finish
        = CalibrationCommit::commitStages(m_hold.archive->parts(), { m_stage }, folder.path());
    return finish.succeeded
        ? done
        : Meter::CorrectionSaveOutcome::failed(finish.cause, finish.changedSteps);
}

bool fuzzyEqual(double a, double b)
{
    double const x = 1.0 + a;
    double const y = 1.0 + b;
    return std::fabs(x - y) * 1e12 <= std::min(std::fabs(x), std::fabs(y));
}

bool fuzzyEqualFloat(float a, float b)
{
    float const x = 1.0f + a;
    float const y = 1.0f + b;
    return std::fabs(x - y) * 100000.0f <= std::min(std::fabs(x), std::fabs(y));
}

} // namespace Internal
} // namespace Tovani
