#pragma once

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <corvane/model/imeasurement.h>
#include <corvane/workspace/iviewwidget.h>

#include <memory>

class QMenu;
class QStackedWidget;
class QToolBar;

namespace Application {
class HierarchicalMeasurementsModel;
class IWorkspaceWidget;
class MeasurementProxyModel;
} // namespace Application

namespace PEXARO_VIEWS_NAMESPACE {

class CRIDataWidget;
class CRIMeasurementProxyModel;
class CRIPlot;
class MeasurementsListView;
class MeasurementsListWidget;

namespace Internal {
class CRIViewPrivate;
}

// The colour rendering view: the indices R1 to R14 and Ra of every
// measurement with a spectrum, as a polar chart or as a table (one column
// per measurement), all computed against the workspace's reference reading
// or, without one, against a reference the computation makes itself. The
// table's column headers edit and remove measurements; the table is
// exported as signed text.
class CRIView : public Application::IViewWidget,
                public ::Pexaro::IWorkspaceView,
                public ::Pexaro::ICRIReferenceView
{
    Q_OBJECT

public:
    enum CRIViewMode { ChartMode = 0, DataMode = 1 };

    explicit CRIView(Application::IWorkspaceWidget *workspace);
    ~CRIView() override;

    virtual bool canExportData() const override;
    virtual void exportData() override;
    // Takes the workspace's measurement model; any other model is shown as
    // no model.
    virtual void setModel(QAbstractItemModel *model) override;
    virtual Application::HierarchicalMeasurementsModel *model() const;
    // The state a view just made saves, known without making one: what the
    // workspace writes for this view while it is not built.
    static QByteArray madeState();
    virtual QByteArray saveState() const override;
    virtual bool restoreState(QByteArray const &state) override;
    virtual void copy() override;
    virtual void onPaused() override;
    virtual void onResumed() override;

    void setReference(Meter::IReadingPtr reading) override;
    Meter::IReadingPtr reference() const;

    CRIViewMode viewMode() const;
    CRIPlot *plot() const;
    CRIDataWidget *dataPanel() const;
    CRIMeasurementProxyModel *tableModel() const;
    MeasurementsListWidget *listPanel() const;
    MeasurementsListView *listView() const;
    QStackedWidget *pages() const;
    QToolBar *chartToolBar() const;
    QToolBar *dataToolBar() const;
    QAction *modeAction() const;

    // The edit and remove menu of the table's column header at `pos` (in
    // the header's coordinates); null when it names no measurement. The
    // caller owns it.
    QMenu *createHeaderMenu(QPoint const &pos);
    // The measurements of the table's highlighted cells, each once.
    Application::IMeasurementList highlightedMeasurements() const;

public slots:
    void switchToChart();
    void switchToData();
    void toggleDataView();
    void toggleMode();
    void horizontalHeaderClicked(int section);
    void horizontalHeaderDoubleClicked(int section);
    void verticalHeaderCustomContextMenuRequested(QPoint const &pos);
    void horizontalHeaderCustomContextMenuRequested(QPoint const &pos);
    void selectModelColumns();
    void maybeRemoveMeasurements();
    void removeMeasurements(int answer);
    void editMeasurements();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void addToolBarActions();
    void connectTableHeaders();
    void connectModels();
    void setViewMode(CRIViewMode mode);
    void updateModeIcon();
    Application::IMeasurementPtr measurement(int sourceRow) const;
    Application::IMeasurementList sectionMeasurements(int section) const;
    Application::IMeasurementList headerMeasurements(QPoint const &pos) const;
    Application::IMeasurementList actionMeasurements() const;
    void remove(Application::IMeasurementList const &measurements);

    std::unique_ptr<Internal::CRIViewPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
