#include "responsetimeresult.h"

#include "responsetimeeditor.h"

#include <spectrane/temporal.h>

#include <utils/typedfield.h>

#include <QButtonGroup>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

QString const responseTimeResultNotAvailable = QStringLiteral("NA");

QString const responseTimeTip = QStringLiteral(
    "<html><head/><body><p>Tresponse = T<sub>rise</sub> + T<sub>fall</sub></body></html>");

QString level(double value)
{
    return QString::number(value, 'e', 3);
}

void responseTimeResultSetPointSize(QWidget *widget)
{
    QFont font = widget->font();
    font.setPointSize(10);
    widget->setFont(font);
}

} // namespace

// The levels, the contrast and the rise, fall and response times, a name
// and a value on each row of a grid, the times with their unit.
void ResponseTimeResult::addResults(QVBoxLayout *layout)
{
    m_results = new QWidget(this);
    m_results->setObjectName(QStringLiteral("widgetResults"));
    auto *resultsLayout = new QVBoxLayout(m_results);
    resultsLayout->setContentsMargins(6, 6, 6, 6);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayoutResults"));
    grid->setHorizontalSpacing(0);
    resultsLayout->addLayout(grid);
    layout->addWidget(m_results);

    auto nameLabel = [this](QString const &name, QString const &text, QString const &toolTip) {
        auto *label = new QLabel(text, m_results);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!toolTip.isEmpty())
            label->setToolTip(toolTip);
        responseTimeResultSetPointSize(label);
        return label;
    };
    auto valueLabel
        = [this](QString const &name, QString const &text, QString const &style, bool wide) {
              auto *label = new QLabel(text, m_results);
              label->setObjectName(name);
              QFont font = label->font();
              font.setBold(true);
              font.setPointSize(10);
              label->setFont(font);
              if (!style.isEmpty())
                  label->setStyleSheet(style);
              if (wide)
                  label->setMinimumWidth(75);
              return label;
          };
    auto line = [this](QString const &name) {
        auto *frame = new QFrame(m_results);
        frame->setObjectName(name);
        frame->setFrameShape(QFrame::HLine);
        frame->setFrameShadow(QFrame::Sunken);
        return frame;
    };
    auto withUnit = [this](QLabel *value) {
        auto *box = new QHBoxLayout;
        box->setSpacing(6);
        box->addWidget(value);
        auto *unit = new QLabel(tr("msecs."), m_results);
        unit->setObjectName(
            value->objectName().replace(QLatin1String("Value"), QLatin1String("Unit")));
        responseTimeResultSetPointSize(unit);
        box->addWidget(unit);
        box->addStretch();
        return box;
    };

    m_minimum = valueLabel(QStringLiteral("labelMinimumValue"), QStringLiteral("0.00"), {}, true);
    m_maximum = valueLabel(QStringLiteral("labelMaximumValue"), QStringLiteral("0.00"), {}, true);
    m_contrast = valueLabel(QStringLiteral("labelContrastValue"), QStringLiteral("100"), {}, true);
    m_valley1 = valueLabel(QStringLiteral("labelValley1Value"), QStringLiteral("100"),
                           QStringLiteral("color:red;"), true);
    m_peak = valueLabel(QStringLiteral("labelPeakValue"), QStringLiteral("0.00"),
                        QStringLiteral("color:green;"), true);
    m_valley2 = valueLabel(QStringLiteral("labelValley2Value"), QStringLiteral("100"),
                           QStringLiteral("color:red;"), true);
    m_rise = valueLabel(QStringLiteral("labelOnTimeValue"), QStringLiteral("0.00"),
                        QStringLiteral("color:darkRed;"), false);
    m_fall = valueLabel(QStringLiteral("labelOffTimeValue"), QStringLiteral("0.00"),
                        QStringLiteral("color:darkBlue;"), false);
    m_response
        = valueLabel(QStringLiteral("labelResponseTimeValue"), QStringLiteral("0.00"), {}, false);

    grid->addWidget(nameLabel(QStringLiteral("labelMinimum"), tr("Minimum:"), {}), 0, 0);
    grid->addWidget(m_minimum, 0, 1);
    grid->addWidget(nameLabel(QStringLiteral("labelMaximum"), tr("Maximum:"), {}), 1, 0);
    grid->addWidget(m_maximum, 1, 1);
    grid->addWidget(nameLabel(QStringLiteral("labelContrast"), tr("Contrast:"), {}), 2, 0);
    grid->addWidget(m_contrast, 2, 1);
    grid->addWidget(line(QStringLiteral("lineResult2")), 3, 0, 1, 2);
    grid->addWidget(nameLabel(QStringLiteral("labelValley1"), tr("Valley:"), {}), 4, 0);
    grid->addWidget(m_valley1, 4, 1);
    grid->addWidget(nameLabel(QStringLiteral("labelPeak"), tr("Peak:"), {}), 5, 0);
    grid->addWidget(m_peak, 5, 1);
    grid->addWidget(nameLabel(QStringLiteral("labelValley2"), tr("Valley:"), {}), 6, 0);
    grid->addWidget(m_valley2, 6, 1);
    grid->addWidget(line(QStringLiteral("lineResult1")), 7, 0, 1, 2);
    grid->addWidget(nameLabel(QStringLiteral("labelOnTime"), tr("Rise time:"),
                              QStringLiteral("<html><head/><body><p>Rise time = T<sub>on</sub> "
                                             "(T<sub>off-to-on</sub>)</p></body></html>")),
                    8, 0);
    grid->addLayout(withUnit(m_rise), 8, 1);
    // The fall time's own formula (the form once repeated "Rise time" here).
    grid->addWidget(nameLabel(QStringLiteral("labelOffTime"), tr("Fall time:"),
                              QStringLiteral("<html><head/><body><p>Fall time = T<span "
                                             "style=\" vertical-align:sub;\">off</span> (T<span "
                                             "style=\" vertical-align:sub;\">on-to-off</span>)</p>"
                                             "</body></html>")),
                    9, 0);
    grid->addLayout(withUnit(m_fall), 9, 1);
    grid->addWidget(
        nameLabel(QStringLiteral("labelResponseTime"), tr("Response time:"), responseTimeTip), 10,
        0);
    grid->addLayout(withUnit(m_response), 10, 1);
}

// The row of the custom time, which the page keeps hidden.
void ResponseTimeResult::addManualResults(QVBoxLayout *layout)
{
    m_manualResults = new QWidget(this);
    m_manualResults->setObjectName(QStringLiteral("widgetManualResults"));
    auto *manualRow = new QHBoxLayout(m_manualResults);
    auto *customName = new QLabel(tr("Custom time:"), m_manualResults);
    customName->setObjectName(QStringLiteral("labelResponseTimeCustom"));
    customName->setToolTip(responseTimeTip);
    customName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_custom = new QLabel(QStringLiteral("0.00"), m_manualResults);
    m_custom->setObjectName(QStringLiteral("labelResponseTimeCustomValue"));
    QFont bold = m_custom->font();
    bold.setBold(true);
    m_custom->setFont(bold);
    manualRow->addWidget(customName);
    manualRow->addWidget(m_custom);
    auto *unit = new QLabel(tr("msecs."), m_manualResults);
    unit->setObjectName(QStringLiteral("labelResponseTimeCustomUnit"));
    manualRow->addWidget(unit);
    layout->addWidget(m_manualResults);
}

ResponseTimeResult::ResponseTimeResult(QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("RESPONSE TIME RESULTS"), 24, false)
{
    auto *layout = new QVBoxLayout;
    layout->setSpacing(6);
    layout->setContentsMargins(6, 6, 6, 6);

    m_group = new QGroupBox(tr("Peaks/Valleys"), this);
    m_group->setObjectName(QStringLiteral("groupBoxPeakValley"));
    auto *groupLayout = new QVBoxLayout(m_group);
    groupLayout->setContentsMargins(6, 6, 6, 6);
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    m_peakButton = new QRadioButton(tr("Peak"), m_group);
    m_peakButton->setObjectName(QStringLiteral("radioButtonPeak"));
    m_valleyButton = new QRadioButton(tr("Valley"), m_group);
    m_valleyButton->setObjectName(QStringLiteral("radioButtonValley"));
    m_spinBox = new QSpinBox(m_group);
    m_spinBox->setObjectName(QStringLiteral("spinBoxPeakValley"));
    m_spinBox->setEnabled(false);
    row->addWidget(m_peakButton);
    row->addWidget(m_valleyButton);
    row->addWidget(m_spinBox);
    row->addStretch();
    groupLayout->addLayout(row);
    layout->addWidget(m_group);

    addResults(layout);
    addManualResults(layout);

    responseTimeResultSetPointSize(m_peakButton);
    responseTimeResultSetPointSize(m_valleyButton);
    responseTimeResultSetPointSize(m_spinBox);
    setEnabled(false);

    m_buttons = new QButtonGroup(this);
    m_buttons->setObjectName(QStringLiteral("buttonGroupTransition"));
    m_buttons->addButton(m_peakButton, 1);
    m_buttons->addButton(m_valleyButton, 2);
    m_buttons->setExclusive(true);
    connect(m_buttons, &QButtonGroup::idClicked, this,
            &ResponseTimeResult::onPeakValleyModeChanged);
    m_peakButton->setChecked(true);
    m_valleyButton->hide();
    m_manualResults->hide();

    connect(m_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ResponseTimeResult::onPeakValleyChanged);
    setWidgetLayout(layout);
    onPeakValleyChanged(-1);
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

ResponseTimeResult::~ResponseTimeResult() = default;

void ResponseTimeResult::setResponseTimeEditor(ResponseTimeEditor *editor)
{
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    setEnabled(editor != nullptr);
    if (m_editor) {
        connect(m_editor, &ResponseTimeEditor::calculationsChanged, this,
                &ResponseTimeResult::onUpdateResponseTimeCalculations, Qt::DirectConnection);
        connect(m_editor, &ResponseTimeEditor::modeChanged, this,
                &ResponseTimeResult::onResponseTimeModeChanged, Qt::DirectConnection);
    }
}

ResponseTimeEditor *ResponseTimeResult::editor() const
{
    return m_editor;
}

int ResponseTimeResult::peak() const
{
    return m_spinBox->value();
}

void ResponseTimeResult::setPeak(int peak)
{
    m_spinBox->setValue(peak);
}

void ResponseTimeResult::setPeakValleyMode(Spectrane::TemporalTransitionMode mode)
{
    if (mode == Spectrane::PeakMode)
        m_peakButton->setChecked(true);
    else if (mode == Spectrane::ValleyMode)
        m_valleyButton->setChecked(true);
}

int ResponseTimeResult::peakValleyMode() const
{
    return m_buttons->checkedId();
}

QString ResponseTimeResult::valueText(QString const &name) const
{
    auto const *label = findChild<QLabel *>(name);
    return label ? label->text() : QString();
}

void ResponseTimeResult::onPeakValleyChanged(int transition)
{
    QLabel *const rows[] = { m_minimum, m_maximum, m_contrast, m_valley1, m_peak,
                             m_valley2, m_rise,    m_fall,     m_response };
    if (!m_editor) {
        for (QLabel *label : rows)
            label->setText(responseTimeResultNotAvailable);
        return;
    }
    double rise = -1.0;
    double fall = -1.0;
    Pexaro::ResponseTimeZone zone;
    if (transition >= 1 && transition <= m_editor->peaks()) {
        m_editor->responseTime(Spectrane::PeakMode, transition, rise, fall, &zone);
        rise = m_editor->correction(rise) * rise * 1000.0;
        fall = m_editor->correction(fall) * fall * 1000.0;
        double const *v = zone.values;
        double minimum = v[0];
        if (minimum < 0.0 || (v[4] >= 0.0 && v[4] < minimum))
            minimum = v[4] >= 0.0 ? v[4] : minimum;
        double const maximum = std::max(v[3], v[7]);
        m_minimum->setText(minimum >= 0.0 ? level(minimum) : responseTimeResultNotAvailable);
        m_maximum->setText(maximum >= 0.0 ? level(maximum) : responseTimeResultNotAvailable);
        m_contrast->setText(minimum > 0.0 && maximum > 0.0
                                ? QString::number(maximum / minimum, 'e', 4)
                                : responseTimeResultNotAvailable);
    } else {
        showOverall();
    }
    m_editor->setZone(zone);

    int previous = -1;
    int next = -1;
    int const p = m_editor->findPeakValleyIndices(transition, previous, next);
    m_rise->setText(rise >= 0.0 ? level(rise) : responseTimeResultNotAvailable);
    m_fall->setText(fall >= 0.0 ? level(fall) : responseTimeResultNotAvailable);
    m_response->setText(rise >= 0.0 && fall > 0.0 ? level(rise + fall)
                                                  : responseTimeResultNotAvailable);
    QVector<double> const samples = m_editor->filteredData();
    auto sampleText = [&samples](int index) {
        return index >= 0 && index < samples.size() ? level(samples.at(index))
                                                    : responseTimeResultNotAvailable;
    };
    m_peak->setText(sampleText(p));
    m_valley1->setText(sampleText(previous));
    m_valley2->setText(sampleText(next));
}

void ResponseTimeResult::showOverall()
{
    double const minimum = m_editor->minimum();
    double const maximum = m_editor->maximum();
    m_minimum->setText(minimum >= 0.0 ? level(minimum) : responseTimeResultNotAvailable);
    m_maximum->setText(maximum >= 0.0 ? level(maximum) : responseTimeResultNotAvailable);
    m_contrast->setText(minimum > 0.0 && maximum > 0.0
                            ? QString::number(m_editor->contrast(), 'e', 4)
                            : responseTimeResultNotAvailable);
}

void ResponseTimeResult::onUpdateResponseTimeCalculations()
{
    if (!m_editor)
        return;
    if (!m_editor->temporal()) {
        m_group->setTitle(tr("Peaks/Valleys"));
        for (QLabel *label : { m_minimum, m_maximum, m_contrast, m_peak, m_valley1, m_valley2,
                               m_rise, m_fall, m_response, m_custom })
            label->setText(responseTimeResultNotAvailable);
        m_spinBox->setEnabled(false);
        return;
    }
    m_group->setTitle(tr("Peaks(%1)/Valleys(%2)").arg(m_editor->peaks()).arg(m_editor->valleys()));
    if (m_editor->peaks() < 1) {
        double const minimum = m_editor->minimum();
        double const maximum = m_editor->maximum();
        m_minimum->setText(minimum > 0.0 ? level(minimum) : responseTimeResultNotAvailable);
        m_maximum->setText(maximum > 0.0 ? level(maximum) : responseTimeResultNotAvailable);
        m_contrast->setText(minimum > 0.0 && maximum > 0.0
                                ? QString::number(m_editor->contrast(), 'e', 4)
                                : responseTimeResultNotAvailable);
        m_spinBox->setEnabled(false);
    } else {
        m_spinBox->setRange(0, m_editor->peaks());
        if (m_spinBox->value() != 0)
            onPeakValleyChanged(m_spinBox->value());
        else
            m_spinBox->setValue(1);
        m_spinBox->setEnabled(true);
    }
    m_custom->setText(responseTimeResultNotAvailable);
}

void ResponseTimeResult::onPeakValleyModeChanged(int)
{
    if (!m_editor || !m_editor->temporal())
        return;
    if (m_editor->peaks() < 1) {
        showOverall();
        m_spinBox->setEnabled(false);
    } else {
        if (m_spinBox->value() != 0)
            onPeakValleyChanged(m_spinBox->value());
        else
            m_spinBox->setValue(1);
        m_spinBox->setEnabled(true);
    }
    m_spinBox->setRange(0, std::max(0, m_editor->peaks()));
}

void ResponseTimeResult::onResponseTimeModeChanged()
{
    if (m_editor && m_editor->mode() == Disable) {
        m_group->hide();
        hide();
    } else {
        m_group->show();
        m_results->show();
        show();
    }
    onUpdateResponseTimeCalculations();
}

} // namespace PEXARO_VIEWS_NAMESPACE
