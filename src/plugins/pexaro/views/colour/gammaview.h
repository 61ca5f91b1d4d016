#pragma once

#include "gammaplot.h"

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <corvane/workspace/iviewwidget.h>

#include <memory>

class QAbstractItemView;
class QAction;
class QDataStream;
class QToolBar;

namespace Application {
class IWorkspaceWidget;
class MeasurementProxyModel;
} // namespace Application

namespace PEXARO_VIEWS_NAMESPACE {

class MeasurementsListWidget;

namespace Internal {
class GammaViewPrivate;
}

// The gamma view: the grey-level chart under a tool bar of display
// switches, beside a MEASUREMENTS list with the gamma of X, Y and Z. It
// exports nothing and keeps no settings between sessions.
class GammaView : public Application::IViewWidget, public ::Pexaro::IWorkspaceView
{
    Q_OBJECT

public:
    explicit GammaView(Application::IWorkspaceWidget *workspaceWidget);
    ~GammaView() override;

    virtual bool canExportData() const override;
    virtual void exportData() override;
    virtual void setModel(QAbstractItemModel *model) override;
    virtual QAbstractItemModel *model() const;
    // The state a view just made saves, known without making one: what the
    // workspace writes for this view while it is not built.
    static QByteArray madeState();
    virtual QByteArray saveState() const override;
    virtual bool restoreState(QByteArray const &state) override;
    virtual void copy() override;
    virtual void onPaused() override;
    virtual void onResumed() override;

    GammaPlot *plot() const;
    QToolBar *toolBar() const;
    MeasurementsListWidget *listPanel() const;
    QAbstractItemView *listView() const;
    Application::MeasurementProxyModel *proxyModel() const;
    QAction *colorAction() const;
    QAction *modeAction() const;
    QAction *normalizationAction() const;
    QAction *logAction() const;

public slots:
    void toggleDataView();
    void toggleNormalization();
    void toggleLog();
    void toggleColorScale();
    void toggleMode();
    void setGammaMode(PEXARO_VIEWS_NAMESPACE::GammaMode mode);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void selectModelColumns();
    void connectModels();
    void updateIcons();

    std::unique_ptr<Internal::GammaViewPrivate> d;
};

// The view's state is an empty map: nothing of it is kept.
QVariant &operator<<(QVariant &variant, GammaView const &view);
QVariant const &operator>>(QVariant const &variant, GammaView &view);
QDataStream &operator<<(QDataStream &stream, GammaView const &view);
QDataStream &operator>>(QDataStream &stream, GammaView &view);

} // namespace PEXARO_VIEWS_NAMESPACE
