#pragma once

#include <QMap>
#include <QVariant>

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

// A state as the views write theirs: one QVariant holding a
// QMap<QString, QVariant> and nothing after it. False, `map` untouched,
// for empty bytes, a damaged stream, a variant that is not a map or bytes
// left over after it.
bool readStateMap(QByteArray const &bytes, QVariantMap &map);

// Checks and reads in one pass the QMap<QString, QVariant> at `position` of
// the bytes: false, with `map` empty, for bytes isReadableVariantMap() would
// refuse from there on, else what Qt's data stream reads from them. With
// `packNumberLists`, a list of nothing but numbers (doubles) comes as a
// QVector<double> variant, which toList() and value<QVariantList>() turn
// back into the list; large number lists (spectra) then cost no variant per
// number.
bool readVariantMap(QByteArray const &bytes, int position, QVariantMap &map,
                    bool packNumberLists = false);

// Bytes another thread is still filling, from the start, while they are
// read; their array keeps its size meanwhile (the size they will have).
class ArrivingBytes
{
public:
    virtual ~ArrivingBytes();
    // Returns once at least the first `end` bytes are there, or once no
    // more will come: how many are there.
    virtual int waitFor(int end) = 0;
};

// The same as the above while the bytes arrive: each is read once it is
// there, so reading keeps pace with filling. The outcome is the above's for
// the bytes as they are when all have come.
bool readVariantMap(QByteArray const &bytes, int position, QVariantMap &map, bool packNumberLists,
                    ArrivingBytes *arriving);

} // namespace Application
