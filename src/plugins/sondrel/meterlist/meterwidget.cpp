/*
 * Stacks a strip for timed readings over the meter list and keeps the Timer and Link buttons in
 * step with the registry's capture settings. A click inverts the stored setting and then reads it
 * back into the button; the settings' change signals run the same read-back, so a change made
 * elsewhere shows here too. The other commands come from the host's action manager and are skipped
 * where it has none. Removing is passed to the list, while adding opens a dialog around a connect
 * form.
 */
#include "meterwidget.h"

#include "../connect/meterconnectwidget.h"
#include "meterlistwidget.h"

#include <corvane/devices/capturesettings.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iapplication.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Sondrel {

// The initialisers rely on the members' declaration order: m_meterManager stands before
// m_captureSettings, which is taken from it. Without an application both are null and the panel is
// still built, its timer unchecked and the strip hidden.
MeterWidget::MeterWidget(Application::IApplication *application, Parts const &parts,
                         QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("METERS"), 24, false)
    , m_application(application)
    , m_meterManager(application ? application->meterManager() : nullptr)
    , m_captureSettings(m_meterManager ? m_meterManager->captureSettings() : nullptr)
{
    m_layout = new QVBoxLayout;
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Without a strip factory an empty widget takes the place, so timerChanged can show and hide
    // it without a null check.
    m_timedReadings
        = parts.timedReadings ? parts.timedReadings(application, this) : new QWidget(this);
    m_timedReadings->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_timedReadings->setVisible(m_captureSettings && m_captureSettings->isTimerEnabled());
    m_meterList = parts.meterList ? parts.meterList(application, this)
                                  : new MeterListWidget(application, this);
    m_layout->addWidget(m_timedReadings);
    m_layout->addWidget(m_meterList);
    setWidgetLayout(m_layout);

    m_timerAction = new QAction(QIcon(parts.timerIcon), tr("Timer"), this);
    m_timerAction->setCheckable(true);
    m_timerAction->setChecked(m_captureSettings && m_captureSettings->isTimerEnabled());
    // Qt does not emit triggered from setChecked, so timerChanged can set the check mark without
    // coming back into toggleTimer. The link button relies on the same.
    connect(m_timerAction, &QAction::triggered, this, &MeterWidget::toggleTimer);

    Application::ActionManager *actions = application ? application->actionManager() : nullptr;
    if (actions) {
        if (parts.linkCommand)
            m_linkAction = actions->action("Varnelle.Meter.Link");
        m_addAction = actions->action("Varnelle.Meter.Add");
        m_removeAction = actions->action("Varnelle.Meter.Remove");
    }
    if (m_linkAction) {
        m_linkAction->setCheckable(true);
        m_linkAction->setChecked(m_captureSettings && m_captureSettings->linkMeters());
        connect(m_linkAction, &QAction::triggered, this, &MeterWidget::toggleLink);
    }
    if (m_addAction)
        connect(m_addAction, &QAction::triggered, this, &MeterWidget::addMeter);
    if (m_removeAction)
        connect(m_removeAction, &QAction::triggered, m_meterList,
                &MeterListWidget::maybeRemoveMeter);
    if (m_captureSettings) {
        connect(m_captureSettings.data(), &Application::CaptureSettings::linkMetersChanged, this,
                &MeterWidget::linkMetersChanged);
        // The timer may be switched elsewhere (a restored state, another
        // panel): the button and the strip follow the capture settings.
        connect(m_captureSettings.data(), &Application::CaptureSettings::timerChanged, this,
                &MeterWidget::timerChanged);
    }
    // Qt emits changed for a new text or icon as well as for the enabled state, so
    // meterReadChanged must bear being run repeatedly.
    if (actions)
        if (QAction *read = actions->action("Varnelle.Meter.Read"))
            connect(read, &QAction::changed, this, &MeterWidget::meterReadChanged);

    addWidget(new Utils::ToolBarSpacer(this));
    addAction(m_timerAction);
    for (QAction *command : { m_linkAction.data(), m_addAction.data(), m_removeAction.data() })
        if (command)
            addAction(command);
}

MeterWidget::~MeterWidget() = default;

MeterListWidget *MeterWidget::meterList() const
{
    return m_meterList;
}

QWidget *MeterWidget::timedReadings() const
{
    return m_timedReadings;
}

QAction *MeterWidget::timerAction() const
{
    return m_timerAction;
}

// Qt has already flipped the button when this runs, but the new value is derived from the
// settings: with the timer on, setTimerEnabled(false) is called. The closing timerChanged corrects
// the button even if the settings kept their old value.
void MeterWidget::toggleTimer()
{
    if (!m_captureSettings)
        return;
    m_captureSettings->setTimerEnabled(!m_captureSettings->isTimerEnabled());
    timerChanged();
}

void MeterWidget::timerChanged()
{
    if (!m_captureSettings)
        return;
    m_timerAction->setChecked(m_captureSettings->isTimerEnabled());
    m_timedReadings->setVisible(m_captureSettings->isTimerEnabled());
}

void MeterWidget::toggleLink()
{
    if (m_captureSettings)
        m_captureSettings->setLinkMeters(!m_captureSettings->linkMeters());
    linkMetersChanged();
}

void MeterWidget::linkMetersChanged()
{
    if (m_linkAction && m_captureSettings)
        m_linkAction->setChecked(m_captureSettings->linkMeters());
}

// Needs sender(), so it has to be reached through the read action's signal. With no open meter the
// panel is enabled whatever that action says, so that a first meter can still be added.
void MeterWidget::meterReadChanged()
{
    // Greyed while a capture runs; never for a refused capture setting,
    // which the user corrects here.
    auto *action = qobject_cast<QAction *>(sender());
    if (action && m_meterManager && !m_meterManager->openMeters().isEmpty()
        && m_captureSettings->timerSettingsTaken())
        setEnabled(action->isEnabled());
    else
        setEnabled(true);
}

// The outcome travels by signals: accepting runs the form's apply, rejecting its reset. The dialog
// deletes itself on closing and takes the form, its child, along.
void MeterWidget::addMeter()
{
    if (!m_meterManager)
        return;
    auto *dialog = new QDialog(this, Qt::WindowTitleHint);
    dialog->setObjectName(QStringLiteral("AddMeterDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Add Meter"));
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);
    // Ties the dialog to the layout's size hint: it follows the form as that grows or shrinks, and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *connectWidget = new MeterConnectWidget(m_application, dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    layout->addWidget(connectWidget);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(dialog, &QDialog::accepted, connectWidget, &MeterConnectWidget::apply);
    connect(dialog, &QDialog::rejected, connectWidget, &MeterConnectWidget::reset);
    // OK stays enabled until the form first reports: the meter plug-in's
    // form only reports when a host sets its flag.
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    connect(connectWidget, &MeterConnectWidget::canApplyChanged, ok, &QPushButton::setEnabled);
    // A typed address that is no address keeps OK off; the form says why.
    connect(connectWidget, &MeterConnectWidget::channelAcceptedChanged, ok,
            &QPushButton::setEnabled);
    // No port or address yet: nothing to add.
    ok->setEnabled(connectWidget->isChannelAccepted());
    Utils::dialogSeam().openDialog(dialog);
}

} // namespace Sondrel
