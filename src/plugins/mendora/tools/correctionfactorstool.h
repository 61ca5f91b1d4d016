#pragma once

#include <mendora/base/pendingwork.h>

#include <colorimeter/colorimeterenums.h>
#include <corvane/devices/containsmeter.h>
#include <corvane/devices/imetertool.h>

#include <QPointer>
#include <QWidget>

class QDir;
class QPushButton;
class QTableView;

namespace Amendis {
class CorrectionFactorsNavigatorWidget;
}

namespace Application {
class DeviceJobs;
}

namespace Meter {
class CorrectionSaveOutcome;
}

namespace Utils {
class ElidedLabel;
}

namespace Calibrator {

class CorrectionFactorsToolEditor;
class CorrectionFactorsToolStatus;

// Shows the correction-factor sets of the selected meter's calibration
// bundle as tables, to edit, reset, reload and save into the meter's folder
// under the calibration storage.
class CorrectionFactorsTool : public Application::IMeterTool, public PendingWork
{
    Q_OBJECT
    Q_INTERFACES(Application::IMeterTool)

public:
    explicit CorrectionFactorsTool(Application::IApplication *application);
    ~CorrectionFactorsTool() override;

    Application::IApplication *application() override;
    bool isSupported() const override;
    bool isAvailable() const override;
    QString id() const override;
    QString displayName() const override;
    void setDisplayName(QString const &name) override;
    bool supportsLogging() const override;
    QString logFileName() const override;
    QWidget *createStatus(QWidget *parent) override;
    void destroyStatus(int index) override;
    QWidget *createEditor(int index, QWidget *parent) override;
    void destroyEditor(int index) override;
    QString storageLocation() const override;
    bool canCapture() const override;
    void capture() override;
    void abort() override;
    bool canAbort() const override;
    bool process(bool &completed) override;
    void meterChanged(bool taken) override;

    // The model number and serial number run together (the serial number
    // cleaned as every name made from it); empty without an open meter.
    QString meterFolder() const;

    CorrectionFactorsToolStatus *status() const;
    CorrectionFactorsToolEditor *editor() const;

    // While a save waits for the meter, and while the editor holds edits
    // not saved.
    QString pendingWork() const override;

private:
    Application::IApplication *m_application;
    QPointer<CorrectionFactorsToolStatus> m_status;
    QPointer<CorrectionFactorsToolEditor> m_editor;
};

// The tool's row on the Tools page: "Edit" opens the editor.
class CorrectionFactorsToolStatus : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit CorrectionFactorsToolStatus(CorrectionFactorsTool *tool, QWidget *parent = nullptr);
    ~CorrectionFactorsToolStatus() override;

    void meterChanged(bool taken) override;
    QPushButton *editButton() const;

public slots:
    void onSelectedMeterChanged();
    void onEditFactors();
    void updateMeter();

private:
    QPointer<CorrectionFactorsTool> m_tool;
    QPushButton *m_edit = nullptr;
};

// The list of the meter's sets beside the table of the chosen set, with
// Cancel, Reset, Load and Save.
class CorrectionFactorsToolEditor : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    CorrectionFactorsToolEditor(Application::IApplication *application, CorrectionFactorsTool *tool,
                                QWidget *parent = nullptr);
    ~CorrectionFactorsToolEditor() override;

    void meterChanged(bool taken) override;

    Amendis::CorrectionFactorsNavigatorWidget *navigator() const;
    QTableView *tableView() const;
    Utils::ElidedLabel *titleLabel() const;
    QPushButton *cancelButton() const;
    QPushButton *resetButton() const;
    QPushButton *loadButton() const;
    QPushButton *saveButton() const;
    // Whether a save or a reading of the set waits for the meter.
    bool isWaiting() const;
    // Edits made since the factors were last loaded or saved.
    bool hasUnsavedEdits() const { return m_edited; }

public slots:
    void closeEditor();
    void updateMeter();
    void correctionTypeChanged(Colorimeter::CorrectionFactorsType type);
    void resetEditor();
    void loadEditor();
    void saveEditor();

protected:
    // Shown again, the editor reads its set afresh: a calibration or
    // another program may have written the meter meanwhile.
    void showEvent(QShowEvent *event) override;

private:
    // The controls off and the title saying what the editor waits for
    // while the meter is read or written; the controls on and the title
    // back once it has answered.
    void setWaiting(bool waiting, QString const &doing = QString());
    // Reads the shown set afresh from the meter (off the window's thread),
    // then shows it with the edits of the values the meter did not change;
    // after the job under way when one is.
    void readAfresh();
    // What follows the end of a job: the list of the meter's sets when it
    // opened or closed meanwhile, a reading afresh asked meanwhile.
    void afterJob();
    void showSaveOutcome(Meter::CorrectionSaveOutcome const &outcome, QString const &title,
                         QDir const &folder);

    Application::IApplication *m_application;
    QPointer<CorrectionFactorsTool> m_tool;
    Amendis::CorrectionFactorsNavigatorWidget *m_navigator = nullptr;
    QWidget *m_titleBar = nullptr;
    Utils::ElidedLabel *m_title = nullptr;
    QTableView *m_table = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_save = nullptr;
    // Edits made since the factors were last loaded or saved: Cancel asks
    // before it leaves them unsaved.
    bool m_edited = false;
    // The exchanges with the meter, off the window's thread.
    Application::DeviceJobs *m_jobs = nullptr;
    // The title shown before a save began to wait.
    QString m_shownTitle;
    // The meter opened or closed while a job waited for it.
    bool m_relistAfterSave = false;
    // A reading afresh was asked while a job waited for the meter.
    bool m_readAfterJob = false;
};

} // namespace Calibrator
