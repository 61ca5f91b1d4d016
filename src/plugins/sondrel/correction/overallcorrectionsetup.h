#pragma once

#include <corvane/devices/containsmeter.h>

#include <QMessageBox>
#include <QWidget>

namespace Colorimeter {
class IColorimeter;
}

namespace Sondrel {

class Ui_OverallCorrectionSetup;

namespace Internal {
class MeterWait;
}

// The "Overall" page of the correction pane: the colorimeter's overall
// factor. A value typed and left is checked whole (a number above 0 that
// the meter's 32-bit float holds; a refusal says why), asked for, then
// written into the meter and saved, and read back; the outcome is told
// either way. A save the meter refuses is told with its status, and the
// page shows the meter's value again. The factor is read and written off
// the window's thread, while the page says which meter it waits for.
class OverallCorrectionSetup : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit OverallCorrectionSetup(QWidget *parent = nullptr);
    ~OverallCorrectionSetup() override;

    void meterChanged(bool hasMeter) override;
    // Reads the meter into the page (off the window's thread).
    void updateMeter();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void overallValueChanged();
    void meterModified();

private:
    void tell(QMessageBox::Icon icon, QString const &text);
    // The factor `shown` was not written: the meter's `image` changed since
    // the page read it. Says so and offers to read the meter afresh.
    void offerReadAfresh(QString const &shown, QString const &image);
    // Whether the page still shows `held`, open.
    bool shows(QSharedPointer<Meter::IMeter> const &held) const;

    Ui_OverallCorrectionSetup *form;
    Colorimeter::IColorimeter *colorimeter = nullptr;
    bool refresh = true;
    // Reads and writes of the meter, off the window's thread.
    Internal::MeterWait *wait = nullptr;
    // The factor the meter held when the page last read it.
    float readFactor = 1.0f;
    // Counts the readings: only the last one started is shown.
    int readings = 0;
};

} // namespace Sondrel
