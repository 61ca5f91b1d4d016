#pragma once

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <corvane/model/measurementdatafield.h>
#include <corvane/workspace/iviewwidget.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/rgbchannellock.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QColor>
#include <QHash>
#include <QModelIndex>

#include <memory>

class QAbstractItemView;
class QAction;
class QToolBar;
class QToolButton;

namespace Application {
class IWorkspaceWidget;
class MeasurementProxyModel;
} // namespace Application

namespace PEXARO_VIEWS_NAMESPACE {

class CIEPlot;
class MeasurementsListWidget;
class RGBBalanceEditor;
class RGBDataWidget;
class RGBScaleWidget;

namespace Internal {
class RGBViewPrivate;
}

// The RGB balance view: for the current measurement, the chromaticity chart
// with the measurement's marker and the RGB colour profile's white point and
// gamut, the balance settings, the balance bars and the measurement list
// with the view's own columns. It keeps the workspace's RGB colour profile
// and its balance editor in step.
class RGBView : public Application::IViewWidget,
                public ::Pexaro::IWorkspaceView,
                public ::Pexaro::IColorProfileView,
                public ::Pexaro::IWorkspacePropertyView
{
    Q_OBJECT

public:
    explicit RGBView(Application::IWorkspaceWidget *workspace);
    ~RGBView() override;

    bool canExportData() const override;
    void exportData() override;
    // Takes the workspace's measurement model (any item model whose rows
    // carry measurement nodes).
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

    Spectrane::CIESpace CIESpace() const;
    Spectrane::Tristimulus tristimulus() const;
    Spectrane::RGBChannelLock channelLock() const;

    void createFields();
    void selectModelColumns();

    CIEPlot *chart() const;
    RGBBalanceEditor *editor() const;
    RGBScaleWidget *barPanel() const;
    RGBDataWidget *settingsPanel() const;
    MeasurementsListWidget *listPanel() const;
    QAbstractItemView *listView() const;
    Application::MeasurementProxyModel *proxy() const;
    QToolBar *toolBar() const;
    QToolButton *spaceButton() const;
    QAction *spaceAction(int space) const;
    QAction *customizeAction() const;
    QModelIndex currentIndex() const;
    Application::MeasurementDataFieldPtr field(int id) const;

#ifdef PEXARO_VIEWS_SECOND_BUILD
signals:
    // A colour profile picked in the chart or the settings panel; the
    // second build leaves the workspace's profile alone.
    void colorProfileChanged(Spectrane::ColorProfile profile);
#endif

public slots:
    void toggleDataView();
    void setCIESpace(int space);
    void setCIESpace(Spectrane::CIESpace space);
    void setTristimulus(Spectrane::Tristimulus tristimulus, QColor color);
    void setColorProfile(Spectrane::ColorProfile const &colorProfile) override;
    void setChannelLock(Spectrane::RGBChannelLock channelLock);
    void workspacePropertyChanged(int id, QVariant const &variant) override;
    void updateWorkspaceColorProfile(Spectrane::ColorProfile colorProfile);
    void updateFields();
    void selectionCurrentRowChanged(QModelIndex current, QModelIndex previous);
    void onModelReset();
    void onModelRowsInserted(QModelIndex parent, int first, int last);
    void onModelRowsAboutToBeRemoved(QModelIndex parent, int first, int last);
#ifndef PEXARO_VIEWS_SECOND_BUILD
    void showCustomizeDialog();
#endif

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void makeToolBar();
    void makeBalanceEditor();
    void attach(QAbstractItemModel *model);
    void applyColumnVisibility();
    // Each insertion's last row, taken at once and balanced in a later turn
    // of the event loop.
    void rowsInsertedNow(QModelIndex const &parent, int first, int last);
    void showInsertedRow();
    void showRow(QModelIndex const &index);

    std::unique_ptr<Internal::RGBViewPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
