/*
 * Bookkeeping over the list of view places, which answers alike for built and waiting views, and
 * over the announced properties, kept at one entry per id.
 */
#include "workspaceviewstack.h"

#include <corvane/workspace/iviewwidget.h>

#include <algorithm>

namespace Pexaro {
namespace Internal {

QVariantMap WorkspaceViewStack::states() const
{
    QVariantMap states;
    for (ViewSlot const &slot : viewSlots) {
        if (slot.view)
            states.insert(slot.view->name(), slot.view->saveState());
        else if (slot.hasState)
            states.insert(slot.name, slot.state);
        else if (slot.create && slot.madeState)
            states.insert(slot.name, slot.madeState());
    }
    return states;
}

bool WorkspaceViewStack::hasView(int index) const
{
    // Compares the table index, not the position in the list: the two differ once a view is left
    // out.
    return std::any_of(viewSlots.cbegin(), viewSlots.cend(),
                       [index](ViewSlot const &slot) { return slot.index == index; });
}

void WorkspaceViewStack::announce(int id, QVariant const &value)
{
    for (auto each = announced.begin(); each != announced.end(); ++each) {
        if (each->first == id) {
            // The erase invalidates the iterator, so the loop must stop here; one match is enough,
            // as no id is held twice. Announcing 1, 2, then 1 again leaves 2, 1.
            announced.erase(each);
            break;
        }
    }
    announced.append({ id, value });
}

} // namespace Internal
} // namespace Pexaro
