#pragma once

#include "trendplot.h"

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <corvane/workspace/iviewwidget.h>
#include <spectrane/temporal/idigitalfilter.h>

#include <memory>

class QAction;
class QComboBox;
class QToolButton;

namespace Application {
class IWorkspaceWidget;
class MeasurementChartFieldModel;
class MeasurementProxyModel;
} // namespace Application

namespace PEXARO_VIEWS_NAMESPACE {

class MeasurementsListWidget;

namespace Internal {
class TrendViewPrivate;
}

// The workspace's Trend view: one chosen quantity over the measurements,
// against their order or their time stamps, with the MEASUREMENTS panel on
// demand. It cannot export data.
class TrendView : public Application::IViewWidget,
                  public ::Pexaro::IWorkspaceView,
                  public ::Pexaro::IFlickerFilterView
{
    Q_OBJECT

public:
    explicit TrendView(Application::IWorkspaceWidget *workspace);
    ~TrendView() override;

    bool canExportData() const override { return false; }
    void exportData() override { }
    void setModel(QAbstractItemModel *model) override;
    virtual QAbstractItemModel *model() const;
    // The state a view just made saves, known without making one: what the
    // workspace writes for this view while it is not built.
    static QByteArray madeState();
    QByteArray saveState() const override;
    bool restoreState(QByteArray const &state) override;
    void copy() override;
    void onPaused() override;
    void onResumed() override;

    Spectrane::DigitalFilterPtr flickerFilter() const;
    void setFlickerFilter(Spectrane::DigitalFilterPtr filter) override;

    TrendPlot *chart() const;
    QComboBox *chartFieldBox() const;
    QToolButton *xAxisButton() const;
    QAction *sequenceAction() const;
    QAction *dateTimeAction() const;
    MeasurementsListWidget *listPanel() const;
    Application::MeasurementChartFieldModel *chartFields() const;
    Application::MeasurementProxyModel *measurementProxy() const;

public slots:
    void toggleDataView();
    void chartFieldChanged(int row);
    void plotSpaceChanged(int space);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void fillToolBar();
    void updateSpaceAction();

    std::unique_ptr<Internal::TrendViewPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
