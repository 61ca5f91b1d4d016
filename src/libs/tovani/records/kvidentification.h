/*
 * Declares two record classes that wrap fixed-size binary images: one can be edited field by
 * field, the other can only be replaced whole and read. In both, setData judges the bytes and sets
 * what isEmpty() returns, while data() hands back a full-size image even when the record is empty.
 */
#pragma once

#include <QByteArray>
#include <QScopedPointer>
#include <QString>

namespace Tovani {

namespace Internal {
class KVIdentificationPrivate;
}

// The 128-byte head identification image: identity and firmware version.
class KVIdentification
{
public:
    static constexpr int ImageSize = 128;

    KVIdentification();
    explicit KVIdentification(QByteArray const &image);
    // Defined in the source file, where the private class is complete and QScopedPointer can
    // delete it.
    virtual ~KVIdentification();

    virtual bool isEmpty() const;
    virtual bool setData(QByteArray const &image);
    virtual QByteArray data() const;

    QByteArray serialNumber() const;
    void setSerialNumber(QByteArray const &serialNumber);
    QByteArray model() const;
    void setModel(QByteArray const &model);
    int modelNumber() const;
    void setModelNumber(int number);
    QString userGivenName() const;
    void setUserGivenName(QString const &name);
    int majorVersion() const;
    void setMajorVersion(int version);
    int minorVersion() const;
    void setMinorVersion(int version);
    QString version() const;
    void setVersion(QString const &version);
    bool supportsAsyncMeasurement() const;
    void setSupportsAsyncMeasurement(bool supported);

private:
    KVIdentification(KVIdentification const &) = delete;
    KVIdentification &operator=(KVIdentification const &) = delete;

    QScopedPointer<Internal::KVIdentificationPrivate> d;
};

// The 80-byte measurement status record.
class KVStatus
{
public:
    static constexpr int ImageSize = 80;

    KVStatus();
    explicit KVStatus(QByteArray const &image);
    virtual ~KVStatus();

    virtual bool isEmpty() const;
    virtual bool setData(QByteArray const &image);
    virtual QByteArray data() const;

    quint32 measurementStatus() const;
    int error() const;

private:
    KVStatus(KVStatus const &) = delete;
    KVStatus &operator=(KVStatus const &) = delete;

    QByteArray m_image;
    // Changes together with m_image: an accepted image clears it, and a refused one sets it and
    // puts a blank record in place.
    bool m_empty = true;
};

} // namespace Tovani
