/*
 * Runs the data log panel: a master check box, a row each for file, TCP and DAQ logging with an
 * error text below it, a DAQ channel list and a field selector. The settings live in the
 * application's logging manager and its loggers; the widget keeps shared pointers to the loggers
 * and refreshes itself from signals. setApplication() is the hub: it drops the old manager's
 * connections, fetches the loggers by name through dataLoggerUpdated() and connects the new
 * manager. Clicks travel the other way, from the boxes and buttons to the manager or a logger.
 * Given no application, or one without a manager, the widget stays disabled.
 */
#include "workspacedatalog.h"
#include "ui_workspacedatalog.h"

#include "daqchannellistwidget.h"
#include "daqselector.h"
#include "fieldselectorsorter.h"

#include <core/userfile.h>
#include <corvane/devices/daqmanager.h>
#include <corvane/logging/daqdatalogger.h>
#include <corvane/logging/filedatalogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/logging/tcpdatalogger.h>
#include <corvane/shell/iapplication.h>
#include <utils/dialogs/dialogseam.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

#include <limits>

namespace Pexaro {

namespace {

// These names are the keys handed to the manager's dataLogger() and compared with the engine names
// its signals carry, so both sides must spell them alike.
QString const fileLoggerName = QStringLiteral("FileDataLogger");
QString const tcpLoggerName = QStringLiteral("TcpDataLogger");
QString const daqLoggerName = QStringLiteral("DaqDataLogger");

} // namespace

WorkspaceDataLog::WorkspaceDataLog(QWidget *parent, Application::IApplication *application)
    : QWidget(parent)
{
    ::Ui::WorkspaceDataLog form;
    // The form is a local struct of pointers. The widgets it makes are children of this one and
    // outlive it, so whatever is needed later must be copied into members before the constructor
    // ends.
    form.setupUi(this);
    m_enableLogging = form.checkBoxEnableLogging;
    // The rows' sides are the style's, as the error texts' below them.
    int const side = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    // The order matters: rows 0, 1 and 2 are copied to m_file, m_tcp and m_daq below. Within a row
    // the order is container, check box, text, button, error label.
    Row const rows[] = {
        { form.widgetFileLogging, form.checkBoxEnableFileLogging,
          form.lineEditFileLoggingProperties, form.toolButtonFileLoggingSettings,
          form.labelErrorFileLogging },
        { form.widgetTcpLogging, form.checkBoxEnableTcpLogging, form.lineEditTcpLoggingProperties,
          form.toolButtonTcpLoggingSettings, form.labelErrorTcpLogging },
        { form.widgetDaqLogging, form.checkBoxEnableDaqLogging, form.lineEditDaqLoggingProperties,
          form.toolButtonDaqLoggingSettings, form.labelErrorDaqLogging },
    };
    for (Row const &row : rows) {
        row.widget->layout()->setContentsMargins(side, 4, side, 4);
        row.error->setContentsMargins(side, 0, side, 4);
        row.error->hide();
    }
    m_file = rows[0];
    m_tcp = rows[1];
    m_daq = rows[2];

    // The channel list and the field selector must exist before setApplication() runs at the end,
    // since it uses both without a check.
    m_channels = new DaqChannelListWidget(application, this);
    m_channels->hide();
    form.column->addWidget(m_channels);
    m_fields = new FieldSelectorSorter(this);
    form.column->addWidget(m_fields);
    // Disabled first, because setApplication() returns at once for a null application when nothing
    // was set before, and the panel must not be left usable then.
    setEnabled(false);

    // clicked comes from the user alone, while setChecked() emits toggled. The refresh methods can
    // therefore tick the boxes without sending the setting back to the manager or the loggers.
    connect(m_enableLogging, &QCheckBox::clicked, this, &WorkspaceDataLog::setDataLoggingEnabled);
    connect(m_file.check, &QCheckBox::clicked, this, &WorkspaceDataLog::setFileDataLoggingEnabled);
    connect(m_file.button, &QToolButton::clicked, this,
            &WorkspaceDataLog::showFileDataLoggingSetup);
    connect(m_tcp.check, &QCheckBox::clicked, this, &WorkspaceDataLog::setTcpDataLoggingEnabled);
    connect(m_tcp.button, &QToolButton::clicked, this, &WorkspaceDataLog::showTcpDataLoggingSetup);
    connect(m_daq.check, &QCheckBox::clicked, this, &WorkspaceDataLog::setDaqDataLoggingEnabled);
    connect(m_daq.button, &QToolButton::clicked, this, &WorkspaceDataLog::showDaqDataLoggingSetup);
    connect(m_fields, &FieldSelectorSorter::fieldSelectionChanged, this,
            &WorkspaceDataLog::fieldSelectionChanged);
    setApplication(application);
}

WorkspaceDataLog::~WorkspaceDataLog() = default;

void WorkspaceDataLog::setApplication(Application::IApplication *application)
{
    // Setting the same application again changes nothing. Null is the exception: if a manager is
    // still held, the call goes on, so that its connections and loggers are let go.
    if (application == m_application && (application || !m_loggingManager))
        return;
    m_channels->setApplication(application);
    m_channels->hide();
    if (m_loggingManager) {
        // Two calls are needed because the connections have two receivers: this widget, and the
        // master check box, which is connected directly to the manager. Leaving out the second
        // would let an old manager go on ticking the box.
        disconnect(m_loggingManager.data(), nullptr, this, nullptr);
        disconnect(m_loggingManager.data(), nullptr, m_enableLogging, nullptr);
        m_tcp.widget->hide();
        m_daq.widget->hide();
    }
    // The manager must be replaced before the three calls below, because dataLoggerUpdated()
    // fetches from m_loggingManager. With a null manager they pass null loggers, which disconnects
    // the old ones.
    m_loggingManager = application ? application->loggingManager() : nullptr;
    m_daqManager = application ? application->daqManager() : nullptr;
    dataLoggerUpdated(fileLoggerName);
    dataLoggerUpdated(tcpLoggerName);
    dataLoggerUpdated(daqLoggerName);
    if (Application::LoggingManager *manager = m_loggingManager.data()) {
        // The signal reports changes from now on, so the present state is read once here.
        m_enableLogging->setChecked(manager->isDataLoggingEnabled());
        connect(manager, &Application::LoggingManager::dataLoggingEnableChanged, m_enableLogging,
                &QCheckBox::setChecked);
        connect(manager, &Application::LoggingManager::measurementDataFieldsChanged, this,
                &WorkspaceDataLog::updateMeasurementFields);
        connect(manager, &Application::LoggingManager::selectedDataFieldsChanged, this,
                &WorkspaceDataLog::updateSelectedFields);
        connect(manager, &Application::LoggingManager::dataLoggerUpdated, this,
                &WorkspaceDataLog::dataLoggerUpdated);
        connect(manager,
                QOverload<QString>::of(&Application::LoggingManager::dataLoggerPropertyChanged),
                this, &WorkspaceDataLog::dataLoggerPropertyChanged);
        // The TCP and DAQ rows depend on what this manager supports; the file row is shown
        // whatever the manager.
        m_tcp.widget->setVisible(manager->isTcpLoggingSupported());
        m_daq.widget->setVisible(manager->isDaqLoggingSupported());
    }
    setEnabled(m_loggingManager);
    m_application = application;
    updateMeasurementFields();
    updateSelectedFields();
}

Application::IApplication *WorkspaceDataLog::application() const
{
    return m_application;
}

// Asks for the three loggers and drops the pointers returned, so the requests can be made without
// a widget. A null application or manager is ignored.
void WorkspaceDataLog::makeLoggers(Application::IApplication *application)
{
    Application::LoggingManager *manager = application ? application->loggingManager() : nullptr;
    if (!manager)
        return;
    // In the order setApplication() asks for them.
    for (QString const &name : { fileLoggerName, tcpLoggerName, daqLoggerName })
        manager->dataLogger(name);
}

void WorkspaceDataLog::setDataLoggingEnabled(bool)
{
    if (m_loggingManager)
        m_loggingManager->setDataLoggingEnabled(m_enableLogging->isChecked());
}

void WorkspaceDataLog::setFileDataLoggingEnabled(bool)
{
    if (m_fileLogger)
        m_fileLogger->setEnabled(m_file.check->isChecked());
}

void WorkspaceDataLog::setTcpDataLoggingEnabled(bool)
{
    if (!m_loggingManager)
        return;
    // The cast gives null for a missing logger or one of another type, and the click then has no
    // effect.
    if (auto logger
        = m_loggingManager->dataLogger(tcpLoggerName).dynamicCast<Application::TcpDataLogger>())
        logger->setEnabled(m_tcp.check->isChecked());
}

void WorkspaceDataLog::setDaqDataLoggingEnabled(bool)
{
    if (!m_loggingManager)
        return;
    if (auto logger
        = m_loggingManager->dataLogger(daqLoggerName).dynamicCast<Application::DaqDataLogger>())
        logger->setEnabled(m_daq.check->isChecked());
}

// Tells whether the log may be appended to the file, asking the user where that is unclear. A new
// name or an empty file passes without a question, a file that cannot be opened is refused with
// the reason, and a file that does not start like a data log needs a Yes. The file opened here is
// local, so it is closed again before the caller gives the name to the logger.
bool WorkspaceDataLog::mayAppendTo(QString const &fileName)
{
    QFileInfo const info(fileName);
    // exists() follows links and is false for a dangling one, so isSymLink() keeps such a link
    // from passing as a free name; it goes on to the open below.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A pipe, a device or a folder would keep the log waiting or take no
    // rows; the log appends, so its size sets no limit.
    QFile file;
    QString reason;
    if (!Core::UserFile::open(file, fileName, std::numeric_limits<qint64>::max(), &reason)) {
        Utils::tell(this,
                    Utils::message(QMessageBox::Question, tr("Data Log File"),
                                   tr("\"%1\" cannot take the data log: %2")
                                       .arg(QDir::toNativeSeparators(fileName), reason),
                                   QMessageBox::Ok));
        return false;
    }
    if (file.size() == 0)
        return true;
    // Two bytes of the marker decide. A file of one byte reads as a shorter array, never matches,
    // and so leads to the question.
    if (file.read(2)
        == QByteArray(Application::FileDataLogger::FILEDATALOGGER_HEADER_MARKER.data(), 2))
        return true;
    // Not a data log of ours: appending would mix our rows into someone
    // else's file.
    return Utils::ask(
               this,
               Utils::question(QMessageBox::Question, tr("Data Log File"),
                               tr("\"%1\" is not a data log. Do you want to append the log to "
                                  "it?")
                                   .arg(QDir::toNativeSeparators(fileName)),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No))
        == QMessageBox::Yes;
}

void WorkspaceDataLog::showFileDataLoggingSetup(bool)
{
    auto logger = m_fileLogger.dynamicCast<Application::FileDataLogger>();
    if (!logger)
        return;
    // The dialog's own overwrite question is turned off because the log appends; mayAppendTo()
    // asks in its place, and only about files that are not data logs.
    QString const fileName = Utils::saveFileName(this, tr("Data Log File"), QDir::currentPath(),
                                                 tr("Comma Separated Values (*.csv)"), nullptr,
                                                 QFileDialog::DontConfirmOverwrite);
    // Cancelling keeps the file that was chosen before.
    if (fileName.isEmpty() || !mayAppendTo(fileName))
        return;
    // The name goes in before the logger is enabled, so that it is not switched on with the
    // previous file.
    logger->setFileName(fileName);
    // A file chosen is a file to log to: its row is ticked, so that the
    // next readings go there without the user looking for the box.
    logger->setEnabled(true);
    refreshFileRow();
}

void WorkspaceDataLog::showTcpDataLoggingSetup(bool) { }

void WorkspaceDataLog::showDaqDataLoggingSetup(bool)
{
    // This shared pointer keeps the logger alive while the dialog runs, even if m_daqLogger is
    // replaced meanwhile.
    auto logger = m_daqLogger.dynamicCast<Application::DaqDataLogger>();
    if (!logger)
        return;
    DaqSelector selector(this, m_daqManager.data());
    if (Utils::dialogSeam().runDialog(&selector) == QDialog::Accepted)
        logger->setDaq(selector.selectedDaq());
}

void WorkspaceDataLog::fieldSelectionChanged()
{
    if (m_loggingManager)
        m_loggingManager->setSelectedDataFieldIds(m_fields->selectedFieldIds());
}

void WorkspaceDataLog::dataLoggerUpdated(QString const &engineName)
{
    // Fetching is put off into a lambda so that the manager is asked only once the name is known
    // to be one of the three.
    auto logger = [this, &engineName] {
        return m_loggingManager ? m_loggingManager->dataLogger(engineName)
                                : QSharedPointer<Application::IDataLogger>();
    };
    if (engineName == fileLoggerName)
        setFileLogger(logger());
    else if (engineName == tcpLoggerName)
        setTcpLogger(logger());
    else if (engineName == daqLoggerName)
        setDaqLogger(logger());
}

void WorkspaceDataLog::dataLoggerPropertyChanged(QString const &engineName)
{
    if (engineName == fileLoggerName)
        refreshFileRow();
    else if (engineName == daqLoggerName)
        refreshDaqRow();
}

void WorkspaceDataLog::dataLoggerCleared(QString const &engineName)
{
    if (engineName == fileLoggerName)
        setFileLogger({});
    else if (engineName == tcpLoggerName)
        setTcpLogger({});
    else if (engineName == daqLoggerName)
        setDaqLogger({});
}

void WorkspaceDataLog::updateMeasurementFields()
{
    // Without a manager an empty list clears the fields of the previous one.
    m_fields->setMeasurementDataFields(m_loggingManager
                                           ? m_loggingManager->measurementDataFields()
                                           : Application::LoggingManager::DataFieldList());
}

void WorkspaceDataLog::updateSelectedFields()
{
    m_fields->setSelectedFieldIds(m_loggingManager ? m_loggingManager->selectedDataFieldIds()
                                                   : QList<int>());
}

// Swaps the logger and moves the connections with it. The same pointer returns early, which keeps
// the signals from being connected twice. m_fileLogger is assigned before the refreshes because
// they read the member, and a null logger empties the row and hides its error.
void WorkspaceDataLog::setFileLogger(QSharedPointer<Application::IDataLogger> logger)
{
    if (logger == m_fileLogger)
        return;
    if (m_fileLogger)
        disconnect(m_fileLogger.data(), nullptr, this, nullptr);
    m_fileLogger = logger;
    if (logger)
        connect(logger.data(), &Application::IDataLogger::errorChanged, this,
                &WorkspaceDataLog::refreshErrors);
    refreshErrors();
    if (logger)
        connect(logger.data(), &Application::IDataLogger::changed, this,
                &WorkspaceDataLog::fileLoggerSettingsChanged);
    refreshFileRow();
}

void WorkspaceDataLog::setTcpLogger(QSharedPointer<Application::IDataLogger> logger)
{
    if (logger == m_tcpLogger)
        return;
    if (m_tcpLogger)
        disconnect(m_tcpLogger.data(), nullptr, this, nullptr);
    m_tcpLogger = logger;
    if (logger)
        connect(logger.data(), &Application::IDataLogger::errorChanged, this,
                &WorkspaceDataLog::refreshErrors);
    refreshErrors();
    if (logger)
        connect(logger.data(), &Application::IDataLogger::changed, this,
                &WorkspaceDataLog::tcpLoggerSettingsChanged);
}

void WorkspaceDataLog::setDaqLogger(QSharedPointer<Application::IDataLogger> logger)
{
    if (logger == m_daqLogger)
        return;
    if (m_daqLogger)
        disconnect(m_daqLogger.data(), nullptr, this, nullptr);
    m_daqLogger = logger;
    if (logger)
        connect(logger.data(), &Application::IDataLogger::errorChanged, this,
                &WorkspaceDataLog::refreshErrors);
    refreshErrors();
    // Called directly because changed reports later changes only; the channel list needs the
    // logger's present DAQ now.
    daqLoggerSettingsChanged();
    if (logger)
        connect(logger.data(), &Application::IDataLogger::changed, this,
                &WorkspaceDataLog::daqLoggerSettingsChanged);
    refreshDaqRow();
}

void WorkspaceDataLog::refreshFileRow()
{
    auto logger = m_fileLogger.dynamicCast<Application::FileDataLogger>();
    m_file.check->setChecked(logger && logger->isEnabled());
    m_file.edit->setText(logger ? logger->fileName() : QString());
}

void WorkspaceDataLog::refreshErrors()
{
    // Handles the three rows together, so one slot serves errorChanged from whichever logger sent
    // it. A hidden label takes no room in the layout, so a row without an error closes up.
    auto const show = [](Row const &row, QSharedPointer<Application::IDataLogger> const &logger) {
        bool const failing = logger && logger->hasError();
        row.error->setText(failing ? logger->errorDescription() : QString());
        row.error->setVisible(failing);
    };
    show(m_file, m_fileLogger);
    show(m_tcp, m_tcpLogger);
    show(m_daq, m_daqLogger);
}

void WorkspaceDataLog::refreshDaqRow()
{
    auto logger = m_daqLogger.dynamicCast<Application::DaqDataLogger>();
    m_daq.check->setChecked(logger && logger->isEnabled());
    Daq::DaqPtr const daq = logger ? logger->daq() : Daq::DaqPtr();
    QString model;
    if (daq) {
        QByteArray const bytes = daq->model();
        // The model may carry zero bytes after its text, and the text ends at the first. For the
        // bytes A, B, 0, 0 the index is 2 and left(2) gives "AB"; with no zero byte the index is
        // -1 and the whole array is used.
        int const end = bytes.indexOf('\0');
        model = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    }
    m_daq.edit->setText(model);
}

void WorkspaceDataLog::fileLoggerSettingsChanged() { }

void WorkspaceDataLog::tcpLoggerSettingsChanged() { }

void WorkspaceDataLog::daqLoggerSettingsChanged()
{
    auto logger = m_daqLogger.dynamicCast<Application::DaqDataLogger>();
    if (!logger)
        return;
    // The channel list shows when the manager supports DAQ logging and a DAQ has been chosen. It
    // is given the logger even while hidden.
    m_channels->setVisible(m_loggingManager && m_loggingManager->isDaqLoggingSupported()
                           && logger->daq());
    m_channels->setDataLogger(m_daqLogger);
}

} // namespace Pexaro
