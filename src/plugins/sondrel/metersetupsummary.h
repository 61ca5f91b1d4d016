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

class Ui_MeterSetupSummary;

// A read-only panel of the meter utility: the held meter's model, serial
// number, channel, version and picture, and below a line its measurement
// setup as the rows the meter reports, which scroll in a panel of their own. It refreshes lazily: a
// change marks it stale; a visible panel refreshes at once, a hidden one when shown. It reaches the
// meter registry through the services object it is given, which outlives it.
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

    Ui_MeterSetupSummary *ui;
    bool m_stale = true;
    Application::MeterManager *m_meterManager = nullptr;
};

} // namespace Sondrel
