#pragma once

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <corvane/model/measurementdatafield.h>
#include <corvane/workspace/iviewwidget.h>

#include <QHash>
#include <QPointer>

class QAction;
class QAbstractItemView;
class QDataStream;
class QToolBar;

namespace Application {
class IWorkspaceWidget;
class MeasurementProxyModel;
} // namespace Application

namespace Utils {
class SkinnySplitter;
}

namespace PEXARO_VIEWS_NAMESPACE {

class LabPlot;
class MeasurementsListWidget;

// The workspace's L*a*b* view: the a*b* chart beside a measurement list
// with the name and the L*a*b* quantities as columns. It exports nothing and
// keeps no settings.
class LabView : public Application::IViewWidget,
                public ::Pexaro::IWorkspaceView,
                public ::Pexaro::IWorkspacePropertyView
{
    Q_OBJECT

public:
    explicit LabView(Application::IWorkspaceWidget *workspaceWidget);
    ~LabView() override;

    bool canExportData() const override;
    void exportData() override;
    void setModel(QAbstractItemModel *model) override;
    virtual QAbstractItemModel *model() const;
    // The state a view just made saves, known without making one: what the
    // workspace writes for this view while it is not built.
    static QByteArray madeState();
    QByteArray saveState() const override;
    bool restoreState(QByteArray const &state) override;
    // Puts the chart's picture on the clipboard.
    void copy() override;
    void onPaused() override;
    void onResumed() override;
    // The difference columns measure against the workspace's second L*a*b*
    // sample.
    void workspacePropertyChanged(int id, QVariant const &value) override;

    LabPlot *chart() const { return m_chart; }
    QToolBar *toolBar() const { return m_toolBar; }
    QAction *toggleListAction() const { return m_toggleList; }
    MeasurementsListWidget *listWidget() const { return m_listWidget; }
    QAbstractItemView *listView() const { return m_listView; }
    Application::MeasurementProxyModel *proxy() const { return m_proxy; }

public slots:
    void toggleDataView();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void initializeFields();
    void attach(QAbstractItemModel *model);

    QToolBar *m_toolBar;
    LabPlot *m_chart;
    QPointer<QAbstractItemModel> m_model;
    Application::MeasurementProxyModel *m_proxy;
    Utils::SkinnySplitter *m_splitter;
    QAbstractItemView *m_listView;
    MeasurementsListWidget *m_listWidget;
    QAction *m_toggleList;
    QHash<int, Application::MeasurementDataFieldPtr> m_fields;
};

// The view's state is an empty map.
void operator<<(QVariant &variant, LabView const &view);
void operator>>(QVariant const &variant, LabView &view);
QDataStream &operator<<(QDataStream &stream, LabView const &view);
QDataStream &operator>>(QDataStream &stream, LabView &view);

} // namespace PEXARO_VIEWS_NAMESPACE
