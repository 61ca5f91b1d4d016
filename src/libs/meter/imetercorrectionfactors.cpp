#include "imetercorrectionfactors.h"

#include "internal/meterfiles.h"

namespace Meter {
namespace Internal {

class IMeterCorrectionFactorsPrivate
{
public:
    bool modified = false;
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

bool IMeterCorrectionFactors::saveData(QByteArray const &data, QString const &folder,
                                       QString const &fileName, bool overwrite) const
{
    return Internal::saveFile(data, folder, fileName, overwrite);
}

} // namespace Meter
