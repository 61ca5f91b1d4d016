#pragma once

#include <corvane/devices/containsmeter.h>
#include <corvane/devices/meterinfo.h>

#include <meter/ichannel.h>

#include <QSharedPointer>
#include <QWidget>

class QCloseEvent;
class Ui_MeterConnectWidget;

namespace Application {
class IApplication;
class MeterManager;
} // namespace Application

namespace Meter {
class IChannelScanner;
}

// The panel in which the user says how a meter is reached: a serial port
// ("COM Port") or a network address ("Network"), the model and whether
// meters connect automatically. apply() makes the channel and adds a meter
// of the chosen model on it to the registry, selected (and opened when
// automatic connection is on). Holding a meter, the panel hands every
// channel or model the user picks straight to it. Scan searches the network
// with the process-wide scanner; the history button offers the recent
// meters. A typed network address that is no address is refused where it
// is typed: the description line says why, no channel is made from it and
// channelAcceptedChanged(false) lets the host disable its button.
// Everything runs in the main thread.
class MeterConnectWidget : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit MeterConnectWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~MeterConnectWidget() override;

    void setCanApply(bool canApply);
    bool isModelSelectionEnabled() const;
    void setModelSelectionEnabled(bool enabled);
    QSharedPointer<Meter::IChannelScanner> scanner(Meter::ChannelCommunicationType type) const;
    void stopScanInterface();
    void meterChanged(bool hasMeter) override;
    // False while the channel text would make a network channel from a text
    // that is no address; channelRefusal() then says why.
    bool isChannelAccepted() const;
    QString channelRefusal() const;

signals:
    void canApplyChanged(bool canApply);
    void channelAcceptedChanged(bool accepted);

public slots:
    virtual bool canApply();
    virtual void apply();
    virtual void reset();

private slots:
    void startScanInterface();
    void modelActivated(int index);
    void channelActivated(int index);
    void channelEdited(QString const &text);
    void interfaceActivated(int index);
    void updateMeter();
    void channelFound(Meter::IChannel::ChannelPtr channel);
    void scanStateChanged();
    void showRecentMeters();
    void setMeterInfo(Application::MeterInfo info);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Meter::ChannelCommunicationType currentType() const;
    void checkChannelText();
    // The channel a closed meter holds, in the channel field: the address
    // it had is there to connect again, not an empty field. The meter
    // keeps that channel until the user types or picks another.
    void showHeldChannel(Meter::IChannel::ChannelPtr const &channel);

    Ui_MeterConnectWidget *ui;
    Application::IApplication *m_application;
    Application::MeterManager *m_meterManager;
    bool m_modelSelectionEnabled = false;
    bool m_canApply = false;
    QString m_channelRefusal;
};
