/*
 * Collects the settings of a digital filter and a flicker search limit and announces them as they
 * change. Boxes, dials, combo boxes and outside callers end in the same setters, which compare
 * with the stored field, store what they accept, bring the paired controls into line and emit.
 * Numeric controls are refreshed with their signals blocked; the family and type boxes are not,
 * and rely on the setters' equality test to stop the echo. The fields are the source from which
 * filter() builds a fresh object for each announcement.
 */
#include "flickersetup.h"

#include "ui_flickersetup.h"

#include "../common/stripform.h"
#include "../viewbinding.h"

#include <utils/widgets/toolbarspacer.h>

#include <utils/fields/typedfield.h>

#include <QAction>
#include <QComboBox>
#include <QDial>
#include <QDoubleSpinBox>
#include <QIcon>
#include <QSpinBox>

#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

// The same limits serve the boxes, the dials, the range checks and the maximum search frequency.
// The dials count in int, so these have to stay whole numbers for box and dial to cover the same
// range.
double const minimumFilterFrequency = 10.0;
double const maximumFilterFrequency = 800.0;
int const minimumOrder = 1;
int const maximumOrder = 50;

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

void FlickerSetup::connectControls()
{
    connect(m_familyBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FlickerSetup::filterFamilyChanged);
    connect(m_typeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &FlickerSetup::filterTypeChanged);
    connect(m_orderDial, &QDial::valueChanged, this, QOverload<int>::of(&FlickerSetup::setOrder));
    connect(m_orderBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            QOverload<int>::of(&FlickerSetup::setOrder));
    connect(m_frequencyBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            QOverload<double>::of(&FlickerSetup::setFrequency));
    connect(m_frequencyDial, &QDial::valueChanged, this,
            QOverload<int>::of(&FlickerSetup::setFrequency));
    connect(m_bandwidthBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            QOverload<double>::of(&FlickerSetup::setBandwidth));
    connect(m_bandwidthDial, &QDial::valueChanged, this,
            QOverload<int>::of(&FlickerSetup::setBandwidth));
    connect(m_overrideBox, &QCheckBox::toggled, this,
            &FlickerSetup::setOverrideMaximumFlickerSearchFrequency);
    connect(m_maximumFrequencyBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &FlickerSetup::setMaximumFlickerSearchFrequency);
}

// The frequency boxes and dials get their ranges and first values with
// their signals blocked: nothing is announced while the page is made.
void FlickerSetup::setRanges()
{
    for (QDoubleSpinBox *box : { m_frequencyBox, m_bandwidthBox }) {
        bool const blocked = box->blockSignals(true);
        box->setDecimals(1);
        box->setSuffix(QStringLiteral(" Hz."));
        // Without the block, a box standing at 0 would be raised to 10 here, and
        // setFrequency(10.0) would overwrite the starting 800 and announce it.
        box->setRange(minimumFilterFrequency, maximumFilterFrequency);
        box->setValue(maximumFilterFrequency);
        box->blockSignals(blocked);
    }
    for (QDial *dial : { m_frequencyDial, m_bandwidthDial }) {
        bool const blocked = dial->blockSignals(true);
        dial->setRange(int(minimumFilterFrequency), int(maximumFilterFrequency));
        dial->setValue(int(maximumFilterFrequency));
        dial->blockSignals(blocked);
    }
    {
        bool const blocked = m_maximumFrequencyBox->blockSignals(true);
        m_maximumFrequencyBox->setRange(minimumFilterFrequency, maximumFilterFrequency);
        m_maximumFrequencyBox->setDecimals(0);
        m_maximumFrequencyBox->setValue(m_maximumFrequency);
        m_maximumFrequencyBox->blockSignals(blocked);
    }
}

FlickerSetup::FlickerSetup(QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("FLICKER SETTINGS"), 24, false)
{
    // The form is made on the empty widget the strip has always kept over
    // its tool bar's corner, and put under the tool bar.
    auto *holder = new QWidget(this);
    Ui_FlickerSetup form;
    form.setupUi(holder);
    m_overrideBox = form.checkBoxMaxFreqFlickerSearch;
    m_maximumFrequencyBox = form.doubleSpinBoxMaxFreqFlickerSearch;
    m_searchFrequencyLabel = form.labelSearchFrequency;
    m_familyBox = form.comboBoxFamily;
    m_typeBox = form.comboBoxType;
    m_orderGroup = form.groupBoxOrder;
    m_orderDial = form.dialOrder;
    m_orderBox = form.spinBoxOrder;
    m_frequencyGroup = form.groupBoxFrequency;
    m_frequencyDial = form.dialFrequency;
    m_frequencyBox = form.doubleSpinBoxFrequency;
    m_bandwidthGroup = form.groupBoxBandwidth;
    m_bandwidthDial = form.dialBandwidth;
    m_bandwidthBox = form.doubleSpinBoxBandwidth;
    m_rippleGroup = form.groupBoxRipple;
    m_stopGroup = form.groupBoxStop;
    m_applyButton = form.pushButtonApply;
    // Butterworth is the single family offered, so its box is hidden, yet initType still reads the
    // current entry from it.
    m_familyBox->hide();

    // The control pointers must be filled before this. initFamily and initType run with these
    // connections live; the selections they make equal the starting fields, family 2 and type 0,
    // and are dropped by the setters.
    connectControls();
    setRanges();
    m_maximumFrequencyBox->hide();
    m_searchFrequencyLabel->hide();

    // Type 0 is already the stored type, so no setter will run updateFilterTypeUI at the start;
    // the groups have to be hidden here.
    for (QWidget *widget :
         std::initializer_list<QWidget *> { m_rippleGroup, m_stopGroup, m_orderGroup,
                                            m_frequencyGroup, m_bandwidthGroup, m_applyButton })
        widget->hide();

    auto *resetAction = new QAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/resetsettings_dark_12x12.png")),
        tr("Reset"), this);
    resetAction->setObjectName(QStringLiteral("resetAction"));
    resetAction->setEnabled(true);
    connect(resetAction, &QAction::triggered, this, &FlickerSetup::reset);
    addWidget(new Utils::ToolBarSpacer(this));
    addAction(resetAction);
    Internal::putFormUnderStrip(this, holder);

    // The family entry has to exist first: initType takes the family from the box's current data,
    // and an empty box would give 0 and leave None as the only type.
    initFamily();
    initType();
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

FlickerSetup::~FlickerSetup() = default;

void FlickerSetup::initFamily()
{
    m_familyBox->addItem(QStringLiteral("Butterworth"), 2);
}

void FlickerSetup::initType()
{
    // Clearing the box moves its index to -1, which filterTypeChanged turns into type 0. The
    // stored type is therefore saved first and chosen again at the end; one without an entry, such
    // as 3, leaves None chosen.
    Spectrane::FilterType const remembered = m_type;
    m_typeBox->clear();
    m_typeBox->addItem(tr("None"), 0);
    int const family = m_familyBox->currentData().toInt();
    if (family == 2) {
        // Signals are on here. A control below 1 is raised to 1 and reports it, and setOrder drops
        // that report when the order is already 1.
        m_orderBox->setRange(minimumOrder, maximumOrder);
        m_orderDial->setRange(minimumOrder, maximumOrder);
        m_typeBox->addItem(tr("Low Pass"), 1);
        m_typeBox->addItem(tr("High Pass"), 2);
        m_typeBox->addItem(tr("Band Pass"), 4);
        m_typeBox->addItem(tr("Band Stop"), 5);
    }
    int const index = m_typeBox->findData(remembered);
    if (index >= 0)
        m_typeBox->setCurrentIndex(index);
}

namespace {

// Gives a new object on each call, so a filter handed out earlier does not change with the panel.
Spectrane::DigitalFilterPtr makeFilter(Spectrane::FilterFamily family, Spectrane::FilterType type,
                                       int order, double frequency, double bandwidth)
{
    auto *filter = new Spectrane::DSPFilter(2, 1);
    filter->setFamily(family);
    filter->setType(type);
    filter->setOrder(order);
    filter->setCutoffFrequency(frequency);
    filter->setBandwidth(bandwidth);
    return Spectrane::DigitalFilterPtr(filter);
}

} // namespace

Spectrane::DigitalFilterPtr FlickerSetup::filter() const
{
    return makeFilter(m_family, m_type, m_order, m_frequency, m_bandwidth);
}

// These values must stay equal to the field defaults in the class, or a caller without a panel
// would start from another filter than the panel itself.
Spectrane::DigitalFilterPtr FlickerSetup::initialFilter()
{
    return makeFilter(2, 0, minimumOrder, maximumFilterFrequency, maximumFilterFrequency);
}

// The words are fixed and not translated, unlike those in the type box. With a semicolon as
// separator, type 4, order 2, frequency 120 and bandwidth 40.5 give the lines Filter;Band Pass,
// Order;2, Cutoff Frequency;120 and Bandwidth;40.5.
QString FlickerSetup::filterSettings(QLatin1Char const &separator) const
{
    QString const sep(separator);
    QString name;
    switch (m_type) {
    case 0:
        return QStringLiteral("Filter") + sep + QStringLiteral("None\n");
    case 1:
        name = QStringLiteral("Low Pass");
        break;
    case 2:
        name = QStringLiteral("High Pass");
        break;
    case 3:
    case 4:
        name = QStringLiteral("Band Pass");
        break;
    case 5:
        name = QStringLiteral("Band Stop");
        break;
    default:
        return QString();
    }
    QString text = QStringLiteral("Filter") + sep + name + QLatin1Char('\n');
    text += QStringLiteral("Order") + sep + QString::number(m_order) + QLatin1Char('\n');
    text += QStringLiteral("Cutoff Frequency") + sep + number(m_frequency) + QLatin1Char('\n');
    if (m_type >= 3)
        text += QStringLiteral("Bandwidth") + sep + number(m_bandwidth) + QLatin1Char('\n');
    return text;
}

void FlickerSetup::doFilterChanged()
{
    emit filterChanged(filter());
}

void FlickerSetup::doFlickerSearchFrequencyChanged()
{
    emit maximumFlickerSearchFrequencyChanged(m_override, m_maximumFrequency);
}

// Stores and shows the order without announcing it, and returns true only if it changed. The
// callers announce, which lets setParameters cover several changes with one signal.
bool FlickerSetup::applyOrder(int order)
{
    if (order == m_order || order < minimumOrder || order > maximumOrder)
        return false;
    m_order = order;
    updateOrder();
    return true;
}

bool FlickerSetup::applyFrequency(double frequency)
{
    // The range test is a negated conjunction so that NaN, for which both comparisons are false,
    // is refused as well.
    if (frequency == m_frequency
        || !(frequency >= minimumFilterFrequency && frequency <= maximumFilterFrequency))
        return false;
    m_frequency = frequency;
    updateFrequency();
    return true;
}

bool FlickerSetup::applyBandwidth(double bandwidth)
{
    if (bandwidth == m_bandwidth
        || !(bandwidth >= minimumFilterFrequency && bandwidth <= maximumFilterFrequency))
        return false;
    m_bandwidth = bandwidth;
    updateBandwidth();
    return true;
}

void FlickerSetup::setOrder(int order)
{
    if (applyOrder(order))
        doFilterChanged();
}

void FlickerSetup::setFrequency(double frequency)
{
    if (applyFrequency(frequency))
        doFilterChanged();
}

void FlickerSetup::setFrequency(int frequency)
{
    // The cast selects the double overload; an int argument would call this function again without
    // end.
    setFrequency(double(frequency));
}

void FlickerSetup::setBandwidth(double bandwidth)
{
    if (applyBandwidth(bandwidth))
        doFilterChanged();
}

void FlickerSetup::setBandwidth(int bandwidth)
{
    setBandwidth(double(bandwidth));
}

void FlickerSetup::setFilterFamily(Spectrane::FilterFamily family)
{
    if (family == m_family)
        return;
    m_family = family;
    updateFamily();
    doFilterChanged();
}

void FlickerSetup::setFilterType(Spectrane::FilterType type)
{
    if (type == m_type)
        return;
    m_type = type;
    updateType();
    doFilterChanged();
}

void FlickerSetup::filterFamilyChanged(int index)
{
    setFilterFamily(index >= 0 ? m_familyBox->itemData(index).toInt() : 0);
}

void FlickerSetup::filterTypeChanged(int index)
{
    // The entry's data is the type, not its position: Band Pass stands at index 3 but carries 4.
    // Index -1, as reported while the list is emptied, counts as type 0.
    setFilterType(index >= 0 ? m_typeBox->itemData(index).toInt() : 0);
}

void FlickerSetup::setFilter(Spectrane::DigitalFilterPtr filter)
{
    // A null pointer or a filter of another class fails the cast and leaves the panel as it is.
    auto *dsp = dynamic_cast<Spectrane::DSPFilter *>(filter.data());
    if (!dsp)
        return;
    // Family and type are stored even if their boxes have no such entry. Each setting that differs
    // is announced by itself, so a listener can receive filters that mix new and former values
    // before the last one arrives.
    if (dsp->family() != m_family) {
        m_family = dsp->family();
        updateFamily();
        doFilterChanged();
    }
    if (dsp->type() != m_type) {
        m_type = dsp->type();
        updateType();
        doFilterChanged();
    }
    setOrder(dsp->order());
    setFrequency(dsp->cutoffFrequency());
    setBandwidth(dsp->bandwidth());
}

void FlickerSetup::setMaximumFlickerSearchFrequency(double frequency)
{
    // Zero, negative, NaN and infinite requests are ignored. Other values are clamped: 5 becomes
    // 10 and 1000 becomes 800.
    if (!(frequency > 0.0) || !std::isfinite(frequency))
        return;
    // The spin box can show only 10 to 800 Hz; the value kept is the one
    // shown, so the user never sees another frequency than the one in use.
    double const shown = qBound(minimumFilterFrequency, frequency, maximumFilterFrequency);
    if (shown == m_maximumFrequency) {
        // A request outside the range that ends on the value kept is still
        // answered, so whoever asked learns the value in force.
        if (shown != frequency)
            doFlickerSearchFrequencyChanged();
        return;
    }
    m_maximumFrequency = shown;
    updateMaximumFlickerSearchFrequency();
    doFlickerSearchFrequencyChanged();
}

void FlickerSetup::setOverrideMaximumFlickerSearchFrequency(bool enabled)
{
    if (enabled == m_override)
        return;
    m_override = enabled;
    bool const blocked = m_overrideBox->blockSignals(true);
    m_overrideBox->setChecked(enabled);
    m_overrideBox->blockSignals(blocked);
    m_maximumFrequencyBox->setVisible(enabled);
    m_searchFrequencyLabel->setVisible(enabled);
    doFlickerSearchFrequencyChanged();
}

void FlickerSetup::setParameters(Spectrane::FilterFamily family, Spectrane::FilterType type,
                                 int order, double frequency, double bandwidth)
{
    bool changed = false;
    if (family != m_family) {
        m_family = family;
        updateFamily();
        changed = true;
    }
    if (type != m_type) {
        m_type = type;
        updateType();
        changed = true;
    }
    // The apply call stands left of the || so that it runs even when changed is already true; the
    // other way round, short-circuiting would skip it.
    changed = applyOrder(order) || changed;
    changed = applyFrequency(frequency) || changed;
    changed = applyBandwidth(bandwidth) || changed;
    if (changed)
        doFilterChanged();
}

void FlickerSetup::updateFilter(Spectrane::DSPFilter *filter)
{
    if (!filter)
        return;
    // Goes through the combo boxes and lets their signals store the choice, so a family or type
    // without an entry is ignored, unlike in setFilter. The family comes first because a change of
    // it rebuilds the list in which the type is then looked up.
    int const family = m_familyBox->findData(filter->family());
    if (family >= 0)
        m_familyBox->setCurrentIndex(family);
    int const type = m_typeBox->findData(filter->type());
    if (type >= 0)
        m_typeBox->setCurrentIndex(type);
    setFrequency(filter->cutoffFrequency());
    setBandwidth(filter->bandwidth());
    setOrder(filter->order());
}

// The numbers are written first, so that announcements raised while the type list is rebuilt
// already carry the default order, frequency and bandwidth. The closing announcement is
// unconditional: a panel already at its defaults still sends its filter.
void FlickerSetup::reset()
{
    m_frequency = maximumFilterFrequency;
    m_order = 1;
    m_bandwidth = maximumFilterFrequency;
    m_maximumFrequency = 120.0;
    updateFrequency();
    updateOrder();
    updateBandwidth();
    updateMaximumFlickerSearchFrequency();
    m_family = 2;
    updateFamily();
    m_type = 0;
    updateType();
    setOverrideMaximumFlickerSearchFrequency(false);
    doFilterChanged();
}

void FlickerSetup::onOrderTextChanged()
{
    setOrder(m_orderBox->value());
}

void FlickerSetup::onOrderDialChanged()
{
    setOrder(m_orderDial->value());
}

void FlickerSetup::onFrequencyTextChanged()
{
    setFrequency(m_frequencyBox->value());
}

void FlickerSetup::onFrequencyDialChanged()
{
    setFrequency(m_frequencyDial->value());
}

void FlickerSetup::onBandwidthTextChanged()
{
    setBandwidth(m_bandwidthBox->value());
}

void FlickerSetup::onBandwidthDialChanged()
{
    setBandwidth(m_bandwidthDial->value());
}

void FlickerSetup::updateOrder()
{
    bool const boxBlocked = m_orderBox->blockSignals(true);
    bool const dialBlocked = m_orderDial->blockSignals(true);
    // Controls already showing the value are left alone, so that text the
    // user is typing is not rewritten under the cursor.
    if (m_orderBox->value() != m_order)
        m_orderBox->setValue(m_order);
    if (m_orderDial->value() != m_order)
        m_orderDial->setValue(m_order);
    m_orderBox->blockSignals(boxBlocked);
    m_orderDial->blockSignals(dialBlocked);
}

// After 62.5 is typed, the box already shows it and is skipped, and the dial is set to int(62.5),
// which is 62. Its signals must be blocked, or that 62 would return through setFrequency and
// replace the typed 62.5.
void FlickerSetup::updateFrequency()
{
    bool const boxBlocked = m_frequencyBox->blockSignals(true);
    bool const dialBlocked = m_frequencyDial->blockSignals(true);
    // Controls already showing the value are left alone, so that text the
    // user is typing is not rewritten under the cursor.
    if (m_frequencyBox->value() != m_frequency)
        m_frequencyBox->setValue(m_frequency);
    if (m_frequencyDial->value() != int(m_frequency))
        m_frequencyDial->setValue(int(m_frequency));
    m_frequencyBox->blockSignals(boxBlocked);
    m_frequencyDial->blockSignals(dialBlocked);
}

void FlickerSetup::updateBandwidth()
{
    // As with the frequency, the box shows one decimal and the dial none; blocking keeps those
    // roundings out of m_bandwidth.
    bool const boxBlocked = m_bandwidthBox->blockSignals(true);
    bool const dialBlocked = m_bandwidthDial->blockSignals(true);
    // Controls already showing the value are left alone, so that text the
    // user is typing is not rewritten under the cursor.
    if (m_bandwidthBox->value() != m_bandwidth)
        m_bandwidthBox->setValue(m_bandwidth);
    if (m_bandwidthDial->value() != int(m_bandwidth))
        m_bandwidthDial->setValue(int(m_bandwidth));
    m_bandwidthBox->blockSignals(boxBlocked);
    m_bandwidthDial->blockSignals(dialBlocked);
}

void FlickerSetup::updateMaximumFlickerSearchFrequency()
{
    bool const blocked = m_maximumFrequencyBox->blockSignals(true);
    if (m_maximumFrequencyBox->value() != m_maximumFrequency)
        m_maximumFrequencyBox->setValue(m_maximumFrequency);
    m_maximumFrequencyBox->blockSignals(blocked);
}

void FlickerSetup::updateFamily()
{
    int const index = m_familyBox->findData(m_family);
    if (index >= 0)
        m_familyBox->setCurrentIndex(index);
    // The type entries follow the family box's current entry, so that box is set before the list
    // is rebuilt.
    initType();
    // Needed even if the type stayed the same, because the order, ripple and stop groups depend on
    // the family.
    updateFilterTypeUI(m_type);
}

void FlickerSetup::updateType()
{
    int const index = m_typeBox->findData(m_type);
    if (index >= 0)
        m_typeBox->setCurrentIndex(index);
    updateFilterTypeUI(m_type);
}

void FlickerSetup::updateFilterTypeUI(Spectrane::FilterType type)
{
    if (type == 0) {
        for (QGroupBox *group :
             { m_orderGroup, m_frequencyGroup, m_bandwidthGroup, m_rippleGroup, m_stopGroup })
            group->hide();
        return;
    }
    // For the Butterworth family, 2, a low pass (1) shows order and frequency, a band pass (4)
    // shows bandwidth as well, and the ripple and stop groups stay hidden.
    m_orderGroup->setVisible(m_family != 1);
    m_frequencyGroup->setVisible(type >= 1 && type <= 5);
    m_bandwidthGroup->setVisible(type == 3 || type == 4 || type == 5 || type == 8);
    m_rippleGroup->setVisible(m_family == 3 || m_family == 5);
    m_stopGroup->setVisible(m_family == 4);
}

void FlickerSetup::updateSettings() { }

} // namespace PEXARO_VIEWS_NAMESPACE
