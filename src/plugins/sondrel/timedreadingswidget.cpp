/*
 * Builds a small form that sets how long timed captures wait and how many are taken, and writes
 * each choice straight to the meter manager. The constructor reads the manager's delay and repeat
 * once, puts them in the controls and only then connects the signals; from there on edits flow one
 * way, from the form to the manager. A delay of 0 stands for "do not wait" and a repeat of -1 for
 * "continuously". Beside the values, the form tells the manager which typed text is refused.
 * Without a manager it still works but writes nowhere.
 */
#include "timedreadingswidget.h"

#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Sondrel {

namespace {

// Returns the widget with its own type, so that a control can be created, set to 10 points and
// stored in one expression.
template<typename T> T *timedReadingsSmallFont(T *widget)
{
    QFont font = widget->font();
    font.setPointSize(10);
    widget->setFont(font);
    return widget;
}

QLabel *timedReadingsWidgetLabel(QString const &name, QString const &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::NoFrame);
    return timedReadingsSmallFont(l);
}

QFrame *timedReadingsLine(QString const &name, QWidget *parent)
{
    auto *l = new QFrame(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::HLine);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// The row has no parent yet: it belongs to nobody until addLayout() hands it to the page, so a row
// made here must be added to one.
QHBoxLayout *timedReadingsRow(QString const &name, int spacing, int margins)
{
    auto *r = new QHBoxLayout;
    r->setObjectName(name);
    r->setSpacing(spacing);
    r->setContentsMargins(margins, margins, margins, margins);
    return r;
}

} // namespace

// Works in an order that matters: build the controls, fill them from the manager, connect them.
// Connected earlier, the filling would send rounded or limited values back and change the
// manager's settings just by opening the form.
TimedReadingsWidget::TimedReadingsWidget(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TimedReadingsWidget"));
    setWindowTitle(tr("Capture Settings"));
    resize(239, 216);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *stack = new QStackedWidget(this);
    stack->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(stack);
    auto *settings = new QWidget(stack);
    settings->setObjectName(QStringLiteral("pageSettings"));
    auto *progress = new QWidget(stack);
    progress->setObjectName(QStringLiteral("pageProgress"));
    stack->addWidget(settings);
    stack->addWidget(progress);
    auto *page = new QVBoxLayout(settings);
    page->setObjectName(QStringLiteral("verticalLayoutTimerSettings"));
    page->setSpacing(0);
    page->setContentsMargins(0, 0, 0, 0);

    QHBoxLayout *timerRow = timedReadingsRow(QStringLiteral("horizontalLayoutTimer"), 8, 4);
    timerRow->addWidget(
        timedReadingsWidgetLabel(QStringLiteral("labelTimer"), tr("On completion"), settings));
    m_timer = timedReadingsSmallFont(new QComboBox(settings));
    m_timer->setObjectName(QStringLiteral("comboBoxTimer"));
    m_timer->addItems({ tr("do not wait"), tr("wait for") });
    timerRow->addWidget(m_timer);
    timerRow->addStretch();
    page->addLayout(timerRow);

    m_durationRow = timedReadingsRow(QStringLiteral("horizontalLayoutDuration"), 8, 4);
    m_duration = timedReadingsSmallFont(new QDoubleSpinBox(settings));
    m_duration->setObjectName(QStringLiteral("doubleSpinBoxDuration"));
    m_duration->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Qt rounds the value and both limits to this one decimal: a delay of 2.54 shows as 2.5, while
    // the manager keeps 2.54 until the user edits.
    m_duration->setDecimals(1);
    m_duration->setRange(0.1, 3600);
    m_duration->setValue(1.0);
    m_durationLabel
        = timedReadingsWidgetLabel(QStringLiteral("labelDuration"), tr("second(s)"), settings);
    m_durationRow->addWidget(m_duration);
    m_durationRow->addWidget(m_durationLabel);
    page->addLayout(m_durationRow);
    page->addWidget(timedReadingsLine(QStringLiteral("lineRepeat"), settings));

    QHBoxLayout *repeatRow = timedReadingsRow(QStringLiteral("horizontalLayoutRepeat"), 8, 4);
    repeatRow->addWidget(
        timedReadingsWidgetLabel(QStringLiteral("labelRepeat"), tr("Repeat"), settings));
    m_repeat = timedReadingsSmallFont(new QComboBox(settings));
    m_repeat->setObjectName(QStringLiteral("comboBoxRepeat"));
    m_repeat->addItems({ tr("continuously"), tr("for next") });
    repeatRow->addWidget(m_repeat);
    repeatRow->addStretch();
    page->addLayout(repeatRow);

    m_capturesRow = timedReadingsRow(QStringLiteral("horizontalLayoutCaptures"), 8, 4);
    m_captures = timedReadingsSmallFont(new QSpinBox(settings));
    m_captures->setObjectName(QStringLiteral("spinBoxCaptures"));
    m_captures->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A new box holds 0, which this range lifts to 1, so "for next" asks for one capture unless
    // the manager gave a count.
    m_captures->setRange(1, 1000);
    m_capturesLabel
        = timedReadingsWidgetLabel(QStringLiteral("labelCaptures"), tr("capture(s)"), settings);
    m_capturesRow->addWidget(m_captures);
    m_capturesRow->addWidget(m_capturesLabel);
    page->addLayout(m_capturesRow);
    page->addWidget(timedReadingsLine(QStringLiteral("lineDuration"), settings));

    m_meterManager = application ? application->meterManager() : nullptr;
    double const delay = m_meterManager ? m_meterManager->delay() : 0.0;
    int const repeat = m_meterManager ? m_meterManager->repeat() : -1;
    // The manager's limits must be in place before its delay goes into the box, which cuts a value
    // to the range it has at that time: with a maximum of 7200, a delay of 5000 set first would
    // end as 3600.
    if (m_meterManager)
        m_duration->setRange(m_meterManager->minimumDelay(), m_meterManager->maximumDelay());
    m_timer->setCurrentIndex(delay != 0 ? 1 : 0);
    if (delay > 0)
        m_duration->setValue(delay);
    bool const wait = m_timer->currentIndex() == 1;
    m_duration->setVisible(wait);
    m_durationLabel->setVisible(wait);
    m_durationRow->setSpacing(wait ? 8 : 0);
    // A row whose controls are hidden gives up its margins too (4 pixels on each side when shown),
    // so that it takes no room on the page.
    m_durationRow->setContentsMargins(QMargins() + (wait ? 4 : 0));

    m_repeat->setCurrentIndex(repeat > 0 ? 1 : 0);
    // A count over 1000 is shown as 1000; the manager keeps its own until the box is edited.
    if (repeat > 0)
        m_captures->setValue(repeat);
    bool const counted = m_repeat->currentIndex() == 1;
    m_captures->setVisible(counted);
    m_capturesLabel->setVisible(counted);
    m_capturesRow->setSpacing(counted ? 8 : 0);
    m_capturesRow->setContentsMargins(QMargins() + (counted ? 4 : 0));

    connect(m_timer, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TimedReadingsWidget::onTimerChanged);
    connect(m_duration, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &TimedReadingsWidget::durationChanged);
    connect(m_repeat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TimedReadingsWidget::onRepeatChanged);
    connect(m_captures, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TimedReadingsWidget::capturesChanged);

    m_captures->setToolTip(
        tr("Range: %1 and %2 captures").arg(m_captures->minimum()).arg(m_captures->maximum()));
    m_duration->setToolTip(
        tr("Range: %1 and %2 seconds")
            .arg(Utils::TypedFieldValidator::numberText(m_duration->minimum(), 'g', 6))
            .arg(Utils::TypedFieldValidator::numberText(m_duration->maximum(), 'g', 6)));
    // A typed wait or count stays as typed; one outside the range is
    // refused under its box, and no timed capture starts until it is
    // corrected (it would run with the one before).
    Utils::TypedField::checkSpinBoxes(settings);
    for (QAbstractSpinBox *box : { static_cast<QAbstractSpinBox *>(m_duration),
                                   static_cast<QAbstractSpinBox *>(m_captures) })
        if (Utils::TypedField *field = Utils::TypedField::of(box))
            connect(field, &Utils::TypedField::acceptedChanged, this,
                    &TimedReadingsWidget::tellRefusal);
    stack->setCurrentWidget(settings);
}

TimedReadingsWidget::~TimedReadingsWidget()
{
    // The form's refusal goes with it.
    if (m_meterManager)
        m_meterManager->setTimerSettingsRefusal(QString());
}

void TimedReadingsWidget::tellRefusal()
{
    // A box the choice hides takes no part ("do not wait" keeps no wait).
    if (m_meterManager)
        m_meterManager->setTimerSettingsRefusal(Utils::TypedField::firstRefusal(this));
}

// Tells at once, so that the manager need not wait for the event loop to learn of a box just
// hidden, and a second time from the queue.
void TimedReadingsWidget::tellRefusalWhenShown()
{
    tellRefusal();
    // A box shown again writes its value over its refused text, and gets
    // the text back only once the events of its showing are done: told
    // again after those.
    QMetaObject::invokeMethod(this, &TimedReadingsWidget::tellRefusal, Qt::QueuedConnection);
}

// Covers the boxes that come back with the whole form, which the handlers of the two choices do
// not see.
void TimedReadingsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    tellRefusalWhenShown();
}

// The box keeps its value while hidden, so the choice can be taken back: with 2.5 in the box, "do
// not wait" sets 0.0 and "wait for" sets 2.5 again.
void TimedReadingsWidget::onTimerChanged(int index)
{
    bool const wait = index == 1;
    if (m_meterManager)
        m_meterManager->setDelay(wait ? m_duration->value() : 0.0);
    m_durationLabel->setVisible(wait);
    m_duration->setVisible(wait);
    m_durationRow->setContentsMargins(QMargins() + (wait ? 4 : 0));
    tellRefusalWhenShown();
}

// Works like onTimerChanged(), with -1 in place of a count when there is no limit.
void TimedReadingsWidget::onRepeatChanged(int index)
{
    bool const counted = index == 1;
    if (m_meterManager)
        m_meterManager->setRepeat(counted ? m_captures->value() : -1);
    m_capturesLabel->setVisible(counted);
    m_captures->setVisible(counted);
    m_capturesRow->setContentsMargins(QMargins() + (counted ? 4 : 0));
    tellRefusalWhenShown();
}

// Does not look at the choice above the box: it relies on the box being hidden, and so not edited,
// under "do not wait". Code that sets the box in that state would set a delay too.
void TimedReadingsWidget::durationChanged(double value)
{
    if (m_meterManager)
        m_meterManager->setDelay(value);
}

void TimedReadingsWidget::capturesChanged(int value)
{
    if (m_meterManager)
        m_meterManager->setRepeat(value);
}

} // namespace Sondrel
