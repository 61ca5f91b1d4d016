#include "toolvanemainwindow.h"

#include "ui_toolvanemainwindow.h"

#include <colorimeter/icolorimeter.h>
#include <corvane/activities/activitymanager.h>
#include <corvane/devices/containsmeter.h>
#include <corvane/devices/metermanager.h>
#include <corvane/devices/metersetupwidget.h>
#include <corvane/shell/actionmanager.h>
#include <meter/ichannel.h>
#include <sondrel/cmf/colormatchingfunctionpane.h>
#include <sondrel/correction/calibrationpane.h>
#include <sondrel/maintenance/maintenancepane.h>
#include <sondrel/meterlist/meterselector.h>
#include <sondrel/network/networksettings.h>
#include <sondrel/toolvaneapplication.h>
#include <sondrel/widgets/activitywidget.h>
#include <startup/settingsfile.h>
#include <startup/startboxes.h>
#include <startup/startup.h>
#include <startup/windowplacement.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/widgets/panewidget.h>
#include <utils/widgets/popupwidget.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <thread>

namespace {

constexpr unsigned int toolvaneMeterStateMagic = 0xf9388a7e;

QString toolvaneIcon(char const *name)
{
    return QStringLiteral(":/colorimeter/icons/images/") + QLatin1String(name);
}

} // namespace

ToolvaneMainWindow::ToolvaneMainWindow(Sondrel::ToolvaneApplication *application, QWidget *parent)
    : QMainWindow(parent)
    , m_form(new Ui_ToolvaneMainWindow)
    , m_application(application)
{
    // The resources live in this static library: named here, so that the
    // linker keeps them in every program and test that builds the window.
    Q_INIT_RESOURCE(toolvaneapp);
    m_statusIcon = QIcon(toolvaneIcon("status_14x14.png"));
    m_warningIcon = QIcon(toolvaneIcon("warning_14x14.png"));
    m_form->setupUi(this);

    m_statusButton = new QToolButton(this);
    m_statusButton->setObjectName(QStringLiteral("StatusButton"));
    m_statusButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_statusButton->setAutoRaise(false);
    m_statusButton->setIcon(m_statusIcon);
    m_form->statusBar->insertPermanentWidget(0, m_statusButton, 0);

    application->setParent(this);
    m_meterManager = application->meterManager();
    m_actionManager = application->actionManager();
    m_activityManager = application->activityManager();

    createActions();
    createMenus();

    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                   | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);

    createPanes();

    connectManagers();

    setCentralWidget(m_paneWidget);
    // Opened as wide as its panes prefer (each form row beside its label)
    // and as high as they need, where the screen has room for it; on a
    // smaller screen (down to 800 x 600) at the least that shows every pane
    // whole, the rows that do not fit beside their labels under them.
    resize(sizeHint().width(), minimumSizeHint().height());
    Startup::placeOnScreen(this);
    selectedMeterChanged();
    restoreState();
}

void ToolvaneMainWindow::connectManagers()
{
    connect(m_meterManager, &Application::MeterManager::selectedMeterChanged, this,
            &ToolvaneMainWindow::selectedMeterChanged);
    connect(m_paneWidget, &Utils::PaneWidget::currentChanged, this,
            &ToolvaneMainWindow::onPaneCurrentChanged);
    connect(m_activityManager, &Application::ActivityManager::status, this,
            &ToolvaneMainWindow::activityStatus);
    connect(m_activityManager, &Application::ActivityManager::stateChanged, this,
            &ToolvaneMainWindow::activityStateChanged);
    connect(m_statusButton, &QToolButton::clicked, this, &ToolvaneMainWindow::showActivityList);
    connect(m_meterManager, &Application::MeterManager::meterOpened, this,
            &ToolvaneMainWindow::setMeter);
    connect(m_meterManager, &Application::MeterManager::meterClosed, this,
            &ToolvaneMainWindow::setMeter);
    // A meter that connects ends what the status bar said of a failed
    // connection or a lost link; an activity under way keeps its own news.
    connect(m_meterManager, &Application::MeterManager::meterOpened, this, [this]() {
        if (m_activityManager->runningActivity())
            return;
        m_warningLatch = false;
        clearActivity();
    });
}

void ToolvaneMainWindow::createPanes()
{
    m_paneWidget = new Utils::PaneWidget(this);
    m_paneWidget->setObjectName(QStringLiteral("PaneWidget"));
    m_paneWidget->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Every pane counts in the window's size, the hidden ones too: the
    // window is sized for its largest pane once, when the panes are made,
    // and keeps that size whichever pane is shown (a window that grew at a
    // pane moved its buttons away from the pointer). The panes a meter
    // brings when it connects scroll inside their own room instead: the
    // window keeps the size it opened with (it grew by some 80 pixels as a
    // meter connected, moving its foot).
    m_paneWidget->setAutoSizeEnabled(false);
    m_meterSelector = new Sondrel::MeterSelector(m_application, this);
    m_paneWidget->addPane(m_meterSelector, QIcon(toolvaneIcon("connect_256x256.png")),
                          tr("Connection"));
    m_maintenancePane = new Sondrel::MaintenancePane(m_application, this);
    m_paneWidget->addPane(m_maintenancePane, QIcon(toolvaneIcon("up-and-down-arrow_256x256.png")),
                          tr("Maintenance"));
    connect(m_maintenancePane, &Sondrel::MaintenancePane::transferStarted, this,
            &ToolvaneMainWindow::releaseMeterDuringTransfer);
    connect(m_maintenancePane, &Sondrel::MaintenancePane::transferFinished, this,
            &ToolvaneMainWindow::transferEnded);
}

// The application object is a child of the window, so Qt would delete it
// (with the managers) before the panes, which still hold the meter and
// point at the managers; and a meter let go last closes itself in its own
// destructor, talking to the meter through an event loop of the channel
// that delivers whatever is pending to a window half destroyed. Here the
// panes let go of the meter, every meter is closed and the panes go while
// everything they report to is whole; the application object goes last.
ToolvaneMainWindow::~ToolvaneMainWindow()
{
    disconnect(m_meterManager, nullptr, this, nullptr);
    disconnect(m_activityManager, nullptr, this, nullptr);
    // A meter held by an exchange (a Disconnect, a pane's job) is let go
    // first, that exchange cut short: the activity or job that waits for it
    // goes below, and would keep this thread waiting for the meter.
    for (Meter::MeterPtr const &meter : m_meterManager->meters())
        if (meter && meter->isBusy())
            meter->dropLink();
    if (m_activityManager->canStop())
        m_activityManager->stop();
    attachMeter(Meter::MeterPtr());
    // A link check of a silent meter would wait out its read waits: cut
    // short, it is no answer, and the meter stays as it is. The meters are
    // not closed here: the registry lets them go as it goes, without this
    // thread waiting on any of them.
    while (m_linkCheckRunning.load()) {
        for (Meter::MeterPtr const &meter : m_meterManager->meters())
            if (Meter::IChannel::ChannelPtr const channel = meter ? meter->channel() : nullptr)
                channel->abort();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_linkChecks.wait();
    delete m_activityPopup;
    m_activityPopup = nullptr;
    delete m_paneWidget;
    m_paneWidget = nullptr;
    m_meterSelector = nullptr;
    m_maintenancePane = nullptr;
    m_setupPane = m_networkPane = m_calibrationPane = m_colorMatchingFunctionPane = nullptr;
    // Closings and pane deletions posted on their way: done now, while the
    // managers they may reach are still there.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents();
    delete m_form;
}

void ToolvaneMainWindow::createActions()
{
    auto *exit = new QAction(tr("E&xit"), this);
    exit->setShortcuts(QKeySequence::Quit);
    m_actionManager->registerAction(exit, QByteArrayLiteral("Varnelle.Exit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto *about = new QAction(tr("About %1").arg(QStringLiteral("Toolvane")), this);
    m_actionManager->registerAction(about, QByteArrayLiteral("Varnelle.Help.About"));
    connect(about, &QAction::triggered, this, &ToolvaneMainWindow::showApplicationAbout);
}

void ToolvaneMainWindow::createMenus()
{
    m_fileMenu = m_form->menuBar->addMenu(tr("&File"));
    m_helpMenu = m_form->menuBar->addMenu(tr("&Help"));
    m_fileMenu->addSeparator();
    if (QAction *exit = m_actionManager->action(QByteArrayLiteral("Varnelle.Exit")))
        m_fileMenu->addAction(exit);
    if (QAction *about = m_actionManager->action(QByteArrayLiteral("Varnelle.Help.About")))
        m_helpMenu->addAction(about);
}

void ToolvaneMainWindow::showApplicationAbout()
{
    QString const text
        = tr("<p><b>%1 - Version %2</b></p>"
             "<p>Copyright &copy; %3 Brenvale Instruments. All rights reserved.</p>"
             "<p><a href=\"https://www.brenvale.com\">www.brenvale.com</a></p>"
             "<p><small>This program is protected by copyright law and international "
             "treaties. Unauthorized reproduction or distribution of this program, or any "
             "portion of it, may result in severe civil and criminal penalties.</small></p>")
              .arg(QCoreApplication::applicationName().toHtmlEscaped(),
                   QCoreApplication::applicationVersion().toHtmlEscaped(), QStringLiteral("2020"));
    Startup::showAbout(this, text);
}

void ToolvaneMainWindow::selectedMeterChanged()
{
    setMeter(m_meterManager->selectedMeter());
}

void ToolvaneMainWindow::removeMeterPanes()
{
    for (QWidget **pane :
         { &m_calibrationPane, &m_setupPane, &m_networkPane, &m_colorMatchingFunctionPane }) {
        if (!*pane)
            continue;
        m_paneWidget->removePane(*pane);
        // The pane may be the sender of what brought us here.
        (*pane)->hide();
        (*pane)->deleteLater();
        *pane = nullptr;
    }
}

void ToolvaneMainWindow::releaseMeterDuringTransfer()
{
    for (int index = 0; index < m_paneWidget->count(); ++index) {
        QWidget *pane = m_paneWidget->widget(index);
        if (pane == m_maintenancePane)
            continue;
        if (auto *holder = dynamic_cast<ContainsMeter *>(pane))
            holder->setMeter(Meter::MeterPtr());
    }
}

// The meter opened or closed, or another was selected, while the transfer
// ran: the panes are made again for it; otherwise they take it back.
void ToolvaneMainWindow::transferEnded()
{
    bool const waiting = m_meterNewsWaiting;
    m_meterNewsWaiting = false;
    if (waiting)
        selectedMeterChanged();
    else
        attachMeter(m_meterManager->selectedMeter());
}

void ToolvaneMainWindow::attachMeter(Meter::MeterPtr const &meter)
{
    for (int index = 0; index < m_paneWidget->count(); ++index)
        if (auto *pane = dynamic_cast<ContainsMeter *>(m_paneWidget->widget(index)))
            pane->setMeter(meter);
}

void ToolvaneMainWindow::setMeter(Meter::MeterPtr const &meter)
{
    if (m_maintenancePane && m_maintenancePane->isTransferRunning()) {
        m_meterNewsWaiting = true;
        return;
    }
    if (meter != m_meterManager->selectedMeter())
        return;
    removeMeterPanes();
    if (meter) {
        auto *colorimeter = dynamic_cast<Colorimeter::IColorimeter *>(meter.data());
        short const type = colorimeter ? colorimeter->meterType() : short(-1);
        if (type == Colorimeter::Colorimeter100 || type == Colorimeter::Colorimeter101
            || type == Colorimeter::Spectroradiometer102) {
            // The Calibration pane scrolls its correction itself and
            // needs less room than the window has.
            m_calibrationPane = new Sondrel::CalibrationPane(m_application, this);
            m_paneWidget->addPane(m_calibrationPane, QIcon(toolvaneIcon("correction_512x512.png")),
                                  tr("Calibration"));
        }
        if (type == Colorimeter::Spectroradiometer102
            && colorimeter->supportsUserColorMatchingFunctions()) {
            m_colorMatchingFunctionPane
                = new Sondrel::ColorMatchingFunctionPane(m_application, this);
            m_paneWidget->addScrollingPane(m_colorMatchingFunctionPane,
                                           QIcon(toolvaneIcon("cmf_512x512.png")), tr("CMF"));
        }
        Meter::IChannel::ChannelPtr const channel = meter->channel();
        if (channel && channel->type() == Meter::Network) {
            m_networkPane = new Sondrel::NetworkSettings(this);
            m_paneWidget->addScrollingPane(
                m_networkPane, QIcon(toolvaneIcon("network_512x512.png")), tr("Network"));
        }
        if (QWidget *setup = m_meterManager->createSetupWidget(meter->model(), this)) {
            m_setupPane = setup;
            m_paneWidget->addScrollingPane(
                m_setupPane, QIcon(toolvaneIcon("camera settings_256x256.png")), tr("Setup"));
        }
    }
    attachMeter(meter);
}

void ToolvaneMainWindow::onPaneCurrentChanged(int)
{
    // The window keeps the size it has (it is sized for its largest pane);
    // should it have grown past the screen's edge with new panes, it is
    // moved back onto its screen.
    Startup::keepOnScreen(this);
    // The pane has been shown and has read what it needs.
    checkSelectedMeterLink();
}

void ToolvaneMainWindow::checkSelectedMeterLink()
{
    Meter::MeterPtr const meter = m_meterManager->selectedMeter();
    // A meter in use (or in a transfer) is left alone: what uses it finds a
    // lost link itself. A meter found gone closes, and the panes and the
    // meter list follow its closing.
    if (!meter || !meter->isOpen() || meter->isBusy()
        || (m_maintenancePane && m_maintenancePane->isTransferRunning())
        || m_linkCheckRunning.exchange(true))
        return;
    // On the pool: an exchange on the GUI thread would run an event loop of
    // its own, in which the user's next command could start and find the
    // meter held.
    std::atomic<bool> *const running = &m_linkCheckRunning;
    m_linkChecks.start([meter, running]() {
        meter->checkLink();
        running->store(false);
    });
}

void ToolvaneMainWindow::activityStatus(Application::ActivityStatus const &status)
{
    QString const text = QStringLiteral("%1 - %2").arg(status.description(),
                                                       status.timeStamp().toString(Qt::TextDate));
    m_form->statusBar->showMessage(text, 0);
    m_form->statusBar->setToolTip(text);
    if (status) {
        m_statusButton->setIcon(m_statusIcon);
    } else {
        m_statusButton->setIcon(m_warningIcon);
        m_warningLatch = true;
    }
}

void ToolvaneMainWindow::activityStateChanged(Application::Activity::ActivityState state)
{
    if (state == Application::Activity::Finished) {
        if (!m_warningLatch)
            clearActivity();
    } else if (state == Application::Activity::Started) {
        m_warningLatch = false;
        m_statusButton->setIcon(m_statusIcon);
    }
}

void ToolvaneMainWindow::clearActivity()
{
    m_form->statusBar->showMessage(QString(), 0);
    m_form->statusBar->setToolTip(QString());
    m_statusButton->setIcon(m_statusIcon);
}

void ToolvaneMainWindow::showActivityList()
{
    if (!m_activityPopup) {
        auto *popup = new PopupWidget(this);
        popup->setObjectName(QStringLiteral("ActivityPopup"));
        popup->setAttribute(Qt::WA_DeleteOnClose, false);
        auto *log = new Sondrel::ActivityWidget(m_application, popup);
        log->setFixedSize(500, 200);
        auto *layout = new QVBoxLayout(popup);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(log);
        popup->setWindowOpacity(0.9);
        m_activityPopup = popup;
    }
    m_activityPopup->adjustSize();
    QPoint const corner = mapToGlobal(QPoint(width() - 1, height() - 1));
    m_activityPopup->move(corner.x(), corner.y() - m_activityPopup->height());
    m_activityPopup->show();
}

QString ToolvaneMainWindow::stateFilePath()
{
    return QStringLiteral("%1/%2").arg(
        QStandardPaths::writableLocation(QStandardPaths::DataLocation),
        QStringLiteral("metermanager.data"));
}

void ToolvaneMainWindow::restoreState()
{
    Application::MeterManager *meters = m_meterManager;
    QString const problem = m_stateFiles.readStateBytes(
        stateFilePath(), toolvaneMeterStateMagic,
        [meters](QByteArray const &bytes) { return meters->restoreState(bytes); });
    // Told once the window is placed: a box asked over a window still being
    // made opened at the screen's corner, away from it.
    if (!problem.isEmpty())
        Startup::StartBoxes::tell(
            this,
            Utils::message(QMessageBox::Warning, tr("Saved State"), problem, QMessageBox::Ok));
}

bool ToolvaneMainWindow::saveState(QStringList *problems)
{
    QString error;
    if (m_stateFiles.writeStateBytes(stateFilePath(), toolvaneMeterStateMagic,
                                     m_meterManager->saveState(), &error))
        return true;
    *problems << tr("The list of recent meters could not be saved to %1: %2")
                     .arg(QDir::toNativeSeparators(stateFilePath()), error);
    return false;
}

void ToolvaneMainWindow::closeEvent(QCloseEvent *event)
{
    if (!m_activityManager->canStop() && m_application->canClose()) {
        event->accept();
        Startup::SettingsFile::saveAtQuit(this,
                                          [this](QStringList *problems) { saveState(problems); });
        return;
    }
    Startup::showBusyOnClose(this);
    event->ignore();
}
