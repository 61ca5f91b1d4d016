#pragma once

#include "temporalsettings.h"

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <corvane/workspace/iviewwidget.h>
#include <spectrane/temporal/idigitalfilter.h>

#include <QList>
#include <QPointer>
#include <QSharedPointer>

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

class FlickerPlot;
class FlickerSetup;
class MeasurementsListView;
class MeasurementsListWidget;

// The workspace's view of temporal readings: the flicker chart beside the
// FLICKER SETTINGS and MEASUREMENTS panels. The flicker filter and the
// maximum flicker search frequency belong to the workspace: the user edits
// them here, the view passes the edits on, and chart and flicker columns
// follow only when the workspace calls back with the values it recalculated
// with.
class FlickerView : public Application::IViewWidget,
                    public ::Pexaro::IWorkspaceView,
                    public ::Pexaro::IFlickerSettingsView
{
    Q_OBJECT

public:
    explicit FlickerView(Application::IWorkspaceWidget *workspace);
    ~FlickerView() override;

    bool canExportData() const override { return true; }
    void exportData() override;
    void setModel(QAbstractItemModel *model) override;
    virtual QAbstractItemModel *model() const;
    QByteArray saveState() const override;
    bool restoreState(QByteArray const &state) override;
    void onPaused() override;
    void onResumed() override;
    void copy() override;

    Spectrane::DigitalFilterPtr flickerFilter() const override;
    void setFlickerFilter(Spectrane::DigitalFilterPtr filter) override;
    bool overrideMaximumFlickerSearchFrequency() const override;
    void setOverrideMaximumFlickerSearchFrequency(bool enabled) override;
    double maximumFlickerSearchFrequency() const override;
    void setMaximumFlickerSearchFrequency(double frequency) override;
    void setFlickerSettings(Spectrane::DigitalFilterPtr filter, bool overrideFrequency,
                            double frequency);

    TemporalDomain temporalDomain() const;
    TemporalMode temporalMode() const;

    // The text the export signs, for a separator.
    QString exportText(QLatin1Char separator) const;

    FlickerPlot *chart() const { return m_chart; }
    FlickerSetup *settingsPanel() const { return m_settings; }
    MeasurementsListWidget *listPanel() const { return m_listPanel; }
    MeasurementsListView *measurementList() const { return m_list; }
    Application::MeasurementProxyModel *proxyModel() const { return m_proxy; }
    QAction *domainAction() const { return m_domainAction; }
    QToolButton *axisButton() const { return m_axisButton; }

signals:
    void filterChanged(Spectrane::DigitalFilterPtr filter);
    void maximumFlickerSearchFrequencyChanged(bool enabled, qreal frequency);

public slots:
    void toggleDataView();
    void toggleDomain();
    void toggleMode();
    void setTemporalDomain(TemporalDomain domain);
    void setTemporalMode(TemporalMode mode);
    void showCustomizeAxisDialog();
    void showSettingsDialog();
    void onFlickerFilterChanged(Spectrane::DigitalFilterPtr filter);
    void onMaximumFlickerSearchFrequencyChanged(bool enabled, qreal frequency);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void attachModels();
    void selectModelColumns();
    void updateFlickerColumns();
    void updateDomainIcon();

    QToolBar *m_toolBar;
    FlickerPlot *m_chart;
    QPointer<QAbstractItemModel> m_model;
    QToolButton *m_axisButton;
    QAction *m_domainAction;
    Utils::SkinnySplitter *m_splitter;
    FlickerSetup *m_settings;
    MeasurementsListView *m_list;
    MeasurementsListWidget *m_listPanel;
    Application::MeasurementProxyModel *m_proxy;
    QList<QSharedPointer<Application::MeasurementDataField>> m_columns;
    // The user's choice of showing the MEASUREMENTS panel: kept apart from
    // the panel's on-screen state, which is false whenever the view is not
    // the one shown.
    bool m_dataViewVisible = true;
};

} // namespace PEXARO_VIEWS_NAMESPACE
