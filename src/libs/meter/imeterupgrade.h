#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

namespace Meter {

class IMeterFirmwarePackage;

// Upgrades an instrument's firmware from a package file.
class IMeterUpgrade : public QObject
{
    Q_OBJECT

public:
    IMeterUpgrade();
    ~IMeterUpgrade() override;

    virtual void setPath(QString const &path) = 0;
    virtual QString path() const = 0;
    virtual QSharedPointer<IMeterFirmwarePackage> package() = 0;
    virtual bool supportsReset() const = 0;
    virtual QString filter() const = 0;
    virtual QString errorString() const = 0;
    // Named values about the package or the meter.
    virtual QVariantMap information() const = 0;
    virtual QString fileExtension() const = 0;
    // Fills reason when it refuses.
    virtual bool canUpgrade(QString *reason) const = 0;
    virtual bool upgrade() = 0;

signals:
    void progress(QString text, int value);
};

} // namespace Meter
