#include "typedaddress.h"

#include <corvane/metermanager.h>
#include <meter/networkaddress.h>

#include <QCoreApplication>
#include <QLabel>

namespace Sondrel {
namespace Internal {

QString typedAddressRefusal(bool network, QString const &text, bool channelNeeded)
{
    if (text.trimmed().isEmpty()) {
        if (!channelNeeded)
            return QString();
        return network
            ? QCoreApplication::translate("Sondrel::MeterConnect",
                                          "Enter the meter's network address.")
            : QCoreApplication::translate("Sondrel::MeterConnect", "Enter the meter's port.");
    }
    if (!network)
        return QString();
    return Meter::NetworkAddress::fromText(text).refusal();
}

bool channelNeeded(QByteArray const &model)
{
    Application::IMeterFactory const *factory = Application::MeterManager::factory(model);
    return !factory || factory->needsChannel(model);
}

bool checkTypedAddress(QString &shown, bool network, QString const &text, QLabel *label,
                       bool channelNeeded)
{
    QString const refusal = typedAddressRefusal(network, text, channelNeeded);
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
