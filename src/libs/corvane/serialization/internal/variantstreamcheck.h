#pragma once

#include <QMap>
#include <QVariant>

class QByteArray;

namespace Application {

class ArrivingBytes;

namespace Internal {

// Checks outside bytes before Qt's data stream reads them. Qt reserves room
// for as many list elements as a stream announces, so a damaged or crafted
// count makes it ask for gigabytes and abort. These walk the encoding of a
// version-12 stream without building anything and accept it only when
//  - every container announces no more elements than the bytes left can hold,
//  - nesting stays within 64 levels,
//  - every value is of a type the system's states are made of (numbers,
//    text, bytes, dates and times, colours, lists and maps; a user type
//    carries one variant, as all of the system's stream operators write).

// One QVariant at the start of the bytes.
bool isReadableVariant(QByteArray const &bytes);
// One QMap<QString, QVariant> at the start of the bytes.
bool isReadableVariantMap(QByteArray const &bytes);
// Reads the QMap<QString, QVariant> at `position` of the bytes when
// isReadableVariantMap() would accept the bytes from there on, giving what
// Qt's data stream reads from them; checking and reading are one pass.
// With `packNumbers`, a list of nothing but numbers (doubles) comes as a
// QVector<double> variant, which toList() and value<QVariantList>() turn
// back into the list. False, with `map` empty, for bytes not accepted.
// With `arriving`, the bytes are still being filled while they are read.
bool readVariantMap(QByteArray const &bytes, int position, QVariantMap &map, bool packNumbers,
                    ArrivingBytes *arriving = nullptr);

} // namespace Internal
} // namespace Application
