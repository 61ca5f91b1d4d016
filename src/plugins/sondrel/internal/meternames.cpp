/*
 * Turns a length and an empty-allowed flag into a Latin-1 name rule, hands it to the field's check
 * and returns the resulting TypedField.
 */
#include "meternames.h"

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QLineEdit>

namespace Sondrel {
namespace Internal {

Utils::TypedField *checkMeterName(QLineEdit *field, int length, bool emptyAllowed)
{
    auto *rule = Utils::TypedFieldValidator::name(length, field);
    rule->setLatin1Only(true);
    rule->setEmptyAllowed(emptyAllowed);
    return Utils::TypedField::check(field, rule);
}

} // namespace Internal
} // namespace Sondrel
