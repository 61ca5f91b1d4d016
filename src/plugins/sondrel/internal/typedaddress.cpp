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
        // A reason wider than the room the form gives it is wrapped, so
        // that it does not widen the form past the screen and hide its
        // buttons; one that fits stays on one line.
        QWidget const *form = label->window();
        int const room = form->width() - label->mapTo(form, QPoint()).x();
        label->setWordWrap(label->fontMetrics().horizontalAdvance(refusal) > room);
        label->setText(refusal);
    } else if (!previous.isEmpty() && label->text() == previous)
        label->clear();
    return refusal.isEmpty() != previous.isEmpty();
}

} // namespace Internal
} // namespace Sondrel
