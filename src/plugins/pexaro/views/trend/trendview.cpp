/*
 * Plots one chosen quantity of the measurements and can list the same measurements beside the
 * plot. setModel() gives the source model to the chart directly and to the list through a proxy,
 * then refills the field model behind the combo box, whose index changes reach the chart through
 * chartFieldChanged(). The chart alone keeps the x-axis space and the flicker filter; the button
 * and the fields are set from it. Pausing takes the models off and resuming puts them back from
 * the pointer kept here. restoreState() can select a field only after setModel() has filled the
 * box.
 */
#include "trendview.h"

#include "../viewbinding.h"

#include "trendchartfields.h"

#include "../common/measurementslistview.h"
#include "../common/measurementslistwidget.h"
#include "../common/readingformatter.h"
#include "../common/viewframe.h"
#include "../common/viewstate.h"

#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementchartfield.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspacewidget.h>

#include <utils/widgets/skinnysplitter.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {

namespace FieldId = Application::DataFieldId;
namespace Internal {

namespace {

// The list shows the name and the fields that are visible.
void showVisibleFields(QTreeView *list, Application::MeasurementProxyModel const *proxy)
{
    QList<Application::MeasurementDataFieldPtr> const fields = proxy->fields();
    // Column numbers are positions in the proxy's field list. Column 0 is skipped, so the name is
    // never hidden here; a null entry is hidden like an invisible field.
    for (int column = 1; column < fields.size(); ++column)
        list->setColumnHidden(column, !fields.at(column) || !fields.at(column)->isVisible());
}

} // namespace

// The raw pointers own nothing: the objects are freed through their Qt parents. Two sets of fields
// are held: proxy has the columns of the list, fields has the quantities offered in the combo box.
class TrendViewPrivate
{
public:
    QToolBar *toolBar = nullptr;
    TrendPlot *chart = nullptr;
    // Turns null by itself when the model is destroyed, so a later onResumed() passes on null and
    // not a dangling pointer.
    QPointer<QAbstractItemModel> model;
    QToolButton *xAxisButton = nullptr;
    QComboBox *fieldBox = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    MeasurementsListView *list = nullptr;
    MeasurementsListWidget *panel = nullptr;
    Application::MeasurementProxyModel *proxy = nullptr;
    QAction *sequence = nullptr;
    QAction *dateTime = nullptr;
    Application::MeasurementChartFieldModel *fields = nullptr;
};

} // namespace Internal

using namespace Internal;

TrendView::TrendView(Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(QStringLiteral("Trend View"), workspace)
    , d(new TrendViewPrivate)
{
    d->proxy = new Application::MeasurementProxyModel(this);
    // The workspace, its application and the manager may each be null; the proxy is then left
    // without a colour map.
    Application::IApplication *application = workspace ? workspace->application() : nullptr;
    if (Application::MeasurementManager *manager
        = application ? application->measurementManager() : nullptr)
        d->proxy->setColorMap(manager->colorMap());
    d->fields = new Application::MeasurementChartFieldModel(this);
    d->splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    QWidget *container = Internal::frameChartSide(this, d->splitter);
    d->chart = new TrendPlot(container);

    d->toolBar = new QToolBar(tr("Trend View Toolbar"), this);
    d->toolBar->setIconSize(QSize(16, 16));
    d->toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    d->toolBar->setStyleSheet(QStringLiteral("QToolBar { border: 0px }"));
    d->toolBar->setContentsMargins(0, 0, 0, 0);
    d->toolBar->setFixedHeight(24);

    // Must come after the chart and the field model are made: it connects actions to the chart,
    // reads the chart's x-axis space and puts the field model into the combo box.
    fillToolBar();

    // A splitter takes in a widget made as its child, so the order of creation decides the indexes
    // used below: the panel comes after the chart side.
    d->panel = new MeasurementsListWidget(d->splitter);
    d->list = d->panel->measurementList();

    Internal::fillChartSide(container, d->toolBar, d->chart);
    d->splitter->setStretchFactor(0, 7);
    // An explicit hide holds even when the view itself is shown later, until toggleDataView()
    // reverses it.
    d->panel->hide();
    d->splitter->setCollapsible(1, false);
}

void TrendView::fillToolBar()
{
    QAction *list = d->toolBar->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/table_16x16.png")),
        tr("Toggle measurement list"));
    connect(list, &QAction::triggered, this, &TrendView::toggleDataView);
    QAction *grid = d->toolBar->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/grid_32x32.png")),
        tr("Toggle Grid"));
    connect(grid, &QAction::triggered, d->chart, &TrendPlot::toggleGrid);
    QAction *symbols = d->toolBar->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/graph_symbol_20x20.png")),
        tr("Toggle Symbols"));
    connect(symbols, &QAction::triggered, d->chart, &TrendPlot::toggleSymbols);

    d->xAxisButton = new QToolButton(d->toolBar);
    d->xAxisButton->setPopupMode(QToolButton::MenuButtonPopup);
    d->xAxisButton->setIconSize(QSize(16, 16));
    auto *menu = new QMenu(d->xAxisButton);
    d->sequence = menu->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/sequence_12x12.png")),
        tr("Sequence"));
    d->dateTime = menu->addAction(
        QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/date_and_time_12x12.png")),
        tr("Date/Time"));
    connect(d->sequence, &QAction::triggered, this, [this] { plotSpaceChanged(SequenceSpace); });
    connect(d->dateTime, &QAction::triggered, this, [this] { plotSpaceChanged(DateTimeSpace); });
    d->xAxisButton->setMenu(menu);
    // Both actions have to exist by now, because one of them becomes the button's default action.
    updateSpaceAction();
    d->toolBar->addWidget(d->xAxisButton);

    d->fieldBox = new QComboBox(d->toolBar);
    d->fieldBox->setProperty("hideicon", true);
    d->fieldBox->setProperty("notelideasterisk", true);
    d->fieldBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    d->fieldBox->setMinimumContentsLength(20);
    d->fieldBox->setModel(d->fields);
    d->fieldBox->setMaxVisibleItems(40);
    d->fieldBox->setContextMenuPolicy(Qt::CustomContextMenu);
    // Connected after the still empty field model is set, so the slot first runs when setModel()
    // or restoreState() changes the index.
    connect(d->fieldBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TrendView::chartFieldChanged);
    d->toolBar->addWidget(d->fieldBox);
}

TrendView::~TrendView()
{
    // The models are detached while d and the child widgets still exist; d is freed after this
    // body, and the children by the base class after that.
    d->chart->setModel(nullptr);
    d->list->setModel(nullptr);
    d->proxy->setSourceModel(nullptr);
}

// The empty handler leaves the event accepted, so a right click is not passed on to the parent
// widget.
void TrendView::contextMenuEvent(QContextMenuEvent *) { }

void TrendView::setModel(QAbstractItemModel *model)
{
    // Remembered apart from the proxy and the chart, since onPaused() clears both of those.
    d->model = model;
    d->proxy->setSourceModel(model);
    d->list->setModel(d->proxy);
    d->chart->setModel(model);

    using Application::MeasurementDataFieldPtr;
    using Application::MeasurementTextDataField;
    QString const colorimetry = QStringLiteral("Colorimetry");
    // The first arg() fills the lowest marker, %1, with the degree sign and leaves "%2 °K"; the
    // second puts a literal "%1" in place of %2. The result "%1 °K" has one marker left for the
    // value.
    QString const cctFormat = QStringLiteral("%2 %1K").arg(QChar(0x00B0)).arg(QStringLiteral("%1"));
    d->proxy->setFields({
        MeasurementDataFieldPtr(new MeasurementTextDataField(
            &ReadingFormatter::name, FieldId::ViewColumn, QStringLiteral("Name"),
            QStringLiteral("Name"), QStringLiteral("General"), false, false, false)),
        MeasurementDataFieldPtr(new MeasurementTextDataField(
            &ReadingFormatter::dataX, FieldId::X, QStringLiteral("X"), QStringLiteral("X"),
            colorimetry, 1.0, QString(), true, false, true)),
        MeasurementDataFieldPtr(new MeasurementTextDataField(
            &ReadingFormatter::dataY, FieldId::Y, QStringLiteral("Y"), QStringLiteral("Y"),
            colorimetry, 1.0, QString(), true, false, true)),
        MeasurementDataFieldPtr(new MeasurementTextDataField(
            &ReadingFormatter::dataZ, FieldId::Z, QStringLiteral("Z"), QStringLiteral("Z"),
            colorimetry, 1.0, QString(), true, false, true)),
        MeasurementDataFieldPtr(new MeasurementTextDataField(
            &ReadingFormatter::dataCCT, FieldId::CCT, tr("CCT"), tr("CCT"), colorimetry, 1.0,
            cctFormat, true, false, true)),
    });

    // Has to follow setFields(), because it reads the visibility of the new fields.
    showVisibleFields(d->list, d->proxy);

    d->fields->clear();
    QList<Application::MeasurementChartFieldPtr> const fields = trendChartFields();
    d->fields->addFields(fields);
    // The new flicker fields follow the filter the chart keeps.
    setFlickerFilter(d->chart->flickerFilter());
    // The chart must receive a field from the new set either way. Setting index 0 from -1 emits
    // the change signal and so runs chartFieldChanged(); an index that is already valid would emit
    // nothing, so the slot is called directly.
    if (d->fieldBox->count() > 0) {
        if (d->fieldBox->currentIndex() < 0)
            d->fieldBox->setCurrentIndex(0);
        else
            chartFieldChanged(d->fieldBox->currentIndex());
        d->fieldBox->setEnabled(true);
    } else {
        d->fieldBox->setEnabled(false);
    }
}

QAbstractItemModel *TrendView::model() const
{
    return d->model;
}

Spectrane::DigitalFilterPtr TrendView::flickerFilter() const
{
    return d->chart->flickerFilter();
}

void TrendView::setFlickerFilter(Spectrane::DigitalFilterPtr filter)
{
    d->chart->setFlickerFilter(filter);
    // Only flicker fields take a filter; the cast gives null for the others, which are skipped.
    // The fields are changed in place, without a new setChartField().
    for (Application::MeasurementChartFieldPtr const &field : d->fields->fields())
        if (auto *flicker = qobject_cast<FlickerChartField *>(field.data()))
            flicker->setFilter(filter);
    // The flicker quantities are computed anew at the next redraw.
    d->chart->invalidateValues();
}

// Also runs with row -1 when restoreState() clears the selection. A null field empties the
// tooltip.
void TrendView::chartFieldChanged(int row)
{
    d->chart->setChartField(d->fields->fieldAtRow(row));
    Application::MeasurementChartFieldPtr const field = d->fields->fieldAtRow(row);
    d->fieldBox->setToolTip(field ? field->headerText() : QString());
}

void TrendView::updateSpaceAction()
{
    // Reads the space back from the chart, so the button shows what is in force. The default
    // action also gives the button its icon, and a press on its face triggers that action again.
    if (d->chart->xAxisSpace() == SequenceSpace)
        d->xAxisButton->setDefaultAction(d->sequence);
    else if (d->chart->xAxisSpace() == DateTimeSpace)
        d->xAxisButton->setDefaultAction(d->dateTime);
}

void TrendView::plotSpaceChanged(int space)
{
    d->chart->setXAxisSpace(XAxisSpace(space));
    updateSpaceAction();
}

void TrendView::toggleDataView()
{
    // isHidden() tells the panel's own state. isVisible() would also be false while the whole view
    // is hidden, and the toggle would then show a panel that is already switched on.
    d->panel->setVisible(d->panel->isHidden());
}

void TrendView::onPaused()
{
    // d->model stays set, so model() still answers it during the pause and onResumed() can attach
    // it again.
    d->proxy->setSourceModel(nullptr);
    d->list->setModel(nullptr);
    d->chart->setModel(nullptr);
}

void TrendView::onResumed()
{
    d->proxy->setSourceModel(d->model);
    d->list->setModel(d->proxy);
    // Applied once the list has its model back; it also picks up fields whose visibility changed
    // during the pause.
    showVisibleFields(d->list, d->proxy);
    d->chart->setModel(d->model);
}

void TrendView::copy()
{
    QImage const image = d->chart->image();
    auto *mime = new QMimeData;
    if (!image.isNull())
        mime->setImageData(image);
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

// A view just made plots the first of its chart fields over the sequence
// of the measurements.
QByteArray TrendView::madeState()
{
    // The keys must stay the same as in saveState(), since restoreState() reads both.
    QVariantMap map;
    map.insert(QStringLiteral("ChartField"), 0);
    map.insert(QStringLiteral("XAxisSpace"), ViewState::shortValue(SequenceSpace));
    return ViewState::write(map);
}

QByteArray TrendView::saveState() const
{
    QVariantMap map;
    // The field is saved as a row number, so its meaning depends on the order of
    // trendChartFields(). It is -1 when nothing is selected.
    map.insert(QStringLiteral("ChartField"), d->fieldBox->currentIndex());
    map.insert(QStringLiteral("XAxisSpace"), ViewState::shortValue(d->chart->xAxisSpace()));
    return ViewState::write(map);
}

bool TrendView::restoreState(QByteArray const &state)
{
    QVariantMap map;
    // Unreadable bytes leave the view as it was.
    if (!ViewState::read(state, map))
        return false;
    short const space = ViewState::toShort(map.value(QStringLiteral("XAxisSpace")));
    short const field = ViewState::toShort(map.value(QStringLiteral("ChartField")));
    plotSpaceChanged(space);
    // With 5 fields, row 4 is selected while 5 or -1 clears the selection. Before setModel() the
    // box is empty, so every row ends as -1.
    d->fieldBox->setCurrentIndex(field >= 0 && field < d->fieldBox->count() ? field : -1);
    return true;
}

TrendPlot *TrendView::chart() const
{
    return d->chart;
}

QComboBox *TrendView::chartFieldBox() const
{
    return d->fieldBox;
}

QToolButton *TrendView::xAxisButton() const
{
    return d->xAxisButton;
}

QAction *TrendView::sequenceAction() const
{
    return d->sequence;
}

QAction *TrendView::dateTimeAction() const
{
    return d->dateTime;
}

MeasurementsListWidget *TrendView::listPanel() const
{
    return d->panel;
}

Application::MeasurementChartFieldModel *TrendView::chartFields() const
{
    // Refilled by each setModel(), so a field taken from it earlier may no longer be in it.
    return d->fields;
}

Application::MeasurementProxyModel *TrendView::measurementProxy() const
{
    // Has no source model between onPaused() and onResumed().
    return d->proxy;
}

} // namespace PEXARO_VIEWS_NAMESPACE
