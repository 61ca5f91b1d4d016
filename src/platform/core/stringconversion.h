#pragma once

#include <QString>

namespace Core {

// Copies between text and the fixed-width character fields of instrument
// images. A field holds Latin-1 characters padded with zero bytes; a text as
// long as the field fills it without a terminator, a longer one is cut.
class StringConversion
{
public:
    // Writes text into the `width` bytes at `field` and nothing outside them.
    static void toChar(QString const &text, unsigned char *field, int width);
    // The field's text: its bytes up to the first zero byte or the width.
    static QString fromChar(unsigned char const *field, int width);
};

} // namespace Core
