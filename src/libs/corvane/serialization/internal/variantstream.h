#pragma once

// What the checking walker and the reader of version-12 variant streams
// share: the kinds of value as such a stream carries them, the nesting
// allowed and how bytes still arriving are waited for.

#include <QtGlobal>

namespace Application {

class ArrivingBytes;

namespace Internal {

int const maximumVariantNesting = 64;
quint32 const nullStreamLength = 0xFFFFFFFFu;

// Type ids as a version-12 stream carries them (those of Qt 4).
enum StreamType : quint32 {
    InvalidType = 0,
    BoolType = 1,
    IntType = 2,
    UIntType = 3,
    LongLongType = 4,
    ULongLongType = 5,
    DoubleType = 6,
    CharType = 7,
    MapType = 8,
    ListType = 9,
    StringType = 10,
    StringListType = 11,
    ByteArrayType = 12,
    BitArrayType = 13,
    DateType = 14,
    TimeType = 15,
    DateTimeType = 16,
    HashType = 28,
    ColorType = 67,
    UserType = 127,
    // The extended core types, 128 and up.
    LongType = 129,
    ShortType = 130,
    SignedByteCharType = 131,
    ULongType = 132,
    UShortType = 133,
    UCharType = 134,
    FloatType = 135,
    SCharType = 137
};

// Whether the bytes before `end` are there to be looked at: with `arriving`,
// bytes still being filled are waited for and `ready` moves on to what has
// come. False when they cannot come.
bool arrived(ArrivingBytes *arriving, int &ready, qint64 end);

} // namespace Internal
} // namespace Application
