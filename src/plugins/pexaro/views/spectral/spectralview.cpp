/*
 * Shows measured spectra on a chart page and a data page, with a results panel and a measurement
 * list, and edits, removes, exports and saves what is shown. One measurements model feeds the
 * chart, the list's proxy and, through a second proxy and a transposing one, the data table;
 * connectModels joins them on setModel and resume, disconnectModels parts them on pause and
 * destruction. setSpectralRange passes a new range to the parts that use it. Header menus keep
 * their measurements in the actions, from which the slots read them. saveState and restoreState
 * handle page, mode, list visibility and range.
 */
#include "spectralview.h"

#include "../viewbinding.h"

#include "spectraldataproxymodel.h"
#ifndef PEXARO_VIEWS_SECOND_BUILD
#include "spectralmeasurementproxymodel.h"
#endif
#include "spectralrangewidget.h"
#include "spectralresults.h"
#include "spectralscalesetup.h"
#include "spectraltable.h"

#include "../common/measurementslistview.h"
#include "../common/measurementslistwidget.h"
#include "../common/readingformatter.h"
#include "../common/signedexport.h"
#include "../common/viewdialogs.h"
#include "../common/viewframe.h"
#include "../common/viewstate.h"

#include <colorimeter/ireadings.h>
#include <core/atomicfile.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspacewidget.h>
#include <numbers/typednumber.h>
#include <spectrane/spectra/interpolation.h>
#include <spectrane/spectra/spectrum.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/models/transposeproxymodel.h>
#include <utils/widgets/popupwidget.h>
#include <utils/widgets/skinnysplitter.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <utils/fields/typedfield.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <initializer_list>

namespace PEXARO_VIEWS_NAMESPACE {

// The form is compiled inside each build's namespace, as the views are
// built into two libraries; a namespace of its own keeps its Ui apart from
// the forms of the sources built with it.
namespace SpectralViewForm {
#include "ui_spectralview.h"
} // namespace SpectralViewForm

namespace FieldId = Application::DataFieldId;
namespace Internal {

namespace {

// The text starts past the 19-pixel arrow of the border image, never over
// it, and has the height of its line inside the tool bar's 24 pixels.
QString const panelButtonStyle = QStringLiteral(
    "QToolButton { color:white; border-image: url(" PEXARO_VIEWS_RESOURCE_PREFIX
    "images/panel_button_checked.png) 2 2 "
    "2 19; border-width: 2px 2px 2px 19px; padding-left: 4; padding-right: 4; padding-top:2; "
    "padding-bottom :2 } QToolButton::menu-indicator { width:0; height:0 }");

// The most grid points a restored fixed range may ask for; states come from
// files, and every spectrum is resampled onto the grid.
int const maximumRangePoints = 100000;

QToolBar *spectralViewMakeToolBar(QString const &title, QWidget *parent)
{
    auto *bar = new QToolBar(title, parent);
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->setStyleSheet(QStringLiteral("QToolBar { border: 0px }"));
    bar->setContentsMargins(0, 0, 0, 0);
    // The fixed height fits the borders and padding of panelButtonStyle, and the pop-ups opened
    // from the bar take their vertical position from it.
    bar->setFixedHeight(24);
    return bar;
}

void stylePanelButton(QToolBar *bar, QAction *action)
{
    // A bar has a widget for an action only once the action has been added to it, so this must be
    // called after addAction; before that it does nothing.
    if (QWidget *button = bar->widgetForAction(action)) {
        button->setContentsMargins(0, 0, 0, 0);
        button->setStyleSheet(panelButtonStyle);
    }
}

// Gives null when the workspace, its application or the manager is absent; the constructor then
// leaves the proxies without a colour map from here.
Application::MeasurementManager *spectralViewManagerOf(Application::IWorkspaceWidget *workspace)
{
    Application::IApplication *application = workspace ? workspace->application() : nullptr;
    return application ? application->measurementManager() : nullptr;
}

bool usableRange(Spectrane::SpectralRange const &range)
{
    // An automatic range has no grid of its own, so there is nothing to measure.
    if (range.autoRange())
        return true;
    double const start = range.start(), end = range.end(), delta = range.delta();
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(delta) || !(end > start))
        return false;
    // From 380 to 780 in steps of 5 this is 400 / 5 + 1 = 81 points. A delta of 0 gives infinity
    // and a delta of -5 gives -79, so the two bounds below refuse such steps without a test of
    // their own.
    double const points = (end - start) / delta + 1;
    return points >= 1 && points <= maximumRangePoints;
}

// The list shows the name and the fields that are visible.
void spectralViewShowVisibleFields(QTreeView *list, Application::MeasurementProxyModel const *proxy)
{
    // Column n of the list stands for field n, and a null field hides its column. Column 0 is
    // never touched here. Both a new model and new fields can upset the columns, so connectModels
    // and selectModelColumns each call this after their change.
    QList<Application::MeasurementDataFieldPtr> const fields = proxy->fields();
    for (int column = 1; column < fields.size(); ++column)
        list->setColumnHidden(column, !fields.at(column) || !fields.at(column)->isVisible());
}

} // namespace

// The view's parts and its state. The chart holds the spectral mode itself, so it is read from
// there and not kept a second time here.
class SpectralViewPrivate
{
public:
    QToolBar *chartToolBar = nullptr;
    QToolBar *dataToolBar = nullptr;
    SpectralPlot *chart = nullptr;
    // The pointer turns null by itself when the model is destroyed, which measurementAt and
    // removeMeasurements test before they use it.
    QPointer<Application::HierarchicalMeasurementsModel> model;
    QAction *modeAction = nullptr;
    QAction *colorSpectrumAction = nullptr;
    QAction *rangeAction = nullptr;
    QToolButton *axisButton = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    MeasurementsListWidget *listPanel = nullptr;
    MeasurementsListView *listView = nullptr;
    SpectralDataWidget *spectrumPanel = nullptr;
    SpectralResults *results = nullptr;
#ifdef PEXARO_VIEWS_SECOND_BUILD
    // The test mode's list is a plain measurement list; its table proxy is
    // the spectral data proxy under the second build's own name.
    Application::MeasurementProxyModel *measurementProxy = nullptr;
    SpectralMeasurementProxyModel *dataProxy = nullptr;
#else
    SpectralMeasurementProxyModel *measurementProxy = nullptr;
    SpectralDataProxyModel *dataProxy = nullptr;
#endif
    // The range last passed to setSpectralRange, which exportSpectrum follows. spectralRange and
    // saveState ask the chart for its range instead.
    Spectrane::SpectralRange range;
    // Has to agree with the page on show, 0 for the chart and 1 for the data, because setViewMode
    // does nothing when the mode asked for is already stored here.
    SpectralView::SpectralViewMode viewMode = SpectralView::ChartViewMode;
    QStackedWidget *pages = nullptr;
    QWidget *chartPage = nullptr;
    QWidget *dataPage = nullptr;
    // The user's own choice for the MEASUREMENTS panel, kept apart from
    // whether the view happens to be on screen.
    bool listWanted = true;
};

} // namespace Internal

using namespace Internal;

SpectralView::SpectralView(Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(QStringLiteral("Spectral View"), workspace)
    , d(new SpectralViewPrivate)
{
    Application::MeasurementManager *manager = spectralViewManagerOf(workspace);
#ifdef PEXARO_VIEWS_SECOND_BUILD
    d->measurementProxy = new Application::MeasurementProxyModel(this);
    d->dataProxy = new SpectralMeasurementProxyModel(this);
#else
    d->measurementProxy = new SpectralMeasurementProxyModel(this);
    d->dataProxy = new SpectralDataProxyModel(this);
#endif
    // Without a manager the view is still built in full; the proxies just get no colour map here.
    if (manager) {
        d->measurementProxy->setColorMap(manager->colorMap());
        d->dataProxy->setColorMap(manager->colorMap());
    }

    // The parts are made in the columns where they stay: a part measured
    // under the style sheet and then moved is polished again with all it
    // contains. The panels scroll, and go under the chart in a window
    // without room for them beside it (the chart keeps the room that shows
    // its title and labels whole).
    d->splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    Internal::ViewFrame const frame = Internal::frameView(this, d->splitter);
    SpectralViewForm::Ui::SpectralView form;
    form.setupUi(frame.left);
    d->pages = form.pages;
    d->dataPage = form.dataPage;
    // The frame and the pages had no names before the form: style sheets
    // and finders select them by class alone.
    for (QObject *part : std::initializer_list<QObject *> { frame.left, form.pages, form.dataPage,
                                                            form.dataLayout })
        part->setObjectName(QString());
    // The chart's page is made in the stack and put first, not made by the
    // form: a page of a form is made without a parent and put into the
    // stack hidden, and a chart in it was not laid out in a view never
    // shown. (The form gives its data page the size of a page made in the
    // stack, not a window's, until the page is first shown.)
    d->chartPage = Internal::makeColumn(d->pages, QLayout::SetMaximumSize);
    d->chart = new SpectralPlot(d->chartPage);
    d->results = new SpectralResults(frame.panels);
    d->results->setCentroidVisible(false);

    d->chartToolBar = spectralViewMakeToolBar(tr("Spectral Chart Toolbar"), this);
    d->listPanel = new MeasurementsListWidget(frame.panels);
    d->listView = d->listPanel->measurementList();
    d->spectrumPanel = new SpectralDataWidget(d->dataPage);
    d->dataToolBar = spectralViewMakeToolBar(tr("Spectral Data Toolbar"), this);

    // Needs the chart and both tool bars to exist: the actions are added to the bars, the grid
    // action is connected to the chart, and updateModeIcon reads the chart's mode.
    fillToolBars();

    Internal::fillChartSide(d->chartPage, d->chartToolBar, d->chart);
    Internal::fillChartSide(d->dataPage, d->dataToolBar, d->spectrumPanel);

    // Putting the chart first moves the form's data page to index 1, the numbers setViewMode works
    // with. A stack keeps its current page when another is inserted before it, so the chart is
    // then chosen explicitly.
    d->pages->insertWidget(0, d->chartPage);
    d->pages->setCurrentIndex(0);
    frame.left->layout()->addWidget(d->pages);
    for (QWidget *panel : std::initializer_list<QWidget *> { d->results, d->listPanel })
        frame.panels->layout()->addWidget(panel);
    d->splitter->setStretchFactor(0, 7);

    connectDataTable();

    // Comes last because the range reaches the chart, the proxies, the results, the range action's
    // icon and the data page's description, all of which must exist by now.
    setFirstRange();
}

// The chart's and the data page's tool bars: switching page, the
// measurement list, the range and mode, and the chart's grid, colour
// spectrum and axes.
void SpectralView::fillToolBars()
{
    QAction *toData = d->chartToolBar->addAction(tr("Switch to data"));
    connect(toData, &QAction::triggered, this, &SpectralView::switchToData);
    auto *toggleList
        = new QAction(QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/table_16x16.png")),
                      tr("Toggle measurement list"), this);
    connect(toggleList, &QAction::triggered, this, &SpectralView::toggleDataView);
    d->chartToolBar->addAction(toggleList);
    // Like the list toggle, this one action is put on both bars, so the icon that setSpectralRange
    // gives it changes on both pages together. The mode action is on the chart's bar alone.
    d->rangeAction = new QAction(tr("Adjust Spectral Range"), this);
    connect(d->rangeAction, &QAction::triggered, this, &SpectralView::showSpectralRangeSettings);
    d->chartToolBar->addAction(d->rangeAction);
    d->modeAction = new QAction(tr("Toggle Mode"), this);
    connect(d->modeAction, &QAction::triggered, this, &SpectralView::toggleMode);
    d->chartToolBar->addAction(d->modeAction);
    d->chartToolBar->addSeparator();
    QAction *grid = d->chartToolBar->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/grid_32x32.png")),
        tr("Toggle Grid"));
    connect(grid, &QAction::triggered, d->chart, &SpectralPlot::toggleGrid);
    d->colorSpectrumAction = d->chartToolBar->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/show_colorwheel_48x48.png")),
        tr("Toggle Color Spectrum"));
    connect(d->colorSpectrumAction, &QAction::triggered, this, &SpectralView::toggleColorSpectrum);
    // The spacer pushes the axis button to the right end of the bar, the corner under which
    // showCustomizeAxisDialog opens its pop-up.
    d->chartToolBar->addWidget(new Utils::ToolBarSpacer(d->chartToolBar));
    d->axisButton = new QToolButton(d->chartToolBar);
    d->axisButton->setIcon(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/axis-settings_48x48.png")));
    d->axisButton->setToolTip(tr("Customize the axis properties"));
    connect(d->axisButton, &QToolButton::clicked, this, &SpectralView::showCustomizeAxisDialog);
    d->chartToolBar->addWidget(d->axisButton);
    stylePanelButton(d->chartToolBar, toData);

    QAction *toChart = d->dataToolBar->addAction(tr("Switch to chart"));
    connect(toChart, &QAction::triggered, this, &SpectralView::switchToChart);
    d->dataToolBar->addAction(toggleList);
    d->dataToolBar->addAction(d->rangeAction);
    stylePanelButton(d->dataToolBar, toChart);
    // The mode action was made without an icon and gets its first one here, from the mode the
    // chart starts in.
    updateModeIcon();
}

// The data table's headers open their menus and pick measurements; the
// chart's current measurement is the one the results show.
void SpectralView::connectDataTable()
{
    QTableView *table = d->spectrumPanel->table()->tableView();
    // The headers emit customContextMenuRequested under this policy only, so the two menu
    // connections below depend on it.
    table->verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    table->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table->verticalHeader(), &QHeaderView::customContextMenuRequested, this,
            &SpectralView::verticalHeaderCustomContextMenuRequested);
    connect(table->horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            &SpectralView::horizontalHeaderCustomContextMenuRequested);
    connect(d->chart, &SpectralPlot::currentMeasurementChanged, d->results,
            &SpectralResults::setMeasurement);
    connect(table->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this,
            &SpectralView::horizontalHeaderDoubleClicked);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &SpectralView::horizontalHeaderClicked);
}

void SpectralView::setFirstRange()
{
    // The first range differs from the chart's default only when the two
    // disagree; every part gets it once.
    Spectrane::SpectralRange const range = d->range;
    d->range = Spectrane::SpectralRange();
    d->chart->setSpectralRange(range);
    d->dataProxy->setSpectralRange(range);
    d->results->setSpectralRange(range);
#ifndef PEXARO_VIEWS_SECOND_BUILD
    d->measurementProxy->setSpectralRange(range);
#endif
    // The calls above reach the parts directly; this one also stores the range and sets the icon
    // and the description. It works for an unchanged range because setSpectralRange has no early
    // return for an equal one.
    setSpectralRange(range);
}

SpectralView::~SpectralView()
{
    // The child widgets and proxies are deleted by Qt after this body has run. Parting them from
    // the model while they all still exist leaves none of them listening to it during that
    // deletion, whatever its order.
    disconnectModels();
}

void SpectralView::contextMenuEvent(QContextMenuEvent *) { }

void SpectralView::setModel(QAbstractItemModel *model)
{
    // A model of another type becomes null here, and the parts are then connected to no model. The
    // fields are set anew for each model, after the list has been given its proxy.
    d->model = qobject_cast<Application::HierarchicalMeasurementsModel *>(model);
    connectModels();
    selectModelColumns();
}

Application::HierarchicalMeasurementsModel *SpectralView::model() const
{
    return d->model;
}

void SpectralView::connectModels()
{
    d->measurementProxy->setSourceModel(d->model);
    d->listView->setModel(d->measurementProxy);
    spectralViewShowVisibleFields(d->listView, d->measurementProxy);
    d->chart->setModel(d->model);
    d->dataProxy->setSourceModel(d->model);
    SpectralTable *table = d->spectrumPanel->table();
    QAbstractItemModel *previous = table->model();
    // The data proxy has a row for each measurement, while the table shows measurements as
    // columns, so a transposing proxy goes between them. A new one is made on each call.
    auto *transposed = new Utils::TransposeProxyModel(d->spectrumPanel);
    transposed->setSourceModel(d->dataProxy);
    table->setModel(transposed);
    // The former proxy may go only after the table has taken the new one. Its parent marks it as
    // made by this method; without the deletion, each pause and resume would leave another proxy
    // on the panel.
    if (previous && previous->parent() == d->spectrumPanel)
        delete previous;
    // A Qt item view makes a new selection model when its model is set, so the chart is given the
    // list's selection model last. From then on the list and the chart share one selection.
    d->chart->setSelectionModel(d->listView->selectionModel());
}

void SpectralView::disconnectModels()
{
    // Undoes connectModels but leaves d->model as it is, so that onResumed can join the same model
    // again. A second call in a row finds no transposing proxy left to delete.
    d->measurementProxy->setSourceModel(nullptr);
    d->listView->setModel(nullptr);
    d->chart->setModel(nullptr);
    d->dataProxy->setSourceModel(nullptr);
    SpectralTable *table = d->spectrumPanel->table();
    QAbstractItemModel *previous = table->model();
    table->setModel(nullptr);
    if (previous && previous->parent() == d->spectrumPanel)
        delete previous;
    d->chart->setSelectionModel(nullptr);
}

void SpectralView::onPaused()
{
    // While paused, the parts have no model and take no part in its changes. Page, mode, range and
    // the wish for the list are kept elsewhere and outlast the pause.
    disconnectModels();
}

void SpectralView::onResumed()
{
    connectModels();
}

void SpectralView::selectModelColumns()
{
#ifdef PEXARO_VIEWS_SECOND_BUILD
    // The columns of this build come from a shared list. They are set before the visible ones are
    // worked out, because the helper reads the fields back from the proxy.
    d->measurementProxy->setFields(Internal::testModeSpectralColumns());
    spectralViewShowVisibleFields(d->listView, d->measurementProxy);
#else
    using Application::MeasurementTextDataField;
    using Field = Application::MeasurementDataFieldPtr;
    QString const colorimetry = QStringLiteral("Colorimetry");
    QString const radiometry = QStringLiteral("Radiometry");
    // Two arg calls build a pattern that itself keeps a placeholder. The first puts the degree
    // sign in place of %1 and gives "%2 °K"; the second turns %2 into a literal "%1". The result
    // is "%1 °K", which shows 6500 as "6500 °K".
    QString const cctFormat = QStringLiteral("%2 %1K").arg(QChar(0x00B0)).arg(QStringLiteral("%1"));
    // The order here is the order of the list's columns. The name has to stay first, since
    // spectralViewShowVisibleFields never hides or shows column 0.
    QList<Field> const fields = {
        Field(new MeasurementTextDataField(&ReadingFormatter::name, FieldId::ViewColumn,
                                           QStringLiteral("Name"), QStringLiteral("Name"),
                                           QStringLiteral("General"), false, false, false)),
        Field(new MeasurementTextDataField(&SpectralFormatter::radiometricType, FieldId::ViewColumn,
                                           QStringLiteral("Type"), QStringLiteral("Type"),
                                           radiometry, false, false, false)),
        Field(new MeasurementTextDataField(
            &SpectralFormatter::radiometricUnits, FieldId::ViewColumn, QStringLiteral("Units"),
            QStringLiteral("Units"), radiometry, false, false, false)),
        Field(new MeasurementTextDataField(&ReadingFormatter::dataX, FieldId::X,
                                           QStringLiteral("X"), QStringLiteral("X"), colorimetry,
                                           1.0, QString(), false, false, false)),
        Field(new MeasurementTextDataField(&ReadingFormatter::dataY, FieldId::Y,
                                           QStringLiteral("Y"), QStringLiteral("Y"), colorimetry,
                                           1.0, QString(), false, false, false)),
        Field(new MeasurementTextDataField(&ReadingFormatter::dataZ, FieldId::Z,
                                           QStringLiteral("Z"), QStringLiteral("Z"), colorimetry,
                                           1.0, QString(), false, false, false)),
        Field(new MeasurementTextDataField(&ReadingFormatter::dataCIEx, FieldId::CIEx,
                                           QStringLiteral("x"), QStringLiteral("x"), colorimetry,
                                           1.0, QStringLiteral("%1"), true, false, true)),
        Field(new MeasurementTextDataField(&ReadingFormatter::dataCIEy, FieldId::CIEy,
                                           QStringLiteral("y"), QStringLiteral("y"), colorimetry,
                                           1.0, QStringLiteral("%1"), true, false, true)),
        Field(new MeasurementTextDataField(&ReadingFormatter::dataCCT, FieldId::CCT, tr("CCT"),
                                           tr("CCT"), colorimetry, 1.0, cctFormat, true, false,
                                           true)),
    };
    d->measurementProxy->setFields(fields);
    spectralViewShowVisibleFields(d->listView, d->measurementProxy);
#endif
}

Spectrane::SpectralRange SpectralView::spectralRange() const
{
    return d->chart->spectralRange();
}

SpectralView::SpectralViewMode SpectralView::viewMode() const
{
    return d->viewMode;
}

void SpectralView::setViewMode(SpectralViewMode mode)
{
    if (mode == d->viewMode)
        return;
    d->viewMode = mode;
    // The indexes are those the constructor set up by inserting the chart's page before the data
    // page.
    d->pages->setCurrentIndex(mode == ChartViewMode ? 0 : 1);
}

SpectralMode SpectralView::spectralMode() const
{
    return d->chart->spectralMode();
}

bool SpectralView::isDataViewVisible() const
{
    return d->listWanted;
}

SpectralPlot *SpectralView::chart() const
{
    return d->chart;
}

SpectralDataWidget *SpectralView::spectrumPanel() const
{
    return d->spectrumPanel;
}

SpectralResults *SpectralView::resultsPanel() const
{
    return d->results;
}

MeasurementsListWidget *SpectralView::listPanel() const
{
    return d->listPanel;
}

QStackedWidget *SpectralView::pages() const
{
    return d->pages;
}

QAction *SpectralView::modeAction() const
{
    return d->modeAction;
}

QAction *SpectralView::rangeAction() const
{
    return d->rangeAction;
}

QString SpectralView::rangeDescription() const
{
    return d->spectrumPanel->description();
}

void SpectralView::switchToChart()
{
    setViewMode(ChartViewMode);
}

void SpectralView::switchToData()
{
    setViewMode(DataViewMode);
}

void SpectralView::toggleDataView()
{
    d->listWanted = !d->listWanted;
    d->listPanel->setVisible(d->listWanted);
}

void SpectralView::updateModeIcon()
{
    // The icon shows the mode in force, not the one a click would bring. The action does not
    // follow the chart by itself, so whatever changes the chart's mode has to call this
    // afterwards, as toggleMode and setSpectralMode do.
    d->modeAction->setIcon(
        QIcon(d->chart->spectralMode() == MultipleSpectraMode
                  ? QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/chart-multi_16x16.png")
                  : QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/chart-single_16x16.png")));
}

void SpectralView::toggleMode()
{
    d->chart->setSpectralMode(d->chart->spectralMode() == SingleSpectrumMode ? MultipleSpectraMode
                                                                             : SingleSpectrumMode);
    updateModeIcon();
}

void SpectralView::setSpectralMode(SpectralMode mode)
{
    if (mode == d->chart->spectralMode())
        return;
    d->chart->setSpectralMode(mode);
    updateModeIcon();
}

void SpectralView::toggleColorSpectrum()
{
    d->chart->setColorSpectrum(!d->chart->colorSpectrum());
}

void SpectralView::setSpectralRange(Spectrane::SpectralRange const &range)
{
    // The one place where a range enters the view, from the range editor, a restored state or the
    // constructor. A part that depends on the range has to be told here, or it goes on showing
    // values for the old one.
    d->range = range;
    d->chart->setSpectralRange(range);
    d->dataProxy->setSpectralRange(range);
    d->results->setSpectralRange(range);
#ifndef PEXARO_VIEWS_SECOND_BUILD
    d->measurementProxy->setSpectralRange(range);
#endif
    // The icon goes by the range the chart reports after the change, the description by the range
    // passed in.
    Spectrane::SpectralRange const shown = d->chart->spectralRange();
    d->rangeAction->setIcon(QIcon(
        shown.autoRange()
            ? QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/lambda_16x16.png")
            : QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/plus_minus_lambda_16x16.png")));
    if (range.autoRange()) {
        d->spectrumPanel->setDescription(
            tr("Wavelength range is automatically selected based on the spectra."));
    } else {
        // For 380 to 780 in steps of 5 the text names these three numbers and the range's own
        // length as the count of points. One arg call fills all four places, so a text put in is
        // not searched for placeholders again.
        d->spectrumPanel->setDescription(
            tr("Wavelength selection is from <b>%1nm.</b> to <b>%2nm.</b> at <b>%3nm.</b> "
               "increments <i>[%4 data points]</i><br><i>Calculated values are based on this "
               "spectral range.</i>")
                .arg(Numbers::TypedNumber::numberText(range.start(), 'g', 6),
                     Numbers::TypedNumber::numberText(range.end(), 'g', 6),
                     Numbers::TypedNumber::numberText(range.delta(), 'g', 6),
                     QString::number(range.length())));
    }
}

void SpectralView::horizontalHeaderClicked(int) { }

void SpectralView::verticalHeaderCustomContextMenuRequested(QPoint const &) { }

Application::IMeasurementPtr SpectralView::measurementAt(int column) const
{
    if (!d->model || column < 0)
        return {};
    // The table is transposed, so its column number is a row number in the model. This holds as
    // long as the proxies between them keep the model's rows in their order.
    QModelIndex const index = d->model->index(column, 0);
    if (!index.isValid() || !index.internalPointer())
        return {};
    // The cast is valid because the index comes straight from the hierarchical model, whose
    // internal pointers are taken as MeasurementNode here. An index of a proxy must not be used in
    // its place.
    auto *node = static_cast<Application::MeasurementNode *>(index.internalPointer());
    Application::IMeasurementPtr const measurement = node->measurement();
    if (!measurement || !d->model->project())
        return {};
    // The lookup gives the project's own shared pointer for the measurement, the one that its
    // remove calls are then handed.
    return d->model->project()->findMeasurement(measurement.data());
}

Application::IMeasurementList SpectralView::headerMeasurements(QPoint const &pos) const
{
    QTableView *table = d->spectrumPanel->table()->tableView();
    QList<int> columns;
    QItemSelectionModel *selection = table->selectionModel();
    if (selection && selection->hasSelection()) {
        // Columns selected from top to bottom take precedence, and single cells count only when
        // there is none. With column 2 fully selected and one cell of column 4, the menu is for
        // column 2 alone.
        QModelIndexList const full = selection->selectedColumns(0);
        for (QModelIndex const &index : full.isEmpty() ? selection->selectedIndexes() : full)
            columns.append(index.column());
    } else {
        // Without a selection the column under the pointer counts. Past the last column columnAt
        // gives -1, which measurementAt answers with null, so the list stays empty and no menu
        // opens.
        columns.append(table->columnAt(pos.x()));
    }
    Application::IMeasurementList measurements;
    for (int column : qAsConst(columns)) {
        Application::IMeasurementPtr const measurement = measurementAt(column);
        // Three selected cells of one column name the same measurement three times; it is taken
        // once, at its first place.
        if (measurement && !measurements.contains(measurement))
            measurements.append(measurement);
    }
    return measurements;
}

QMenu *SpectralView::createHeaderMenu(QPoint const &pos)
{
    Application::IMeasurementList const measurements = headerMeasurements(pos);
    // A null menu tells the caller that there is nothing to act on. Otherwise the caller has to
    // delete the menu, which would else stay a child of the view until the view goes.
    if (measurements.isEmpty())
        return nullptr;
    QString const label = measurementsLabel(measurements);
    // The list goes into the data of the actions, and actionMeasurements reads it back with the
    // same type. An action connected to these slots without such data would give them an empty
    // list.
    QVariant const data = QVariant::fromValue(measurements);
    auto *menu = new QMenu(this);
    QAction *edit = menu->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/edit-icon_16x16.png")),
        tr("Edit %1").arg(label));
    edit->setData(data);
    connect(edit, &QAction::triggered, this, &SpectralView::editMeasurements);
    QAction *remove = menu->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/delete-column-icon_12x12.png")),
        tr("Remove %1").arg(label));
    remove->setData(data);
    connect(remove, &QAction::triggered, this, &SpectralView::maybeRemoveMeasurements);
    if (measurements.size() == 1) {
        auto const measurement
            = qSharedPointerObjectCast<Application::Measurement>(measurements.first());
        // The item is offered for a single measurement, and only if the same call that the export
        // makes yields a spectrum in the current range.
        if (measurement && exportSpectrum(measurement)) {
            menu->addSeparator();
            QAction *exportAction = menu->addAction(
                QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/export-icon_16x16.png")),
                tr("Export %1").arg(measurement->name()));
            exportAction->setData(data);
            connect(exportAction, &QAction::triggered, this,
                    &SpectralView::exportSingleSpectralMeasurement);
        }
    }
    return menu;
}

void SpectralView::horizontalHeaderCustomContextMenuRequested(QPoint const &pos)
{
    QMenu *menu = createHeaderMenu(pos);
    if (!menu)
        return;
    // The position comes in the header's own coordinates, so the header does the mapping and not
    // the table or the view.
    menu->exec(d->spectrumPanel->table()->tableView()->horizontalHeader()->mapToGlobal(pos));
    // exec returns after the chosen action's slot has run, so by now nothing needs the actions or
    // the lists they carry.
    delete menu;
}

void SpectralView::horizontalHeaderDoubleClicked(int section)
{
    Application::IMeasurementPtr const measurement = measurementAt(section);
    // The editing dialog is a replaceable function that may be unset; a double click then does
    // nothing, and neither does one on a section without a measurement.
    if (measurement && viewDialogs().editMeasurements)
        viewDialogs().editMeasurements(this, { measurement });
}

Application::IMeasurementList SpectralView::actionMeasurements() const
{
    // sender() is set only while a slot runs in answer to a signal. Called directly, the slots
    // that use this get an empty list.
    auto *action = qobject_cast<QAction *>(sender());
    return action ? action->data().value<Application::IMeasurementList>()
                  : Application::IMeasurementList();
}

void SpectralView::editMeasurements()
{
    if (viewDialogs().editMeasurements)
        viewDialogs().editMeasurements(this, actionMeasurements());
}

void SpectralView::maybeRemoveMeasurements()
{
    // The measurements the menu item names, whatever is highlighted now.
    Application::IMeasurementList const measurements = actionMeasurements();
    if (measurements.isEmpty())
        return;
    // Any answer but Ok keeps the measurements. Qt::Sheet lets the question appear as a sheet of
    // its window on macOS.
    if (Utils::ask(
            this,
            Utils::okCancelQuestion(
                QMessageBox::Question, tr("Remove measurement"),
                tr("Are you sure you want to remove the measurements currently highlighted?"))
                .withFlags(Qt::Sheet))
        == QMessageBox::Ok)
        removeMeasurements(measurements);
}

void SpectralView::removeMeasurements(Application::IMeasurementList const &measurements)
{
    if (!measurements.isEmpty() && d->model && d->model->project())
        d->model->project()->removeMeasurements(measurements);
}

void SpectralView::maybeRemoveMeasurement()
{
    auto *action = qobject_cast<QAction *>(sender());
    if (!action)
        return;
    // The action has to carry a row number here, unlike those of the header menu, which carry a
    // list of measurements.
    int const row = action->data().toInt();
    if (Utils::ask(this,
                   Utils::okCancelQuestion(QMessageBox::Question, tr("Remove measurement"),
                                           tr("Are you sure you want to remove the measurement?"))
                       .withFlags(Qt::Sheet))
        == QMessageBox::Ok)
        removeMeasurement(row);
}

void SpectralView::removeMeasurement(int row)
{
    Application::IMeasurementPtr const measurement = measurementAt(row);
    // A measurement is found only when both the model and its project exist, so neither is tested
    // again.
    if (measurement)
        d->model->project()->removeMeasurement(measurement);
}

void SpectralView::showSpectralRangeSettings()
{
    auto *popup = new PopupWidget(this);
    // The pop-up deletes itself and the editor in it once closed, so no pointer to either is kept.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowOpacity(0.9);
    auto *editor = new SpectralRangeWidget(popup);
    // Filled before the connection is made, so that loading the current range is not taken for a
    // change by the user.
    editor->setSpectralRange(d->chart->spectralRange());
    connect(editor, &SpectralRangeWidget::spectralRangeChanged, this,
            &SpectralView::setSpectralRange);
    auto *layout = new QHBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    // Sized to its content now, the pop-up keeps room under its range for
    // the reason of a refused Delta, Start or End: it had none, and a
    // reason lay over the range's slider or as a column over Delta.
    Utils::TypedField::keepReasonRoom(editor);
    popup->setFixedSize(editor->sizeHint());
    // With the bar 24 pixels high the pop-up starts at y = 23, over the bar's last pixel row. The
    // height is fixed, so the place is the same when the data page is on show.
    popup->move(mapToGlobal(QPoint(0, d->chartToolBar->height() - 1)));
    popup->show();
}

void SpectralView::showCustomizeAxisDialog()
{
    auto *popup = new PopupWidget(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowOpacity(0.9);
    auto *editor = new SpectralScaleSetup(popup);
    editor->setScaleSettings(d->chart->scaleSettings());
    // The editor emits when it is hidden with changes in it, so closing the pop-up is what applies
    // the scale. Closing hides a widget before its deletion, and the signal therefore still
    // reaches the chart.
    connect(editor, &SpectralScaleSetup::spectralScaleChanged, d->chart,
            &SpectralPlot::setScaleSettings);
    auto *layout = new QHBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    popup->setFixedSize(editor->sizeHint());
    QPoint const corner
        = mapToGlobal(QPoint(d->chartToolBar->width() - 1, d->chartToolBar->height() - 1));
    // The width is subtracted to line up the right edges, so the size must be fixed first. With a
    // bar 600 wide and a pop-up 200 wide, it starts 599 - 200 = 399 pixels from the view's left
    // edge.
    popup->move(corner.x() - popup->width(), corner.y());
    popup->show();
}

QSharedPointer<Spectrane::Spectrum>
SpectralView::exportSpectrum(QSharedPointer<Application::Measurement> measurement) const
{
    if (!measurement)
        return {};
    // With an automatic range the measured spectrum is returned on its own grid, without
    // resampling. A reading that is absent or not spectral fails the cast and gives null.
    if (d->range.autoRange()) {
        Meter::IReadingPtr const reading = measurement->reading();
        auto const *spectral = dynamic_cast<Colorimeter::ISpectralReading *>(reading.data());
        return spectral ? spectral->spectrum() : QSharedPointer<Spectrane::Spectrum>();
    }
    // Method 0 selects linear interpolation and 2 selects lagrange5; any other number keeps
    // lagrange3.
    Application::Measurement::InterpolationMethod routine = &Spectrane::Interpolation::lagrange3;
    if (d->range.interpolationMethod() == 0)
        routine = &Spectrane::Interpolation::linear;
    else if (d->range.interpolationMethod() == 2)
        routine = &Spectrane::Interpolation::lagrange5;
    QSharedPointer<Spectrane::Spectrum> const spectrum
        = measurement->spectrum(d->range.start(), d->range.end(), d->range.delta(), routine);
    // An empty resampled spectrum is turned into null, so callers need one test to know that there
    // is nothing to export.
    return spectrum && spectrum->length() > 0 ? spectrum : QSharedPointer<Spectrane::Spectrum>();
}

void SpectralView::exportSingleSpectralMeasurement()
{
    Application::IMeasurementList const measurements = actionMeasurements();
    if (measurements.size() != 1)
        return;
    auto const measurement
        = qSharedPointerObjectCast<Application::Measurement>(measurements.first());
    // Worked out before the file dialog, so the user is not asked for a path when there is nothing
    // to write. A measurement that failed the cast above is null and ends here too.
    QSharedPointer<Spectrane::Spectrum> const spectrum = exportSpectrum(measurement);
    if (!spectrum)
        return;
    QSettings settings;
    QString const path = Utils::saveFileNameWithSuffix(
        this, tr("Export Spectral File"), SignedExport::startPath(), tr("Spectral Data (*.txt)"));
    if (path.isEmpty())
        return;
    // The path is remembered as soon as it is chosen, whether or not the writing then succeeds.
    settings.setValue(SignedExport::defaultPathKey, QFileInfo(path).absoluteFilePath());
    // Written aside, flushed, checked and renamed into place: a failure
    // keeps an existing file.
    QBuffer buffer;
    QString error;
    // The steps stop at the first that fails, and the path is touched only by the last, when the
    // complete text is already in the buffer. The base name of the chosen file goes into the text
    // as well.
    bool const written = buffer.open(QIODevice::WriteOnly)
        && Spectrane::Spectrum::toFile(*spectrum, &buffer, QFileInfo(path).completeBaseName(),
                                       Spectrane::Spectrum::Readable)
        && Core::writeFileAtomically(path, buffer.data(), &error);
    if (!written) {
        Utils::tell(this, QMessageBox::Warning, tr("Export Spectral File"),
                    tr("The spectrum could not be written to %1: %2\nNothing was "
                       "exported.")
                        .arg(QDir::toNativeSeparators(path), error));
    }
}

void SpectralView::exportData()
{
    SpectralTable *table = d->spectrumPanel->table();
    QLatin1Char const comma(',');
    // The headers are left out of this test, so that titles alone do not pass for data. The text
    // and the test must use the same separator, since a text without values can still consist of
    // separators.
    if (!SignedExport::holdsValues(table->allText(comma, false), comma)) {
        SignedExport::tellNothingToExport(this, QStringLiteral("Spectrum"));
        return;
    }
    // The text is built again through the function passed in, this time with headers and with the
    // separator it is called with.
    SignedExport::run(
        this, [table](QLatin1Char separator) { return table->allText(separator, true); },
        SignedExport::SignEmptyText);
}

void SpectralView::copy()
{
    // The chart is what gets copied, also while the data page is on show; the table answers the
    // Copy key by itself.
    QImage const image = d->chart->image();
    auto *mime = new QMimeData;
    if (!image.isNull())
        mime->setImageData(image);
    // The clipboard takes ownership of the data, which is why it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

// A view just made shows its chart of one spectrum with the MEASUREMENTS
// panel, over the range a new range holds.
QByteArray SpectralView::madeState()
{
    // The keys and value forms must match those of saveState, since restoreState reads both kinds
    // of state in the same way.
    QVariantMap map;
    map.insert(QStringLiteral("SpectralViewMode"), ViewState::shortValue(ChartViewMode));
    map.insert(QStringLiteral("SpectralMode"), ViewState::shortValue(SingleSpectrumMode));
    map.insert(QStringLiteral("IsDataViewVisible"), ViewState::shortValue(1));
    QVariant range;
    range << Spectrane::SpectralRange();
    map.insert(QStringLiteral("SpectralRange"), range);
    return ViewState::write(map);
}

QByteArray SpectralView::saveState() const
{
    QVariantMap map;
    map.insert(QStringLiteral("SpectralViewMode"), ViewState::shortValue(d->viewMode));
    map.insert(QStringLiteral("SpectralMode"), ViewState::shortValue(d->chart->spectralMode()));
    // The user's wish is stored and not the panel's visibility, so a view saved while off screen
    // does not lose its list.
    map.insert(QStringLiteral("IsDataViewVisible"), ViewState::shortValue(d->listWanted ? 1 : 0));
    QVariant range;
    // The range is put into the variant by its own stream operator, which the matching >> in
    // restoreState undoes.
    range << d->chart->spectralRange();
    map.insert(QStringLiteral("SpectralRange"), range);
    return ViewState::write(map);
}

bool SpectralView::restoreState(QByteArray const &state)
{
    QVariantMap map;
    // Nothing has been changed yet at this point, so a state that cannot be read leaves the view
    // as it was.
    if (!ViewState::read(state, map))
        return false;
    short const viewMode = ViewState::toShort(map.value(QStringLiteral("SpectralViewMode")));
    short const mode = ViewState::toShort(map.value(QStringLiteral("SpectralMode")));
    short const listVisible = ViewState::toShort(map.value(QStringLiteral("IsDataViewVisible")));
    Spectrane::SpectralRange range;
    map.value(QStringLiteral("SpectralRange")) >> range;
    // A range no grid can follow (not finite, reversed, or millions of
    // points) keeps the current one.
    if (!range.isEmpty() && usableRange(range))
        setSpectralRange(range);
    // Numbers that are not known modes fall to a defined one: any page but the chart's means the
    // data page, and any mode but the multiple one means a single spectrum.
    setViewMode(viewMode == ChartViewMode ? ChartViewMode : DataViewMode);
    setSpectralMode(mode == MultipleSpectraMode ? MultipleSpectraMode : SingleSpectrumMode);
    d->listWanted = listVisible != 0;
    d->listPanel->setVisible(d->listWanted);
    // Also true when the range was refused, since the rest of the state has been applied.
    return true;
}

} // namespace PEXARO_VIEWS_NAMESPACE
