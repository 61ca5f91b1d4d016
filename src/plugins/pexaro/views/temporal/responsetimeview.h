#pragma once

#include "temporalsettings.h"

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <corvane/workspace/iviewwidget.h>

#include <QDataStream>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

class QAction;
class QToolBar;
class QToolButton;

namespace Application {
class IWorkspaceWidget;
class MeasurementDataField;
class MeasurementProxyModel;
} // namespace Application

namespace Utils {
class SkinnySplitter;
}

namespace PEXARO_VIEWS_NAMESPACE {

class MeasurementsListView;
class MeasurementsListWidget;
class ResponseTimeEditor;
class ResponseTimePlot;
class ResponseTimeResult;
class ResponseTimeSetup;

// The workspace's view of step responses: the response-time chart beside
// the RESPONSE TIME SETTINGS, RESPONSE TIME RESULTS and MEASUREMENTS panels,
// all sharing one response-time editor that the chart feeds with the
// selected measurement's record.
class ResponseTimeView : public Application::IViewWidget, public ::Pexaro::IWorkspaceView
{
    Q_OBJECT

public:
    explicit ResponseTimeView(Application::IWorkspaceWidget *workspace);
    ~ResponseTimeView() override;

    bool canExportData() const override { return true; }
    void exportData() override;
    void setModel(QAbstractItemModel *model) override;
    virtual QAbstractItemModel *model() const;
    QByteArray saveState() const override;
    bool restoreState(QByteArray const &state) override;
    void onPaused() override;
    void onResumed() override;
    void copy() override;

    TemporalMode temporalMode() const;

    // The state map, and applying one.
    QVariantMap state() const;
    void applyState(QVariantMap const &map);

    // The text the export signs, for a separator.
    QString exportText(QLatin1Char separator) const;

    ResponseTimePlot *chart() const { return m_chart; }
    ResponseTimeEditor *editor() const { return m_editor; }
    ResponseTimeSetup *settingsPanel() const { return m_settings; }
    ResponseTimeResult *resultsPanel() const { return m_results; }
    MeasurementsListWidget *listPanel() const { return m_listPanel; }
    MeasurementsListView *measurementList() const { return m_list; }
    Application::MeasurementProxyModel *proxyModel() const { return m_proxy; }
    QToolBar *toolBar() const { return m_toolBar; }
    QToolButton *axisButton() const { return m_axisButton; }
    QAction *stepResponseAction() const { return m_stepResponseAction; }

public slots:
    void toggleDataView();
    void toggleMode();
    void setTemporalMode(TemporalMode mode);
    void showCustomizeAxisDialog();
    void showSettingsDialog();
    void showStepResponseRangeSettings();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void attachModels();
    void selectModelColumns();

    QToolBar *m_toolBar;
    ResponseTimePlot *m_chart;
    QPointer<QAbstractItemModel> m_model;
    QToolButton *m_axisButton;
    QAction *m_stepResponseAction;
    Utils::SkinnySplitter *m_splitter;
    ResponseTimeSetup *m_settings;
    ResponseTimeResult *m_results;
    MeasurementsListView *m_list;
    MeasurementsListWidget *m_listPanel;
    Application::MeasurementProxyModel *m_proxy;
    ResponseTimeEditor *m_editor;
    QList<QSharedPointer<Application::MeasurementDataField>> m_columns;
    // The user's choice of showing the MEASUREMENTS panel: kept apart from
    // the panel's on-screen state, which is false whenever the view is not
    // the one shown.
    bool m_dataViewVisible = true;
};

QVariant &operator<<(QVariant &variant, ResponseTimeView const &view);
QVariant const &operator>>(QVariant const &variant, ResponseTimeView &view);
QDataStream &operator<<(QDataStream &stream, ResponseTimeView const &view);
QDataStream &operator>>(QDataStream &stream, ResponseTimeView &view);

} // namespace PEXARO_VIEWS_NAMESPACE
