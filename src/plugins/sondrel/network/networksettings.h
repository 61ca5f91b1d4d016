#pragma once

#include <corvane/devices/containsmeter.h>

#include <QWidget>

namespace Colorimeter {
class IColorimeter;
}

namespace Sondrel {

class Ui_NetworkSettings;
class NetworkSettingsRecord;

namespace Internal {
class MeterWait;
}

// The meter utility's "Network" pane: the addresses a network meter holds
// from DHCP, its user (static) settings, which the user edits, and its
// factory settings with the hardware address; a marker shows which set the
// meter uses. Apply writes the user settings into the meter's system
// configuration and saves it in the meter. The pane refreshes lazily and
// writes only to the meter it holds, and only while that meter is open;
// it reads and writes off the window's thread, saying meanwhile which
// meter it waits for.
class NetworkSettings : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit NetworkSettings(QWidget *parent = nullptr);
    ~NetworkSettings() override;

    void meterChanged(bool taken) override;
    void updateMeter();
    void displaySettings();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void meterModified();
    void ipv4AddressChanged();
    void routerChanged();
    void subnetMaskChanged();
    void applyChanges();
    void resetToFactory();
    void updateApply();

private:
    void report(bool saved, QString const &success);

    Ui_NetworkSettings *ui;
    NetworkSettingsRecord *d;
    Internal::MeterWait *m_wait;
    Colorimeter::IColorimeter *m_colorimeter = nullptr;
    // Counts the readings: only the last one started is shown.
    int m_readings = 0;
    bool m_stale = true;
};

} // namespace Sondrel
