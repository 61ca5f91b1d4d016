#include "typedaddress.h"

#include "wholedescription.h"

#include <corvane/devices/metermanager.h>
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

void keepDescriptionRoom(QLabel *label, QWidget *field)
{
    QLabel line(QStringLiteral("None"));
    line.setFont(label->font());
    label->setWordWrap(false);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setFixedHeight(line.sizeHint().height());
    // Its text never widens the form, yet the line spans the field it
    // describes: a form that keeps its fields at their own widths gave a
    // line without a width of its own none at all.
    label->setMinimumWidth(qMax(field->sizeHint().width(), field->minimumWidth()));
}

bool checkTypedAddress(QString &shown, bool network, QString const &text, QLabel *label,
                       QWidget *field, bool channelNeeded)
{
    QString const refusal = typedAddressRefusal(network, text, channelNeeded);
    QString const previous = shown;
    shown = refusal;
    keepDescriptionRoom(label, field);
    if (!refusal.isEmpty()) {
        label->setText(refusal);
        label->setToolTip(refusal);
    } else if (!previous.isEmpty() && label->text() == previous) {
        label->clear();
        label->setToolTip(QString());
    }
    WholeDescription::of(label, field)->say(refusal);
    return refusal.isEmpty() != previous.isEmpty();
}

} // namespace Internal
} // namespace Sondrel
