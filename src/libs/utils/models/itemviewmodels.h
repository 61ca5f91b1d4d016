#pragma once

#include <utils/utils_global.h>

class QAbstractItemModel;
class QAbstractItemView;

namespace Utils {

// Giving an item view another model makes Qt create a new selection model
// for the view and for each of its headers, and leave the old ones alive as
// the widgets' children, still connected to the model they were made for.
// A view whose model is swapped again and again (paused and resumed, a new
// table for each choice) then grows by a few objects and connections each
// time, and every signal of the model walks through all of them.
class UTILS_EXPORT ItemViewModels
{
public:
    // Sets `model` (null for none) on the view and deletes the selection
    // models the view and its headers own and no longer use. A selection
    // model that another widget was given must be taken back from it first.
    static void setModel(QAbstractItemView *view, QAbstractItemModel *model);
    // Deletes the selection models the view and its headers own and no
    // longer use; for views whose own setModel() cannot go through the
    // function above (a subclass's override).
    static void dropStaleSelectionModels(QAbstractItemView *view);
};

} // namespace Utils
