// The workspace's views, built when first wanted: the view shown first at
// once, every other one when it is shown, asked for by name, or when all
// are asked for (IWorkspace::view(), views()). Until then a view's action
// is on the view tool bar, a bare page holds its place in the stacked
// layout and a state restored for it waits there. A view built late is
// told what it would have heard had it been built at once: the workspace's
// properties announced so far and the flicker filter, then its state.

#include "colorimeterworkspace.h"

#include "../workspacecomponents.h"
#include "../workspaceviews.h"
#include "colorimeterworkspaceprivate.h"
#include "viewtable.h"

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/serialization/variantcheck.h>
#include <corvane/shell/iview.h>
#include <corvane/workspace/iviewwidget.h>

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QStackedLayout>
#include <QToolBar>

#include <algorithm>

namespace Pexaro {

void ColorimeterWorkspace::createViews()
{
    d->viewActionGroup = new QActionGroup(this);
    d->viewActionGroup->setExclusive(true);
    // The creators as they are now: a view built later is the one this
    // workspace would have built at once.
    WorkspaceComponents const &components = workspaceComponents();
    for (int index = 0; index < WorkspaceComponents::ViewCount; ++index) {
        if (!components.views[index])
            continue;
        Internal::ViewInfo const info = Internal::viewInfo(index);
        auto *action = new QAction(QIcon(info.icon), info.name, this);
        action->setCheckable(true);
        action->setToolTip(info.toolTip);
        connect(action, &QAction::triggered, this, [this, index]() { switchView(index); });
        d->viewToolBar->addAction(action);
        d->viewActionGroup->addAction(action);
        while (d->viewActions.size() < index)
            d->viewActions.append(nullptr);
        d->viewActions.append(action);

        ViewSlot slot;
        slot.index = index;
        slot.create = components.views[index];
        slot.name = info.name;
        slot.action = action;
        slot.page = new QWidget(d->centralWidget);
        d->stackedLayout->addWidget(slot.page);
        d->viewSlots.append(slot);
    }
    // The view shown first is built now, then the flicker settings are
    // those of a Flicker view just made, built or not.
    if (!d->viewSlots.isEmpty())
        buildView(0);
    for (ViewSlot const &slot : qAsConst(d->viewSlots)) {
        if (slot.index != Internal::FlickerViewIndex || slot.view)
            continue;
        FlickerSettings const made
            = components.flickerViewSettings ? components.flickerViewSettings() : FlickerSettings();
        setFlickerFilter(made.filter);
        if (made.overrideFrequency != d->overrideMaximumFlickerSearchFrequency)
            setOverrideMaximumFlickerSearchFrequency(made.overrideFrequency);
        if (made.frequency != d->maximumFlickerSearchFrequency)
            setMaximumFlickerSearchFrequency(made.frequency);
    }
    d->viewsMade = true;
    setViewBuilder([this](int group, QString const *name) { buildViews(group, name); });
}

void ColorimeterWorkspace::buildViews(int group, QString const *name)
{
    if (group != 0)
        return;
    for (int position = 0; position < d->viewSlots.size(); ++position) {
        ViewSlot const &slot = d->viewSlots.at(position);
        if (!slot.view && slot.create && (!name || slot.name == *name))
            buildView(position);
    }
}

void ColorimeterWorkspace::buildView(int position)
{
    ViewSlot &slot = d->viewSlots[position];
    WorkspaceComponents::ViewCreator const create = slot.create;
    // Made once: a creator that makes nothing leaves its page empty.
    slot.create = nullptr;
    setViewParent(d->centralWidget);
    Application::IViewWidget *view = create ? create(this) : nullptr;
    setViewParent(nullptr);
    if (!view)
        return;
    Internal::ViewInfo const info = Internal::viewInfo(slot.index);
    view->setName(info.name);
    if (auto *shown = dynamic_cast<IWorkspaceView *>(view))
        shown->setModel(d->model);
    view->setObjectName(info.objectName);
    view->setWindowTitle(info.title);
    adoptFlickerView(view);
    view->setAction(slot.action);
    slot.view = view;
    placeBuiltView(position);
    // Views built while the workspace loads wait with the others.
    if (isLoading())
        view->pause();
    tellBuiltView(view);
    ViewSlot &built = d->viewSlots[position];
    if (built.hasState) {
        QByteArray const state = built.state;
        built.state.clear();
        built.hasState = false;
        view->restoreState(state);
    }
}

// The view takes its page's place in the stack; the views are listed in
// the stack's order, as they were when all were built at once.
void ColorimeterWorkspace::placeBuiltView(int position)
{
    ViewSlot &slot = d->viewSlots[position];
    int const page = d->stackedLayout->indexOf(slot.page);
    d->stackedLayout->insertWidget(page, slot.view);
    // The page shown so far gives way to its view, not to the next page.
    if (d->stackedLayout->currentWidget() == slot.page)
        d->stackedLayout->setCurrentIndex(page);
    d->stackedLayout->removeWidget(slot.page);
    delete slot.page;
    slot.page = nullptr;
    QSizePolicy::Policy const policy
        = page == d->stackedLayout->currentIndex() ? QSizePolicy::Preferred : QSizePolicy::Ignored;
    slot.view->setSizePolicy(policy, policy);
    for (ViewSlot const &each : qAsConst(d->viewSlots))
        if (each.view)
            removeView(each.view, 0);
    for (ViewSlot const &each : qAsConst(d->viewSlots))
        if (each.view)
            addView(each.view, 0);
}

// The Flicker view edits the workspace's flicker settings. The one built
// first hands the workspace its settings, as the Flicker view always did;
// one built later was started with the same.
void ColorimeterWorkspace::adoptFlickerView(Application::IViewWidget *view)
{
    auto *flicker = dynamic_cast<IFlickerSettingsView *>(view);
    if (!flicker)
        return;
    if (!d->viewsMade) {
        setFlickerFilter(flicker->flickerFilter());
        if (flicker->overrideMaximumFlickerSearchFrequency()
            != d->overrideMaximumFlickerSearchFrequency)
            setOverrideMaximumFlickerSearchFrequency(
                flicker->overrideMaximumFlickerSearchFrequency());
        if (flicker->maximumFlickerSearchFrequency() != d->maximumFlickerSearchFrequency)
            setMaximumFlickerSearchFrequency(flicker->maximumFlickerSearchFrequency());
    }
    connect(view, SIGNAL(filterChanged(Spectrane::DigitalFilterPtr)), this,
            SLOT(onFlickerFilterChanged(Spectrane::DigitalFilterPtr)));
    connect(view, SIGNAL(maximumFlickerSearchFrequencyChanged(bool, qreal)), this,
            SLOT(onMaximumFlickerSearchFrequencyChanged(bool, qreal)));
}

void ColorimeterWorkspace::tellBuiltView(Application::IViewWidget *view)
{
    // The Trend view plots flicker quantities with the filter of the
    // Flicker view.
    bool const flickerView
        = std::any_of(d->viewSlots.cbegin(), d->viewSlots.cend(), [](ViewSlot const &slot) {
              return slot.index == Internal::FlickerViewIndex;
          });
    if (flickerView && view->name() == Internal::viewInfo(Internal::TrendViewIndex).name)
        if (auto *trend = dynamic_cast<IFlickerFilterView *>(view))
            trend->setFlickerFilter(d->flickerFilter);
    auto *follower = dynamic_cast<IWorkspacePropertyView *>(view);
    for (QPair<int, QVariant> const &property : qAsConst(d->announced)) {
        if (follower)
            follower->workspacePropertyChanged(property.first, property.second);
        tellProperty(view, property.first);
    }
}

// What the workspace hands a view when a property changes.
void ColorimeterWorkspace::tellProperty(Application::IViewWidget *view, int id)
{
    QString const name = view->name();
    switch (id) {
    case RGBColorProfileId:
        if (d->rgbColorProfile && name == QLatin1String("RGB"))
            if (auto *rgb = dynamic_cast<IColorProfileView *>(view))
                rgb->setColorProfile(*d->rgbColorProfile);
        break;
    case CRIReferenceId:
        if (name == QLatin1String("CRI"))
            if (auto *cri = dynamic_cast<ICRIReferenceView *>(view))
                cri->setReference(d->criReference);
        break;
    case FlickerFilterId:
        if (name == QLatin1String("Flicker")) {
            if (auto *flicker = dynamic_cast<IFlickerSettingsView *>(view)) {
                flicker->setFlickerFilter(d->flickerFilter);
                flicker->setMaximumFlickerSearchFrequency(d->maximumFlickerSearchFrequency);
                flicker->setOverrideMaximumFlickerSearchFrequency(
                    d->overrideMaximumFlickerSearchFrequency);
            }
        } else if (name == QLatin1String("Trend")) {
            if (auto *trend = dynamic_cast<IFlickerFilterView *>(view))
                trend->setFlickerFilter(d->flickerFilter);
        }
        break;
    default:
        break;
    }
}

Application::IViewWidget *ColorimeterWorkspace::builtView(QString const &name) const
{
    for (ViewSlot const &slot : qAsConst(d->viewSlots))
        if (slot.view && slot.view->name() == name)
            return slot.view;
    return nullptr;
}

QVariantMap ColorimeterWorkspace::viewStates() const
{
    QVariantMap states;
    for (ViewSlot const &slot : qAsConst(d->viewSlots)) {
        if (slot.view)
            states.insert(slot.view->name(), slot.view->saveState());
        else if (slot.hasState)
            states.insert(slot.name, slot.state);
    }
    return states;
}

bool ColorimeterWorkspace::restoreViewStates(QVariantMap const &states,
                                             std::function<void()> const &onRefusal)
{
    // What each view named had before, to be given back on a refusal: a
    // built view's own state, or the state kept for one not built.
    struct Before
    {
        int position;
        bool built;
        QByteArray state;
        bool hasState;
    };
    QList<Before> before;
    auto undo = [&] {
        for (Before const &each : qAsConst(before)) {
            ViewSlot &slot = d->viewSlots[each.position];
            if (each.built) {
                slot.view->restoreState(each.state);
            } else {
                slot.state = each.state;
                slot.hasState = each.hasState;
            }
        }
    };
    for (int position = 0; position < d->viewSlots.size(); ++position) {
        ViewSlot &slot = d->viewSlots[position];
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
                && !Internal::viewInfo(slot.index).stateReachesWorkspace) {
                before.append({ position, false, slot.state, slot.hasState });
                slot.state = bytes;
                slot.hasState = true;
                continue;
            }
            buildView(position);
        }
        Application::IViewWidget *view = d->viewSlots.at(position).view;
        if (!view)
            continue;
        before.append({ position, true, view->saveState(), false });
        if (!view->restoreState(bytes) && onRefusal) {
            onRefusal();
            undo();
            return false;
        }
    }
    return true;
}

} // namespace Pexaro
