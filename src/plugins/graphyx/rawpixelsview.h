#pragma once

#include "rawpixelsplot.h"

#include <pexaro/workspaceviews.h>

#include <colorimeter/colorimeterenums.h>
#include <corvane/model/imeasurement.h>
#include <corvane/workspace/iviewwidget.h>

#include <memory>

class QAction;
class QMenu;

namespace Application {
class HierarchicalMeasurementsModel;
class IWorkspaceWidget;
class MeasurementProxyModel;
} // namespace Application

namespace Visualization {

class MeasurementsListWidget;
class RawPixelsDataWidget;
class RawPixelsMeasurementProxyModel;

namespace Internal {
class RawPixelsViewPrivate;
}

// 0: the chart page; 1: the table page.
enum RawPixelsViewMode : int { RawPixelsChartMode = 0, RawPixelsDataMode = 1 };

// The raw detector counts of the workspace's measurements, as curves or as
// a table with one column per measurement and one row per pixel, beside
// the MEASUREMENTS list. The user picks light, dark or light minus dark
// counts, edits or removes measurements from the table's column titles,
// copies the chart and exports the table as signed text.
class RawPixelsView : public Application::IViewWidget, public ::Pexaro::IWorkspaceView
{
    Q_OBJECT

public:
    explicit RawPixelsView(Application::IWorkspaceWidget *workspace);
    ~RawPixelsView() override;

    virtual bool canExportData() const override;
    virtual void exportData() override;
    virtual void setModel(Application::HierarchicalMeasurementsModel *model);
    virtual Application::HierarchicalMeasurementsModel *model() const;
    virtual QByteArray saveState() const override;
    virtual bool restoreState(QByteArray const &state) override;
    virtual void copy() override;
    virtual void onPaused() override;
    virtual void onResumed() override;

    // The workspace's view interface: a model of another kind is refused.
    void setModel(QAbstractItemModel *model) override;

    RawPixelsViewMode viewMode() const;
    void setViewMode(RawPixelsViewMode mode);
    void updateViewMode();
    Colorimeter::PixelDataType pixelDataType() const;
    void setPixelDataType(Colorimeter::PixelDataType type);

    // The parts, for the program that embeds the view and for tests.
    RawPixelsPlot *plot() const;
    RawPixelsDataWidget *dataWidget() const;
    RawPixelsMeasurementProxyModel *rawPixelsModel() const;
    Application::MeasurementProxyModel *listModel() const;
    MeasurementsListWidget *listPanel() const;
    QAction *pixelDataTypeAction(Colorimeter::PixelDataType type) const;
    QAction *modeAction() const;
    // The header menu over the given table columns (null when none of them
    // holds a measurement); the caller owns it.
    QMenu *createHeaderMenu(QList<int> const &columns);

public slots:
    void switchToChart();
    void switchToData();
    void toggleDataView();
    void toggleMode();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
    void horizontalHeaderClicked(int section);
    void horizontalHeaderDoubleClicked(int section);
    void verticalHeaderCustomContextMenuRequested(QPoint const &pos);
    void horizontalHeaderCustomContextMenuRequested(QPoint const &pos);
    void selectModelColumns();
    void maybeRemoveMeasurements();
    void removeMeasurements(Application::IMeasurementList measurements);
    void editMeasurements();
    void setPixelDataType(int type);

private:
    void addSwitchActions();
    void addPixelDataTypeActions();
    void connectTableHeaders();
    void connectModels();
    Application::IMeasurementPtr columnMeasurement(int column) const;
    QList<int> headerColumns(QPoint const &pos) const;

    std::unique_ptr<Internal::RawPixelsViewPrivate> d;
};

} // namespace Visualization
