#include "flickerplotsetup.h"

#include "flickerplot.h"

#include <utils/typedfield.h>

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

QFrame *sunkenLine(QWidget *parent, QString const &name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QRadioButton *radio(QWidget *parent, QString const &name, QString const &text)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace

FlickerPlotSetup::FlickerPlotSetup(QWidget *parent)
    : QWidget(parent)
    , m_domainGroup(new QButtonGroup(this))
    , m_modeGroup(new QButtonGroup(this))
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Pexaro__FlickerPlotSetup"));
    setWindowTitle(QStringLiteral("Form"));
    resize(276, 130);
    m_domainGroup->setObjectName(QStringLiteral("buttonGroupDomain"));
    m_modeGroup->setObjectName(QStringLiteral("buttonGroupMode"));

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    auto *domainRow = new QHBoxLayout;
    domainRow->setObjectName(QStringLiteral("horizontalLayoutDomain"));
    auto *domainLabel = new QLabel(tr("Domain"), this);
    domainLabel->setObjectName(QStringLiteral("labelDomain"));
    domainRow->addWidget(domainLabel);
    domainRow->addWidget(sunkenLine(this, QStringLiteral("lineDomain")), 1);
    layout->addLayout(domainRow);

    auto *domainButtons = new QHBoxLayout;
    domainButtons->setObjectName(QStringLiteral("horizontalLayout"));
    QRadioButton *time = radio(this, QStringLiteral("radioButtonTimeDomain"), tr("Time"));
    QRadioButton *frequency
        = radio(this, QStringLiteral("radioButtonFrequencyDomain"), tr("Frequency"));
    domainButtons->addWidget(time);
    domainButtons->addWidget(frequency);
    layout->addLayout(domainButtons);

    auto *modeRow = new QHBoxLayout;
    modeRow->setObjectName(QStringLiteral("horizontalLayoutMode"));
    auto *modeLabel = new QLabel(tr("Mode"), this);
    modeLabel->setObjectName(QStringLiteral("labelMode"));
    modeRow->addWidget(modeLabel);
    modeRow->addWidget(sunkenLine(this, QStringLiteral("lineMode")), 1);
    layout->addLayout(modeRow);

    auto *modeButtons = new QHBoxLayout;
    modeButtons->setObjectName(QStringLiteral("horizontalLayout_4"));
    QRadioButton *single = radio(this, QStringLiteral("radioButtonSingleMode"), tr("Single"));
    QRadioButton *multiple = radio(this, QStringLiteral("radioButtonMultipleMode"), tr("Multiple"));
    modeButtons->addWidget(single);
    modeButtons->addWidget(multiple);
    layout->addLayout(modeButtons);

    single->setChecked(true);
    time->setChecked(true);
    m_domainGroup->setExclusive(true);
    m_modeGroup->setExclusive(true);
    m_modeGroup->addButton(single, SingleMode);
    m_modeGroup->addButton(multiple, MultipleMode);
    m_domainGroup->addButton(time, TimeDomain);
    m_domainGroup->addButton(frequency, FrequencyDomain);
    connect(m_modeGroup, &QButtonGroup::idClicked, this, &FlickerPlotSetup::temporalModeClicked);
    connect(m_domainGroup, &QButtonGroup::idClicked, this,
            &FlickerPlotSetup::temporalDomainClicked);
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

void FlickerPlotSetup::setTemporalMode(TemporalMode mode)
{
    if (mode == m_temporalMode)
        return;
    m_temporalMode = mode;
    if (QAbstractButton *button = m_modeGroup->button(mode))
        button->setChecked(true);
    emit temporalModeChanged(m_temporalMode);
}

void FlickerPlotSetup::setTemporalDomain(TemporalDomain domain)
{
    if (domain == m_temporalDomain)
        return;
    m_temporalDomain = domain;
    if (QAbstractButton *button = m_domainGroup->button(domain))
        button->setChecked(true);
    emit temporalDomainChanged(m_temporalDomain);
}

void FlickerPlotSetup::temporalModeClicked(int id)
{
    setTemporalMode(static_cast<TemporalMode>(id));
}

void FlickerPlotSetup::temporalDomainClicked(int id)
{
    setTemporalDomain(static_cast<TemporalDomain>(id));
}

FlickerAxisSetup::FlickerAxisSetup(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Pexaro__FlickerAxisSetup"));
    setWindowTitle(QStringLiteral("Form"));
    resize(279, 256);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));

    auto spinBox = [this](QString const &name) {
        auto *box = new QDoubleSpinBox(this);
        box->setObjectName(name);
        box->setMaximum(100000.0);
        return box;
    };
    auto valueLabel = [this](QString const &name) {
        auto *label = new QLabel(QStringLiteral("0"), this);
        label->setObjectName(name);
        label->setMinimumWidth(100);
        return label;
    };
    auto limitRow = [](QString const &name, QDoubleSpinBox *box, QLabel *label) {
        auto *row = new QHBoxLayout;
        row->setObjectName(name);
        row->addWidget(box);
        row->addWidget(label);
        return row;
    };
    auto label = [this](QString const &name, QString const &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };

    // Y axis.
    m_yGroup = new QGroupBox(tr("Y-Axis"), this);
    m_yGroup->setObjectName(QStringLiteral("groupBoxYAxis"));
    auto *yLayout = new QVBoxLayout(m_yGroup);
    yLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *yScaleRow = new QHBoxLayout;
    yScaleRow->setObjectName(QStringLiteral("horizontalLayoutYScale"));
    m_yAuto = radio(m_yGroup, QStringLiteral("radioButtonYScaleAuto"), tr("Auto"));
    m_yNormal = radio(m_yGroup, QStringLiteral("radioButtonYScaleNormal"), tr("Normalized"));
    m_yCustom = radio(m_yGroup, QStringLiteral("radioButtonYScaleCustom"), tr("Custom"));
    yScaleRow->addWidget(m_yAuto);
    yScaleRow->addWidget(m_yNormal);
    yScaleRow->addWidget(m_yCustom);
    yLayout->addLayout(yScaleRow);
    m_minimumYBox = spinBox(QStringLiteral("doubleSpinBoxMinimumY"));
    m_maximumYBox = spinBox(QStringLiteral("doubleSpinBoxMaximumY"));
    m_minimumYLabel = valueLabel(QStringLiteral("labelMinimumValueY"));
    m_maximumYLabel = valueLabel(QStringLiteral("labelMaximumValueY"));
    auto *yForm = new QFormLayout;
    yForm->setObjectName(QStringLiteral("formLayoutCustomY"));
    yForm->addRow(label(QStringLiteral("labelMinimumY"), tr("Minimum:")),
                  limitRow(QStringLiteral("horizontalLayoutMinY"), m_minimumYBox, m_minimumYLabel));
    yForm->addRow(label(QStringLiteral("labelMaximumY"), tr("Maximum:")),
                  limitRow(QStringLiteral("horizontalLayoutMaxY"), m_maximumYBox, m_maximumYLabel));
    yLayout->addLayout(yForm);
    yLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(m_yGroup);

    // X axis.
    m_xGroup = new QGroupBox(tr("X-Axis"), this);
    m_xGroup->setObjectName(QStringLiteral("groupBoxXAxis"));
    auto *xLayout = new QVBoxLayout(m_xGroup);
    xLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    auto *xScaleRow = new QHBoxLayout;
    xScaleRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    m_xAuto = radio(m_xGroup, QStringLiteral("radioButtonXScaleAuto"), tr("Auto"));
    m_xCustom = radio(m_xGroup, QStringLiteral("radioButtonXScaleCustom"), tr("Custom"));
    xScaleRow->addWidget(m_xAuto);
    xScaleRow->addWidget(m_xCustom);
    xLayout->addLayout(xScaleRow);
    m_minimumXBox = spinBox(QStringLiteral("doubleSpinBoxMinimumX"));
    m_maximumXBox = spinBox(QStringLiteral("doubleSpinBoxMaximumX"));
    m_minimumXLabel = valueLabel(QStringLiteral("labelMinimumValueX"));
    m_maximumXLabel = valueLabel(QStringLiteral("labelMaximumValueX"));
    auto *xForm = new QFormLayout;
    xForm->setObjectName(QStringLiteral("formLayout_2"));
    xForm->addRow(label(QStringLiteral("labelMinimumX"), tr("Minimum:")),
                  limitRow(QStringLiteral("horizontalLayoutMinX"), m_minimumXBox, m_minimumXLabel));
    xForm->addRow(label(QStringLiteral("labelMaximumX"), tr("Maximum:")),
                  limitRow(QStringLiteral("horizontalLayoutMaxX"), m_maximumXBox, m_maximumXLabel));
    xLayout->addLayout(xForm);
    xLayout->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    layout->addWidget(m_xGroup);

    m_xButtons = new QButtonGroup(this);
    m_xButtons->setObjectName(QStringLiteral("buttonGroupXAxisScale"));
    m_xButtons->setExclusive(true);
    m_xButtons->addButton(m_xAuto, AutoScale);
    m_xButtons->addButton(m_xCustom, CustomScale);
    m_yButtons = new QButtonGroup(this);
    m_yButtons->setObjectName(QStringLiteral("buttonGroupYAxisScale"));
    m_yButtons->setExclusive(true);
    m_yButtons->addButton(m_yAuto, AutoScale);
    m_yButtons->addButton(m_yNormal, NormalizedScale);
    m_yButtons->addButton(m_yCustom, CustomScale);

    connect(m_xButtons, &QButtonGroup::idClicked, this,
            &FlickerAxisSetup::temporalXAxisScaleClicked);
    connect(m_yButtons, &QButtonGroup::idClicked, this,
            &FlickerAxisSetup::temporalYAxisScaleClicked);
    connect(m_maximumXBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &FlickerAxisSetup::maximumXValueChanged);
    connect(m_minimumXBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &FlickerAxisSetup::minimumXValueChanged);
    connect(m_maximumYBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &FlickerAxisSetup::maximumYValueChanged);
    connect(m_minimumYBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &FlickerAxisSetup::minimumYValueChanged);
    m_xGroup->show();
    m_yGroup->show();
    updateXControls();
    updateYControls();
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

void FlickerAxisSetup::setFlickerPlot(FlickerPlot *plot)
{
    m_plot = plot;
    updateYControls();
}

void FlickerAxisSetup::showXAxisSettings()
{
    m_xGroup->show();
}

void FlickerAxisSetup::showYAxisSettings()
{
    m_yGroup->show();
}

void FlickerAxisSetup::setTemporalXAxisScale(TemporalAxisScale scale)
{
    if (scale == m_xScale)
        return;
    m_xScale = scale;
    emit temporalXAxisScaleChanged(scale);
    updateXControls();
}

void FlickerAxisSetup::setTemporalYAxisScale(TemporalAxisScale scale)
{
    if (scale == m_yScale)
        return;
    m_yScale = scale;
    emit temporalYAxisScaleChanged(scale);
    updateYControls();
}

void FlickerAxisSetup::storeLimit(double &stored, double value, QDoubleSpinBox *box,
                                  void (FlickerAxisSetup::*signal)(double))
{
    if (value == stored)
        return;
    stored = value;
    bool const blocked = box->blockSignals(true);
    box->setValue(value);
    box->blockSignals(blocked);
    emit(this->*signal)(value);
}

void FlickerAxisSetup::setMinimumXScale(double value)
{
    storeLimit(m_minimumX, value, m_minimumXBox, &FlickerAxisSetup::minimumXScaleChanged);
}

void FlickerAxisSetup::setMaximumXScale(double value)
{
    storeLimit(m_maximumX, value, m_maximumXBox, &FlickerAxisSetup::maximumXScaleChanged);
}

void FlickerAxisSetup::setMinimumYScale(double value)
{
    storeLimit(m_minimumY, value, m_minimumYBox, &FlickerAxisSetup::minimumYScaleChanged);
}

void FlickerAxisSetup::setMaximumYScale(double value)
{
    storeLimit(m_maximumY, value, m_maximumYBox, &FlickerAxisSetup::maximumYScaleChanged);
}

void FlickerAxisSetup::temporalXAxisScaleClicked(int id)
{
    setTemporalXAxisScale(static_cast<TemporalAxisScale>(id));
}

void FlickerAxisSetup::temporalYAxisScaleClicked(int id)
{
    setTemporalYAxisScale(static_cast<TemporalAxisScale>(id));
}

void FlickerAxisSetup::minimumXValueChanged(double value)
{
    setMinimumXScale(value);
}

void FlickerAxisSetup::maximumXValueChanged(double value)
{
    setMaximumXScale(value);
}

void FlickerAxisSetup::minimumYValueChanged(double value)
{
    setMinimumYScale(value);
}

void FlickerAxisSetup::maximumYValueChanged(double value)
{
    setMaximumYScale(value);
}

bool FlickerAxisSetup::normalizedOffered() const
{
    return m_plot && m_plot->temporalDomain() == TimeDomain && m_plot->temporalMode() == SingleMode;
}

void FlickerAxisSetup::updateXControls()
{
    bool custom = false;
    if (m_xScale == CustomScale) {
        // A value the box cannot show is clamped, and the clamped value is
        // the one kept and announced.
        m_minimumXBox->setValue(m_minimumX);
        m_maximumXBox->setValue(m_maximumX);
        setMinimumXScale(m_minimumXBox->value());
        setMaximumXScale(m_maximumXBox->value());
        m_xCustom->setChecked(true);
        custom = true;
    } else if (m_xScale == AutoScale) {
        m_xAuto->setChecked(true);
        m_minimumXLabel->setText(tr("Auto"));
        m_maximumXLabel->setText(tr("Auto"));
    }
    m_minimumXBox->setVisible(custom);
    m_maximumXBox->setVisible(custom);
    m_minimumXLabel->setVisible(!custom);
    m_maximumXLabel->setVisible(!custom);
}

void FlickerAxisSetup::updateYControls()
{
    bool const offered = normalizedOffered();
    bool custom = false;
    if (m_yScale == CustomScale) {
        m_minimumYBox->setValue(m_minimumY);
        m_maximumYBox->setValue(m_maximumY);
        setMinimumYScale(m_minimumYBox->value());
        setMaximumYScale(m_maximumYBox->value());
        m_yCustom->setChecked(true);
        custom = true;
    } else if (m_yScale == NormalizedScale && offered) {
        m_yNormal->setChecked(true);
        m_minimumYLabel->setText(QStringLiteral("0 %"));
        m_maximumYLabel->setText(QStringLiteral("100 %"));
    } else {
        m_yAuto->setChecked(true);
        m_minimumYLabel->setText(tr("Auto"));
        m_maximumYLabel->setText(tr("Auto"));
    }
    m_minimumYBox->setVisible(custom);
    m_maximumYBox->setVisible(custom);
    m_minimumYLabel->setVisible(!custom);
    m_maximumYLabel->setVisible(!custom);
    m_yNormal->setEnabled(offered);
    m_yNormal->setVisible(offered);
}

} // namespace PEXARO_VIEWS_NAMESPACE
