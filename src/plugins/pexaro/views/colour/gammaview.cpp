/*
 * Builds the gamma view and passes the measurement model and the display switches on to its parts.
 * setModel() remembers the model, and connectModels() hands it to the chart directly and to the
 * list through the proxy; onPaused() takes it from them and onResumed() connects it again. The
 * chart holds the state of the display switches: their toggles read it there, set the opposite and
 * call updateIcons(). Saving and restoring run through the QVariant operators at the end, which
 * carry an empty map.
 */
#include "gammaview.h"

#include "../common/measurementslistview.h"
#include "../common/measurementslistwidget.h"
#include "../common/viewframe.h"
#include "../common/viewstate.h"

#include "../viewbinding.h"

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspacewidget.h>

#include <utils/widgets/skinnysplitter.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDataStream>
#include <QMimeData>
#include <QToolBar>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {

namespace FieldId = Application::DataFieldId;

namespace Internal {

// None of these pointers is deleted here: the proxy, the splitter, the tool bar and the actions
// have the view as their QObject parent, and the model is only borrowed.
class GammaViewPrivate
{
public:
    QToolBar *toolBar = nullptr;
    GammaPlot *plot = nullptr;
    QAbstractItemModel *model = nullptr;
    Application::MeasurementProxyModel *proxy = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    QAbstractItemView *listView = nullptr;
    MeasurementsListWidget *listPanel = nullptr;
    QAction *normalizationAction = nullptr;
    QAction *logAction = nullptr;
    QAction *colorAction = nullptr;
    QAction *modeAction = nullptr;
};

} // namespace Internal

namespace {

// The prefix macro has to be a string literal, as it is joined to "images/" when compiled.
QIcon image(char const *name)
{
    return QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/") + QLatin1String(name));
}

} // namespace

GammaView::GammaView(Application::IWorkspaceWidget *workspaceWidget)
    : Application::IViewWidget(QStringLiteral("Gamma View"), workspaceWidget)
    , d(new Internal::GammaViewPrivate)
{
    d->proxy = new Application::MeasurementProxyModel(this);
    Application::IApplication *application
        = workspaceWidget ? workspaceWidget->application() : nullptr;
    if (Application::MeasurementManager *manager
        = application ? application->measurementManager() : nullptr)
        d->proxy->setColorMap(manager->colorMap());

    d->splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    QWidget *chartArea = Internal::frameChartSide(this, d->splitter);
    d->plot = new GammaPlot(chartArea);

    d->toolBar = new QToolBar(tr("Gamma View Toolbar"), this);
    d->toolBar->setIconSize(QSize(16, 16));
    d->toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    d->toolBar->setStyleSheet(QStringLiteral("QToolBar { border: 0px }"));
    d->toolBar->setContentsMargins(0, 0, 0, 0);
    // The slot type takes no arguments, so the checked flag of triggered() is dropped; the display
    // switches show their state by icon instead.
    auto add = [this](char const *icon, char const *text, void (GammaView::*slot)()) {
        auto *action = new QAction(image(icon), tr(text), this);
        action->setToolTip(action->text());
        connect(action, &QAction::triggered, this, slot);
        d->toolBar->addAction(action);
        return action;
    };
    add("table_16x16.png", "Toggle measurement list", &GammaView::toggleDataView);
    d->colorAction = add("grayscale_16x16.png", "Toggle Color", &GammaView::toggleColorScale);
    d->modeAction = add("chart-single_16x16.png", "Toggle Mode", &GammaView::toggleMode);
    d->normalizationAction
        = add("gamma_normal_16x16.png", "Toggle Normalization", &GammaView::toggleNormalization);
    d->logAction = add("log_16x16.png", "Toggle Log", &GammaView::toggleLog);
    d->logAction->setVisible(false);
    // Needs the plot and all four switch actions to exist, and replaces the icons given above by
    // those for the plot's initial state.
    updateIcons();

    // A widget made with a splitter as its parent joins it at the end, so the list has to be made
    // before setCollapsible() can address it by index.
    d->listPanel = new MeasurementsListWidget(d->splitter);
    d->listView = d->listPanel->measurementList();

    Internal::fillChartSide(chartArea, d->toolBar, d->plot);
    d->splitter->setStretchFactor(0, 7);
    d->listPanel->hide();
    d->splitter->setCollapsible(1, false);
}

GammaView::~GammaView() = default;

GammaPlot *GammaView::plot() const
{
    return d->plot;
}

QToolBar *GammaView::toolBar() const
{
    return d->toolBar;
}

MeasurementsListWidget *GammaView::listPanel() const
{
    return d->listPanel;
}

QAbstractItemView *GammaView::listView() const
{
    return d->listView;
}

Application::MeasurementProxyModel *GammaView::proxyModel() const
{
    return d->proxy;
}

QAction *GammaView::colorAction() const
{
    return d->colorAction;
}

QAction *GammaView::modeAction() const
{
    return d->modeAction;
}

QAction *GammaView::normalizationAction() const
{
    return d->normalizationAction;
}

QAction *GammaView::logAction() const
{
    return d->logAction;
}

bool GammaView::canExportData() const
{
    return false;
}

void GammaView::exportData() { }

void GammaView::connectModels()
{
    d->proxy->setSourceModel(d->model);
    d->listView->setModel(d->proxy);
    d->plot->setModel(d->model);
    // Taken from the list only now, because a view makes a new selection model when it is given
    // another model. Its indexes belong to the proxy, while the chart works on the source model.
    d->plot->setSelectionModel(d->listView->selectionModel());
}

void GammaView::setModel(QAbstractItemModel *model)
{
    d->model = model;
    connectModels();
    selectModelColumns();
}

QAbstractItemModel *GammaView::model() const
{
    return d->model;
}

// Runs for setModel() but not on resuming, which relies on the proxy keeping its fields while it
// has no source.
void GammaView::selectModelColumns()
{
    using Field = Bound::GammaDataField;
    QList<Application::MeasurementDataFieldPtr> fields;
    struct Entry
    {
        Field::GammaDataType type;
        int id;
        char const *name;
    };
    Entry const entries[] = { { Field::GammaX, FieldId::GammaX, "Gamma X" },
                              { Field::GammaY, FieldId::GammaY, "Gamma Y" },
                              { Field::GammaZ, FieldId::GammaZ, "Gamma Z" } };
    for (Entry const &e : entries)
        fields << Application::MeasurementDataFieldPtr(
            new Field(e.type, e.id, tr(e.name), tr(e.name), QStringLiteral("Gamma"), 1.0, QString(),
                      false, true, false));
    d->proxy->setFields(fields);
}

// d->model is kept, as onResumed() connects from it. The chart is given no selection model, since
// the list's is replaced when the models are connected again.
void GammaView::onPaused()
{
    d->proxy->setSourceModel(nullptr);
    d->listView->setModel(nullptr);
    d->plot->setModel(nullptr);
    d->plot->setSelectionModel(nullptr);
}

void GammaView::onResumed()
{
    connectModels();
}

void GammaView::copy()
{
    QImage const image = d->plot->image();
    // The clipboard takes ownership of this object. For a null image it stays empty, which still
    // replaces what the clipboard held.
    auto *mime = new QMimeData;
    if (!image.isNull())
        mime->setImageData(QVariant(image));
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void GammaView::toggleDataView()
{
    d->listPanel->setVisible(!d->listPanel->isVisible());
}

// Nothing here listens to the chart, so this has to be called after each change of a switch. An
// icon shows the present state, not what a click would do: with the log scale on it is
// log_active_16x16.png.
void GammaView::updateIcons()
{
    d->colorAction->setIcon(image(d->plot->isColorScaleEnabled() ? "grayscale_color_16x16.png"
                                                                 : "grayscale_16x16.png"));
    d->modeAction->setIcon(image(d->plot->gammaMode() != SingleGamma ? "chart-multi_16x16.png"
                                                                     : "chart-single_16x16.png"));
    d->normalizationAction->setIcon(
        image(d->plot->isNormalizationEnabled() ? "gamma_normal_16x16.png" : "gamma_16x16.png"));
    d->logAction->setIcon(
        image(d->plot->isLogEnabled() ? "log_active_16x16.png" : "log_16x16.png"));
}

void GammaView::toggleNormalization()
{
    d->plot->setNormalizationEnabled(!d->plot->isNormalizationEnabled());
    updateIcons();
}

void GammaView::toggleLog()
{
    d->plot->setLogEnabled(!d->plot->isLogEnabled());
    updateIcons();
}

void GammaView::toggleColorScale()
{
    d->plot->setColorScaleEnabled(!d->plot->isColorScaleEnabled());
    updateIcons();
}

void GammaView::toggleMode()
{
    d->plot->setGammaMode(d->plot->gammaMode() == SingleGamma ? MultipleGamma : SingleGamma);
    updateIcons();
}

void GammaView::setGammaMode(GammaMode mode)
{
    if (mode == d->plot->gammaMode())
        return;
    d->plot->setGammaMode(mode);
    updateIcons();
}

void GammaView::contextMenuEvent(QContextMenuEvent *event)
{
    // Accepting without a menu keeps the event from going on to the parent widgets.
    event->accept();
}

// The view keeps no settings: its state is an empty map.
QByteArray GammaView::madeState()
{
    return Internal::ViewState::write(QVariantMap());
}

// Has to give the same state as madeState(), so whatever operator<< is made to put in the map
// belongs there too.
QByteArray GammaView::saveState() const
{
    QVariant variant;
    variant << *this;
    return Internal::ViewState::write(variant.toMap());
}

// The result tells only whether the bytes could be read as a map; entries in it are accepted as
// well, and operator>> ignores them.
bool GammaView::restoreState(QByteArray const &state)
{
    QVariantMap map;
    if (!Internal::ViewState::read(state, map))
        return false;
    QVariant(map) >> *this;
    return true;
}

QVariant &operator<<(QVariant &variant, GammaView const &)
{
    variant = QVariantMap();
    return variant;
}

QVariant const &operator>>(QVariant const &variant, GammaView &)
{
    return variant;
}

QDataStream &operator<<(QDataStream &stream, GammaView const &view)
{
    QVariant variant;
    variant << view;
    stream << variant;
    return stream;
}

// Reads exactly one QVariant, the counterpart of what operator<< writes, so that data after it in
// the stream stays in step.
QDataStream &operator>>(QDataStream &stream, GammaView &view)
{
    QVariant variant;
    stream >> variant;
    variant >> view;
    return stream;
}

} // namespace PEXARO_VIEWS_NAMESPACE
