#include "workspaceviewslots.h"

#include "../../workspacecomponents.h"
#include "../../workspaceviews.h"
#include "flickerrecalculation.h"
#include "viewtable.h"
#include "workspaceframe.h"
#include "workspacemeasurements.h"
#include "workspacepropertyvalues.h"
#include "workspaceviewstack.h"

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurementproxymodel.h>
#include <corvane/serialization/variantcheck.h>
#include <corvane/shell/iview.h>
#include <corvane/workspace/iviewwidget.h>

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QStackedLayout>
#include <QToolBar>

namespace Pexaro {
namespace Internal {

using ViewSlot = WorkspaceViewStack::ViewSlot;

namespace {

using FieldVisibility = QList<QPair<Application::MeasurementDataFieldPtr, bool>>;

// Whether each data field of a view's own lists shows. A field set to show
// automatically keeps its visibility when its state is restored: a view
// given back its earlier state would keep a field that a refused state
// showed or hid.
FieldVisibility fieldVisibility(QWidget *view)
{
    FieldVisibility shown;
    for (auto *proxy : view->findChildren<Application::MeasurementProxyModel *>())
        for (Application::MeasurementDataFieldPtr const &field : proxy->fields())
            if (field)
                shown.append({ field, field->isVisible() });
    return shown;
}

} // namespace

WorkspaceViewSlots::WorkspaceViewSlots(Host &host, WorkspaceViewStack &views,
                                       WorkspaceFrame const &frame,
                                       WorkspaceMeasurements const &measurements,
                                       WorkspacePropertyValues const &properties,
                                       FlickerRecalculation const &flicker)
    : m_host(host)
    , m_views(views)
    , m_frame(frame)
    , m_measurements(measurements)
    , m_properties(properties)
    , m_flicker(flicker)
{ }

void WorkspaceViewSlots::create(QObject *owner)
{
    m_views.viewActionGroup = new QActionGroup(owner);
    m_views.viewActionGroup->setExclusive(true);
    // The creators as they are now: a view built later is the one this
    // workspace would have built at once.
    WorkspaceComponents const &components = workspaceComponents();
    for (int index = 0; index < WorkspaceComponents::ViewCount; ++index) {
        if (!components.views[index].create)
            continue;
        ViewInfo const info = viewInfo(index);
        auto *action = new QAction(QIcon(info.icon), info.name, owner);
        action->setCheckable(true);
        action->setToolTip(info.toolTip);
        QObject::connect(action, &QAction::triggered, owner,
                         [this, index]() { m_host.showView(index); });
        m_frame.viewToolBar->addAction(action);
        m_views.viewActionGroup->addAction(action);
        while (m_views.viewActions.size() < index)
            m_views.viewActions.append(nullptr);
        m_views.viewActions.append(action);

        ViewSlot slot;
        slot.index = index;
        slot.create = components.views[index].create;
        slot.madeState = components.views[index].madeState;
        slot.name = info.name;
        slot.action = action;
        slot.page = new QWidget(m_frame.viewArea);
        m_views.stackedLayout->addWidget(slot.page);
        m_views.viewSlots.append(slot);
    }
    // The view shown first is built now, then the flicker settings are
    // those of a Flicker view just made, built or not.
    if (!m_views.viewSlots.isEmpty())
        buildView(0);
    for (ViewSlot const &slot : qAsConst(m_views.viewSlots)) {
        if (slot.index != FlickerViewIndex || slot.view)
            continue;
        m_host.takeFlickerSettings(components.flickerViewSettings ? components.flickerViewSettings()
                                                                  : Pexaro::FlickerSettings());
    }
    m_views.viewsMade = true;
}

void WorkspaceViewSlots::buildViews(int group, QString const *name)
{
    if (group != 0)
        return;
    for (int position = 0; position < m_views.viewSlots.size(); ++position) {
        ViewSlot const &slot = m_views.viewSlots.at(position);
        if (!slot.view && slot.create && (!name || slot.name == *name))
            buildView(position);
    }
}

void WorkspaceViewSlots::buildView(int position)
{
    ViewSlot &slot = m_views.viewSlots[position];
    WorkspaceComponents::ViewCreator const create = slot.create;
    // Made once: a creator that makes nothing leaves its page empty.
    slot.create = nullptr;
    Application::IViewWidget *view = create ? m_host.makeView(create) : nullptr;
    if (!view)
        return;
    ViewInfo const info = viewInfo(slot.index);
    view->setName(info.name);
    if (auto *shown = dynamic_cast<IWorkspaceView *>(view))
        shown->setModel(m_measurements.model);
    view->setObjectName(info.objectName);
    view->setWindowTitle(info.title);
    adoptFlickerView(view);
    view->setAction(slot.action);
    slot.view = view;
    placeBuiltView(position);
    // Views built while the workspace loads wait with the others.
    if (m_host.viewsPaused())
        view->pause();
    tellBuiltView(view);
    ViewSlot &built = m_views.viewSlots[position];
    if (built.hasState) {
        QByteArray const state = built.state;
        built.state.clear();
        built.hasState = false;
        view->restoreState(state);
    }
}

// The view takes its page's place in the stack; the views are listed in
// the stack's order, as they were when all were built at once.
void WorkspaceViewSlots::placeBuiltView(int position)
{
    ViewSlot &slot = m_views.viewSlots[position];
    int const page = m_views.stackedLayout->indexOf(slot.page);
    m_views.stackedLayout->insertWidget(page, slot.view);
    // The page shown so far gives way to its view, not to the next page.
    if (m_views.stackedLayout->currentWidget() == slot.page)
        m_views.stackedLayout->setCurrentIndex(page);
    m_views.stackedLayout->removeWidget(slot.page);
    delete slot.page;
    slot.page = nullptr;
    QSizePolicy::Policy const policy = page == m_views.stackedLayout->currentIndex()
        ? QSizePolicy::Preferred
        : QSizePolicy::Ignored;
    slot.view->setSizePolicy(policy, policy);
    QList<Application::IViewWidget *> built;
    for (ViewSlot const &each : qAsConst(m_views.viewSlots))
        if (each.view)
            built.append(each.view);
    m_host.relistViews(built);
}

// The Flicker view edits the workspace's flicker settings. The one built
// first hands the workspace its settings, as the Flicker view always did;
// one built later was started with the same.
void WorkspaceViewSlots::adoptFlickerView(Application::IViewWidget *view)
{
    auto *flicker = dynamic_cast<IFlickerSettingsView *>(view);
    if (!flicker)
        return;
    if (!m_views.viewsMade)
        m_host.takeFlickerSettings({ flicker->flickerFilter(),
                                     flicker->overrideMaximumFlickerSearchFrequency(),
                                     flicker->maximumFlickerSearchFrequency() });
    m_host.followFlickerView(view);
}

void WorkspaceViewSlots::tellBuiltView(Application::IViewWidget *view) const
{
    // The Trend view plots flicker quantities with the filter of the
    // Flicker view.
    bool const flickerView = m_views.hasView(FlickerViewIndex);
    if (flickerView && view->name() == viewInfo(TrendViewIndex).name)
        if (auto *trend = dynamic_cast<IFlickerFilterView *>(view))
            trend->setFlickerFilter(m_flicker.filter());
    auto *follower = dynamic_cast<IWorkspacePropertyView *>(view);
    for (QPair<int, QVariant> const &property : qAsConst(m_views.announced)) {
        if (follower)
            follower->workspacePropertyChanged(property.first, property.second);
        tellProperty(view, property.first);
    }
}

// What the workspace hands a view when a property changes.
void WorkspaceViewSlots::tellProperty(int id) const
{
    for (ViewSlot const &slot : qAsConst(m_views.viewSlots))
        if (slot.view)
            tellProperty(slot.view, id);
}

void WorkspaceViewSlots::tellProperty(Application::IViewWidget *view, int id) const
{
    QString const name = view->name();
    switch (id) {
    case RGBColorProfileId:
        if (m_properties.rgbColorProfile && name == QLatin1String("RGB"))
            if (auto *rgb = dynamic_cast<IColorProfileView *>(view))
                rgb->setColorProfile(*m_properties.rgbColorProfile);
        break;
    case CRIReferenceId:
        if (name == QLatin1String("CRI"))
            if (auto *cri = dynamic_cast<ICRIReferenceView *>(view))
                cri->setReference(m_properties.criReference);
        break;
    case FlickerFilterId:
        if (name == QLatin1String("Flicker")) {
            if (auto *flicker = dynamic_cast<IFlickerSettingsView *>(view)) {
                flicker->setFlickerFilter(m_flicker.filter());
                flicker->setMaximumFlickerSearchFrequency(m_flicker.frequency());
                flicker->setOverrideMaximumFlickerSearchFrequency(m_flicker.overrideFrequency());
            }
        } else if (name == QLatin1String("Trend")) {
            if (auto *trend = dynamic_cast<IFlickerFilterView *>(view))
                trend->setFlickerFilter(m_flicker.filter());
        }
        break;
    default:
        break;
    }
}

bool WorkspaceViewSlots::restoreViewStates(QVariantMap const &states,
                                           std::function<void()> const &onRefusal)
{
    // What each view named had before, to be given back on a refusal: a
    // built view's own state and its fields' visibility, or the state kept
    // for one not built.
    struct Before
    {
        int position;
        bool built;
        QByteArray state;
        bool hasState;
        FieldVisibility fields;
    };
    QList<Before> before;
    // Last first: a field that views share is given back as the first of
    // them to change it found it.
    auto undo = [&] {
        for (auto each = before.crbegin(); each != before.crend(); ++each) {
            ViewSlot &slot = m_views.viewSlots[each->position];
            if (each->built) {
                for (auto const &field : each->fields)
                    field.first->setVisible(field.second);
                slot.view->restoreState(each->state);
            } else {
                slot.state = each->state;
                slot.hasState = each->hasState;
            }
        }
    };
    for (int position = 0; position < m_views.viewSlots.size(); ++position) {
        ViewSlot &slot = m_views.viewSlots[position];
        auto const entry = states.constFind(slot.view ? slot.view->name() : slot.name);
        if (entry == states.constEnd())
            continue;
        QByteArray const bytes = entry.value().toByteArray();
        if (!slot.view && slot.create) {
            // Every view reads its state as one variant map and refuses any
            // other: a state of that form waits for its view. Any other is
            // left to the view to refuse.
            QVariantMap unused;
            if (Application::readStateMap(bytes, unused)
                && !viewInfo(slot.index).stateReachesWorkspace) {
                before.append({ position, false, slot.state, slot.hasState, {} });
                slot.state = bytes;
                slot.hasState = true;
                continue;
            }
            buildView(position);
        }
        Application::IViewWidget *view = m_views.viewSlots.at(position).view;
        if (!view)
            continue;
        before.append({ position, true, view->saveState(), false, fieldVisibility(view) });
        if (!view->restoreState(bytes) && onRefusal) {
            onRefusal();
            undo();
            return false;
        }
    }
    return true;
}

} // namespace Internal
} // namespace Pexaro
