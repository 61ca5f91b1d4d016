#pragma once

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <corvane/model/imeasurement.h>
#include <corvane/workspace/iviewwidget.h>

#include <QPointer>

class QMenu;
class QToolBar;
class QToolButton;

namespace Application {
class HierarchicalMeasurementsModel;
class IWorkspaceWidget;
class MeasurementManager;
} // namespace Application

namespace PEXARO_VIEWS_NAMESPACE {

class MeasurementsTable;

// Where the workspace inserts a new measurement.
enum InsertMode { InsertAtBeginning = 0, InsertAtEnd = 1 };

// The workspace's Data view: one row per data field, one column per
// measurement. It hides and shows fields, edits and removes measurements
// from the column headers, shows and edits the insert settings the workspace
// follows when it adds a measurement (and scrolls to what it added), and
// exports the grid as a signed file.
class MeasurementsView : public Application::IViewWidget,
                         public ::Pexaro::IWorkspaceView,
                         public ::Pexaro::IMeasurementInsertSettings
{
    Q_OBJECT

public:
    // The events the workspace posts after adding measurements.
    static int const SynchronizeEventType;
    static int const ScrollToVisibleEventType;

    explicit MeasurementsView(Application::IWorkspaceWidget *workspace);
    ~MeasurementsView() override;

    bool canExportData() const override { return true; }
    void exportData() override;

    // Takes the workspace's measurement model; any other model is shown as
    // no model.
    void setModel(QAbstractItemModel *model) override;
    virtual Application::HierarchicalMeasurementsModel *model() const;

    QByteArray saveState() const override;
    bool restoreState(QByteArray const &state) override;
    void onPaused() override;
    void onResumed() override;

    bool autoScroll() const override { return insertSettings().autoScroll; }
    bool overwrite() const override { return insertSettings().overwrite; }
    bool markForExport() const override { return insertSettings().markForExport; }
    int insertMode() const override { return insertSettings().insertMode; }
    int replaceMeasurementCount() const override { return insertSettings().replaceCount; }

    MeasurementsTable *table() const { return m_table; }
    QToolButton *insertSettingsButton() const { return m_insertButton; }
    QToolButton *customizeButton() const { return m_customizeButton; }
    // The icon the insert-settings button shows for the current settings.
    QString insertSettingsIconPath() const;

    // The menus the header clicks open; the caller owns them. The
    // measurement menu is null when no measurement is under the click.
    QMenu *createFieldMenu();
    QMenu *createMeasurementMenu(int clickedColumn);
    // The measurement of a grid column, null for none.
    Application::IMeasurementPtr measurementOfColumn(int column) const;

public slots:
    void setAutoScroll(bool enable);
    void setOverwrite(bool enable);
    void setMarkForExport(bool enable);
    void setInsertMode(PEXARO_VIEWS_NAMESPACE::InsertMode mode);
    void setReplaceMeasurementCount(int count);
    void setMeasurementNamePrefix(QString const &prefix);

    void columnScroll();
    void syncFieldsWithRows();
    void horizontalHeaderClicked(int section);
    void horizontalHeaderDoubleClicked(int section);
    void verticalHeaderCustomContextMenuRequested(QPoint const &pos);
    void horizontalHeaderCustomContextMenuRequested(QPoint const &pos);
    void showCustomizeDialog();
    void showInsertSettingsDialog();
    void maybeRemoveMeasurements();
    void editMeasurements();
    void removeMeasurements(Application::IMeasurementList const &measurements);
    void toggleRowSectionVisibility(int row);

protected:
    void customEvent(QEvent *event) override;

private:
    void attachModel();
    void updateInsertIcon();
    ::Pexaro::MeasurementInsertSettings insertSettings() const;
    void setInsertSettings(::Pexaro::MeasurementInsertSettings const &settings);
    Application::IMeasurementList actionMeasurements() const;

    QPointer<Application::HierarchicalMeasurementsModel> m_model;
    Application::MeasurementManager *m_manager = nullptr;
    QToolBar *m_toolBar = nullptr;
    QToolButton *m_customizeButton = nullptr;
    QToolButton *m_insertButton = nullptr;
    MeasurementsTable *m_table = nullptr;
    // The workspace that keeps the insert settings; without one, the view
    // keeps its own.
    ::Pexaro::IMeasurementInsertWorkspace *m_insertWorkspace;
    ::Pexaro::MeasurementInsertSettings m_ownSettings;
};

} // namespace PEXARO_VIEWS_NAMESPACE
