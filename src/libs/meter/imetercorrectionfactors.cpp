#include "imetercorrectionfactors.h"

#include "internal/meterfiles.h"

namespace Meter {
namespace Internal {

class IMeterCorrectionFactorsPrivate
{
public:
    bool modified = false;
    QString saveFailure;
    QStringList changedBeforeFailure;
};

} // namespace Internal

IMeterCorrectionFactors::IMeterCorrectionFactors()
    : d(new Internal::IMeterCorrectionFactorsPrivate)
{ }

IMeterCorrectionFactors::~IMeterCorrectionFactors()
{
    delete d;
}

bool IMeterCorrectionFactors::isModified() const
{
    return d->modified;
}

void IMeterCorrectionFactors::setModified(bool modified)
{
    d->modified = modified;
}

QString IMeterCorrectionFactors::saveFailure() const
{
    return d->saveFailure;
}

QStringList IMeterCorrectionFactors::changedBeforeFailure() const
{
    return d->changedBeforeFailure;
}

void IMeterCorrectionFactors::setSaveOutcome(QString const &failure, QStringList const &changed)
{
    d->saveFailure = failure;
    d->changedBeforeFailure = changed;
}

bool IMeterCorrectionFactors::saveData(QByteArray const &data, QString const &folder,
                                       QString const &fileName, bool overwrite) const
{
    return Internal::saveFile(data, folder, fileName, overwrite);
}

} // namespace Meter
