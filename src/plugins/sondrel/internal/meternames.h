#pragma once

class QLineEdit;

namespace Utils {
class TypedField;
}

namespace Sondrel {
namespace Internal {

// How many characters the maker's meters keep of the names a user types,
// in their images, one Latin-1 byte each.
enum MeterNameLength {
    MeterAliasLength = 33, // the meter's own name, in its setup
    MatchNameLength = 20, // a match correction
    SpectralMatchNameLength = 17, // a spectral match correction's record
    ColorMatchingFunctionNameLength = 32 // a user colour-matching function
};

// Puts the rule of a name the meter keeps on the field: at most `length`
// Latin-1 characters (0: no limit), refused with the reason under the field
// instead of cut or turned into question marks; an empty name may be
// allowed.
Utils::TypedField *checkMeterName(QLineEdit *field, int length, bool emptyAllowed);

} // namespace Internal
} // namespace Sondrel
