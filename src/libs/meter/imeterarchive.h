#pragma once

#include <core/selfreference.h>
#include <meter/meterarchiveitem.h>

#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace Meter {

class IMeterCorrectionFactors;

// The backup archive of one meter: every instrument image as an item, saved
// to and opened from files, downloaded from and uploaded into the meter.
class IMeterArchive : public Core::SelfReference<IMeterArchive>
{
public:
    ~IMeterArchive() override = default;

    virtual bool isConnected() const = 0;
    virtual bool download() = 0;
    virtual bool upload(QList<MeterArchiveItemPtr> items) = 0;
    virtual bool upload(QString const &path, short index) = 0;
    virtual bool open(QStringList const &paths) = 0;
    virtual bool open(QString const &path) = 0;
    virtual bool save(QString const &path, bool overwrite) = 0;
    virtual bool containsArchive(QString const &path) const = 0;
    virtual bool supportsPackage() const = 0;
    virtual bool isPacked() const = 0;
    virtual QString filter() const = 0;
    virtual QString errorString() const = 0;
    virtual QList<MeterArchiveItemPtr> savedItems() const = 0;
    virtual QList<MeterArchiveItemPtr> openedItems() const = 0;
    virtual short correctionFactorsCount() const = 0;
    virtual QList<QSharedPointer<IMeterCorrectionFactors>> correctionFactorsList() const = 0;
    virtual QSharedPointer<IMeterCorrectionFactors> correctionFactors(int type) const = 0;
};

} // namespace Meter
