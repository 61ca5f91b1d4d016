#pragma once

#include <corvane/devices/containsmeter.h>

#include <QString>
#include <QWidget>

class QLayout;

namespace Application {
class IApplication;
class MeterManager;
} // namespace Application

namespace Sondrel {

namespace Internal {
class MeterWait;
}

class Ui_MeterSetupSummary;

// A read-only panel of the meter utility: the held meter's model, serial
// number, channel, version and picture, and below a line its measurement
// setup as the rows the meter reports, which scroll in a panel of their own. It refreshes lazily: a
// change marks it stale; a visible panel refreshes at once, a hidden one when shown. It reaches the
// meter registry through the services object it is given, which outlives it. The setup and
// version are read off the window's thread; a line at the top names the meter until it answers.
class MeterSetupSummary : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit MeterSetupSummary(Application::IApplication *application, QWidget *parent = nullptr);
    ~MeterSetupSummary() override;

    QString model() const { return QString(); }
    void setModel(QString const &) { }
    QString id() const { return QString(); }
    void setId(QString const &) { }

    void meterChanged(bool taken) override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void updateMeter();
    void meterModified(int section);
    void meterModified();

private:
    static void clearLayout(QLayout *layout);
    void showVersion(QString const &version);

    Ui_MeterSetupSummary *ui;
    bool m_stale = true;
    Application::MeterManager *m_meterManager = nullptr;
    // The exchanges with the meter, off the window's thread, and which of
    // the answers asked for is the one to show.
    Internal::MeterWait *m_wait = nullptr;
    int m_asked = 0;
};

} // namespace Sondrel
