#pragma once

#include "metersetupguard.h"

#include <corvane/devices/containslampdata.h>
#include <corvane/devices/containsmeter.h>

#include <colorimeter/calibrationfinish.h>
#include <colorimeter/colorimeterenums.h>
#include <colorimeter/spectranetypes.h>
#include <meter/icalibrationprocess.h>

#include <QFlags>
#include <QList>
#include <QSharedPointer>
#include <QWidget>

class QAction;
class QLayout;

namespace Application {
class IApplication;
class LightSourceManager;
class DeviceJobs;
} // namespace Application

namespace Colorimeter {
class ICalibrationProcess;
class ICalibrationStep;
class LampData;
} // namespace Colorimeter

namespace Meter {
class IMeter;
}

namespace Calibrator {

// Base of every calibration process editor: the process's steps and the
// operator's selection of them, the current step, the action flags that the
// button bar shows, the values the capture activity reads, and the
// instrument folder with its log file. It draws nothing itself.
class ICalibrationEditor : public QWidget, public ContainsMeter, public ContainsLampData
{
    Q_OBJECT

public:
    enum ActionState {
        NoAction = 0,
        Previous = 1,
        Next = 2,
        Reset = 4,
        Cancel = 8,
        Skip = 16,
        Finish = 32
    };
    Q_DECLARE_FLAGS(ActionStates, ActionState)

    ICalibrationEditor(Application::IApplication *application, QWidget *parent,
                       Colorimeter::CalibrationType type);
    ~ICalibrationEditor() override;

    // The calibration process type the editor works on, as a number.
    int identifier() const;

    // Remembers the setup of a meter the editor takes, before anything sets
    // it up, and puts it back when the editor lets the meter go: whatever
    // the calibration sets on the meter for its captures is put back then
    // and when the editor is done. Editors call it first in their own.
    void meterChanged(bool attached) override;

    virtual bool supportsAutoCalibration() const;
    virtual bool calibrationSupported();
    virtual bool supportsLightSource();
    virtual QSharedPointer<Colorimeter::ICalibrationProcess> process() const = 0;
    virtual QSharedPointer<Colorimeter::ICalibrationStep> currentStep();
    virtual bool canCapture() const;
    virtual bool abort();
    virtual bool canAbort() const;
    virtual int captureHint() const;
    virtual Colorimeter::CalibrationMode mode() const;
    virtual void setMode(Colorimeter::CalibrationMode mode);
    virtual int verbosity() const;
    virtual QString storageLocation() const;
    virtual void setStorageLocation(QString const &location);

    void setActionState(ActionStates flags, bool on);
    ActionStates actionState() const;

    // The instrument's file name: the configuration's model number and the
    // serial number made safe for a file name; empty for a meter that is
    // null, closed or without configuration.
    static QString meterFileName(QSharedPointer<Meter::IMeter> const &meter);
    // The instrument folder under `base`; empty when the meter has no file
    // name or the base is no usable folder (empty, relative or a root).
    static QString meterStoragePath(QSharedPointer<Meter::IMeter> const &meter,
                                    QString const &base);
    static bool openUrl(QString path, bool folder);
    // openUrl(), and when no program of the desktop takes the location, a
    // box over `parent` that says so and names the folder.
    static bool openLocation(QWidget *parent, QString const &title, QString const &path,
                             bool folder);

    // Adds `bytes` to the end of the log file `name` in `folder`, making the
    // folder when needed. The log is written whole: the old text and the
    // new bytes go to a new file that replaces the old one only when all of
    // it was written, so a full disk never leaves a cut report behind. A
    // name that is not already safe for a file name (a separator or "..")
    // is refused. `path`, when given, receives the log's path once the
    // folder is there, so that a failure can name the file. False when
    // nothing was written.
    static bool appendToLog(QString const &folder, QString const &name, QByteArray const &bytes,
                            QString *path = nullptr);
    bool appendLog(QByteArray const &bytes, int limit);
    QSharedPointer<Colorimeter::LampData> selectedLampData(Spectrane::RadiometricType type);
    void setSelectedLampData(Spectrane::RadiometricType type,
                             QSharedPointer<Colorimeter::LampData> const &lampData);
    bool saveData(QByteArray const &data, QString const &extension);
    bool supportsPromptOnCancel() const;
    static void clearLayout(QLayout *layout);

    // Finishes the selected steps through the process: with `calibrate`
    // they are calibrated into the instrument, and the report of
    // `reportMode` is appended to the log in the instrument folder. What
    // needs no meter is checked here; the rest (the meter's images read
    // back, the files and the meter written) runs off the window's thread
    // with the meter marked busy, the editor off and saying what it does
    // meanwhile, and ends on this thread: on success the ACTIVITY strip
    // says so and the editor is done; on failure a critical box titled
    // `title` says what failed, why, and which steps changed the
    // instrument. An editor gone meanwhile gets nothing of the end. Nothing
    // starts while a finish runs.
    void finishSelected(bool calibrate, Colorimeter::CalibrationMode reportMode,
                        QString const &title);
    // Whether a finish has started and not ended yet.
    bool isFinishing() const { return m_finishing; }
    // What the editor says while it finishes; empty while it does not.
    QString finishingText() const;
    // How the last finishSelected() ended: set when it ends.
    Colorimeter::CalibrationFinish const &lastFinish() const { return m_lastFinish; }
    // The bound instrument went away after a capture (or came back after
    // that): the editor keeps its process, steps and readings, so that the
    // operator reconnects and finishes what was captured.
    bool holdsCapture() const { return m_holdingCapture; }
    // What the page says while the instrument is away.
    static QString meterAwayText();
    // Another instrument answers on the bound meter's connection now: the
    // editor keeps what was captured, captures nothing from it and
    // finishes nothing into it. Its name ("KV-610 12345"); empty while the
    // instrument the steps were taken with, or none, is there.
    QString otherInstrument() const { return m_otherInstrument; }
    // What the page says while the capture cannot go on: the instrument is
    // away, or another one answers in its place.
    QString heldCaptureText() const;
    // The text of the error box's details for a finish that failed.
    static QString finishFailureDetails(Colorimeter::CalibrationFinish const &finish);

    QList<Meter::CalibrationStepPtr> const &steps() const { return m_steps; }
    QList<Meter::CalibrationStepPtr> const &selectedSteps() const { return m_selectedSteps; }
    Application::IApplication *application() const { return m_application; }
    QAction *captureAction() const { return m_captureAction; }

public slots:
    virtual void reset();
    virtual void finish();
    virtual void cancel(bool confirm);
    void cancel() { cancel(true); }
    virtual void autoCalibration();
    virtual bool canNext();
    virtual bool canPrevious();
    virtual bool canCancel();
    virtual bool canFinish();
    virtual bool canReset();
    virtual bool canSkip();
    virtual void next();
    virtual void previous();
    virtual void skip();

signals:
    void done();
    void statusChanged();
    void stepChanged(int step);

protected slots:
    virtual void updateState(Calibrator::ICalibrationEditor::ActionState action);
    void updateState() { updateState(NoAction); }
    virtual void currentStepChanging();
    virtual void currentStepChanged();

protected:
    virtual void onModeChanged();
    virtual void updateButtons();
    virtual bool previousStep();
    virtual bool nextStep();
    virtual int currentStepIndex();
    virtual void setCurrentStepIndex(int index);
    virtual void clearCurrentStepIndex();
    // No step is current, not even the last one past the end: the steps
    // were let go (a new process), and none of them is touched again.
    void dropCurrentStep();
    // Called when the bound instrument opens or closes, before the editor
    // takes up its process anew: true when it keeps what it holds instead
    // (the instrument closed with readings captured, or the same meter
    // object with the same model and serial number opened again).
    bool keepCaptureOnMeterChange();
    // Whether a step holds a reading of this calibration's capture.
    bool hasCaptures();
    // The bound meter is open and is the instrument the steps were taken
    // with: captures and Finish may reach it.
    bool meterServesCapture() const;

    Colorimeter::CalibrationType m_type;
    Application::IApplication *m_application;
    Application::LightSourceManager *m_lightSourceManager;
    QAction *m_captureAction;
    QList<Meter::CalibrationStepPtr> m_steps;
    QList<Meter::CalibrationStepPtr> m_selectedSteps;
    ActionStates m_actionState;
    Meter::CalibrationStepPtr m_currentStep;
    int m_currentStepIndex = -1;
    Colorimeter::CalibrationMode m_mode = Colorimeter::CalibrateMode;
    QString m_storageLocation;
    Colorimeter::CalibrationFinish m_lastFinish;
    bool m_holdingCapture = false;
    // The meter object, model and serial number the steps were taken with,
    // and that instrument's name.
    QByteArray m_instrument;
    QString m_instrumentName;
    QString m_otherInstrument;
    // The setup the meter had when the editor took it.
    MeterSetupGuard m_setupGuard;

private:
    // The end of a finish, on the window's thread.
    void finishEnded(Colorimeter::CalibrationFinish const &finish, bool calibrate,
                     QString const &title);
    void setFinishing(bool finishing, bool calibrate);

    // The finish's exchanges with the meter; its late end goes with it.
    Application::DeviceJobs *m_finishJobs = nullptr;
    bool m_finishing = false;
    bool m_finishingWrites = false;
};

} // namespace Calibrator

Q_DECLARE_OPERATORS_FOR_FLAGS(Calibrator::ICalibrationEditor::ActionStates)
