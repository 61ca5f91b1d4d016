/*
 * Describes a firmware package that can be filled from whole package bytes or from a payload, with
 * version, revision and description set separately. Both ways of filling report refusal through
 * their result.
 */
#pragma once

#include <QByteArray>
#include <QString>

namespace Meter {

// A firmware package for an instrument.
class IMeterFirmwarePackage
{
public:
    virtual ~IMeterFirmwarePackage() = default;

    virtual QByteArray data() const = 0;
    virtual bool setData(QByteArray const &data) = 0;
    virtual bool isEmpty() const = 0;
    virtual QString filter() const = 0;
    virtual QString fileExtension() const = 0;
    virtual int majorVersion() const = 0;
    virtual void setMajorVersion(int version) = 0;
    virtual int minorVersion() const = 0;
    virtual void setMinorVersion(int version) = 0;
    virtual QByteArray revision() const = 0;
    virtual void setRevision(QByteArray const &revision) = 0;
    virtual QString description() const = 0;
    virtual void setDescription(QString const &description) = 0;
    virtual int size() const = 0;
    virtual bool isEncrypted() const = 0;
    virtual bool isRaw() const = 0;
    virtual bool isValid() const = 0;
    virtual QByteArray payload() const = 0;
    // The encryption state comes in with the payload because the interface has no other setter for
    // it, so new payload bytes always need the matching flag.
    virtual bool setPayload(QByteArray const &payload, bool encrypted) = 0;
};

} // namespace Meter
