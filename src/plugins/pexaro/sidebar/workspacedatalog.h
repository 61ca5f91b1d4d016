#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Application {
class DaqManager;
class IApplication;
class IDataLogger;
class LoggingManager;
} // namespace Application

namespace Pexaro {

class DaqChannelListWidget;
class FieldSelectorSorter;

// The "Data Log" tab of the workspace inspector: the data-logging switch,
// the file, TCP and data-acquisition destinations, and the logged fields.
// It keeps nothing itself: everything is read from and written to the
// application's logging manager and its loggers. A logger that fails shows
// its reason below its row until a row is written again.
class WorkspaceDataLog : public QWidget
{
    Q_OBJECT

public:
    WorkspaceDataLog(QWidget *parent = nullptr, Application::IApplication *application = nullptr);
    ~WorkspaceDataLog() override;

    void setApplication(Application::IApplication *application);
    Application::IApplication *application() const;
    // Has the application's logging manager make the file, TCP and
    // data-acquisition loggers this tab edits, as the tab does when it is
    // given the application. The manager reads and writes the state of the
    // loggers it holds, and hands the data fields to those it holds when
    // they change: a start that builds the tab later makes them at once.
    static void makeLoggers(Application::IApplication *application);

protected slots:
    void setDataLoggingEnabled(bool enabled);
    void setFileDataLoggingEnabled(bool enabled);
    void setTcpDataLoggingEnabled(bool enabled);
    void setDaqDataLoggingEnabled(bool enabled);
    void showFileDataLoggingSetup(bool checked);
    void showTcpDataLoggingSetup(bool checked);
    void showDaqDataLoggingSetup(bool checked);
    void fieldSelectionChanged();
    void dataLoggerUpdated(QString const &engineName);
    void dataLoggerPropertyChanged(QString const &engineName);
    void dataLoggerCleared(QString const &engineName);
    void updateMeasurementFields();
    void updateSelectedFields();
    void fileLoggerSettingsChanged();
    void tcpLoggerSettingsChanged();
    void daqLoggerSettingsChanged();

private:
    struct Row
    {
        QWidget *widget;
        QCheckBox *check;
        QLineEdit *edit;
        QToolButton *button;
        // The logger's last error, shown below the row while it lasts.
        QLabel *error;
    };
    void setFileLogger(QSharedPointer<Application::IDataLogger> logger);
    void setTcpLogger(QSharedPointer<Application::IDataLogger> logger);
    void setDaqLogger(QSharedPointer<Application::IDataLogger> logger);
    void refreshFileRow();
    void refreshDaqRow();
    void refreshErrors();
    // True when logging may go to the file: new, empty, or one of our logs.
    bool mayAppendTo(QString const &fileName);

    Application::IApplication *m_application = nullptr;
    QPointer<Application::LoggingManager> m_loggingManager;
    QPointer<Application::DaqManager> m_daqManager;
    QSharedPointer<Application::IDataLogger> m_fileLogger;
    QSharedPointer<Application::IDataLogger> m_tcpLogger;
    QSharedPointer<Application::IDataLogger> m_daqLogger;
    QCheckBox *m_enableLogging;
    Row m_file;
    Row m_tcp;
    Row m_daq;
    DaqChannelListWidget *m_channels;
    FieldSelectorSorter *m_fields;
};

} // namespace Pexaro
