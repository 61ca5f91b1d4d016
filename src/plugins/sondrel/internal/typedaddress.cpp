#include "typedaddress.h"

#include "wholedescription.h"

#include <corvane/devices/metermanager.h>
#include <meter/networkaddress.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>

namespace Sondrel {
namespace Internal {

namespace {

// What an empty channel field asks for.
QString typedAddressHint(bool network)
{
    return network
        ? QCoreApplication::translate("Sondrel::MeterConnect", "Enter the meter's network address.")
        : QCoreApplication::translate("Sondrel::MeterConnect", "Enter the meter's port.");
}

} // namespace

QString typedAddressRefusal(bool network, QString const &text, bool channelNeeded)
{
    if (text.trimmed().isEmpty())
        return channelNeeded ? typedAddressHint(network) : QString();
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
    QSizePolicy room(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Hidden for a refusal it would cut, the line still holds its row.
    room.setRetainSizeWhenHidden(true);
    label->setSizePolicy(room);
    label->setFixedHeight(line.sizeHint().height());
    // Its text never widens the form, yet the line spans the field it
    // describes (a form that keeps its fields at their own widths gave a
    // line without a width of its own none at all), and what an empty field
    // asks for shows whole on it, a plain hint: cut, it was said again in
    // the red of a refusal before anything was typed.
    QFontMetrics const metrics(label->font());
    int const margins = label->contentsMargins().left() + label->contentsMargins().right()
        + 2 * label->frameWidth() + 2;
    int const hint = qMax(metrics.horizontalAdvance(typedAddressHint(true)),
                          metrics.horizontalAdvance(typedAddressHint(false)))
        + margins;
    label->setMinimumWidth(qMax(hint, qMax(field->sizeHint().width(), field->minimumWidth())));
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
