#pragma once

#include <corvane/devices/containsmeter.h>
#include <corvane/shell/imodewidget.h>
#include <mendora/base/pendingwork.h>

#include <QList>
#include <QSharedPointer>

#include <memory>

class QLabel;
class QStackedLayout;

namespace Application {
class ITool;
}

namespace Calibrator {

class CalibrationTitle;

namespace Internal {
class ToolsModePrivate;
}

// The calibration workspace's page of service tools for the selected meter:
// a status widget for every registered tool that supports the meter,
// enabled while the tool is available, and the editor of a tool that asks
// to be launched in place of the list.
class ToolsMode : public Application::IModeWidget, public ContainsMeter, public PendingWork
{
    Q_OBJECT

public:
    ToolsMode(Application::IApplication *application, QWidget *parent = nullptr);
    ~ToolsMode() override;

    bool canCapture() const override;
    // While no tool holds work a quit would lose: a tool left open and
    // idle (its capture stopped) lets the workspace close.
    bool canClose() const override;
    // The first tool's that holds such work.
    QString pendingWork() const override;
    void meterChanged(bool valid) override;

    // The hardware serialization, wavelength alignment and correction
    // factors tools, in this order.
    void registerTools();
    // Takes ownership; the tool's launchTool(int) opens its editor, its
    // closed() closes it.
    void registerTool(Application::ITool *tool);

    QList<QSharedPointer<Application::ITool>> tools() const;
    // The status widgets listed now, in list order.
    QList<QWidget *> statusWidgets() const;
    Application::ITool *currentTool() const;
    QWidget *currentEditor() const;
    QLabel *emptyLabel() const;
    CalibrationTitle *title() const;
    QStackedLayout *pageStack() const;

public slots:
    void capture() override;
    void meterSetup() override;

protected:
    // Another mode chosen: the open tool's capture ends, nothing captures
    // out of sight. The tool stays open.
    void hideEvent(QHideEvent *event) override;

private slots:
    void onSelectedMeterChanged();
    void onSelectedLampChanged();
    void openTool(int id);
    void closeTool();
    void updateMeter();
    void addTools();
    void addTool(Application::ITool *tool);
    void removeTools();

private:
    void giveMeter(Application::ITool *tool, QSharedPointer<Meter::IMeter> const &meter);
    // Ends what a meter tool runs (its capture).
    static void abortTool(Application::ITool *tool);

    std::unique_ptr<Internal::ToolsModePrivate> d;
};

} // namespace Calibrator
