#pragma once

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <corvane/model/measurementdatafield.h>
#include <corvane/workspace/iviewwidget.h>

#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QHash>
#include <QSharedPointer>

#include <memory>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace Application {
class IWorkspaceWidget;
class MeasurementProxyModel;
} // namespace Application

namespace PEXARO_VIEWS_NAMESPACE {

class CIEPlot;
class MeasurementsListView;
class MeasurementsListWidget;

namespace Internal {
class CIEViewPrivate;
}

// The chromaticity view: the workspace's measurements as points on a CIE
// chart in one of four spaces, beside the MEASUREMENTS list whose columns
// are the view's own colorimetric fields. The chart image and the selected
// rows go to the clipboard together.
class CIEView : public Application::IViewWidget,
                public ::Pexaro::IWorkspaceView,
                public ::Pexaro::IWorkspacePropertyView
{
    Q_OBJECT

public:
    CIEView(Spectrane::CIESpace space, Application::IWorkspaceWidget *workspace);
#ifdef PEXARO_VIEWS_SECOND_BUILD
    // The colour-gamut view is this view under another name.
    CIEView(QString const &viewName, Spectrane::CIESpace space,
            Application::IWorkspaceWidget *workspace);
#endif
    ~CIEView() override;

    virtual bool canExportData() const override;
    virtual void exportData() override;
    virtual void setModel(QAbstractItemModel *model) override;
    virtual QAbstractItemModel *model() const;
    // The state a view of that space just made saves, known without making
    // one: what the workspace writes for this view while it is not built.
    static QByteArray madeState(Spectrane::CIESpace space);
    virtual QByteArray saveState() const override;
    virtual bool restoreState(QByteArray const &state) override;
    virtual void copy() override;
    virtual void onPaused() override;
    virtual void onResumed() override;

    CIEPlot *plot() const;
    MeasurementsListWidget *listPanel() const;
    MeasurementsListView *listView() const;
    Application::MeasurementProxyModel *proxyModel() const;
    QToolBar *toolBar() const;
    QToolButton *spaceButton() const;
    QToolButton *gamutButton() const;
    QAction *customizeAction() const;
    // The view's field with this id, null for none.
    Application::MeasurementDataFieldPtr field(int id) const;

public slots:
    void toggleDataView();
    void setCIESpace(Spectrane::CIESpace space);
    void setCIESpace(int space);
#ifndef PEXARO_VIEWS_SECOND_BUILD
    // The second build's lists have fixed columns: no field editor and no
    // following of the workspace's colour-matching function.
    void showCustomizeDialog();
#endif
    void workspacePropertyChanged(int property, QVariant const &variant) override;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void build(Spectrane::CIESpace space, Application::IWorkspaceWidget *workspace);
    // The tool bar over the chart: the measurement list's toggle, the space
    // and gamut buttons with their menus and the chart's toggles.
    void buildToolBar();
    // An action for each chromaticity space, the 10-degree one after a
    // separator.
    void addSpaceActions(QMenu *menu);
    void createFields();
    void selectModelColumns();
    void applyColumnVisibility();
    void connectModels();

    std::unique_ptr<Internal::CIEViewPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
