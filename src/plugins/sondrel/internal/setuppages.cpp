/*
 * Fills and switches the controls of setup pages from values the caller passes in and from limits
 * and names read from the colorimeter. The functions keep no state between calls; what they set
 * lives in the widgets. Where a box gets a range and a value, its signals are blocked meanwhile,
 * so slots connected to it do not take the filling for an edit. The accessory and match mode
 * functions are built on the simpler list and button group functions here.
 */
#include "setuppages.h"

#include <colorimeter/icolorimeter.h>
#include <numbers/typednumber.h>
#include <utils/widgets/checkcombobox.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>

namespace Sondrel {
namespace Internal {

QSharedPointer<Colorimeter::IColorimeter> asColorimeter(Meter::MeterPtr const &meter)
{
    // The result shares ownership with `meter`, so the meter lives at least as long as the caller
    // keeps it.
    return meter.dynamicCast<Colorimeter::IColorimeter>();
}

void keepRoomWhenHidden(std::initializer_list<QWidget *> widgets)
{
    for (QWidget *widget : widgets) {
        // sizePolicy() returns a copy, so the changed policy has to be set on the widget again to
        // take effect.
        QSizePolicy kept = widget->sizePolicy();
        kept.setRetainSizeWhenHidden(true);
        widget->setSizePolicy(kept);
    }
}

QString generalNumber(double value)
{
    return Numbers::TypedNumber::numberText(value, 'g', 6);
}

QString serialText(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

void fillAddOns(CheckComboBox *box, QLabel *none, Colorimeter::IColorimeter const &meter)
{
    QSignalBlocker blocker(box);
    box->clear();
    box->setDefaultText(QStringLiteral("None"));
    QStringList const names = meter.addonAccessoryNames();
    box->insertItems(0, names);
    box->setCheckedItems(meter.selectedAddonAccessoryNames());
    box->setVisible(box->count() >= 1);
    none->setVisible(box->count() == 0);
}

int syncModeOfText(QString const &text)
{
    // The words are compared exactly, case included, and untranslated: "PAL" gives 3, "Pal" gives
    // -1.
    if (text == QLatin1String("Manual"))
        return 1;
    if (text == QLatin1String("Automatic"))
        return 0;
    if (text == QLatin1String("PAL"))
        return 3;
    if (text == QLatin1String("NTSC"))
        return 2;
    if (text == QLatin1String("CINEMA"))
        return 4;
    return -1;
}

void showSyncFrequency(QDoubleSpinBox *box, QLabel *units, bool manual)
{
    box->setEnabled(manual);
    box->setVisible(manual);
    units->setVisible(manual);
}

void fillSyncFrequency(QDoubleSpinBox *box, Colorimeter::IColorimeter const &meter, double value,
                       QString const &toolTip)
{
    QSignalBlocker blocker(box);
    // The range goes in before the value, because a spin box clamps a value to the limits it has
    // at that moment.
    box->setRange(meter.minimumSyncFrequency(), meter.maximumSyncFrequency());
    box->setToolTip(toolTip.arg(generalNumber(meter.minimumSyncFrequency()),
                                generalNumber(meter.maximumSyncFrequency())));
    box->setValue(value);
}

void fillAverage(QSpinBox *box, Colorimeter::IColorimeter const &meter, short value,
                 QString const &toolTip)
{
    short const minimum = meter.minimumAverage();
    short const maximum = meter.maximumAverage();
    box->setEnabled(minimum != maximum);
    QSignalBlocker blocker(box);
    box->setRange(minimum, maximum);
    box->setToolTip(toolTip.arg(minimum).arg(maximum));
    box->setValue(value);
    // Wide enough for a number a digit past the range written with the
    // group mark, as a user writes a thousand: refused, it shows whole (a
    // box sized for 1 to 50 showed "000" of "1,000").
    QLocale grouping = box->locale();
    // Only this copy of the locale gets the group marks; the box goes on writing numbers its own
    // way.
    grouping.setNumberOptions(QLocale::DefaultNumberOptions);
    QFontMetrics const metrics(box->font());
    // A maximum of 50 gives max(1000, 500), so the width of "1,000" is measured; a maximum of 500
    // gives 5000.
    int const past = metrics.horizontalAdvance(grouping.toString(qMax(1000, 10 * int(maximum))));
    int const ends = qMax(metrics.horizontalAdvance(box->locale().toString(int(minimum))),
                          metrics.horizontalAdvance(box->locale().toString(int(maximum))));
    // Clears the minimum an earlier fill may have set, which would otherwise remain when the new
    // limits need no extra room.
    box->setMinimumWidth(0);
    if (past > ends)
        box->setMinimumWidth(box->sizeHint().width() + past - ends);
}

void fillFlickerSearch(QDoubleSpinBox *box, Colorimeter::IColorimeter const &meter, double value,
                       QString const &toolTip)
{
    // Sampling resolves frequencies up to half its rate: a rate of 200 lets the search go from 1
    // to 100.
    double const maximum = meter.maximumTemporalSamplingRate() * 0.5;
    QSignalBlocker blocker(box);
    box->setMinimum(1.0);
    box->setMaximum(maximum);
    box->setToolTip(toolTip.arg(1).arg(generalNumber(maximum)));
    box->setValue(value);
}

void showVersionAndSerial(QLabel *title, QLabel *number, QLineEdit *aliasEdit,
                          Colorimeter::IColorimeter const &meter, QString const &versionTitle,
                          QString const &alias)
{
    QString const version = meter.version(0);
    number->setText(version);
    title->setText(version.isEmpty() ? QString() : versionTitle);
    aliasEdit->setPlaceholderText(serialText(meter.serialNumber()));
    aliasEdit->setText(alias);
}

void fillNamedList(QComboBox *box, short count, std::function<QString(short)> const &name,
                   short current)
{
    QSignalBlocker blocker(box);
    box->clear();
    for (short i = 0; i < count; ++i)
        box->addItem(name(i));
    // With three names, a `current` of 2 selects the last one, while 3 or -1 selects nothing.
    box->setCurrentIndex(current < count ? current : -1);
    box->setEnabled(count > 0);
}

short fillMatchCorrections(QComboBox *box, QStringList const &names, short current, bool spectral)
{
    auto const count = short(names.size());
    // A blocker on a null pointer blocks nothing, so only the spectral list is filled silently.
    QSignalBlocker blocker(spectral ? box : nullptr);
    box->clear();
    for (short i = 0; i < count; ++i) {
        box->addItem(names.at(i));
        // Selecting within the loop makes listeners see the index move as the list grows: with
        // `current` 2 it is 0 once the first entry is in, then 2 before a fourth is added. A
        // `current` outside the list leaves the first entry selected.
        if (!spectral && i == current)
            box->setCurrentIndex(i);
    }
    if (spectral)
        box->setCurrentIndex(current < count ? current : -1);
    return count;
}

void uncheckAll(QButtonGroup *group)
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop and then put back as it was found.
    bool const exclusive = group->exclusive();
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(exclusive);
}

void fillAccessories(QComboBox *box, CheckComboBox *addOns, QLabel *noAddOns,
                     Colorimeter::IColorimeter const &meter, short current)
{
    // The lambda holds the meter by reference, which is enough because fillNamedList() calls it
    // only before returning and does not keep it.
    fillNamedList(
        box, meter.primaryAccessoryCount(),
        [&meter](short i) { return meter.primaryAccessoryName(i); }, current);
    fillAddOns(addOns, noAddOns, meter);
}

void checkMeasuringMode(QAbstractButton *standard, QAbstractButton *flicker,
                        QAbstractButton *responseTime, int mode)
{
    // Nothing is unchecked here: the other two buttons go off only if the three exclude one
    // another.
    if (mode == 1)
        flicker->setChecked(true);
    else if (mode == 2)
        responseTime->setChecked(true);
    else
        standard->setChecked(true);
}

void checkMatchMode(QButtonGroup *group, QAbstractButton *none, QAbstractButton *match, int mode)
{
    // Both -1 and 0 check `none`; a mode such as 2 clears the group, so an earlier choice does not
    // stay on show.
    if (mode == -1 || mode == 0)
        none->setChecked(true);
    else if (mode == 1)
        match->setChecked(true);
    else
        uncheckAll(group);
}

} // namespace Internal
} // namespace Sondrel
