#pragma once

#include <corvane/devices/containsmeter.h>
#include <corvane/devices/meterinfo.h>

#include <meter/ichannel.h>
#include <meter/imeter.h>

#include <QWidget>

namespace Application {
class IApplication;
class MeterManager;
} // namespace Application

namespace Meter {
class IChannelScanner;
}

namespace Sondrel {

class Ui_MeterConnectSummary;

// The connection panel of the meter utility's meter list: the held meter's
// model as a title with its picture, and the choice of its channel and
// model, which go to the meter at once. With no meter it offers the same
// choices and "Create & Add", which adds a new meter to the registry. It is
// the sibling of MeterConnectWidget; its lists react only to the user's
// picks. A typed network address that is no address is refused as the form
// refuses it: the description line says why, the held meter keeps its
// channel and "Create & Add" is off. It reaches the meter registry through
// the services object it is given, which outlives it.
class MeterConnectSummary : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit MeterConnectSummary(Application::IApplication *application, QWidget *parent = nullptr);
    ~MeterConnectSummary() override;

    QString model() const { return QString(); }
    void setModel(QString const &) { }
    QString id() const { return QString(); }
    void setId(QString const &) { }
    QSharedPointer<Meter::IChannelScanner> scanner(Meter::ChannelCommunicationType type) const;
    void stopScanInterface();
    void meterChanged(bool hasMeter) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void updateMeter();
    void updateMeter(Meter::MeterPtr meter);
    void modelActivated(int index);
    void channelActivated(int index);
    void channelEdited(QString const &text);
    void interfaceActivated(int index);
    void createMeter();
    void scanInterface();
    void channelFound(Meter::IChannel::ChannelPtr channel);
    void scanStateChanged();
    void showRecentMeters();
    void setMeterInfo(Application::MeterInfo info);

private:
    Meter::ChannelCommunicationType currentType() const;
    void showModel(QByteArray const &model);
    // The held meter's channel, on its interface, as Connect will use it;
    // the meter is given nothing meanwhile.
    void showHeldChannel(Meter::IChannel::ChannelPtr const &channel);
    void checkChannelText();

    bool m_refreshOnShow = true;
    Ui_MeterConnectSummary *ui;
    Application::IApplication *m_application;
    Application::MeterManager *m_meterManager;
    QString m_channelRefusal;
};

} // namespace Sondrel
