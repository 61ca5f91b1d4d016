/*
 * Shows one measurement model twice, as an a*b* chart and as a list of L*a*b* columns. The chart
 * watches the model directly, while the list goes through a proxy whose columns come from
 * initializeFields(). Pausing detaches both sides but keeps the model in m_model, from which
 * resuming attaches them again. When the workspace's reference sample changes, it is handed to the
 * two difference fields and their columns are invalidated. Saving and restoring run through the
 * stream operators, which carry an empty map.
 */
#include "labview.h"

#include "labplot.h"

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
#include <meter/ireading.h>
#include <utils/widgets/skinnysplitter.h>

#include <QAction>
#include <QClipboard>
#include <QDataStream>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolBar>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {

namespace FieldId = Application::DataFieldId;

namespace {

// Follows the chain from workspace to colour map and gives null as soon as one link is missing, so
// a view without a workspace can still be built.
Application::MeasurementColorMap const *labViewColorMapOf(Application::IWorkspaceWidget *workspace)
{
    Application::IApplication *application = workspace ? workspace->application() : nullptr;
    Application::MeasurementManager *manager
        = application ? application->measurementManager() : nullptr;
    return manager ? manager->colorMap() : nullptr;
}

} // namespace

LabView::LabView(Application::IWorkspaceWidget *workspaceWidget)
    : Application::IViewWidget(QStringLiteral("Lab View"), workspaceWidget)
    , m_proxy(new Application::MeasurementProxyModel(this))
{
    m_proxy->setColorMap(labViewColorMapOf(workspaceWidget));
    m_splitter = new Utils::SkinnySplitter(Qt::Horizontal, this);
    QWidget *chartSide = Internal::frameChartSide(this, m_splitter);
    m_chart = new LabPlot(chartSide);

    m_toolBar = new QToolBar(QStringLiteral("Lab View Toolbar"), this);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { border: 0px }"));
    m_toolBar->setContentsMargins(0, 0, 0, 0);
    m_toolBar->setFixedHeight(24);
    m_toggleList
        = new QAction(QIcon(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/table_16x16.png")),
                      tr("Toggle measurement list"), this);
    // A plain trigger: toggleDataView() reads the current state from the list itself, so there is
    // no checked state to keep in step.
    m_toggleList->setCheckable(false);
    m_toolBar->addAction(m_toggleList);
    connect(m_toggleList, &QAction::triggered, this, &LabView::toggleDataView);

    m_listWidget = new MeasurementsListWidget(m_splitter);
    m_listView = m_listWidget->measurementList();

    Internal::fillChartSide(chartSide, m_toolBar, m_chart);
    // The factors go by position in the splitter, so they depend on the order in which its widgets
    // were added: position 0 gets 7 parts of the stretch, position 1 gets 2.
    m_splitter->setStretchFactor(0, 7);
    m_splitter->setStretchFactor(1, 2);

    // Comes before the connection below, because the slot looks the fields up in m_fields and
    // would skip them, losing the reference, if they were not there yet.
    initializeFields();
    // The difference columns measure against the workspace's reference
    // sample, as the workspace's own fields of the same ids do.
    if (workspaceWidget)
        connect(workspaceWidget, &Application::IWorkspaceWidget::propertyChanged, this,
                &LabView::workspacePropertyChanged);
}

LabView::~LabView() = default;

// The order of the list is the order of the columns. The same shared field objects go into
// m_fields and into the proxy, so a reference sample set through the map also reaches the field
// behind the column.
void LabView::initializeFields()
{
    using Field = Bound::LSpaceDataField;
    QString const group = QStringLiteral("Lab/Luv");
    QString const format = QStringLiteral("%1");
    // The Greek capital delta, placed before E*ab and H*ab in the two difference headers.
    QString const delta = QString(QChar(0x0394));
    auto lspace
        = [&](Field::LSpaceDataType kind, int id, QString const &name, QString const &header) {
              return Application::MeasurementDataFieldPtr(
                  new Field(kind, id, name, header, group, 1.0, format, false, true, false));
          };
    QList<Application::MeasurementDataFieldPtr> fields;
    fields << Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
        &Bound::MeasurementDataFormatter::measurementName, 0, QStringLiteral("Name"),
        QStringLiteral("Name"), QStringLiteral("General"), false, false, false));
    fields << lspace(Field::L, FieldId::LStar, tr("L*"), tr("L*"));
    fields << lspace(Field::a, FieldId::AStar, tr("a*"), tr("a*"));
    fields << lspace(Field::b, FieldId::BStar, tr("b*"), tr("b*"));
    fields << lspace(Field::Cab, FieldId::ChromaAB, tr("C*ab (chroma)"), tr("C*ab"));
    fields << lspace(Field::Hab, FieldId::HueAB, tr("h ab (hue)"), tr("h ab"));
    QString const deltaE = QStringLiteral("%1E*ab").arg(delta);
    QString const deltaH = QStringLiteral("%1H*ab").arg(delta);
    fields << lspace(Field::DeltaEab, FieldId::DeltaEAB, deltaE, deltaE);
    fields << lspace(Field::DeltaHab, FieldId::DeltaHAB, deltaH, deltaH);
    for (Application::MeasurementDataFieldPtr const &field : qAsConst(fields))
        m_fields.insert(field->id(), field);
    m_proxy->setFields(fields);
}

// Reacts to the reference sample only. A value of another type converts to a null reading, which
// is handed on like any other.
void LabView::workspacePropertyChanged(int id, QVariant const &value)
{
    if (id != ::Pexaro::LabSample2Id)
        return;
    Meter::IReadingPtr const reading = value.value<Meter::IReadingPtr>();
    QList<Application::MeasurementDataFieldPtr> const columns = m_proxy->fields();
    for (int fieldId : { FieldId::DeltaEAB, FieldId::DeltaHAB }) {
        // An id missing from the map gives a null pointer here, and the loop moves on to the next
        // field.
        auto *field = qobject_cast<Bound::LSpaceDataField *>(m_fields.value(fieldId).data());
        if (!field)
            continue;
        field->setReferenceSample(reading);
        // The proxy is told the column by position, found by comparing field pointers. In the
        // order set by initializeFields(), these are columns 6 and 7, with the name at 0.
        m_proxy->invalidateField(columns.indexOf(m_fields.value(fieldId)));
    }
}

bool LabView::canExportData() const
{
    return false;
}

void LabView::exportData() { }

void LabView::setModel(QAbstractItemModel *model)
{
    // Remembered apart from the proxy's source, which onPaused() clears, so that onResumed() knows
    // what to attach.
    m_model = model;
    attach(model);
}

void LabView::attach(QAbstractItemModel *model)
{
    m_proxy->setSourceModel(model);
    m_listView->setModel(m_proxy);
    // The chart observes the measurement model itself, not the proxy.
    m_chart->setModel(model);
}

QAbstractItemModel *LabView::model() const
{
    return m_model;
}

// Without a model the chart disconnects, drops its points and shows its hint. It follows no
// changes while paused.
void LabView::onPaused()
{
    m_proxy->setSourceModel(nullptr);
    m_listView->setModel(nullptr);
    m_chart->setModel(nullptr);
}

void LabView::onResumed()
{
    // The chart reads all rows again, so changes made during the pause are picked up. If the model
    // was destroyed meanwhile, m_model is null and both sides stay empty.
    attach(m_model);
}

void LabView::copy()
{
    QImage const image = m_chart->image();
    auto *mime = new QMimeData;
    // The image is null when the plot has no size; the mime data is then set without a picture.
    if (!image.isNull())
        mime->setImageData(QVariant(image));
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
}

void LabView::toggleDataView()
{
    // isHidden() tells whether the list itself was hidden. isVisible() would also be false while
    // the whole view is not shown, and the toggle would then go the wrong way.
    m_listWidget->setVisible(m_listWidget->isHidden());
}

void LabView::contextMenuEvent(QContextMenuEvent *) { }

// The view keeps no settings: its state is an empty map.
QByteArray LabView::madeState()
{
    return Internal::ViewState::write(QVariantMap());
}

// Must give the same bytes as madeState(), which writes its empty map without a view. Anything
// added to the operator below has to be added there too.
QByteArray LabView::saveState() const
{
    QVariant variant;
    variant << *this;
    return Internal::ViewState::write(variant.toMap());
}

// Fails only if the bytes cannot be read as a state; the entries of a readable map are ignored,
// and the view stays as it is.
bool LabView::restoreState(QByteArray const &state)
{
    QVariantMap map;
    if (!Internal::ViewState::read(state, map))
        return false;
    QVariant const variant(map);
    variant >> *this;
    return true;
}

void operator<<(QVariant &variant, LabView const &)
{
    // Has to be a map, since saveState() converts the variant with toMap().
    variant = QVariantMap();
}

void operator>>(QVariant const &, LabView &) { }

QDataStream &operator<<(QDataStream &stream, LabView const &view)
{
    QVariant variant;
    variant << view;
    return stream << variant;
}

// The variant is read although nothing is taken from it, which leaves the stream at the data that
// follows the view.
QDataStream &operator>>(QDataStream &stream, LabView &view)
{
    QVariant variant;
    stream >> variant;
    variant >> view;
    return stream;
}

} // namespace PEXARO_VIEWS_NAMESPACE
