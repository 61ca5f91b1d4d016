/*
 * Sets up the panel's frame in the constructor and leaves the tabs to createTabs(), which
 * setVisible(true) and the getters for the tabs and their contents reach on first use. What
 * arrives earlier waits in members: the application for the Data Log tab and one fill function,
 * which createTabs() hands over as its last steps. The Properties tab keeps its widgets twice, in
 * a layout that gives their order and in a hash that finds them by id. Its minimum width feeds the
 * panel's size hint through the layouts between them.
 */
#include "workspaceinspector.h"
#include "ui_workspaceinspector.h"

#include <pexaro/core/properties/propertywidget.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace Pexaro {
namespace Internal {

class WorkspacePropertiesPrivate
{
public:
    QWidget *content = nullptr;
    QScrollArea *scrollArea = nullptr;
    QVBoxLayout *column = nullptr;
    // Keyed by the id a widget had when it was added. Removal asks the widget for its id again, so
    // the id must not change in between.
    QHash<int, PropertyWidget *> properties;
};

class WorkspaceInformationPrivate
{
public:
    QVBoxLayout *column = nullptr;
};

} // namespace Internal

namespace {

QString const workspaceInspectorEmptyText = QStringLiteral("[Empty]");

// With no horizontal scroll bar, content wider than the area is simply cut off, so the owner has
// to ask for enough width itself.
QScrollArea *verticalScrollArea(QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

QVBoxLayout *plainColumn(QWidget *owner)
{
    auto *layout = new QVBoxLayout(owner);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

} // namespace

// ---- Properties tab

WorkspaceProperties::WorkspaceProperties(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::WorkspacePropertiesPrivate)
{
    d->column = new QVBoxLayout;
    d->column->setAlignment(Qt::AlignTop);
    d->column->setSpacing(0);
    d->column->setContentsMargins(0, 16, 0, 0);
    d->scrollArea = verticalScrollArea(this);
    // Lets the content follow the width of the viewport instead of keeping its own preferred size.
    d->scrollArea->setWidgetResizable(true);
    d->content = new QWidget;
    d->content->setLayout(d->column);
    // The content must already have its layout here: QScrollArea does not show a widget whose
    // layout is set afterwards. The area also takes ownership of the content.
    d->scrollArea->setWidget(d->content);
    plainColumn(this)->addWidget(d->scrollArea);
}

WorkspaceProperties::~WorkspaceProperties() = default;

void WorkspaceProperties::addProperty(PropertyWidget *property)
{
    if (!property)
        return;
    d->properties.insert(property->id(), property);
    // The layout is installed on the content, so this also makes the content the widget's parent,
    // and the widget is deleted with it.
    d->column->addWidget(property);
    // minimumSizeHint() depends on the column, so the layouts above have to ask for it again.
    updateGeometry();
}

void WorkspaceProperties::removeProperty(PropertyWidget *property)
{
    if (!property)
        return;
    d->properties.remove(property->id());
    d->column->removeWidget(property);
}

PropertyWidget *WorkspaceProperties::property(int id)
{
    // An unknown id gives null, because operator[] enters a null pointer for it.
    return d->properties[id];
}

void WorkspaceProperties::initializeProperties() { }

QSize WorkspaceProperties::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    // A scroll area's own hint does not grow with its content, so the width is added up here.
    // Content of 240, a scroll bar of 16 and no frame make 256, which replaces a smaller base
    // hint.
    int const column = d->content->minimumSizeHint().width()
        + d->scrollArea->verticalScrollBar()->sizeHint().width() + 2 * d->scrollArea->frameWidth();
    least.setWidth(qMax(least.width(), column));
    return least;
}

// ---- Information tab

WorkspaceInformation::WorkspaceInformation(QWidget *parent)
    : QWidget(parent)
    , d(new Internal::WorkspaceInformationPrivate)
{
    auto *area = verticalScrollArea(this);
    d->column = plainColumn(area);
    d->column->setSizeConstraint(QLayout::SetNoConstraint);
    plainColumn(this)->addWidget(area);
}

WorkspaceInformation::~WorkspaceInformation() = default;

void WorkspaceInformation::addWidget(QString const &, QWidget *widget, bool)
{
    d->column->addWidget(widget);
}

void WorkspaceInformation::removeWidget(QString const &, QWidget *widget)
{
    // Taking a widget out is what a caller of "remove" means; the widget
    // stays alive and with its parent.
    d->column->removeWidget(widget);
}

// ---- The inspector

WorkspaceInspector::WorkspaceInspector(QWidget *parent)
    : QWidget(parent)
{
    // 1. The form: header row, then the tabs once they are built.
    ::Ui::WorkspaceInspector form;
    // The form object is only a set of pointers and may go with the constructor; the widgets it
    // makes belong to the inspector.
    form.setupUi(this);
    m_labelIcon = form.labelIcon;
    m_labelName = form.labelName;
    m_labelDescription = form.labelDescription;
    m_labelExtra = form.labelExtra;
    // The tabs go between the header and the tool bar when they are built.

    // 2. Look and width.
    setStyleSheet(QStringLiteral("QToolBar { border-top: 1px solid #aaaaaa; }"));
    // Never narrower than its tabs' content (the Data Log's check boxes
    // and their texts), which is wider than 100 pixels: a fixed minimum of
    // 100 let a narrow window squeeze it to "Enable Data Loggi".
    setMaximumWidth(400);

    // 3. An empty tool bar closes the panel at the bottom.
    m_toolBar = new QToolBar;
    m_toolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_toolBar->setFixedHeight(24);
    form.verticalLayout_2->addWidget(m_toolBar);

    // 4. The header row shows nothing.
    m_labelName->hide();
    m_labelDescription->hide();
    m_labelExtra->hide();
    m_labelIcon->hide();
}

void WorkspaceInspector::createTabs()
{
    // m_tabs is set before the rest is built, so a fill function that calls properties() or
    // tabWidget() comes back here and returns at once instead of building twice.
    if (m_tabs)
        return;
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    m_information = new WorkspaceInformation;
    m_information->setObjectName(QStringLiteral("tabInformation"));
    m_properties = new WorkspaceProperties;
    m_properties->setObjectName(QStringLiteral("tabProperties"));
    m_dataLog = new WorkspaceDataLog;
    m_dataLog->setObjectName(QStringLiteral("tabDataLogger"));
    m_tabs->addTab(m_information, tr("Information"));
    m_tabs->addTab(m_properties, tr("Properties"));
    m_tabs->addTab(m_dataLog, tr("Data Log"));
    // The cast is not checked: the form's top layout must stay a QVBoxLayout with the header as
    // its item 0.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_tabs);
    // Index 1 is Properties while Information still sits at 0. Once that tab is removed below,
    // Properties moves to index 0 and stays the current one.
    m_tabs->setCurrentIndex(1);

    // Centred tabs with a grey line above the pane.
    m_tabs->setStyleSheet(QStringLiteral("QTabWidget::tab-bar {\n\talignment: center;\n} \n "
                                         "QTabWidget::pane { border-top: 1px solid #8e8e8e; "
                                         "top:-12px;}"));

    // The information tab is not offered.
    m_tabs->removeTab(m_tabs->indexOf(m_information));
    // removeTab() does not delete the page. The pointer is cleared as well, so information()
    // returns null from here on.
    delete m_information;
    m_information = nullptr;

    // A flag of its own, since a null application may have been set on purpose and is passed on
    // too.
    if (m_hasDataLogApplication)
        m_dataLog->setApplication(m_dataLogApplication);
    // Runs last, when the tabs are complete and the Data Log has its application. Moving the
    // function into a local releases what it captured as soon as it has run.
    if (std::function<void()> const fill = std::move(m_fillTabs))
        fill();
}

WorkspaceProperties *WorkspaceInspector::properties() const
{
    // Building on first use changes members in a const getter, which is defined only as long as
    // the inspector itself is not declared const.
    const_cast<WorkspaceInspector *>(this)->createTabs();
    return m_properties;
}

QTabWidget *WorkspaceInspector::tabWidget() const
{
    const_cast<WorkspaceInspector *>(this)->createTabs();
    return m_tabs;
}

void WorkspaceInspector::setVisible(bool visible)
{
    // Hiding does not build: a panel that is only ever hidden keeps its empty frame.
    if (visible)
        createTabs();
    QWidget::setVisible(visible);
}

QSize WorkspaceInspector::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // The tabs' minimum width, held between 200 and the maximum of 400: 150 gives 200, 256 stays
    // 256 and 450 gives 400.
    hint.setWidth(qBound(qMax(200, minimumWidth()), minimumSizeHint().width(), maximumWidth()));
    return hint;
}

WorkspaceDataLog *WorkspaceInspector::dataLogger()
{
    createTabs();
    return m_dataLog;
}

void WorkspaceInspector::whenTabsBuilt(std::function<void()> fill)
{
    if (m_tabs) {
        if (fill)
            fill();
        return;
    }
    // Only one function can wait. A second call before the tabs are built replaces the first.
    m_fillTabs = std::move(fill);
}

WorkspaceInspector::~WorkspaceInspector() = default;

void WorkspaceInspector::setDisplayName(QString const &name)
{
    if (name == m_displayName)
        return;
    m_displayName = name;
    // The placeholder appears only when a name is taken away: the stored name starts empty, so a
    // first call with an empty name returns above.
    m_labelName->setText(name.isEmpty() ? workspaceInspectorEmptyText : name);
}

void WorkspaceInspector::setDescription(QString const &description)
{
    if (description == m_description)
        return;
    m_description = description;
    m_labelDescription->setText(description.isEmpty() ? workspaceInspectorEmptyText : description);
}

void WorkspaceInspector::setMeasurements(
    QList<QSharedPointer<Application::Measurement>> &measurements)
{
    // Lists that share their data are already equal. Otherwise the assignment shares the caller's
    // data, and a later change to either list detaches it.
    if (!m_measurements.isSharedWith(measurements))
        m_measurements = measurements;
}

void WorkspaceInspector::clearMeasurements()
{
    m_measurements.clear();
}

void WorkspaceInspector::addProperty(PropertyWidget *property)
{
    properties()->addProperty(property);
}

void WorkspaceInspector::setDataLoggerApplication(Application::IApplication *application)
{
    if (m_dataLog) {
        m_dataLog->setApplication(application);
        return;
    }
    // The logging manager needs its loggers before any tab exists, so they are made now. The
    // application is kept as a plain pointer and must still be alive when createTabs() passes it
    // on.
    WorkspaceDataLog::makeLoggers(application);
    m_hasDataLogApplication = true;
    m_dataLogApplication = application;
}

void WorkspaceInspector::activateTab(QWidget *tab)
{
    // A tab not built yet cannot be asked for: nothing to bring forward.
    if (tab && m_tabs && m_tabs->indexOf(tab) >= 0)
        m_tabs->setCurrentWidget(tab);
}

} // namespace Pexaro
