#pragma once

#include <meter/imeterfirmwarepackage.h>

#include <QScopedPointer>

namespace Tovani {

namespace Internal {
class KVFirmwarePackagePrivate;
}

// The firmware carrier of the maker's meters: a 124,928-byte image with a
// header, text fields, version numbers, a payload of firmware bytes (plain or
// enciphered with AES-128-CBC) and three CRC-16 check words. Any other file
// of at most 124,671 bytes is taken as raw firmware.
class KVFirmwarePackage : public Meter::IMeterFirmwarePackage
{
public:
    KVFirmwarePackage();
    explicit KVFirmwarePackage(QByteArray const &bytes);
    ~KVFirmwarePackage() override;

    QByteArray data() const override;
    bool setData(QByteArray const &bytes) override;
    bool isEmpty() const override;
    QString filter() const override;
    QString fileExtension() const override;
    int majorVersion() const override;
    void setMajorVersion(int version) override;
    int minorVersion() const override;
    void setMinorVersion(int version) override;
    QByteArray revision() const override;
    void setRevision(QByteArray const &revision) override;
    QString description() const override;
    void setDescription(QString const &description) override;
    int size() const override;
    bool isEncrypted() const override;
    bool isRaw() const override;
    bool isValid() const override;
    // The payload, deciphered when it is enciphered; empty when the key file
    // cannot be read.
    QByteArray payload() const override;
    // Stores a payload (cut to the payload area), enciphered when asked, and
    // computes the check words. False only when enciphering is asked and the
    // key file cannot be read; the package is then unchanged.
    bool setPayload(QByteArray const &payload, bool encrypt) override;

    static constexpr int ImageSize = 124928;
    static constexpr int PayloadOffset = 246;
    static constexpr int PayloadArea = 124672;
    // The largest raw firmware: one byte less than the payload area.
    static constexpr int MaximumRawSize = 124671;

private:
    KVFirmwarePackage(KVFirmwarePackage const &) = delete;
    KVFirmwarePackage &operator=(KVFirmwarePackage const &) = delete;

    QScopedPointer<Internal::KVFirmwarePackagePrivate> d;
};

} // namespace Tovani
