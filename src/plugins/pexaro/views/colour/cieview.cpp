/*
 * Shows the measurements of one model twice, as points in a chromaticity chart and as rows of a
 * list, and fits the list's columns to the chart's CIE space. The list reads the model through a
 * proxy whose columns are data fields; the chart reads the model itself and gets its selection
 * model from the list. A change of space goes to the chart first and then to the columns, which
 * ask the chart for it. Pausing takes the models away and resuming puts them back. With
 * PEXARO_VIEWS_SECOND_BUILD the fields a user can show and hide give way to a fixed set of columns
 * for each space.
 */
#include "cieview.h"

#include "cieplot.h"

#include "../common/measurementslistview.h"
#include "../common/measurementslistwidget.h"
#include "../common/viewframe.h"
#include "../common/viewstate.h"

#include "../viewbinding.h"
#include <pexaro/views/editors/measurementdatafieldswidget.h>

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspacewidget.h>

#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/photometricunits.h>
#include <spectrane/colourspaces/colorprofile.h>

#include <utils/widgets/popupwidget.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QSignalMapper>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {

namespace FieldId = Application::DataFieldId;

namespace Internal {

// What build and its helpers make, for the view's methods to share. The bare pointers own nothing:
// the widgets, the actions and the proxy are made with the view or one of its children as parent,
// so Qt deletes them with the view.
class CIEViewPrivate
{
public:
    QToolBar *toolBar = nullptr;
    QToolButton *spaceButton = nullptr;
    QToolButton *gamutButton = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    CIEPlot *plot = nullptr;
    MeasurementsListView *listView = nullptr;
    MeasurementsListWidget *listPanel = nullptr;
    // The model as handed to setModel. It is kept while the view is paused, because onResumed
    // connects it again from here.
    QAbstractItemModel *sourceModel = nullptr;
    QSignalMapper *spaceMapper = nullptr;
    // Indexed by the value of the CIE space, so a space has to be checked against the range before
    // it is used here.
    QAction *spaceActions[4] = { nullptr, nullptr, nullptr, nullptr };
    Application::MeasurementProxyModel *proxy = nullptr;
    // The fields by id. They are the same objects the proxy holds, so changing one found here
    // changes the column the list shows.
    QHash<int, Application::MeasurementDataFieldPtr> fields;
    QAction *customizeAction = nullptr;
};

} // namespace Internal

namespace {

// The macro has to be a string literal: the compiler joins it with the literal after it before
// QStringLiteral sees them.
QString const imagePrefix = QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/");

// A name without an image gives an icon that draws nothing, and no error is reported.
QIcon icon(char const *name)
{
    return QIcon(imagePrefix + QLatin1String(name));
}

// Follows the chain from workspace to application to measurement manager and answers null as soon
// as a link is missing, so a view can also be built without a workspace.
Application::MeasurementColorMap const *colorMapOf(Application::IWorkspaceWidget *workspace)
{
    Application::IApplication *application = workspace ? workspace->application() : nullptr;
    Application::MeasurementManager *manager
        = application ? application->measurementManager() : nullptr;
    return manager ? manager->colorMap() : nullptr;
}

#ifndef PEXARO_VIEWS_SECOND_BUILD
// The fields whose visibility follows the chromaticity space.
bool spaceRule(int id, int space)
{
    switch (id) {
    case FieldId::Y:
        // Y belongs to the three spaces of the 2-degree observer. In the 10-degree space Y10 takes
        // its place, so the rule shows exactly one of the two.
        return space != Spectrane::CIExy10Degree;
    case FieldId::CIEx:
    case FieldId::CIEy:
        return space == Spectrane::CIExy2Degree;
    case FieldId::CIEu:
    case FieldId::CIEv:
        return space == Spectrane::CIEuv;
    case FieldId::CIEuPrime:
    case FieldId::CIEvPrime:
        return space == Spectrane::CIEupvp;
    case FieldId::Y10:
    case FieldId::CIEx10:
    case FieldId::CIEy10:
        return space == Spectrane::CIExy10Degree;
    // The answer for an id without a rule is hidden, not unchanged. Asking about CCT or X would
    // therefore hide it, which is why selectModelColumns goes through spaceFieldIds and not
    // through all the fields.
    default:
        return false;
    }
}

// The ids that have a case in spaceRule. The two have to be kept in step: an id with a case but
// missing here would keep its old visibility when the space changes.
int const spaceFieldIds[]
    = { FieldId::Y,         FieldId::CIEx,      FieldId::CIEy, FieldId::CIEu,   FieldId::CIEv,
        FieldId::CIEuPrime, FieldId::CIEvPrime, FieldId::Y10,  FieldId::CIEx10, FieldId::CIEy10 };

// The photometric quantities, each in the unit its name gives.
QList<Application::MeasurementDataField *> photometricFields()
{
    QString const photometry = QStringLiteral("Photometry");
    QString const plain = QStringLiteral("%1");
    QList<Application::MeasurementDataField *> fields;
    struct Photometric
    {
        int type;
        int id;
        char const *name;
        double factor;
    };
    // The type is shared by the rows that give one quantity in different units, and the factor
    // goes with the unit: 1000 for millicandelas, since one candela is 1000 of them.
    Photometric const photometric[] = {
        { 0, FieldId::LuminanceNits, "Luminance (cd/m\xc2\xb2 = nits)", 1.0 },
        { 0, FieldId::LuminanceFootLamberts, "Luminance (fL)",
          Spectrane::footLambertsPerCandelaPerSquareMetre },
        { 1, FieldId::IlluminanceLux, "Illuminance (lux)", 1.0 },
        { 1, FieldId::IlluminanceFootCandles, "Illuminance (fc)", Spectrane::footCandlesPerLux },
        { 2, FieldId::LuminousIntensityCandelas, "Luminous Intensity (candelas)", 1.0 },
        { 2, FieldId::LuminousIntensityMillicandelas, "Luminous Intensity (millicandelas)", 1000 },
        { 3, FieldId::LuminousFluxLumens, "Luminous Flux (lumens)", 1.0 },
        { 3, FieldId::LuminousFluxCandelas, "Luminous Flux (candelas)", 1.0 }
    };
    for (Photometric const &p : photometric) {
        // The names are UTF-8 bytes: \xc2\xb2 is the one character of the superscript two. Read as
        // Latin-1 it would come out as two characters.
        QString const name = QString::fromUtf8(p.name);
        auto *field = new Bound::PhotometricQuantityDataField(p.type, p.id, name, name, photometry,
                                                              p.factor, plain, false, false, false);
        fields << field;
        if (p.id == FieldId::LuminanceNits)
            field->setTooltipText(QStringLiteral("Luminance (cd/m\u00b2 = nits)<br/>Metric Units"));
        else if (p.id == FieldId::LuminanceFootLamberts)
            field->setTooltipText(
                QStringLiteral("<html><nobr>Luminance (fL)<br/>English Units</html>"));
    }
    return fields;
}

// A row of the colorimetric fields: the field's kind and id and its name,
// as written.
template<typename Kind> struct ColorimetricRow
{
    Kind kind;
    int id;
    char const *name;
};

// The fields of the rows, of one class, each shown as a view of the space
// starts when `shown` says so of its id.
template<typename Field, typename Kind, std::size_t N>
void addColorimetricFields(QList<Application::MeasurementDataField *> &fields,
                           ColorimetricRow<Kind> const (&rows)[N], bool (*shown)(int id, int space),
                           int space)
{
    // The text serves as both names the constructor takes, and the last argument is the visibility
    // the field starts with. The order of the rows becomes the order of the columns.
    for (ColorimetricRow<Kind> const &row : rows) {
        QString const name = QString::fromUtf8(row.name);
        fields << new Field(row.kind, row.id, name, name, QStringLiteral("Colorimetry"), 1.0,
                            QStringLiteral("%1"), false, false, shown(row.id, space));
    }
}

// The tristimulus values, Y (10 degrees) shown in the space of the 10-degree
// observer, and the chromaticity coordinates, those of the space shown.
QList<Application::MeasurementDataField *> colorimetricFields(int s)
{
    using Tri = Bound::TristimulusDataField;
    using CIE = Bound::CIEDataField;
    ColorimetricRow<Tri::TristimulusFieldType> const tristimulus[]
        = { { Tri::X, FieldId::X, "X" },
            { Tri::Y, FieldId::Y, "Y" },
            { Tri::Z, FieldId::Z, "Z" },
            { Tri::X10, FieldId::X10, "X (10\xc2\xb0)" },
            { Tri::Y10, FieldId::Y10, "Y (10\xc2\xb0)" },
            { Tri::Z10, FieldId::Z10, "Z (10\xc2\xb0)" } };
    ColorimetricRow<CIE::CIEFieldType> const chromaticity[]
        = { { CIE::CIEx, FieldId::CIEx, "x" },
            { CIE::CIEy, FieldId::CIEy, "y" },
            { CIE::CIEu, FieldId::CIEu, "u" },
            { CIE::CIEv, FieldId::CIEv, "v" },
            { CIE::CIEup, FieldId::CIEuPrime, "u'" },
            { CIE::CIEvp, FieldId::CIEvPrime, "v'" },
            { CIE::CIEx10, FieldId::CIEx10, "x (10\xc2\xb0)" },
            { CIE::CIEy10, FieldId::CIEy10, "y (10\xc2\xb0)" } };
    QList<Application::MeasurementDataField *> fields;
    // The start rule for the tristimulus values is not spaceRule: Y starts hidden in each space,
    // and is shown once selectModelColumns applies spaceRule after a change to a 2-degree space.
    // X, Z, X10 and Z10 start hidden and no change of space touches them.
    addColorimetricFields<Tri>(
        fields, tristimulus,
        [](int id, int space) { return id == FieldId::Y10 && space == Spectrane::CIExy10Degree; },
        s);
    addColorimetricFields<CIE>(fields, chromaticity, &spaceRule, s);
    return fields;
}
#endif

} // namespace

CIEView::CIEView(Spectrane::CIESpace space, Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(QStringLiteral("CIE View"), workspace)
    , d(new Internal::CIEViewPrivate)
{
    build(space, workspace);
}

#ifdef PEXARO_VIEWS_SECOND_BUILD
// Lets the caller choose the view's name; the rest is built as in the other constructor.
CIEView::CIEView(QString const &viewName, Spectrane::CIESpace space,
                 Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(viewName, workspace)
    , d(new Internal::CIEViewPrivate)
{
    build(space, workspace);
}
#endif

// The order matters. The proxy, the chart and the list must exist before createFields, which asks
// the chart for its space and sets up the other two, and the chart must exist before buildToolBar,
// which connects actions to it.
void CIEView::build(Spectrane::CIESpace space, Application::IWorkspaceWidget *workspace)
{
    d->proxy = new Application::MeasurementProxyModel(this);
    d->proxy->setColorMap(colorMapOf(workspace));

    d->splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    QWidget *chartArea = Internal::frameChartSide(this, d->splitter);

    d->plot = new CIEPlot(space, chartArea);
    d->plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Having the splitter as parent adds the panel to it, after what frameChartSide put there. The
    // indexes 0 and 1 used below rest on that order.
    d->listPanel = new MeasurementsListWidget(d->splitter);
    d->listView = d->listPanel->measurementList();

#ifndef PEXARO_VIEWS_SECOND_BUILD
    d->customizeAction
        = new QAction(icon("view-columns_48x48.png"), tr("Customize the data fields"), this);
    connect(d->customizeAction, &QAction::triggered, this, &CIEView::showCustomizeDialog);
    d->listPanel->addWidget(new Utils::ToolBarSpacer(d->listPanel));
    d->listPanel->addAction(d->customizeAction);
#endif

    buildToolBar();

    Internal::fillChartSide(chartArea, d->toolBar, d->plot);
    // The chart side takes the extra width when the view grows. The panel cannot be dragged down
    // to nothing, so hiding it is left to toggleDataView and to a restored state.
    d->splitter->setStretchFactor(0, 7);
    d->splitter->setCollapsible(1, false);

#ifndef PEXARO_VIEWS_SECOND_BUILD
    // Connecting from a null sender would only log a warning. Without a workspace the fields are
    // simply not told of a new colour matching function.
    if (workspace)
        connect(workspace, &Application::IWorkspaceWidget::propertyChanged, this,
                &CIEView::workspacePropertyChanged);
#else
    Q_UNUSED(workspace)
#endif

    createFields();
}

// Needs the chart, as the grid, colour, label and gamut actions call its slots directly. The view
// keeps no copy of those settings; saveState asks the chart for them.
void CIEView::buildToolBar()
{
    d->toolBar = new QToolBar(tr("CIE View Toolbar"), this);
    d->toolBar->setIconSize(QSize(16, 16));
    d->toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    d->toolBar->setContentsMargins(0, 0, 0, 0);
    d->toolBar->setStyleSheet(QStringLiteral("QToolBar { border: 0px }"));
    // A button that runs its default action and offers the others in its menu.
    auto const menuButton = [this](QToolButton *&button) {
        button = new QToolButton(d->toolBar);
        button->setIconSize(QSize(16, 16));
        button->setPopupMode(QToolButton::MenuButtonPopup);
        auto *menu = new QMenu(button);
        button->setMenu(menu);
        return menu;
    };
    QMenu *spaceMenu = menuButton(d->spaceButton);
    // Turns the four argument-free choices of a space into one call of setCIESpace(int), each
    // action carrying its space as the mapped number.
    d->spaceMapper = new QSignalMapper(this);
    connect(d->spaceMapper, &QSignalMapper::mappedInt, this,
            QOverload<int>::of(&CIEView::setCIESpace));
    QMenu *gamutMenu = menuButton(d->gamutButton);

    auto *toggleList = new QAction(icon("table_16x16.png"), tr("Toggle measurement list"), this);
    connect(toggleList, &QAction::triggered, this, &CIEView::toggleDataView);
    d->toolBar->addAction(toggleList);

    addSpaceActions(spaceMenu);
    d->spaceButton->setDefaultAction(d->spaceActions[0]);
    d->toolBar->addWidget(d->spaceButton);
    d->toolBar->addSeparator();

    auto *grid = new QAction(icon("grid_32x32.png"), tr("Toggle Grid"), this);
    connect(grid, &QAction::triggered, d->plot, &CIEPlot::toggleGrid);
    d->toolBar->addAction(grid);
    auto *color = new QAction(icon("show_colorwheel_48x48.png"), tr("Toggle Color CIE"), this);
    connect(color, &QAction::triggered, d->plot, &CIEPlot::toggleColor);
    d->toolBar->addAction(color);
    auto *labels = new QAction(icon("labels.png"), tr("Toggle Labels"), this);
    connect(labels, &QAction::triggered, d->plot, &CIEPlot::toggleLabels);
    d->toolBar->addAction(labels);

    auto *toggleGamut = new QAction(icon("cie1931gamut_64x64.png"), tr("Toggle Gamut"), this);
    connect(toggleGamut, &QAction::triggered, d->plot, &CIEPlot::toggleGamut);
    auto *clearGamut = new QAction(tr("Clear Gamut"), this);
    connect(clearGamut, &QAction::triggered, d->plot, &CIEPlot::clearColorProfile);
    gamutMenu->addAction(toggleGamut);
    gamutMenu->addAction(clearGamut);
    // A press on the button toggles the gamut; clearing the profile can be reached through the
    // menu alone.
    d->gamutButton->setDefaultAction(toggleGamut);
    d->toolBar->addWidget(d->gamutButton);
}

// Row i of the table has to describe the space whose value is i, because i is at once the number
// the mapper sends and the index in spaceActions that setCIESpace looks up with the space.
void CIEView::addSpaceActions(QMenu *menu)
{
    struct SpaceEntry
    {
        char const *text;
        char const *icon;
    };
    SpaceEntry const entries[] = { { "CIE 1931 (x, y)", "cie1931_16x16.png" },
                                   { "CIE 1960 (u, v)", "cie1960_16x16.png" },
                                   { "CIE 1976 (u', v')", "cie1976_16x16.png" },
                                   { "CIE 1964 (x10, y10)", "cie1931_16x16.png" } };
    for (int i = 0; i < 4; ++i) {
        // Sets the 10-degree space apart from the three of the 2-degree observer.
        if (i == Spectrane::CIExy10Degree)
            menu->addSeparator();
        QAction *action = new QAction(icon(entries[i].icon), tr(entries[i].text), this);
        menu->addAction(action);
        d->spaceMapper->setMapping(action, i);
        // The map() without arguments finds the number by the sender, so the action has to be
        // connected to it directly; a call from a lambda would leave the mapper without a sender
        // to look up.
        connect(action, &QAction::triggered, d->spaceMapper, QOverload<>::of(&QSignalMapper::map));
        d->spaceActions[i] = action;
    }
}

CIEView::~CIEView() = default;

CIEPlot *CIEView::plot() const
{
    return d->plot;
}

MeasurementsListWidget *CIEView::listPanel() const
{
    return d->listPanel;
}

MeasurementsListView *CIEView::listView() const
{
    return d->listView;
}

Application::MeasurementProxyModel *CIEView::proxyModel() const
{
    return d->proxy;
}

QToolBar *CIEView::toolBar() const
{
    return d->toolBar;
}

QToolButton *CIEView::spaceButton() const
{
    return d->spaceButton;
}

QToolButton *CIEView::gamutButton() const
{
    return d->gamutButton;
}

// Null in the second build, where build makes no such action.
QAction *CIEView::customizeAction() const
{
    return d->customizeAction;
}

// Answers a null pointer for an id the view has no field for. In the second build that includes
// fields which belong to another space than the current one.
Application::MeasurementDataFieldPtr CIEView::field(int id) const
{
    return d->fields.value(id);
}

#ifndef PEXARO_VIEWS_SECOND_BUILD
namespace {

// The view's fields for a space, in the order of its list, each shown as
// a view of that space starts.
QList<Application::MeasurementDataFieldPtr> cieViewFields(int s)
{
    using Application::MeasurementDataFieldPtr;
    QString const general = QStringLiteral("General");
    QString const colorimetry = QStringLiteral("Colorimetry");
    QString const plain = QStringLiteral("%1");
    QList<MeasurementDataFieldPtr> list;
    // The helpers hand over bare pointers from new; here each gets its MeasurementDataFieldPtr,
    // which the hash and the proxy then hold.
    auto add = [&list](Application::MeasurementDataField *field) {
        list << MeasurementDataFieldPtr(field);
        return field;
    };

    add(new Application::MeasurementTextDataField(
        &Bound::MeasurementDataFormatter::measurementName, FieldId::ViewColumn, CIEView::tr("Name"),
        CIEView::tr("Name"), general, false, false, true));
    // Photometric fields come before colorimetric ones, and the list's columns follow this order.
    for (Application::MeasurementDataField *field : photometricFields() + colorimetricFields(s))
        add(field);
    using CCT = Bound::CCTDataField;
    add(new CCT(CCT::CCT, FieldId::CCT, CIEView::tr("CCT"), CIEView::tr("CCT"), colorimetry, 1.0,
                QStringLiteral("%1 \u00b0K"), false, false, true));
    add(new CCT(CCT::MK, FieldId::ReciprocalCCT, CIEView::tr("MK-1"), CIEView::tr("MK-1"),
                colorimetry, 1.0, plain, false, false, false));
    add(new CCT(CCT::UVDeviation, FieldId::UVDeviation, CIEView::tr("uv Deviation"),
                CIEView::tr("uv Deviation"), colorimetry, 1.0, plain, false, false, false));

    return list;
}

} // namespace

// Runs once, from build. The hash and the proxy get the same field objects, so selectModelColumns
// can find a field by id and change what the proxy lists.
void CIEView::createFields()
{
    QList<Application::MeasurementDataFieldPtr> const list = cieViewFields(d->plot->CIESpace());
    for (Application::MeasurementDataFieldPtr const &field : list)
        d->fields.insert(field->id(), field);
    d->proxy->setFields(list);
    applyColumnVisibility();
}

// Carries the fields' own visibility over to the list. Field i of the proxy is taken to be column
// i, and the list does not follow a field by itself, so code here that changes a field's
// visibility calls this afterwards.
void CIEView::applyColumnVisibility()
{
    QList<Application::MeasurementDataFieldPtr> const fields = d->proxy->fields();
    for (int i = 0; i < fields.size(); ++i)
        d->listView->setColumnHidden(i, !fields.at(i)->isVisible());
}

// Sets the ten fields tied to a space and leaves the others as the user has them. Going from x, y
// to u', v' hides CIEx and CIEy, shows CIEuPrime and CIEvPrime and shows Y. A choice the user made
// for one of the ten is overwritten.
void CIEView::selectModelColumns()
{
    int const s = d->plot->CIESpace();
    for (int id : spaceFieldIds)
        if (Application::MeasurementDataFieldPtr const f = d->fields.value(id))
            f->setVisible(spaceRule(id, s));
    applyColumnVisibility();
}

#endif

#ifdef PEXARO_VIEWS_SECOND_BUILD
// The second build's list has a fixed column tree per space, rebuilt on
// every change of space.
void CIEView::createFields()
{
    selectModelColumns();
}

void CIEView::selectModelColumns()
{
    // The ids differ from space to space, so the old ones have to go first; otherwise field()
    // would still answer columns that the list no longer has.
    d->fields.clear();
    QList<Application::MeasurementDataFieldPtr> const columns
        = Internal::testModeChromaticityColumns(d->plot->CIESpace());
    for (Application::MeasurementDataFieldPtr const &column : columns)
        d->fields.insert(column->id(), column);
    d->proxy->setFields(columns);
}
#endif

void CIEView::setCIESpace(Spectrane::CIESpace space)
{
    // Choosing the current space again does nothing, which also spares the columns the user has
    // shown or hidden since.
    if (space == d->plot->CIESpace())
        return;
    // The chart has to change first, because selectModelColumns reads the space from it and not
    // from the argument.
    d->plot->setCIESpace(space);
    // Keeps the index within the four entries of spaceActions. Setting the default action only
    // changes what the button shows and runs; it does not trigger the action.
    if (space >= Spectrane::CIExy2Degree && space <= Spectrane::CIExy10Degree)
        d->spaceButton->setDefaultAction(d->spaceActions[space]);
    selectModelColumns();
}

// For callers that have a plain number. The cast checks nothing: the mapper sends 0 to 3, and
// restoreState tests the range before it calls.
void CIEView::setCIESpace(int space)
{
    setCIESpace(static_cast<Spectrane::CIESpace>(space));
}

// Used for a new model and for resuming alike. A Qt item view gets a new selection model with each
// setModel, so the chart must be given the list's selection model after the list has its model.
// The indexes in that selection belong to the proxy, while the chart's own model is the source.
void CIEView::connectModels()
{
    d->proxy->setSourceModel(d->sourceModel);
    d->listView->setModel(d->proxy);
    d->plot->setModel(d->sourceModel);
    d->plot->setSelectionModel(d->listView->selectionModel());
#ifndef PEXARO_VIEWS_SECOND_BUILD
    // A list without a model has no columns to hide, so the visibility set in createFields or
    // before a pause has to be applied again now that the columns exist.
    applyColumnVisibility();
#endif
}

void CIEView::setModel(QAbstractItemModel *model)
{
    d->sourceModel = model;
    connectModels();
}

// Answers the kept model even while the view is paused and nothing is connected to it.
QAbstractItemModel *CIEView::model() const
{
    return d->sourceModel;
}

// Cuts the proxy, the list and the chart off from the model, so that a paused view does no work
// when measurements change. The source model stays in d for onResumed, and the fields keep their
// visibility.
void CIEView::onPaused()
{
    d->proxy->setSourceModel(nullptr);
    d->listView->setModel(nullptr);
    d->plot->setModel(nullptr);
    d->plot->setSelectionModel(nullptr);
}

void CIEView::onResumed()
{
    connectModels();
}

// Matches the empty exportData below; text and picture leave the view through copy instead.
bool CIEView::canExportData() const
{
    return false;
}

void CIEView::exportData() { }

// Puts the selected rows, with tabs between the columns, and the chart's picture into one
// clipboard entry, so the program pasted into can take the form it understands. A part that is
// empty is left out, but the clipboard is replaced in either case.
void CIEView::copy()
{
    QString const text = d->listView->selectedText(QLatin1Char('\t'));
    QImage const image = d->plot->image();
    auto *mime = new QMimeData;
    if (!text.isEmpty())
        mime->setText(text);
    if (!image.isNull())
        mime->setImageData(QVariant(image));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void CIEView::toggleDataView()
{
    d->listPanel->setVisible(!d->listPanel->isVisible());
}

#ifdef PEXARO_VIEWS_SECOND_BUILD
void CIEView::workspacePropertyChanged(int, QVariant const &) { }
#else
void CIEView::workspacePropertyChanged(int property, QVariant const &variant)
{
    // The signal reports changes of other workspace properties too; only the colour matching
    // function concerns the fields.
    if (property != ::Pexaro::ColorMatchingFunctionId)
        return;
    // A variant holding another type gives a null pointer here, which is passed on to the fields
    // as it is.
    Spectrane::ColorMatchingFunctionPtr const function
        = variant.value<Spectrane::ColorMatchingFunctionPtr>();
    QList<Application::MeasurementDataFieldPtr> const list = d->proxy->fields();
    for (Application::MeasurementDataFieldPtr const &field : qAsConst(d->fields)) {
        if (!field->supportsColorMatchingFunction())
            continue;
        field->setColorMatchingFunction(function);
        // The proxy wants the column's position, and the hash has no order, so the position is
        // looked up in the proxy's list. Fields that do not depend on the function are skipped and
        // their columns stay valid.
        d->proxy->invalidateField(list.indexOf(field));
    }
}

// Opens the field editor as a popup under the list panel's toolbar, with the right edges in line.
// It works on the proxy's own field objects and on the list itself, not on copies made here.
void CIEView::showCustomizeDialog()
{
    auto *editor = new MeasurementDataFieldsWidget;
    editor->setShowInMenuEnable(false);
    editor->setAutoVisibleEnable(false);
    editor->setShowColorMatchingFunctionEnable(true);
    editor->setFields(d->proxy->fields());
    editor->setView(d->listView);

    auto *popup = new PopupWidget(this);
    // The popup deletes itself when closed and takes the editor with it, as adding the editor to
    // the layout makes it the popup's child.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QHBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    popup->setWindowOpacity(0.9);
    // The size is fixed before the popup is placed, since the move below subtracts its width.
    popup->setFixedSize(editor->sizeHint());

    QToolBar *bar = d->listPanel->toolbar();
    // The last pixel at the toolbar's bottom right, in screen coordinates. With that corner at
    // (1199, 80) and a popup 300 wide, the popup goes to (899, 80) and covers the columns 899 to
    // 1198.
    QPoint const corner = d->listPanel->mapToGlobal(
        bar->mapTo(d->listPanel, QPoint(bar->width() - 1, bar->height() - 1)));
    popup->move(corner.x() - popup->width(), corner.y());
    popup->show();
}

#endif

void CIEView::contextMenuEvent(QContextMenuEvent *event)
{
    // Nothing is offered on the view's own area yet; requests a child
    // handles itself never arrive here.
    QMenu menu(this);
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
    // Accepted with or without a menu, so the request does not travel on to the parent widget.
    event->accept();
}

// A view just made has no gamut profile and hides the gamut, shows its
// MEASUREMENTS panel, the grid, the colour area and the labels, and lists
// its fields as they are made.
QByteArray CIEView::madeState(Spectrane::CIESpace space)
{
    using Internal::ViewState;
    // The keys are those of saveState and restoreState; a setting added to one of the three has to
    // be added to the others.
    QVariantMap map;
    QVariant profile;
    profile << Spectrane::ColorProfile();
    map.insert(QStringLiteral("ColorProfile"), profile);
    map.insert(QStringLiteral("CIESpace"), ViewState::shortValue(space));
    map.insert(QStringLiteral("IsDataViewVisible"), ViewState::shortValue(1));
    map.insert(QStringLiteral("IsGridVisible"), ViewState::shortValue(1));
    map.insert(QStringLiteral("IsGamutVisible"), ViewState::shortValue(0));
    map.insert(QStringLiteral("IsColorCIEVisible"), ViewState::shortValue(1));
    map.insert(QStringLiteral("IsLabelsVisible"), ViewState::shortValue(1));
#ifndef PEXARO_VIEWS_SECOND_BUILD
    // Makes a set of fields just to take their states. Nothing here touches a view's members, so
    // the state depends on the space alone.
    map.insert(QStringLiteral("Fields"), ViewState::fieldStates(cieViewFields(space)));
#endif
    return ViewState::write(map);
}

QByteArray CIEView::saveState() const
{
    using Internal::ViewState;
    QVariantMap map;
    QVariant profile;
    profile << d->plot->colorProfile();
    map.insert(QStringLiteral("ColorProfile"), profile);
    map.insert(QStringLiteral("CIESpace"), ViewState::shortValue(d->plot->CIESpace()));
    // The user's choice, not whether the panel shows right now: a view that
    // is not the current one shows nothing.
    map.insert(QStringLiteral("IsDataViewVisible"),
               ViewState::shortValue(d->listPanel->isHidden() ? 0 : 1));
    map.insert(QStringLiteral("IsGridVisible"),
               ViewState::shortValue(d->plot->isElementVisible(CIEPlot::Grid)));
    map.insert(QStringLiteral("IsGamutVisible"),
               ViewState::shortValue(d->plot->isElementVisible(CIEPlot::Gamut)));
    map.insert(QStringLiteral("IsColorCIEVisible"),
               ViewState::shortValue(d->plot->isElementVisible(CIEPlot::Color)));
    map.insert(QStringLiteral("IsLabelsVisible"),
               ViewState::shortValue(d->plot->isElementVisible(CIEPlot::Labels)));
#ifndef PEXARO_VIEWS_SECOND_BUILD
    // Taken from the proxy and not from the hash, so the states are those of the fields the list
    // has now.
    map.insert(QStringLiteral("Fields"), ViewState::fieldStates(d->proxy->fields()));
#endif
    return ViewState::write(map);
}

bool CIEView::restoreState(QByteArray const &state)
{
    using Internal::ViewState;
    QVariantMap map;
    // A state that cannot be read leaves the view as it was, since nothing has been applied yet.
    if (!ViewState::read(state, map))
        return false;

    Spectrane::ColorProfile profile;
    map.value(QStringLiteral("ColorProfile")) >> profile;
    short const space = ViewState::toShort(map.value(QStringLiteral("CIESpace")));
    auto flag = [&map](char const *key) {
        return ViewState::toShort(map.value(QLatin1String(key))) != 0;
    };

    // The profile and the space go in before the flags, so the saved flags have the last word on
    // what the chart shows.
    d->plot->setColorProfile(profile);
    // A space the chart does not know is dropped; the current one stays.
    if (space >= Spectrane::CIExy2Degree && space <= Spectrane::CIExy10Degree)
        setCIESpace(static_cast<int>(space));
    d->listPanel->setVisible(flag("IsDataViewVisible"));
    d->plot->setElementVisible(CIEPlot::Grid, flag("IsGridVisible"));
    d->plot->setElementVisible(CIEPlot::Gamut, flag("IsGamutVisible"));
    d->plot->setElementVisible(CIEPlot::Color, flag("IsColorCIEVisible"));
    d->plot->setElementVisible(CIEPlot::Labels, flag("IsLabelsVisible"));

#ifndef PEXARO_VIEWS_SECOND_BUILD
    // Has to come after the change of space, which resets the visibility of the ten fields tied to
    // it; done earlier, the user's saved choice would be lost. A state without this entry keeps
    // the visibility the view has by then.
    if (map.contains(QStringLiteral("Fields"))) {
        QVariantMap const fields = map.value(QStringLiteral("Fields")).toMap();
        for (Application::MeasurementDataFieldPtr const &field : d->proxy->fields()) {
            // The states are keyed by the field's id in decimal, not by position, so a state still
            // fits when the order of the fields changes. A field the state does not mention keeps
            // what it has.
            QString const key = QString::number(field->id());
            if (fields.contains(key))
                field->restoreState(fields.value(key).toByteArray());
        }
        // Restoring changes the fields alone; one call after the loop brings the list's columns in
        // line with them.
        applyColumnVisibility();
    }
#endif
    return true;
}

} // namespace PEXARO_VIEWS_NAMESPACE
