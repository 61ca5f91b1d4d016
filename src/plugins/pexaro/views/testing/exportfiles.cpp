/*
 * Helpers that read an export back as text, check or cut off its signed block, and turn a state
 * value into bytes.
 */
#include "exportfiles.h"

#include <pexaro/views/common/signedexport.h>

#include <crypt/keyfiles.h>
#include <crypt/security.h>

#include <QDataStream>
#include <QFile>
#include <QVariant>

namespace ViewsTesting {

QString readFile(QString const &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool verifies(QString const &text)
{
    return Crypt::Security::authenticateMessage(Crypt::KeyFiles::publicKey(), text,
                                                Pexaro::Internal::SignedExport::beginMarker,
                                                Pexaro::Internal::SignedExport::endMarker);
}

QString unsignedPart(QString const &text)
{
    // Without a begin marker indexOf gives -1, and left(-1) returns the whole text.
    return text.left(text.indexOf(Pexaro::Internal::SignedExport::beginMarker));
}

QByteArray rawState(QVariant const &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // A fixed version keeps the byte layout the same whichever Qt runs the code.
    stream.setVersion(12);
    stream << value;
    return bytes;
}

} // namespace ViewsTesting
