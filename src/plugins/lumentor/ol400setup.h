#pragma once

#include <corvane/devices/lampsetupwidget.h>

#include <functional>

namespace Lumentor {

class Ui_OL400Setup;
namespace Internal {
class OL400SetupPrivate;
}

// The setup page of the OL-400C and OL-400CS current sources: version and
// serial number, target current, range, units and on/off state, timers,
// and on the advanced page the user units and the colour-temperature
// table. Every edit goes to the lamp at once, off the window's thread:
// while the lamp has not answered, the page names the lamp and what it
// waits for, with its lamp controls off, and then shows what the lamp took
// or why it did not. "Save..." and "Load..." keep the lamp's flash image in
// the lamp state file.
class OL400Setup : public Application::LampSetupWidget
{
    Q_OBJECT

public:
    explicit OL400Setup(QWidget *parent = nullptr);
    ~OL400Setup() override;

    void initialize();
    void verifyStateChange();
    // The documents folder followed by "Brenvale" (or, without a documents
    // folder, the per-user data folder).
    static QString getDefaultCalibrationStorage();

public slots:
    bool apply() override;
    bool reset() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void lampChanged(bool attached) override;

private slots:
    void onLampBackup();
    void onLampRestore();
    void startBackup(QString const &directory);
    void startRestore(int result);
    void updateLamp();
    void saveSetup();
    void resetSetup();
    void loadSetup();
    void displaySetup();
    void rangeChanged(int index);
    void onUpdateTargetCurrent();
    void onLampStateClicked(int id);
    void onSetupModeClicked(int id);
    void onLampUnitsChanged(int index);
    void onLampRangeChanged(int index);
    void onLampAutoRangeChanged(bool checked);

private:
    // What the lamp holds: version, serial number, target current, range,
    // units (of the labels) and on/off state.
    void showLampSettings(Lamp::ILamp &lamp, QStringList const &labels, int units);
    // What the current source's record holds besides: timers, the user
    // units with their factors and the colour-temperature table.
    void showDriverRecord(QStringList const &labels, int units);
    void writeBackup();
    // Reads the lamp's memory afresh off the window's thread, then shows it.
    void readAfresh();
    // The saved state was not written: the lamp's `image` changed since the
    // page read it. Says so and offers to read the lamp afresh.
    void offerReadAfresh(QString const &image);
    // Runs `command` on the held lamp off the window's thread; it returns
    // why the lamp did not do what was asked, or nothing.
    void runLampCommand(QString const &waitingFor, std::function<QString(Lamp::ILamp &)> command);
    void showLampWaiting(QString const &text);
    void showLampDone(QString const &failure);
    void showSaveResult(int result, QString const &message);
    void showRestoreResult(int result, QString const &message);

    Ui_OL400Setup *ui;
    Internal::OL400SetupPrivate *d;
};

} // namespace Lumentor
