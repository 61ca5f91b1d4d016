#pragma once

#include <mendora/base/pendingwork.h>

#include <corvane/devices/containsmeter.h>
#include <corvane/devices/imetertool.h>

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;

namespace Meter {
class IMeterTools;
}

namespace Calibrator {

class HardwareSerializationToolStatus;

// Reads back ("Verify") and programs ("Program") the serial number held in
// a meter's hardware through the meter's tool command 100; every operation
// appends a framed report to "HardwareSN<model><serial>.txt" in the meter's
// folder under the calibration storage. A status widget and no editor.
class HardwareSerializationTool : public Application::IMeterTool, public PendingWork
{
    Q_OBJECT
    Q_INTERFACES(Application::IMeterTool)

public:
    explicit HardwareSerializationTool(Application::IApplication *application);
    ~HardwareSerializationTool() override;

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

    HardwareSerializationToolStatus *status() const;

    // While the serial number is read from or written into the meter.
    QString pendingWork() const override;

private:
    Application::IApplication *m_application;
    QPointer<HardwareSerializationToolStatus> m_status;
};

// The tool's row on the Tools page: "Program" and "Verify" buttons enabled
// by what the open meter offers for command 100.
class HardwareSerializationToolStatus : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    HardwareSerializationToolStatus(Application::IApplication *application,
                                    HardwareSerializationTool *tool, QWidget *parent = nullptr);
    ~HardwareSerializationToolStatus() override;

    void meterChanged(bool taken) override;

    // "0x" and each byte as two lower-case hex digits, separated by ",";
    // empty for no bytes.
    static QString formatHex(QByteArray const &bytes);

    QPushButton *programButton() const;
    QPushButton *verifyButton() const;
    QPushButton *resetButton() const;
    QGroupBox *resetGroup() const;
    // Whether an exchange with the meter runs.
    bool isWaiting() const;

public slots:
    void onSelectedMeterChanged();
    void hardwareSerializationRead();
    void hardwareSerializationWrite();
    void updateMeter();

private:
    bool ready() const;
    QByteArray reportHeader() const;
    QByteArray reportFooter(QDateTime const &when) const;
    void finish(QByteArray const &report, bool success, QString const &message);
    struct Outcome;
    // Runs an exchange of the tool with the meter off the window's thread,
    // its buttons off meanwhile; then keeps the report (under `header`) and
    // tells the outcome.
    void runOnMeter(Meter::MeterPtr const &held, std::function<Outcome()> work,
                    QByteArray const &header);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace Calibrator
