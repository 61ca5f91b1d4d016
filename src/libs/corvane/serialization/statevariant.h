#pragma once

#include <QByteArray>
#include <QVariant>

class QDataStream;

namespace Application {

// State bytes come from files. QDataStream believes the counts it reads and
// reserves room for them before it has seen the data, and it nests as deep
// as the bytes say; so state variants are read here instead, kind by kind,
// with every count checked against the bytes left, nothing reserved ahead,
// a limited depth and only the plain kinds a state holds (numbers, texts,
// byte arrays, lists and maps). Anything else fails the read.

// The largest state accepted at all.
int maximumStateSize();
// The deepest nesting of lists and maps accepted.
int maximumStateDepth();

// Reads one plain variant from the stream; false (the stream's status set
// to ReadCorruptData or ReadPastEnd) for anything else.
bool readPlainVariant(QDataStream &stream, QVariant &variant);

// The state procedure: exactly one plain variant in a data stream of
// version 12 filling the bytes, which are not empty and not larger than
// maximumStateSize(). False for anything else.
bool readStateVariant(QByteArray const &bytes, QVariant &variant);

// Writes one variant into new bytes at stream version 12.
QByteArray writeStateVariant(QVariant const &variant);

// Whether a variant read back from a state holds a number (of any size or
// signedness) or a truth value.
bool isNumber(QVariant const &variant);

} // namespace Application
