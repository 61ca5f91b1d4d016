#pragma once

#include <utils/toolbarwidget.h>

#include <QPointer>

class QVBoxLayout;

namespace Application {
class IApplication;
class MeterManager;
} // namespace Application

namespace Pexaro {

class MeterListWidget;
class TimedReadingsWidget;

// The METERS panel: the meter list with the commands to add, remove and link
// meters, and the capture timer with its settings shown while it is on.
class MeterWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit MeterWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~MeterWidget() override;

    MeterListWidget *meterList() const;

private slots:
    void addMeter();
    void toggleTimer();
    void toggleLink();
    void linkMetersChanged();
    void meterReadChanged();

private:
    Application::IApplication *m_application;
    QPointer<Application::MeterManager> m_meterManager;
    QAction *m_timerAction;
    QPointer<QAction> m_linkAction;
    QPointer<QAction> m_addAction;
    QPointer<QAction> m_removeAction;
    TimedReadingsWidget *m_timedReadings;
    MeterListWidget *m_meterList;
    QVBoxLayout *m_layout;
};

} // namespace Pexaro
