#include "typedaddress.h"

#include <meter/networkaddress.h>

#include <QLabel>

namespace Sondrel {
namespace Internal {

QString typedAddressRefusal(bool network, QString const &text)
{
    if (!network || text.isEmpty())
        return QString();
    return Meter::NetworkAddress::fromText(text).refusal();
}

bool checkTypedAddress(QString &shown, bool network, QString const &text, QLabel *label)
{
    QString const refusal = typedAddressRefusal(network, text);
    QString const previous = shown;
    shown = refusal;
    if (!refusal.isEmpty()) {
        // Wrapped, so that a long reason does not widen the form past the
        // screen and hide its buttons.
        label->setWordWrap(true);
        label->setText(refusal);
    } else if (!previous.isEmpty() && label->text() == previous)
        label->clear();
    return refusal.isEmpty() != previous.isEmpty();
}

} // namespace Internal
} // namespace Sondrel
