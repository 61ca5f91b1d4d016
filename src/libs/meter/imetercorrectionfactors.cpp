/*
 * Holds the state common to correction factor sets behind a private pointer: an edited flag and
 * the values last noted as read. The two are independent, so noting values does not clear the
 * flag.
 */
#include "imetercorrectionfactors.h"

#include "internal/meterfiles.h"

namespace Meter {
namespace Internal {

class IMeterCorrectionFactorsPrivate
{
public:
    bool modified = false;
    // Tells a read that gave no values from no read at all; the map is empty in both cases.
    bool hasRead = false;
    QMap<QString, double> read;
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

void IMeterCorrectionFactors::setValuesAsRead(QMap<QString, double> const &values)
{
    // Replaces the earlier map whole, so names absent from the new one are gone.
    d->read = values;
    d->hasRead = true;
}

QMap<QString, double> IMeterCorrectionFactors::valuesAsRead() const
{
    return d->read;
}

bool IMeterCorrectionFactors::hasValuesAsRead() const
{
    return d->hasRead;
}

bool IMeterCorrectionFactors::saveData(QByteArray const &data, QString const &folder,
                                       QString const &fileName, bool overwrite) const
{
    // The modified flag stays as it was, even after a successful write.
    return Internal::saveFile(data, folder, fileName, overwrite);
}

} // namespace Meter
