#pragma once

#include <QString>

class QLabel;

namespace Sondrel {
namespace Internal {

// Why the text a meter form would read as a network address is none; empty
// when it is one, when the form's meter is not a network one, or when the
// text is empty (no channel). Listed entries are checked too: Enter makes the
// typed text one.
QString typedAddressRefusal(bool network, QString const &text);

// Checks the text again, alike in every form where a network meter's address
// is typed: shows its refusal on the form's description line, or clears from
// it the refusal shown before, which `shown` holds. True when whether the
// text is accepted changed.
bool checkTypedAddress(QString &shown, bool network, QString const &text, QLabel *label);

} // namespace Internal
} // namespace Sondrel
