/*
 * Shows the levels and times of one numbered peak found by a ResponseTimeEditor. A new calculation
 * in the editor, a mode change or a new number in the spin box leads to onPeakValleyChanged(),
 * which asks the editor for that transition, fills the labels and hands the zone back to the
 * editor. A number outside 1 to peaks(), such as 0, shows the minimum, maximum and contrast of the
 * whole response instead. The panel stays disabled until setResponseTimeEditor() gives it an
 * editor, and a value that cannot be had reads NA.
 */
#include "responsetimeresult.h"

#include "responsetimeeditor.h"
#include "ui_responsetimeresult.h"

#include "../common/stripform.h"

#include <numbers/typednumber.h>
#include <spectrane/temporal/temporal.h>

#include <utils/fields/typedfield.h>

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

QString const responseTimeResultNotAvailable = QStringLiteral("NA");

// Levels and times share this format; the contrast ratios below are written with precision 4
// instead of 3.
QString level(double value)
{
    return Numbers::TypedNumber::numberText(value, 'e', 3);
}

} // namespace

ResponseTimeResult::ResponseTimeResult(QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("RESPONSE TIME RESULTS"), 24, false)
{
    // The form is made on a holder and put under the tool bar.
    auto *holder = new QWidget(this);
    // The form is a local that only holds pointers, so each widget needed after the constructor is
    // copied to a member.
    Ui_ResponseTimeResult form;
    form.setupUi(holder);
    m_group = form.groupBoxPeakValley;
    m_peakButton = form.radioButtonPeak;
    m_valleyButton = form.radioButtonValley;
    m_spinBox = form.spinBoxPeakValley;
    m_results = form.widgetResults;
    m_minimum = form.labelMinimumValue;
    m_maximum = form.labelMaximumValue;
    m_contrast = form.labelContrastValue;
    m_valley1 = form.labelValley1Value;
    m_peak = form.labelPeakValue;
    m_valley2 = form.labelValley2Value;
    m_rise = form.labelOnTimeValue;
    m_fall = form.labelOffTimeValue;
    m_response = form.labelResponseTimeValue;
    m_manualResults = form.widgetManualResults;
    m_custom = form.labelResponseTimeCustomValue;
    // The row keeps the style's margins, which the form cannot leave unset.
    form.horizontalLayoutManualResults->setContentsMargins(-1, -1, -1, -1);
    // The widgets have to leave the holder here: deleting it destroys the children it still has,
    // and the buttons, spin box and labels are used below and for the life of the panel.
    Internal::putFormUnderStrip(this, holder);
    delete holder;
    setEnabled(false);

    m_buttons = new QButtonGroup(this);
    m_buttons->setObjectName(QStringLiteral("buttonGroupTransition"));
    // These ids are what peakValleyMode() returns: 1 for peak, 2 for valley. idClicked comes from
    // clicks only, so setPeakValleyMode() moves the check mark without running
    // onPeakValleyModeChanged().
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
    // No editor is set yet, so this call only writes NA into the result labels.
    onPeakValleyChanged(-1);
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

ResponseTimeResult::~ResponseTimeResult() = default;

void ResponseTimeResult::setResponseTimeEditor(ResponseTimeEditor *editor)
{
    // The old editor is disconnected first, or it would go on refilling the labels after being
    // replaced. The direct connections run the slots inside the editor's emit, so the labels are
    // up to date when that emit returns.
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

// Works through the spin box, which clamps the number to its range and runs onPeakValleyChanged()
// only if the value really changes.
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

// The search includes nested children. An unknown name gives an empty string, the same as a label
// without text.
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
    // Negative means not available. The tests for >= 0 further down turn a time that stays at -1
    // into NA, also when no transition is asked for.
    double rise = -1.0;
    double fall = -1.0;
    Pexaro::ResponseTimeZone zone;
    if (transition >= 1 && transition <= m_editor->peaks()) {
        m_editor->responseTime(Spectrane::PeakMode, transition, rise, fall, &zone);
        // The correction factor is looked up with the uncorrected time, then 1000 turns seconds
        // into milliseconds: 0.004 with a factor of 1 gives 4. Looking it up after scaling would
        // pass the wrong unit.
        rise = m_editor->correction(rise) * rise * 1000.0;
        fall = m_editor->correction(fall) * fall * 1000.0;
        double const *v = zone.values;
        // Takes the smaller of v[0] and v[4], skipping a negative one. With 0.3 and 0.1 the result
        // is 0.1, with -1 and 0.2 it is 0.2, with 0.3 and -1 it stays 0.3; two negatives leave it
        // negative, which is shown as NA.
        double minimum = v[0];
        if (minimum < 0.0 || (v[4] >= 0.0 && v[4] < minimum))
            minimum = v[4] >= 0.0 ? v[4] : minimum;
        // A plain maximum is enough here, as a negative entry loses to one that is not negative.
        double const maximum = std::max(v[3], v[7]);
        m_minimum->setText(minimum >= 0.0 ? level(minimum) : responseTimeResultNotAvailable);
        m_maximum->setText(maximum >= 0.0 ? level(maximum) : responseTimeResultNotAvailable);
        // Both levels must be above zero, which also keeps the division from a zero minimum.
        // Levels of 0.5 and 100 give a contrast of 200.
        m_contrast->setText(minimum > 0.0 && maximum > 0.0
                                ? Numbers::TypedNumber::numberText(maximum / minimum, 'e', 4)
                                : responseTimeResultNotAvailable);
    } else {
        showOverall();
    }
    // Done for the overall case too: the zone is then still as constructed and replaces that of
    // the peak picked before.
    m_editor->setZone(zone);

    int previous = -1;
    int next = -1;
    // The neighbours start at -1, so one that is not found fails the bounds check in sampleText
    // and reads NA.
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
                            ? Numbers::TypedNumber::numberText(m_editor->contrast(), 'e', 4)
                            : responseTimeResultNotAvailable);
}

// Runs after each recalculation. Without a temporal the labels are cleared; otherwise the picked
// number is kept as far as the new peak count allows, and the manual result is dropped because it
// belonged to the former data.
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
                                ? Numbers::TypedNumber::numberText(m_editor->contrast(), 'e', 4)
                                : responseTimeResultNotAvailable);
        m_spinBox->setEnabled(false);
    } else {
        // Shrinking the range clamps the number: 5 becomes 2 when only two peaks are left.
        m_spinBox->setRange(0, m_editor->peaks());
        // Setting the spin box to the number it already has would emit nothing, so a kept number
        // is refreshed by a direct call. From 0, setValue(1) emits valueChanged and reaches the
        // same slot.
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
    // With no peaks the range becomes 0 to 0, which brings the number back to 0.
    m_spinBox->setRange(0, std::max(0, m_editor->peaks()));
}

// Without an editor the panel is shown as in the other modes, and the refresh at the end returns
// at once.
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
