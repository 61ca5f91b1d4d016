#include "timedreadingswidget.h"
#include "ui_timedreadingssettings.h"
#include "ui_timedreadingswidget.h"

#include <corvane/devices/capturesettings.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>

#include <numbers/typednumber.h>
#include <utils/fields/typedfield.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>

namespace Sondrel {

namespace {

void timedReadingsSmallFont(QWidget *widget)
{
    QFont font = widget->font();
    font.setPointSize(10);
    widget->setFont(font);
}

} // namespace

TimedReadingsWidget::TimedReadingsWidget(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
{
    ::Ui::TimedReadingsWidget pages;
    pages.setupUi(this);
    QStackedWidget *stack = pages.stackedWidget;
    QWidget *settings = pages.pageSettings;
    // The settings are made on their page once the stack holds it: its
    // layout then works out their sizes only when the form is first shown,
    // with the texts and fonts they are shown with.
    ::Ui::TimedReadingsSettings form;
    form.setupUi(settings);
    m_timer = form.comboBoxTimer;
    m_duration = form.doubleSpinBoxDuration;
    m_durationLabel = form.labelDuration;
    m_durationRow = form.horizontalLayoutDuration;
    m_repeat = form.comboBoxRepeat;
    m_captures = form.spinBoxCaptures;
    m_capturesLabel = form.labelCaptures;
    m_capturesRow = form.horizontalLayoutCaptures;
    for (QWidget *widget : std::initializer_list<QWidget *> {
             form.labelTimer, m_timer, m_duration, m_durationLabel, form.labelRepeat, m_repeat,
             m_captures, m_capturesLabel })
        timedReadingsSmallFont(widget);

    Application::MeterManager *const meters = application ? application->meterManager() : nullptr;
    m_settings = meters ? meters->captureSettings() : nullptr;
    showManagerSettings();
    checkFields(settings);
    stack->setCurrentWidget(settings);
}

// The wait and the repeat the meter manager keeps, each box shown only
// with the choice that takes it.
void TimedReadingsWidget::showManagerSettings()
{
    double const delay = m_settings ? m_settings->delay() : 0.0;
    int const repeat = m_settings ? m_settings->repeat() : -1;
    if (m_settings)
        m_duration->setRange(m_settings->minimumDelay(), m_settings->maximumDelay());
    m_timer->setCurrentIndex(delay != 0 ? 1 : 0);
    if (delay > 0)
        m_duration->setValue(delay);
    bool const wait = m_timer->currentIndex() == 1;
    m_duration->setVisible(wait);
    m_durationLabel->setVisible(wait);
    m_durationRow->setSpacing(wait ? 8 : 0);
    m_durationRow->setContentsMargins(QMargins() + (wait ? 4 : 0));

    m_repeat->setCurrentIndex(repeat > 0 ? 1 : 0);
    if (repeat > 0)
        m_captures->setValue(repeat);
    bool const counted = m_repeat->currentIndex() == 1;
    m_captures->setVisible(counted);
    m_capturesLabel->setVisible(counted);
    m_capturesRow->setSpacing(counted ? 8 : 0);
    m_capturesRow->setContentsMargins(QMargins() + (counted ? 4 : 0));
}

// Each change is told as it is made; a typed wait or count outside its
// range is refused.
void TimedReadingsWidget::checkFields(QWidget *settings)
{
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
            .arg(Numbers::TypedNumber::numberText(m_duration->minimum(), 'g', 6))
            .arg(Numbers::TypedNumber::numberText(m_duration->maximum(), 'g', 6)));
    // A typed wait or count stays as typed; one outside the range is
    // refused under its box, and no timed capture starts until it is
    // corrected (it would run with the one before).
    Utils::TypedField::checkSpinBoxes(settings);
    for (QAbstractSpinBox *box : { static_cast<QAbstractSpinBox *>(m_duration),
                                   static_cast<QAbstractSpinBox *>(m_captures) })
        if (Utils::TypedField *field = Utils::TypedField::of(box))
            connect(field, &Utils::TypedField::acceptedChanged, this,
                    &TimedReadingsWidget::tellRefusal);
}

TimedReadingsWidget::~TimedReadingsWidget()
{
    // The form's refusal goes with it.
    if (m_settings)
        m_settings->setTimerSettingsRefusal(QString());
}

void TimedReadingsWidget::tellRefusal()
{
    // A box the choice hides takes no part ("do not wait" keeps no wait).
    if (m_settings)
        m_settings->setTimerSettingsRefusal(Utils::TypedField::firstRefusal(this));
}

void TimedReadingsWidget::tellRefusalWhenShown()
{
    tellRefusal();
    // A box shown again writes its value over its refused text, and gets
    // the text back only once the events of its showing are done: told
    // again after those.
    QMetaObject::invokeMethod(this, &TimedReadingsWidget::tellRefusal, Qt::QueuedConnection);
}

void TimedReadingsWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    tellRefusalWhenShown();
}

void TimedReadingsWidget::onTimerChanged(int index)
{
    bool const wait = index == 1;
    if (m_settings)
        m_settings->setDelay(wait ? m_duration->value() : 0.0);
    m_durationLabel->setVisible(wait);
    m_duration->setVisible(wait);
    m_durationRow->setContentsMargins(QMargins() + (wait ? 4 : 0));
    tellRefusalWhenShown();
}

void TimedReadingsWidget::onRepeatChanged(int index)
{
    bool const counted = index == 1;
    if (m_settings)
        m_settings->setRepeat(counted ? m_captures->value() : -1);
    m_capturesLabel->setVisible(counted);
    m_captures->setVisible(counted);
    m_capturesRow->setContentsMargins(QMargins() + (counted ? 4 : 0));
    tellRefusalWhenShown();
}

void TimedReadingsWidget::durationChanged(double value)
{
    if (m_settings)
        m_settings->setDelay(value);
}

void TimedReadingsWidget::capturesChanged(int value)
{
    if (m_settings)
        m_settings->setRepeat(value);
}

} // namespace Sondrel
