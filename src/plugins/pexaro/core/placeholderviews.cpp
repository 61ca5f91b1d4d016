#include "placeholderviews.h"

#include "propertywidget.h"
#include "viewtable.h"

#include <corvane/iworkspacewidget.h>

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace Pexaro {
namespace Internal {

// The base class needs the name before the body runs, so the table is read once in the initializer
// list and again for the other fields.
PlaceholderView::PlaceholderView(int index, Application::IWorkspaceWidget *workspace)
    : Application::IViewWidget(viewInfo(index).name, workspace)
    , m_index(index)
    , m_layout(new QVBoxLayout(this))
{
    ViewInfo const info = viewInfo(index);
    setObjectName(info.objectName);
    setWindowTitle(info.title);
    auto *icon = new QLabel(this);
    icon->setPixmap(QIcon(info.icon).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(info.title, this);
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    // Equal stretches above and below keep the icon and title centred vertically.
    m_layout->addStretch();
    m_layout->addWidget(icon);
    m_layout->addWidget(title);
    m_layout->addStretch();
}

PlaceholderView::~PlaceholderView() = default;

// Any bytes are taken unread, and saveState() returns them unchanged.
bool PlaceholderView::restoreState(QByteArray const &state)
{
    ++restores;
    m_state = state;
    return true;
}

// Profiles are not compared, so handing over the same one twice counts as two calls.
void PlaceholderView::setColorProfile(Spectrane::ColorProfile const &profile)
{
    ++m_profileCalls;
    m_profile = profile;
}

PlaceholderDataView::PlaceholderDataView(Application::IWorkspaceWidget *workspace)
    : PlaceholderView(0, workspace)
{ }

// The counters are cleared one after the other, not as a single step.
void PlaceholderDataView::resetEventCounts()
{
    m_scrollEvents.storeRelease(0);
    m_synchronizeEvents.storeRelease(0);
}

// Returning true marks the two counted events as handled, so they do not reach the base class.
bool PlaceholderDataView::event(QEvent *event)
{
    if (event->type() == ViewEvents::scrollToVisible()) {
        m_scrollEvents.fetchAndAddOrdered(1);
        return true;
    }
    if (event->type() == ViewEvents::synchronize()) {
        m_synchronizeEvents.fetchAndAddOrdered(1);
        return true;
    }
    return PlaceholderView::event(event);
}

PlaceholderFlickerView::PlaceholderFlickerView(Application::IWorkspaceWidget *workspace)
    : PlaceholderView(8, workspace)
{ }

// This overrides the setter of PlaceholderView as well, so the filter goes to flickerFilter() and
// trendFilter() stays unset. No signal is emitted, which keeps a filter set by the program
// distinct from one edited by the user.
void PlaceholderFlickerView::setFlickerFilter(Spectrane::DigitalFilterPtr filter)
{
    ++filterCalls;
    m_flickerFilter = filter;
}

void PlaceholderFlickerView::editFilter(Spectrane::DigitalFilterPtr filter)
{
    m_flickerFilter = filter;
    emit filterChanged(filter);
}

void PlaceholderFlickerView::editMaximumFlickerSearchFrequency(bool enabled, double frequency)
{
    // Both values are stored before the signal, so a slot that reads the getters sees the new
    // pair.
    m_override = enabled;
    m_frequency = frequency;
    emit maximumFlickerSearchFrequencyChanged(enabled, frequency);
}

PlaceholderInspector::PlaceholderInspector()
    : m_name(new QLabel)
    , m_column(new QVBoxLayout)
{
    setObjectName(QStringLiteral("Inspector"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_name);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Properties"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // This stretch stays the last item of the column and pushes the properties to the top;
    // addProperty() relies on it.
    m_column->addStretch();
    page->setLayout(m_column);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    layout->addWidget(scroll);
    setMinimumWidth(220);
}

void PlaceholderInspector::addProperty(PropertyWidget *property)
{
    if (!property)
        return;
    m_properties.append(property);
    // Inserts just before the closing stretch: with two properties the count is 3, so the third
    // goes in at index 2.
    m_column->insertWidget(m_column->count() - 1, property);
}

void PlaceholderInspector::setDisplayName(QString const &name)
{
    m_displayName = name;
    m_name->setText(name);
}

Application::IViewWidget *createPlaceholderDataView(Application::IWorkspaceWidget *workspace)
{
    return new PlaceholderDataView(workspace);
}

Application::IViewWidget *createPlaceholderFlickerView(Application::IWorkspaceWidget *workspace)
{
    return new PlaceholderFlickerView(workspace);
}

IWorkspaceInspector *createPlaceholderInspector()
{
    // Created without a parent, so the caller has to place it in a widget or delete it.
    return new PlaceholderInspector;
}

} // namespace Internal
} // namespace Pexaro
