#pragma once

#include "temporalchart.h"
#include "temporalsettings.h"
#include "temporalviewparts.h"

#include "../common/viewframe.h"

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <corvane/workspace/iviewwidget.h>

#include <QList>
#include <QModelIndex>
#include <QPointer>
#include <QSharedPointer>
#include <QVariantMap>

#include <functional>

class QAction;
class QToolButton;

namespace Application {
class IWorkspaceWidget;
class MeasurementDataField;
} // namespace Application

namespace PEXARO_VIEWS_NAMESPACE {

class MeasurementsListWidget;

namespace Internal {

// What the flicker and response-time views share: the chart beside the
// MEASUREMENTS panel, whose proxy of the workspace's model the chart
// follows; the tool bar with the list, grid and axis buttons around the
// view's own action; pausing and resuming; copying; the signed export of the
// samples; the user's choice of showing the list and the grid in the state;
// and the chart's mode, which a view may follow with its panels.
class TemporalView : public Application::IViewWidget, public ::Pexaro::IWorkspaceView
{
    Q_OBJECT

public:
    ~TemporalView() override;

    bool canExportData() const override { return true; }
    void exportData() override;
    void setModel(QAbstractItemModel *model) override;
    virtual QAbstractItemModel *model() const;
    void onPaused() override;
    void onResumed() override;
    void copy() override;

    TemporalMode temporalMode() const;

    // The text the export signs, for a separator: the samples table.
    virtual QString exportText(QLatin1Char separator) const;

    MeasurementsListWidget *listPanel() const { return m_listPanel; }
    MeasurementsListView *measurementList() const { return m_list; }
    Application::MeasurementProxyModel *proxyModel() const { return m_proxy; }
    QToolBar *toolBar() const { return m_toolBar; }
    QToolButton *axisButton() const { return m_axisButton; }

public slots:
    void toggleDataView();
    void toggleMode();
    void setTemporalMode(TemporalMode mode);
    virtual void showCustomizeAxisDialog() = 0;

protected:
    // The view of `kind` ("Flicker" names the "Flicker View" with its
    // "Flicker View Toolbar", and the export's message), its proxy in the
    // workspace's colours, its splitter, and the chart `createChart` makes
    // in it.
    TemporalView(QString const &kind, Application::IWorkspaceWidget *workspace,
                 std::function<TemporalChart *(QWidget *view)> const &createChart);

    TemporalChart *temporalChart() const { return m_chart; }

    // The tool bar: the list button, the view's own action, the grid
    // button, then at the right end the axis button.
    void fillToolBar(QAction *ownAction);
    // The MEASUREMENTS panel, made where the view wants it among its
    // panels.
    void createListPanel();
    // Where the view's panels are made.
    QWidget *panelArea() const { return m_frame.panels; }
    // The tool bar over the chart, the panels beside it.
    void layOut(QList<QWidget *> const &panels);
    // The chart stops listening before the models go.
    void detachChart();

    // The columns the list shows, chosen when a model is set.
    virtual void selectModelColumns() = 0;
    void setColumns(QList<QSharedPointer<Application::MeasurementDataField>> const &columns);
    QList<QSharedPointer<Application::MeasurementDataField>> const &columns() const
    {
        return m_columns;
    }
    // The series of a row the export writes.
    virtual QSharedPointer<Spectrane::Temporal> exportedSeries(QModelIndex const &row) const = 0;
    // The chart went over to `mode`: the view's panels may follow.
    virtual void followTemporalMode(TemporalMode mode);

    // The axis pop-up's changes reach the chart; the pop-up opens under
    // the tool bar's right end.
    template<class AxisSetup> void showAxisSetup(PopupWidget *popup, AxisSetup *setup)
    {
        connect(setup, &AxisSetup::temporalXAxisScaleChanged, m_chart,
                &TemporalChart::setTemporalXAxisScale);
        connect(setup, &AxisSetup::minimumXScaleChanged, m_chart, &TemporalChart::setMinimumXScale);
        connect(setup, &AxisSetup::maximumXScaleChanged, m_chart, &TemporalChart::setMaximumXScale);
        connect(setup, &AxisSetup::temporalYAxisScaleChanged, m_chart,
                &TemporalChart::setTemporalYAxisScale);
        connect(setup, &AxisSetup::minimumYScaleChanged, m_chart, &TemporalChart::setMinimumYScale);
        connect(setup, &AxisSetup::maximumYScaleChanged, m_chart, &TemporalChart::setMaximumYScale);
        showAxisPopup(popup, setup);
    }

    // The list's and the grid's shown state in a saved map, and back; a
    // map without the list's entry shows the list when `listWhenUnsaid`.
    void saveShownParts(QVariantMap &map) const;
    void restoreShownParts(QVariantMap const &map, bool listWhenUnsaid);
    // What saveShownParts() writes for a view just made: the list and the
    // grid shown.
    static void saveMadeShownParts(QVariantMap &map);

    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void showAxisPopup(PopupWidget *popup, QWidget *setup);
    void attachModels();

    QString m_kind;
    ViewFrame m_frame;
    QToolBar *m_toolBar = nullptr;
    Application::MeasurementProxyModel *m_proxy;
    Utils::SkinnySplitter *m_splitter = nullptr;
    TemporalChart *m_chart = nullptr;
    QPointer<QAbstractItemModel> m_model;
    QToolButton *m_axisButton = nullptr;
    MeasurementsListView *m_list = nullptr;
    MeasurementsListWidget *m_listPanel = nullptr;
    QList<QSharedPointer<Application::MeasurementDataField>> m_columns;
    // The user's choice of showing the MEASUREMENTS panel: kept apart from
    // the panel's on-screen state, which is false whenever the view is not
    // the one shown.
    bool m_dataViewVisible = true;
};

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
