#pragma once

#include <QByteArray>

#include <memory>

namespace Application {

namespace Internal {
class LampInfoPrivate;
}

// A lamp described by name, model and serial number.
class LampInfo
{
public:
    LampInfo();
    LampInfo(LampInfo const &other);
    LampInfo &operator=(LampInfo const &other);
    virtual ~LampInfo();

    QByteArray name() const;
    QByteArray model() const;
    QByteArray serialNumber() const;

    bool operator!=(LampInfo const &other) const;
    bool operator==(LampInfo const &other) const;

private:
    std::unique_ptr<Internal::LampInfoPrivate> d;
};

} // namespace Application
