#pragma once

#include <corvane/devices/containsmeter.h>

#include <QSharedPointer>
#include <QWidget>

class QVBoxLayout;

namespace Meter {
class ICalibrationProcess;
}

namespace Calibrator {

class CalibrationTitle;

// One row of the calibration status list: a title strip naming the process
// with a "Calibrate" and, for processes that can be verified, a "Verify"
// button. The buttons follow the process's isCalibrationSupported() and
// only emit signals.
class ICalibrationProcessStatus : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    ICalibrationProcessStatus(QSharedPointer<Meter::ICalibrationProcess> process,
                              QString const &title, bool supportsVerification);
    ~ICalibrationProcessStatus() override;

    virtual QString processTitle() const;
    void setProcessTitle(QString const &title);
    virtual void initialize();
    void setSupportsCalibration(bool support);
    bool supportsVerification() const;
    QSharedPointer<Meter::ICalibrationProcess> process() const;
    CalibrationTitle *titleStrip() const;

signals:
    void calibrate();
    void verify();

protected slots:
    virtual void onProcessChanged();

private:
    QSharedPointer<Meter::ICalibrationProcess> m_process;
    CalibrationTitle *m_title;
    QVBoxLayout *m_innerLayout;
    QVBoxLayout *m_mainLayout;
    bool m_supportsVerification;
};

} // namespace Calibrator
