#pragma once

#include <colorimeter/icolorimeterupgrade.h>

#include <QScopedPointer>

namespace Tovani {

class KVMeterParts;

namespace Internal {
class KVUpgradePrivate;
} // namespace Internal

// Writes new firmware into one of the maker's meters: page by page into the
// meter's upload area with read-back, then saved, signed and booted. Made by
// the meter's upgrade() for each request. The whole run holds the meter's
// busy mark, so other operations are refused meanwhile. A file is refused
// when it is chosen (the path is then empty and the error text says why)
// when it cannot be read, is too large for either form, or bears the
// package's extension without being a package image.
class KVUpgrade : public Colorimeter::IColorimeterUpgrade
{
    Q_OBJECT

public:
    KVUpgrade();
    explicit KVUpgrade(KVMeterParts *parts);
    ~KVUpgrade() override;

    void setPath(QString const &path) override;
    QString path() const override;
    QSharedPointer<Meter::IMeterFirmwarePackage> package() override;
    bool supportsReset() const override { return false; }
    QString filter() const override;
    QString errorString() const override;
    QVariantMap information() const override { return {}; }
    QString fileExtension() const override;
    bool canUpgrade(QString *message) const override;
    bool upgrade() override;

    // A raw firmware file carries no check words: nothing shows that it is
    // firmware for this meter. It is flashed only after the user confirmed
    // it (the upgrade pane asks); a new path withdraws the confirmation.
    void confirmRawFirmware(bool confirmed = true);
    bool isRawFirmwareConfirmed() const;

    // How far the last run wrote into the meter before it ended: nothing
    // (refused before the first exchange that writes), the upload area (the
    // firmware the meter runs is not replaced before the save), or the saved
    // firmware (the save was asked for).
    enum class Written { Nothing, UploadArea, SavedFirmware };
    Written written() const;

private:
    QScopedPointer<Internal::KVUpgradePrivate> d;
};

} // namespace Tovani
