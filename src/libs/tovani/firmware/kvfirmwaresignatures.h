#pragma once

#include <QScopedPointer>

namespace Tovani {

namespace Internal {
class KVFirmwareSignaturesPrivate;
}

// The firmware signatures of one of the maker's meters as an object of its
// own. The upgrade keeps the signature record itself; this class holds
// nothing yet and nothing makes one.
class KVFirmwareSignatures
{
public:
    KVFirmwareSignatures();
    virtual ~KVFirmwareSignatures();

private:
    KVFirmwareSignatures(KVFirmwareSignatures const &) = delete;
    KVFirmwareSignatures &operator=(KVFirmwareSignatures const &) = delete;

    QScopedPointer<Internal::KVFirmwareSignaturesPrivate> d;
};

} // namespace Tovani
