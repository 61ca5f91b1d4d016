#pragma once

#include "spectralplot.h"

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <corvane/model/imeasurement.h>
#include <corvane/workspace/iviewwidget.h>
#include <spectrane/spectra/spectralrange.h>

#include <QPoint>

#include <memory>

class QAction;
class QDataStream;
class QMenu;
class QStackedWidget;

namespace Application {
class HierarchicalMeasurementsModel;
class IWorkspaceWidget;
class Measurement;
} // namespace Application

namespace Spectrane {
class Spectrum;
}

namespace PEXARO_VIEWS_NAMESPACE {

class MeasurementsListWidget;
class SpectralDataWidget;
class SpectralResults;

namespace Internal {
class SpectralViewPrivate;
}

// The workspace's Spectrum view: the spectral chart and, on a second page,
// the table of spectral values (one column per measurement), beside the
// SPECTRAL RESULTS and MEASUREMENTS panels. The chosen spectral range
// applies to chart, table, results and list alike.
class SpectralView : public Application::IViewWidget, public ::Pexaro::IWorkspaceView
{
    Q_OBJECT

public:
    enum SpectralViewMode { ChartViewMode = 0, DataViewMode = 1 };

    explicit SpectralView(Application::IWorkspaceWidget *workspace);
    ~SpectralView() override;

    bool canExportData() const override { return true; }
    void exportData() override;
    // Takes the workspace's measurement model; any other model is shown as
    // no model.
    void setModel(QAbstractItemModel *model) override;
    virtual Application::HierarchicalMeasurementsModel *model() const;
    // The state a view just made saves, known without making one: what the
    // workspace writes for this view while it is not built.
    static QByteArray madeState();
    QByteArray saveState() const override;
    bool restoreState(QByteArray const &state) override;
    void copy() override;
    void onPaused() override;
    void onResumed() override;

    Spectrane::SpectralRange spectralRange() const;
    SpectralViewMode viewMode() const;
    void setViewMode(SpectralViewMode mode);
    SpectralMode spectralMode() const;
    // The user's choice to show the MEASUREMENTS panel.
    bool isDataViewVisible() const;

    SpectralPlot *chart() const;
    SpectralDataWidget *spectrumPanel() const;
    SpectralResults *resultsPanel() const;
    MeasurementsListWidget *listPanel() const;
    QStackedWidget *pages() const;
    QAction *modeAction() const;
    QAction *rangeAction() const;
    QString rangeDescription() const;

    // The column header menu for a point of the header; null when no
    // measurement is named. The caller owns it.
    QMenu *createHeaderMenu(QPoint const &pos);
    // What a single-spectrum export would write for the measurement, null
    // when there is nothing.
    QSharedPointer<Spectrane::Spectrum>
    exportSpectrum(QSharedPointer<Application::Measurement> measurement) const;

public slots:
    void switchToChart();
    void switchToData();
    void toggleDataView();
    void toggleMode();
    void toggleColorSpectrum();
    void setSpectralMode(PEXARO_VIEWS_NAMESPACE::SpectralMode mode);
    void setSpectralRange(Spectrane::SpectralRange const &range);
    void horizontalHeaderClicked(int section);
    void horizontalHeaderDoubleClicked(int section);
    void verticalHeaderCustomContextMenuRequested(QPoint const &pos);
    void horizontalHeaderCustomContextMenuRequested(QPoint const &pos);
    void showSpectralRangeSettings();
    void selectModelColumns();
    void maybeRemoveMeasurement();
    void maybeRemoveMeasurements();
    void removeMeasurement(int row);
    void removeMeasurements(Application::IMeasurementList const &measurements);
    void showCustomizeAxisDialog();
    void editMeasurements();
    void exportSingleSpectralMeasurement();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void connectModels();
    void disconnectModels();
    void updateModeIcon();
    void fillToolBars();
    void connectDataTable();
    void setFirstRange();
    Application::IMeasurementPtr measurementAt(int column) const;
    Application::IMeasurementList headerMeasurements(QPoint const &pos) const;
    Application::IMeasurementList actionMeasurements() const;

    std::unique_ptr<Internal::SpectralViewPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
