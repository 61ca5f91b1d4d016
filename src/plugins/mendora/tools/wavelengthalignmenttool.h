#pragma once

#include <mendora/base/pendingwork.h>

#include <mendora/base/metersetupguard.h>

#include <corvane/capture/capturereceiver.h>
#include <corvane/devices/containsmeter.h>
#include <corvane/devices/imetertool.h>
#include <meter/ireading.h>

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace Application {
class ActivityManager;
class CaptureActivity;
} // namespace Application

namespace Calibrator {

class WavelengthAlignmentRawPixelsPlot;
class WavelengthAlignmentToolEditor;
class WavelengthAlignmentToolStatus;

// Captures from the selected spectral meter without pause while a
// technician adjusts the grating, and shows each reading's raw pixels with
// the meter's wavelength-correction bands and what they measure.
class WavelengthAlignmentTool : public Application::IMeterTool,
                                public Application::CaptureReceiver,
                                public PendingWork
{
    Q_OBJECT
    Q_INTERFACES(Application::IMeterTool)

public:
    explicit WavelengthAlignmentTool(Application::IApplication *application);
    ~WavelengthAlignmentTool() override;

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
    // Starts a capture that repeats until it is stopped (through the
    // activity manager, or by abort() when the tool is closed or left);
    // the editor is busy meanwhile.
    void capture() override;
    void abort() override;
    // Whether the tool's capture is queued or running.
    bool canAbort() const override;
    bool process(bool &completed) override;
    QSharedPointer<Meter::IMeter> meter() const override;
    void onCaptureCompeted() override;
    void addReading(QSharedPointer<Meter::IReading> reading, short captureHint) override;
    void addReadings(QList<QSharedPointer<Meter::IReading>> readings, short captureHint) override;

    WavelengthAlignmentToolStatus *status() const;
    WavelengthAlignmentToolEditor *editor() const;

    // While its capture runs; an open tool that only shows the last
    // reading holds nothing a quit would lose.
    QString pendingWork() const override;

private:
    void finishCapture();
    Application::CaptureActivity *ownCapture() const;

    Application::IApplication *m_application;
    QPointer<WavelengthAlignmentToolStatus> m_status;
    QPointer<WavelengthAlignmentToolEditor> m_editor;
    // The application's: it may go before the tool.
    QPointer<Application::ActivityManager> m_activityManager;
    // The meter's setup as the captures found it, put back when they end.
    MeterSetupGuard m_setup;
};

class WavelengthAlignmentToolStatus : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    WavelengthAlignmentToolStatus(Application::IApplication *application,
                                  WavelengthAlignmentTool *tool, QWidget *parent = nullptr);
    ~WavelengthAlignmentToolStatus() override;

    void meterChanged(bool taken) override;
    QPushButton *runButton() const;

public slots:
    void onSelectedMeterChanged();
    void onEditFactors();
    void updateMeter();

private:
    QPointer<WavelengthAlignmentTool> m_tool;
    QPushButton *m_run = nullptr;
};

class WavelengthAlignmentToolEditor : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    WavelengthAlignmentToolEditor(Application::IApplication *application,
                                  WavelengthAlignmentTool *tool, QWidget *parent = nullptr);
    ~WavelengthAlignmentToolEditor() override;

    void meterChanged(bool taken) override;
    void setReading(QSharedPointer<Meter::IReading> reading);
    bool isBusy() const;

    WavelengthAlignmentRawPixelsPlot *plot() const;
    QLabel *averageBandwidthLabel() const;
    QLabel *peakPixelLabel() const;
    // What to do while nothing is captured yet; hidden once a reading shows.
    QLabel *hintLabel() const;
    QWidget *controls() const;
    QPushButton *cancelButton() const;
    QPushButton *resetButton() const;
    QPushButton *updateButton() const;

public slots:
    void setBusy(bool busy);
    void closeEditor();
    void clearEditor();
    void updateBandProperties();

private:
    QPointer<WavelengthAlignmentTool> m_tool;
    WavelengthAlignmentRawPixelsPlot *m_plot = nullptr;
    QLabel *m_average = nullptr;
    QLabel *m_peak = nullptr;
    QLabel *m_hint = nullptr;
    QWidget *m_controls = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_reset = nullptr;
    QPushButton *m_update = nullptr;
};

} // namespace Calibrator
