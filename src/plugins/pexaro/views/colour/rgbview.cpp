/*
 * Shows one measurement's colour against an RGB colour profile and keeps the chart, settings, bars
 * and list in step around one balance editor. A new row in the model or a new current row in the
 * list becomes a tristimulus value that goes to the editor, whose signals carry it on to the
 * panels. A profile picked by the user goes to the workspace first and reaches the editor when the
 * workspace reports the change; the second build emits a signal instead. The chart's chromaticity
 * space decides which columns are listed. Pausing detaches the model and resuming attaches it
 * again.
 */
#include "rgbview.h"

#include "cieplot.h"
#include "rgbbalanceeditor.h"
#include "rgbdatawidget.h"
#include "rgbscalewidget.h"

#include "../common/cieplotitems.h"
#include "../common/measurementslistview.h"
#include "../common/measurementslistwidget.h"
#include "../common/viewdialogs.h"
#include "../common/viewframe.h"
#include "../common/viewstate.h"

#include "../viewbinding.h"

#include <colorimeter/ireadings.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspacewidget.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/photometricunits.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>
#include <utils/widgets/popupwidget.h>
#include <utils/widgets/scrollpanel.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSignalMapper>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {

namespace FieldId = Application::DataFieldId;

namespace {

// Walks from the workspace to the application to its measurement manager. A null at one step makes
// the result null, so a view built without a workspace gets no colour map.
Application::MeasurementColorMap const *rgbViewColorMapOf(Application::IWorkspaceWidget *workspace)
{
    Application::IApplication *application = workspace ? workspace->application() : nullptr;
    Application::MeasurementManager *manager
        = application ? application->measurementManager() : nullptr;
    return manager ? manager->colorMap() : nullptr;
}

// The tristimulus value (2-degree) and colour of a row's measurement; false
// when the row has no measurement with a tristimulus reading.
bool rowTristimulus(QModelIndex const &index, Spectrane::Tristimulus *value, QColor *color)
{
    // The outputs are written only once both casts have succeeded, so on false the caller's
    // variables keep what they held before.
    Application::IMeasurementPtr const measurement = Internal::rowMeasurement(index);
    auto const *m = qobject_cast<Application::Measurement const *>(measurement.data());
    if (!m)
        return false;
    // The shared pointer must stay in scope while the raw interface pointer taken from it is in
    // use. A null reading makes the cast below give null, which ends in false like a reading of
    // another kind.
    Meter::IReadingPtr const reading = m->reading();
    auto const *tristimulus = dynamic_cast<Colorimeter::ITristimulusReading *>(reading.data());
    if (!tristimulus)
        return false;
    *value = tristimulus->tristimulus(Spectrane::CIE1931_2Degree);
    *color = m->color();
    return true;
}

} // namespace

namespace Internal {

class RGBViewPrivate
{
public:
    // The last inserted row that had a tristimulus reading. Selecting a row in the list does not
    // change it; a model reset clears it.
    QPersistentModelIndex currentIndex;
    // Rows waiting for the queued showInsertedRow(). They are persistent indexes because the model
    // may gain or lose rows before that call runs.
    QList<QPersistentModelIndex> insertedRows;
    // True from the first recorded insertion until showInsertedRow() starts, so a burst of
    // insertions posts one call and not one for each.
    bool insertionQueued = false;
    QToolBar *toolBar = nullptr;
    CIEPlot *chart = nullptr;
    RGBScaleWidget *barPanel = nullptr;
    RGBDataWidget *settingsPanel = nullptr;
    Application::MeasurementProxyModel *proxy = nullptr;
    QAbstractItemView *listView = nullptr;
    MeasurementsListWidget *listPanel = nullptr;
    // The model the owner set, kept through a pause so that onResumed() can attach it again. Being
    // a QPointer, it turns null if the model is deleted meanwhile.
    QPointer<QAbstractItemModel> model;
    // The model whose signals are connected at present: the same as the one above while running,
    // null while paused.
    QPointer<QAbstractItemModel> attached;
    QToolButton *spaceButton = nullptr;
    QSignalMapper *spaceMapper = nullptr;
    // Indexed by the number of the chromaticity space, 0 to 2; setCIESpace() checks that range
    // before it reads the array.
    QAction *spaceActions[3] = {};
    Utils::SkinnySplitter *splitter = nullptr;
    RGBBalanceEditor *editor = nullptr;
    // The same field objects as the proxy's list, found by field id instead of by column. A change
    // made through one is therefore seen through the other.
    QHash<int, Application::MeasurementDataFieldPtr> fields;
    // Stays null in the second build, which has no customize dialog.
    QAction *customizeAction = nullptr;
};

} // namespace Internal

// The order of the steps matters. The settings panel takes its starting space from the chart,
// makeBalanceEditor() connects the chart and the panels, and fillView() places the tool bar, so
// these must exist by then. createFields() comes last because it reads the chart's space and, in
// the second build, also the editor's colour profile.
RGBView::RGBView(Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(QStringLiteral("RGB View"), workspace)
    , d(new Internal::RGBViewPrivate)
{
    d->proxy = new Application::MeasurementProxyModel(this);
    d->proxy->setColorMap(rgbViewColorMapOf(workspace));

    d->splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    Internal::ViewFrame const frame = Internal::frameView(this, d->splitter);
    d->splitter->setStretchFactor(0, 7);
#ifndef PEXARO_VIEWS_SECOND_BUILD
    if (workspace)
        connect(workspace, &Application::IWorkspaceWidget::propertyChanged, this,
                &RGBView::workspacePropertyChanged);
#endif

    d->chart = new CIEPlot(frame.left);
    d->chart->setWhitePointVisible(true);
    d->chart->setShowSelectedPoint(true);
    // A profile picked in the chart is not sent to the editor directly. It goes to the workspace,
    // and the workspace's property change brings it back through setColorProfile(), so other users
    // of the workspace's profile can follow it as well.
    connect(d->chart, &CIEPlot::colorProfileChanged, this, &RGBView::updateWorkspaceColorProfile);

    d->barPanel = new RGBScaleWidget(frame.panels);
    d->settingsPanel = new RGBDataWidget(frame.panels);
    d->settingsPanel->setCIESpace(d->chart->CIESpace());
    connect(d->settingsPanel, &RGBDataWidget::colorProfileChanged, this,
            &RGBView::updateWorkspaceColorProfile);

    d->listPanel = new MeasurementsListWidget(frame.panels);
    d->listView = d->listPanel->measurementList();
#ifndef PEXARO_VIEWS_SECOND_BUILD
    d->customizeAction = new QAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/view-columns_48x48.png")),
        tr("Customize the data fields"), this);
    d->customizeAction->setEnabled(true);
    connect(d->customizeAction, &QAction::triggered, this, &RGBView::showCustomizeDialog);
    d->listPanel->addWidget(new Utils::ToolBarSpacer(d->listPanel->toolbar()));
    d->listPanel->addAction(d->customizeAction);
#endif

    makeToolBar();

    makeBalanceEditor();

    Internal::fillView(frame, d->toolBar, d->chart,
                       { d->settingsPanel, d->barPanel, d->listPanel });

    createFields();
}

// The view's tool bar: the measurement list's switch and the button that
// picks the chromaticity space.
void RGBView::makeToolBar()
{
#ifdef PEXARO_VIEWS_SECOND_BUILD
    // The test mode's variant names its tool bar as its CRI view does.
    d->toolBar = new QToolBar(tr("CRI View Toolbar"), this);
#else
    d->toolBar = new QToolBar(this);
#endif
    d->toolBar->setIconSize(QSize(16, 16));
    d->toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    d->toolBar->setStyleSheet(QStringLiteral("QToolBar { border: 0px }"));
    d->toolBar->setContentsMargins(0, 0, 0, 0);
    d->toolBar->setFixedHeight(24);
    QAction *toggleList = d->toolBar->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/table_16x16.png")),
        tr("Toggle measurement list"));
    toggleList->setParent(this);
    connect(toggleList, &QAction::triggered, this, &RGBView::toggleDataView);
    d->spaceButton = new QToolButton(d->toolBar);
    d->spaceButton->setIconSize(QSize(16, 16));
    // With this mode the arrow opens the menu, while a click on the button itself triggers the
    // default action. That action stands for the space already in use, so setCIESpace() then
    // returns without doing anything.
    d->spaceButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(d->spaceButton);
    d->spaceMapper = new QSignalMapper(this);
    struct Space
    {
        char const *text;
        char const *icon;
    };
    // The position in this table is used as the number of the space: the third entry is mapped to
    // 2 and arrives as CIESpace(2). The order must therefore follow the enumeration's values.
    Space const spaces[3]
        = { { "CIE 1931 (x, y)", PEXARO_VIEWS_RESOURCE_PREFIX "images/cie1931_16x16.png" },
            { "CIE 1960 (u, v)", PEXARO_VIEWS_RESOURCE_PREFIX "images/cie1960_16x16.png" },
            { "CIE 1976 (u', v')", PEXARO_VIEWS_RESOURCE_PREFIX "images/cie1976_16x16.png" } };
    for (int s = 0; s < 3; ++s) {
        QAction *action = menu->addAction(QIcon(QLatin1String(spaces[s].icon)), tr(spaces[s].text));
        d->spaceActions[s] = action;
        connect(action, &QAction::triggered, d->spaceMapper, qOverload<>(&QSignalMapper::map));
        d->spaceMapper->setMapping(action, s);
    }
    // setCIESpace() has an int and an enum overload, so the one that fits the mapper's signal has
    // to be named.
    connect(d->spaceMapper, &QSignalMapper::mappedInt, this, qOverload<int>(&RGBView::setCIESpace));
    d->spaceButton->setMenu(menu);
    d->spaceButton->setDefaultAction(d->spaceActions[0]);
    d->toolBar->addWidget(d->spaceButton);
}

// The balance editor works the values out; the panels and the chart show
// them and hand back what the user changes.
void RGBView::makeBalanceEditor()
{
    // The chart and all panels must have been made before this point, since the connections below
    // take their pointers.
    d->editor = new RGBBalanceEditor(this);
    RGBBalanceEditor *e = d->editor;
    connect(e, &RGBBalanceEditor::colorProfileChanged, d->settingsPanel,
            &RGBDataWidget::setColorProfile);
    connect(e, &RGBBalanceEditor::colorProfileChanged, d->barPanel,
            &RGBScaleWidget::setColorProfile);
    connect(e, &RGBBalanceEditor::colorProfileChanged, d->chart, &CIEPlot::setColorProfile);
    connect(e, &RGBBalanceEditor::cieSpaceChanged, d->settingsPanel, &RGBDataWidget::setCIESpace);
    connect(e, &RGBBalanceEditor::cieSpaceChanged, d->chart, &CIEPlot::setCIESpace);
    // Several values run both ways, such as the tristimulus value between editor and settings
    // panel. Such a circle ends only when a setter stays silent on a value it already has, so a
    // new setter connected here must compare before it emits.
    connect(e, &RGBBalanceEditor::tristimulusChanged, d->settingsPanel,
            &RGBDataWidget::setTristimulus);
    connect(e, &RGBBalanceEditor::tristimulusChanged, d->barPanel, &RGBScaleWidget::setTristimulus);
    connect(e, &RGBBalanceEditor::tristimulusChanged, d->chart, &CIEPlot::setTristimulus);
    connect(d->settingsPanel, &RGBDataWidget::tristimulusChanged, e,
            &RGBBalanceEditor::setTristimulus);
    connect(e, &RGBBalanceEditor::channelLockChanged, d->barPanel, &RGBScaleWidget::setChannelLock);
    connect(d->barPanel, &RGBScaleWidget::channelLockChanged, e, &RGBBalanceEditor::setChannelLock);
    // The target luminance runs one way, from the bars to the editor; only the switch that turns
    // its use on or off is also sent back to the panels.
    connect(d->barPanel, &RGBScaleWidget::targetYChanged, e, &RGBBalanceEditor::setTargetY);
    connect(e, &RGBBalanceEditor::useTargetYChanged, d->settingsPanel,
            &RGBDataWidget::setUseTargetY);
    connect(e, &RGBBalanceEditor::useTargetYChanged, d->barPanel, &RGBScaleWidget::setUseTargetY);
    connect(d->settingsPanel, &RGBDataWidget::useTargetYChanged, e,
            &RGBBalanceEditor::setUseTargetY);
    connect(d->barPanel, &RGBScaleWidget::useTargetYChanged, e, &RGBBalanceEditor::setUseTargetY);
}

// The private data is freed as soon as this body ends, while the base classes are still being
// taken down. A model signal delivered after that would run a slot on freed data.
RGBView::~RGBView()
{
    // The list's selection model and the model go before the panels they
    // would otherwise report to.
    if (d->attached)
        disconnect(d->attached, nullptr, this, nullptr);
}

#ifdef PEXARO_VIEWS_SECOND_BUILD
// The second build's list has a fixed column set per space, rebuilt in
// place on every change of space; no column is hidden.
void RGBView::createFields()
{
    selectModelColumns();
}

void RGBView::applyColumnVisibility() { }

// Each call replaces the hash and the proxy's list together, so both hold the same new field
// objects. updateFields() must follow, because new RGB fields have not yet been given the editor's
// colour profile.
void RGBView::selectModelColumns()
{
    d->fields.clear();
    QList<Application::MeasurementDataFieldPtr> const list
        = Internal::testModeRGBColumns(int(d->chart->CIESpace()));
    for (Application::MeasurementDataFieldPtr const &field : list)
        d->fields.insert(field->id(), field);
    d->proxy->setFields(list);
    updateFields();
}
#else
namespace {

// The view's fields for a space, in the order of its list, each shown as
// a view of that space starts.
QList<Application::MeasurementDataFieldPtr> rgbViewFields(int s)
{
    // The degree sign is built from its code point, so the labels made from it do not depend on
    // the encoding of the source text.
    QString const degree = QString(QChar(0x00B0));
    QString const p = QStringLiteral("%1");
    QString const photometry = QStringLiteral("Photometry");
    QString const colorimetry = QStringLiteral("Colorimetry");
    // %1 is the degree sign and %2 the letter, so ten("X") gives "X (10°)".
    auto ten = [&](char const *letter) {
        return QStringLiteral("%2 (10%1)").arg(degree, QLatin1String(letter));
    };
    QList<Application::MeasurementDataFieldPtr> list;
    QHash<int, Application::MeasurementDataFieldPtr> byId;
    // Takes ownership of a field just allocated. The list keeps the column order; the hash serves
    // only to find the two luminance fields again for their tooltips at the end.
    auto add = [&](Application::MeasurementDataField *field) {
        Application::MeasurementDataFieldPtr const shared(field);
        byId.insert(shared->id(), shared);
        list << shared;
    };
    // Units of the same quantity share a kind and differ in id, name and scale. Luminous
    // intensity, for instance, is listed with scale 1.0 for candelas and 1000.0 for millicandelas,
    // so 0.25 cd reads as 250 mcd.
    auto photometric = [&](int kind, int id, QString const &name, double scale) {
        add(new Bound::PhotometricQuantityDataField(kind, id, name, name, photometry, scale,
                                                    QString(), false, false, false));
    };
    using Tristimulus = Bound::TristimulusDataField;
    using CIE = Bound::CIEDataField;
    using CCT = Bound::CCTDataField;
    using RGB = Bound::RGBDataField;
    auto tristimulus = [&](Tristimulus::TristimulusFieldType kind, int id, QString const &name,
                           QString const &format, bool visible) {
        add(new Tristimulus(kind, id, name, name, colorimetry, 1.0, format, false, false, visible));
    };
    auto cie = [&](CIE::CIEFieldType kind, int id, QString const &name, bool visible) {
        add(new CIE(kind, id, name, name, colorimetry, 1.0, p, false, false, visible));
    };

    add(new Application::MeasurementTextDataField(&Bound::MeasurementDataFormatter::measurementName,
                                                  FieldId::ViewColumn, QStringLiteral("Name"),
                                                  QStringLiteral("Name"), QStringLiteral("General"),
                                                  false, false, true));
    photometric(0, FieldId::LuminanceNits, QString::fromUtf8("Luminance (cd/m\u00b2 = nits)"), 1.0);
    photometric(0, FieldId::LuminanceFootLamberts, QStringLiteral("Luminance (fL)"),
                Spectrane::footLambertsPerCandelaPerSquareMetre);
    photometric(1, FieldId::IlluminanceLux, QStringLiteral("Illuminance (lux)"), 1.0);
    photometric(1, FieldId::IlluminanceFootCandles, QStringLiteral("Illuminance (fc)"),
                Spectrane::footCandlesPerLux);
    photometric(2, FieldId::LuminousIntensityCandelas,
                QStringLiteral("Luminous Intensity (candelas)"), 1.0);
    photometric(2, FieldId::LuminousIntensityMillicandelas,
                QStringLiteral("Luminous Intensity (millicandelas)"), 1000.0);
    photometric(3, FieldId::LuminousFluxLumens, QStringLiteral("Luminous Flux (lumens)"), 1.0);
    photometric(3, FieldId::LuminousFluxCandelas, QStringLiteral("Luminous Flux (candelas)"), 1.0);
    tristimulus(Tristimulus::X, FieldId::X, QStringLiteral("X"), QString(), false);
    // The conditions on the space, from here down to the 10-degree y, must agree with those in
    // selectModelColumns(), which sets the same columns again on a change of space. For
    // CIExy2Degree the columns shown at first are Name, Y, x, y, CCT, R, G and B.
    tristimulus(Tristimulus::Y, FieldId::Y, QStringLiteral("Y"), QString(),
                s != Spectrane::CIExy10Degree);
    tristimulus(Tristimulus::Z, FieldId::Z, QStringLiteral("Z"), QString(), false);
    tristimulus(Tristimulus::X10, FieldId::X10, ten("X"), p, false);
    tristimulus(Tristimulus::Y10, FieldId::Y10, ten("Y"), QString(), s == Spectrane::CIExy10Degree);
    tristimulus(Tristimulus::Z10, FieldId::Z10, ten("Z"), p, false);
    cie(CIE::CIEx, FieldId::CIEx, QStringLiteral("x"), s == Spectrane::CIExy2Degree);
    cie(CIE::CIEy, FieldId::CIEy, QStringLiteral("y"), s == Spectrane::CIExy2Degree);
    cie(CIE::CIEu, FieldId::CIEu, QStringLiteral("u"), s == Spectrane::CIEuv);
    cie(CIE::CIEv, FieldId::CIEv, QStringLiteral("v"), s == Spectrane::CIEuv);
    cie(CIE::CIEup, FieldId::CIEuPrime, QStringLiteral("u'"), s == Spectrane::CIEupvp);
    cie(CIE::CIEvp, FieldId::CIEvPrime, QStringLiteral("v'"), s == Spectrane::CIEupvp);
    cie(CIE::CIEx10, FieldId::CIEx10, ten("x"), s == Spectrane::CIExy10Degree);
    cie(CIE::CIEy10, FieldId::CIEy10, ten("y"), s == Spectrane::CIExy10Degree);
    // Both arguments are put in at once: %1 becomes the degree sign and %2 becomes the text "%1".
    // The result, "%1 °K", still holds a place for the number.
    add(new CCT(CCT::CCT, FieldId::CCT, RGBView::tr("CCT"), RGBView::tr("CCT"), colorimetry, 1.0,
                QStringLiteral("%2 %1K").arg(degree, p), false, false, true));
    add(new CCT(CCT::MK, FieldId::ReciprocalCCT, RGBView::tr("MK-1"), RGBView::tr("MK-1"),
                colorimetry, 1.0, p, false, false, false));
    add(new CCT(CCT::UVDeviation, FieldId::UVDeviation, RGBView::tr("uv Deviation"),
                RGBView::tr("uv Deviation"), colorimetry, 1.0, p, false, false, false));
    add(new RGB(RGB::R, FieldId::R, RGBView::tr("R"), RGBView::tr("R"), colorimetry, 1.0, QString(),
                false, false, true));
    add(new RGB(RGB::G, FieldId::G, RGBView::tr("G"), RGBView::tr("G"), colorimetry, 1.0, QString(),
                false, false, true));
    add(new RGB(RGB::B, FieldId::B, RGBView::tr("B"), RGBView::tr("B"), colorimetry, 1.0, QString(),
                false, false, true));

    byId.value(FieldId::LuminanceNits)
        ->setTooltipText(QString::fromUtf8("Luminance (cd/m\u00b2 = nits)<br/>Metric Units"));
    byId.value(FieldId::LuminanceFootLamberts)
        ->setTooltipText(QStringLiteral("<html><nobr>Luminance (fL)<br/>English Units</html>"));
    return list;
}

} // namespace

// Runs once, from the constructor. Later changes of space switch the visibility of these same
// fields and make no new ones, so the state of a field lasts as long as the view.
void RGBView::createFields()
{
    QList<Application::MeasurementDataFieldPtr> const list
        = rgbViewFields(int(d->chart->CIESpace()));
    for (Application::MeasurementDataFieldPtr const &field : list)
        d->fields.insert(field->id(), field);
    d->proxy->setFields(list);
    applyColumnVisibility();
}

void RGBView::applyColumnVisibility()
{
    // Hiding columns is a feature of QTreeView and not of its abstract base, so a list view of
    // another kind is left as it is.
    auto *tree = qobject_cast<QTreeView *>(d->listView);
    if (!tree)
        return;
    QList<Application::MeasurementDataFieldPtr> const list = d->proxy->fields();
    // The position of a field in the proxy's list is its column number in the tree.
    for (int i = 0; i < list.size(); ++i)
        tree->setColumnHidden(i, !list.at(i)->isVisible());
}

// Touches only the columns that depend on the space. A choice the user made for another column,
// such as CCT or Name, survives, while one made for x, y, u, v and the like is overwritten by the
// new space's default.
void RGBView::selectModelColumns()
{
    // The space is read from the chart, not from the editor, so the editor's cieSpaceChanged must
    // have reached the chart before this runs.
    int const s = int(d->chart->CIESpace());
    auto show = [this](int id, bool visible) {
        if (Application::MeasurementDataFieldPtr const field = d->fields.value(id))
            field->setVisible(visible);
    };
    show(FieldId::Y, s != Spectrane::CIExy10Degree);
    for (int id : { FieldId::CIEx, FieldId::CIEy })
        show(id, s == Spectrane::CIExy2Degree);
    for (int id : { FieldId::CIEu, FieldId::CIEv })
        show(id, s == Spectrane::CIEuv);
    for (int id : { FieldId::CIEuPrime, FieldId::CIEvPrime })
        show(id, s == Spectrane::CIEupvp);
    for (int id : { FieldId::Y10, FieldId::CIEx10, FieldId::CIEy10 })
        show(id, s == Spectrane::CIExy10Degree);
    applyColumnVisibility();
    updateFields();
}

#endif

// Hands the editor's colour profile to the R, G and B columns and has the proxy drop what it holds
// for them. Other fields do not depend on the profile and are passed over. The editor must already
// hold the new profile when this is called.
void RGBView::updateFields()
{
    QList<Application::MeasurementDataFieldPtr> const list = d->proxy->fields();
    Spectrane::ColorProfile const profile = d->editor->colorProfile();
    for (int i = 0; i < list.size(); ++i) {
        if (auto *field = qobject_cast<Bound::RGBDataField *>(list.at(i).data())) {
            field->setColorProfile(profile);
            d->proxy->invalidateField(i);
        }
    }
}

bool RGBView::canExportData() const
{
    return false;
}

void RGBView::exportData() { }

void RGBView::copy() { }

// The empty override leaves the event accepted, so Qt does not pass the request on to the parent
// widget. The base version would ignore it and let it travel up.
void RGBView::contextMenuEvent(QContextMenuEvent *) { }

void RGBView::setModel(QAbstractItemModel *model)
{
    d->model = model;
    attach(model);
}

// Returns the model that was set, also while the view is paused and nothing is attached.
QAbstractItemModel *RGBView::model() const
{
    return d->model;
}

// Swaps the source model behind the proxy; null detaches. The proxy itself remains the list's
// model throughout, so only its source changes. Shared by setModel(), onPaused() and onResumed().
void RGBView::attach(QAbstractItemModel *model)
{
    // The list may keep its selection model across this call. Without the disconnect, the connect
    // further down would add a second connection and each change of row would be handled twice.
    if (QItemSelectionModel *selection = d->listView->selectionModel())
        disconnect(selection, nullptr, this, nullptr);
    if (d->attached)
        disconnect(d->attached, nullptr, this, nullptr);
    d->attached = model;
    // Rows recorded from the previous model must not be shown for the new one. A call already
    // queued still runs; it handles just the rows recorded after this point.
    d->insertedRows.clear();
    if (model) {
        // The inserted row is taken at once and balanced in a later turn,
        // after the insertion has finished everywhere.
        connect(model, &QAbstractItemModel::rowsInserted, this, &RGBView::rowsInsertedNow);
        connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &RGBView::onModelRowsAboutToBeRemoved);
        connect(model, &QAbstractItemModel::modelReset, this, &RGBView::onModelReset);
    }
    d->proxy->setSourceModel(model);
    d->listView->setModel(d->proxy);
    if (QItemSelectionModel *selection = d->listView->selectionModel())
        connect(selection, &QItemSelectionModel::currentRowChanged, this,
                &RGBView::selectionCurrentRowChanged);
    // Hidden columns are kept in the tree's header and not in the model, so they are set again
    // once the model is in place.
    applyColumnVisibility();
}

// Drops the connections and the proxy's source but leaves the stored model alone, so onResumed()
// can find it. The editor keeps its last values meanwhile.
void RGBView::onPaused()
{
    attach(nullptr);
}

void RGBView::onResumed()
{
    attach(d->model);
}

Spectrane::CIESpace RGBView::CIESpace() const
{
    return d->editor->CIESpace();
}

Spectrane::Tristimulus RGBView::tristimulus() const
{
    return d->editor->tristimulus();
}

Spectrane::RGBChannelLock RGBView::channelLock() const
{
    return d->editor->channelLock();
}

CIEPlot *RGBView::chart() const
{
    return d->chart;
}

RGBBalanceEditor *RGBView::editor() const
{
    return d->editor;
}

RGBScaleWidget *RGBView::barPanel() const
{
    return d->barPanel;
}

RGBDataWidget *RGBView::settingsPanel() const
{
    return d->settingsPanel;
}

MeasurementsListWidget *RGBView::listPanel() const
{
    return d->listPanel;
}

QAbstractItemView *RGBView::listView() const
{
    return d->listView;
}

Application::MeasurementProxyModel *RGBView::proxy() const
{
    return d->proxy;
}

QToolBar *RGBView::toolBar() const
{
    return d->toolBar;
}

QToolButton *RGBView::spaceButton() const
{
    return d->spaceButton;
}

// Gives null for a number outside 0 to 2.
QAction *RGBView::spaceAction(int space) const
{
    return space >= 0 && space < 3 ? d->spaceActions[space] : nullptr;
}

QAction *RGBView::customizeAction() const
{
    return d->customizeAction;
}

QModelIndex RGBView::currentIndex() const
{
    return d->currentIndex;
}

// Gives a null pointer when no field has this id.
Application::MeasurementDataFieldPtr RGBView::field(int id) const
{
    return d->fields.value(id);
}

void RGBView::toggleDataView()
{
    // isHidden() tells whether the panel itself was switched off. isVisible() would also be false
    // while the whole view is hidden, and the switch would then show a panel that was never off.
    d->listPanel->setVisible(d->listPanel->isHidden());
}

void RGBView::setCIESpace(int space)
{
    setCIESpace(Spectrane::CIESpace(space));
}

// Refuses the 10-degree space, for which the button has no entry, and stops early on the space
// already set. The editor is changed first, because its signal moves the chart and
// selectModelColumns() then reads the chart.
void RGBView::setCIESpace(Spectrane::CIESpace space)
{
    if (space == Spectrane::CIExy10Degree || space == d->editor->CIESpace())
        return;
    d->editor->setCIESpace(space);
    if (int(space) >= 0 && int(space) < 3)
        d->spaceButton->setDefaultAction(d->spaceActions[int(space)]);
    selectModelColumns();
}

void RGBView::setTristimulus(Spectrane::Tristimulus tristimulus, QColor color)
{
    if (!(tristimulus != d->editor->tristimulus()))
        return;
    // The colour goes first: setting the editor's value makes the editor update the chart, and the
    // marker should already have its colour by then.
    d->chart->setTristimulusMarkerColor(color);
    d->editor->setTristimulus(tristimulus);
}

void RGBView::setColorProfile(Spectrane::ColorProfile const &colorProfile)
{
    if (!(colorProfile != d->editor->colorProfile()))
        return;
    // Must come before updateFields(), which takes the profile from the editor.
    d->editor->setColorProfile(colorProfile);
    updateFields();
}

void RGBView::setChannelLock(Spectrane::RGBChannelLock channelLock)
{
    if (channelLock != d->editor->channelLock())
        d->editor->setChannelLock(channelLock);
}

#ifdef PEXARO_VIEWS_SECOND_BUILD
void RGBView::workspacePropertyChanged(int, QVariant const &) { }

void RGBView::updateWorkspaceColorProfile(Spectrane::ColorProfile colorProfile)
{
    emit colorProfileChanged(colorProfile);
}
#else
void RGBView::workspacePropertyChanged(int id, QVariant const &variant)
{
    // Only the id is used here; the profile itself is fetched from the workspace's interface. A
    // workspace with no profile set gives the default-constructed one.
    if (id == ::Pexaro::RGBColorProfileId) {
        auto *workspace = dynamic_cast<::Pexaro::IRGBColorProfileWorkspace *>(this->workspace());
        if (!workspace)
            return;
        Spectrane::ColorProfilePtr const profile = workspace->RGBColorProfile();
        setColorProfile(profile ? *profile : Spectrane::ColorProfile());
    } else if (id == ::Pexaro::ColorMatchingFunctionId) {
        // If the variant holds another type, this is a null pointer, and the fields receive that
        // null.
        auto const function = variant.value<QSharedPointer<Spectrane::ColorMatchingFunction>>();
        QList<Application::MeasurementDataFieldPtr> const list = d->proxy->fields();
        for (Application::MeasurementDataFieldPtr const &field : qAsConst(d->fields)) {
            if (!field->supportsColorMatchingFunction())
                continue;
            field->setColorMatchingFunction(function);
            // The hash has no column order, so the column to refresh is looked up as the field's
            // position in the proxy's list.
            d->proxy->invalidateField(list.indexOf(field));
        }
    }
}

void RGBView::updateWorkspaceColorProfile(Spectrane::ColorProfile colorProfile)
{
    auto *workspace = dynamic_cast<::Pexaro::IRGBColorProfileWorkspace *>(this->workspace());
    if (!workspace)
        return;
    Spectrane::ColorProfilePtr const current = workspace->RGBColorProfile();
    // Breaks the circle. Writing the profile makes the workspace report a change, which goes
    // through the editor back to the chart and the settings panel, and these may signal again. A
    // profile similar to the stored one ends it here. With no stored profile, the new one is
    // written.
    if (current && current->isSimilar(colorProfile))
        return;
    workspace->setRGBColorProfile(Spectrane::ColorProfilePtr::create(colorProfile));
}

#endif

// A row without a tristimulus reading clears the display to the default value and black, unlike
// onModelRowsInserted(), which then keeps what is shown.
void RGBView::showRow(QModelIndex const &index)
{
    Spectrane::Tristimulus value;
    QColor color = Qt::black;
    if (!rowTristimulus(index, &value, &color)) {
        value = Spectrane::Tristimulus();
        color = Qt::black;
    }
    setTristimulus(value, color);
}

// The index belongs to the proxy, whereas the insertion slots use indexes of the source model.
// Both end up in rowTristimulus().
void RGBView::selectionCurrentRowChanged(QModelIndex current, QModelIndex)
{
    showRow(current);
}

void RGBView::rowsInsertedNow(QModelIndex const &parent, int first, int last)
{
    Q_UNUSED(first)
    if (parent.isValid() || !d->attached)
        return;
    // Only the last row of one insertion is kept: for rows 3 to 5 it is row 5. If two more rows
    // are then inserted above it before the queued call runs, the persistent index has moved on to
    // row 7.
    d->insertedRows << QPersistentModelIndex(d->attached->index(last, 0));
    if (d->insertionQueued)
        return;
    d->insertionQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { showInsertedRow(); }, Qt::QueuedConnection);
}

void RGBView::showInsertedRow()
{
    // The flag and the list are reset before the loop, so rows inserted while it runs are recorded
    // afresh and get a queued call of their own.
    d->insertionQueued = false;
    QList<QPersistentModelIndex> const rows = d->insertedRows;
    d->insertedRows.clear();
    for (QPersistentModelIndex const &index : rows) {
        // Rows removed since they were recorded have become invalid and are skipped. The rest are
        // handled in order of arrival, so the last one with a reading is what stays on display.
        if (index.isValid())
            onModelRowsInserted(index.parent(), index.row(), index.row());
    }
}

void RGBView::onModelRowsInserted(QModelIndex parent, int, int last)
{
    if (parent.isValid() || !d->attached)
        return;
    QModelIndex const index = d->attached->index(last, 0);
    Spectrane::Tristimulus value;
    QColor color;
    // A new row of another kind, or one with no reading yet, leaves both the current index and the
    // shown values as they were.
    if (!rowTristimulus(index, &value, &color))
        return;
    d->currentIndex = index;
    setTristimulus(value, color);
}

void RGBView::onModelRowsAboutToBeRemoved(QModelIndex, int, int) { }

// The selection model is reset without emitting signals, so selectionCurrentRowChanged() cannot be
// relied on to clear the display. It is cleared here instead.
void RGBView::onModelReset()
{
    d->currentIndex = QPersistentModelIndex();
    d->insertedRows.clear();
    setTristimulus(Spectrane::Tristimulus(), Qt::black);
}

#ifndef PEXARO_VIEWS_SECOND_BUILD
void RGBView::showCustomizeDialog()
{
    // The editor comes from a replaceable factory function. With none installed, the action does
    // nothing.
    if (!viewDialogs().createFieldsEditor)
        return;
    auto *popup = new PopupWidget(this);
    popup->setWindowOpacity(0.9);
    auto *layout = new QBoxLayout(QBoxLayout::TopToBottom, popup);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *editor = viewDialogs().createFieldsEditor(popup, d->proxy->fields(), d->listView);
    if (!editor) {
        delete popup;
        return;
    }
    layout->addWidget(editor);
    // The layout has no margins, so the editor's size hint is the popup's whole size. It has to be
    // fixed before the move below, which uses the popup's width.
    popup->setFixedSize(editor->sizeHint());
    QWidget *bar = d->listPanel->toolbar();
    // The lower right corner of the list's tool bar in screen coordinates. With that corner at
    // (800, 224) and a popup 180 wide, the popup's top left goes to (620, 224), so it hangs below
    // the bar with the right edges aligned.
    QPoint const corner
        = d->listPanel->mapToGlobal(bar->mapTo(d->listPanel, QPoint(bar->width(), bar->height())));
    popup->move(corner - QPoint(popup->width(), 0));
    popup->show();
}

#endif

// A view just made balances in (x, y) with the scale set automatically
// (100 %), no channel locked and no target luminance, its colour profile's
// panel closed, and lists its fields as they are made for (x, y).
QByteArray RGBView::madeState()
{
    using Internal::ViewState;
    // The keys must be the same as in saveState() for the same build, and the values must follow
    // what the constructor sets up; a changed default there needs the same change here. The order
    // of the inserts does not matter, since a QVariantMap is sorted by key.
    QVariantMap map;
    map.insert(QStringLiteral("ColorProfileVisible"), ViewState::shortValue(0));
    map.insert(QStringLiteral("CIESpace"), ViewState::shortValue(Spectrane::CIExy2Degree));
    map.insert(QStringLiteral("AutoScale"), ViewState::shortValue(1));
    map.insert(QStringLiteral("Scale"), ViewState::shortValue(100));
    map.insert(QStringLiteral("ChannelLock"), ViewState::shortValue(0));
    map.insert(QStringLiteral("UseTargetY"), ViewState::shortValue(0));
#ifndef PEXARO_VIEWS_SECOND_BUILD
    map.insert(QStringLiteral("Fields"),
               ViewState::fieldStates(rgbViewFields(Spectrane::CIExy2Degree)));
#endif
    return ViewState::write(map);
}

QByteArray RGBView::saveState() const
{
    QVariantMap map;
    using Internal::ViewState;
    // The user's choice, also while the view is hidden.
    map.insert(QStringLiteral("ColorProfileVisible"),
               ViewState::shortValue(d->settingsPanel->isColorProfileShown() ? 1 : 0));
    // The space and the use of the target luminance are read from the editor, the scale and the
    // channel lock from the bars.
    map.insert(QStringLiteral("CIESpace"), ViewState::shortValue(int(d->editor->CIESpace())));
    map.insert(QStringLiteral("AutoScale"),
               ViewState::shortValue(d->barPanel->autoScale() ? 1 : 0));
    map.insert(QStringLiteral("Scale"), ViewState::shortValue(d->barPanel->scale()));
    map.insert(QStringLiteral("ChannelLock"),
               ViewState::shortValue(int(d->barPanel->channelLock())));
    map.insert(QStringLiteral("UseTargetY"),
               ViewState::shortValue(d->editor->useTargetY() ? 1 : 0));
#ifndef PEXARO_VIEWS_SECOND_BUILD
    // Taken from the proxy's list, so the state of hidden columns is saved as well.
    map.insert(QStringLiteral("Fields"), ViewState::fieldStates(d->proxy->fields()));
#endif
    return ViewState::write(map);
}

bool RGBView::restoreState(QByteArray const &state)
{
    using Internal::ViewState;
    QVariantMap map;
    // Data that cannot be read returns here, before a setting has been touched.
    if (!ViewState::read(state, map))
        return false;
    // A missing key returns false and leaves the output alone, so that setting keeps its present
    // value and a state with fewer keys can still be restored.
    auto value = [&](char const *key, int *out) {
        auto const it = map.constFind(QLatin1String(key));
        if (it == map.constEnd())
            return false;
        *out = ViewState::toShort(it.value());
        return true;
    };
    int v = 0;
    // Values outside their ranges are dropped.
    if (value("CIESpace", &v) && v >= 0 && v <= 2)
        setCIESpace(Spectrane::CIESpace(v));
    if (value("ColorProfileVisible", &v))
        d->settingsPanel->setColorProfileVisible(v != 0);
    if (value("AutoScale", &v))
        d->barPanel->setAutoScale(v != 0);
    if (value("Scale", &v))
        d->barPanel->setScale(v);
    if (value("ChannelLock", &v) && v >= Spectrane::NoChannelLock
        && v <= Spectrane::BlueChannelLock)
        d->barPanel->setChannelLock(Spectrane::RGBChannelLock(v));
    if (value("UseTargetY", &v))
        d->editor->setUseTargetY(v != 0);
#ifndef PEXARO_VIEWS_SECOND_BUILD
    auto const fields = map.constFind(QStringLiteral("Fields"));
    // The field states come after the space on purpose: setCIESpace() resets the visibility of the
    // columns that depend on it and would overwrite what is restored here.
    if (fields != map.constEnd() && fields.value().type() == QVariant::Map) {
        QVariantMap const saved = fields.value().toMap();
        for (Application::MeasurementDataFieldPtr const &field : d->proxy->fields()) {
            // States are stored under the field's id as decimal text and not by column, so a
            // different column order does no harm. A field with no saved entry, or with one that
            // is not a byte array, keeps its state.
            auto const it = saved.constFind(QString::number(field->id()));
            if (it != saved.constEnd() && it.value().type() == QVariant::ByteArray)
                field->restoreState(it.value().toByteArray());
        }
        // Restoring changes the fields only; this carries their visibility over to the tree.
        applyColumnVisibility();
    }
#endif
    return true;
}

} // namespace PEXARO_VIEWS_NAMESPACE
