#pragma once

#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

namespace Tovani {

class KVArchive;
class KVChromaticityCorrection;
class KVConfiguration;
class KVSystemCorrection;

namespace Internal {

// What a correction-factor set takes hold of before it reads or writes: the
// archive (kept alive for the operation) and those of its records that are of
// the maker's classes; any other record counts as absent.
struct ArchiveHold
{
    QSharedPointer<KVArchive> archive;
    KVConfiguration *configuration = nullptr;
    KVChromaticityCorrection *chromaticity = nullptr;
    KVSystemCorrection *system = nullptr;
};

ArchiveHold holdArchive(QWeakPointer<KVArchive> const &archive);

// The name an archive folder gives the item: model number, cleaned serial
// number, extension and, for a position, its number from 01.
QString correctionFileName(KVConfiguration const &configuration, QString const &extension,
                           int position = -1);

// |(1 + a) - (1 + b)| * 10^12 <= min(|1 + a|, |1 + b|), in double.
bool fuzzyEqual(double a, double b);
// The same in single precision with 10^5.
bool fuzzyEqualFloat(float a, float b);

} // namespace Internal
} // namespace Tovani
