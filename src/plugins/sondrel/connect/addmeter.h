#pragma once

#include <corvane/devices/containsmeter.h>

#include <meter/ichannel.h>

#include <QSharedPointer>
#include <QWidget>

class QCloseEvent;
class Ui_MeterConnectWidget;

namespace Application {
class MeterManager;
}

namespace Meter {
class IChannelScanner;
}

// A self-contained panel that adds one meter to a meter registry: the user
// picks the interface ("COM Port" or "Network"), picks, scans for or types a
// channel, picks the model and whether meters connect automatically, and
// applies; the registry then adds the meter, selected, and opens it when
// automatic connection is on. It shares its form with MeterConnectWidget but
// keeps no history and no model filtering. A typed network address that is
// no address is refused where it is typed: the form says why (on the
// description line, or whole by the field where the line would cut it),
// no channel is made from it and the panel cannot apply. Runs in the main
// thread; scanner reports arrive queued.
class AddMeter : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit AddMeter(Application::MeterManager *registry, QWidget *parent = nullptr,
                      Qt::WindowFlags flags = Qt::WindowFlags());
    ~AddMeter() override;

    void setCanApply(bool value);
    void stopScanInterface();
    QSharedPointer<Meter::IChannelScanner> scanner(Meter::ChannelCommunicationType type) const;

signals:
    void canApplyChanged(bool canApply);

public slots:
    virtual bool canApply();
    virtual void apply();
    virtual void reset();

private slots:
    void scanInterface();
    void modelActivated(int index);
    void channelActivated(int index);
    void channelEdited(QString const &text);
    void interfaceActivated(int index);
    void channelFound(Meter::IChannel::ChannelPtr channel);
    void scanStateChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Meter::ChannelCommunicationType currentKind() const;
    void checkChannelText();

    Ui_MeterConnectWidget *ui;
    Application::MeterManager *m_registry;
    bool m_canApply = false;
    // The model part of the can-apply flag, as the last model choice left it.
    bool m_modelChosen = true;
    QString m_channelRefusal;
};
