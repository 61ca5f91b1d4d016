#pragma once

#include "correctionsaveoutcome.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>

class QDir;

namespace Meter {

namespace Internal {
class IMeterCorrectionFactorsPrivate;
}

// A set of correction factors of one instrument that the calibration tools
// edit and save as a file.
class IMeterCorrectionFactors
{
public:
    IMeterCorrectionFactors();
    virtual ~IMeterCorrectionFactors();

    virtual int type() const = 0;
    virtual bool isValid() const { return false; }
    virtual bool isModified() const;
    virtual QByteArray serialNumber() const { return QByteArray(); }
    virtual QByteArray model() const { return QByteArray(); }
    virtual bool reset() = 0;
    virtual bool load() = 0;
    // Stores the edits; the outcome says whether they were stored and, when
    // not, why and what the instrument took before the failure.
    virtual CorrectionSaveOutcome save(QDir const &folder) = 0;
    virtual void setModified(bool modified);

    // Writes data as folder/fileName, creating the folder when missing. An
    // existing file is kept (and true returned) unless overwrite is set.
    // A file name that would leave the folder is refused.
    bool saveData(QByteArray const &data, QString const &folder, QString const &fileName,
                  bool overwrite) const;

private:
    IMeterCorrectionFactors(IMeterCorrectionFactors const &) = delete;
    IMeterCorrectionFactors &operator=(IMeterCorrectionFactors const &) = delete;

    Internal::IMeterCorrectionFactorsPrivate *d;
};

using MeterCorrectionFactorsPtr = QSharedPointer<IMeterCorrectionFactors>;

} // namespace Meter
