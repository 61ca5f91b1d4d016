#pragma once

#include "correctionsaveoutcome.h"

#include <QByteArray>
#include <QMap>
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
    // Reads what the set was loaded from afresh from the instrument, so that
    // a load() then takes the factors the instrument holds now (another
    // program or a calibration may have written it since); the set's own
    // factors are not touched, so that this may run off the window's
    // thread. False when the instrument did not hand everything out; a set
    // without an instrument has nothing to read and answers true.
    virtual bool readAfresh() { return true; }
    // Stores the edits; the outcome says whether they were stored and, when
    // not, why and what the instrument took before the failure.
    virtual CorrectionSaveOutcome save(QDir const &folder) = 0;
    virtual void setModified(bool modified);

    // The values an editor showed of the set as it was last read (loaded,
    // read afresh or saved), by the editor's own names for them: kept with
    // the set, which outlives each table shown of it, so that the question
    // before a save can name each value the user changed.
    void setValuesAsRead(QMap<QString, double> const &values);
    QMap<QString, double> valuesAsRead() const;
    bool hasValuesAsRead() const;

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
