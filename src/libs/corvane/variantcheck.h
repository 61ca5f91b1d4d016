#pragma once

class QByteArray;

namespace Application {

// Checks bytes from outside (files, archives, drops) before Qt's data stream
// reads them: Qt reserves room for as many elements as a stream announces,
// so a damaged count would make it ask for gigabytes and abort. The bytes
// (stream version 12) are accepted only when every container announces no
// more elements than the bytes left can hold, nesting stays within 64
// levels and every value is of a type the system's states are made of.
// Nothing is built.

// One QVariant at the start of the bytes.
bool isReadableVariant(QByteArray const &bytes);
// One QMap<QString, QVariant> at the start of the bytes.
bool isReadableVariantMap(QByteArray const &bytes);

} // namespace Application
