#pragma once

#include "../workspacecomponents.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QAction;
class QActionGroup;
class QStackedLayout;
class QWidget;

namespace Application {
class IViewWidget;
}

namespace Pexaro {
namespace Internal {

// The measurement workspace's views: the stacked layout they are shown in,
// one place in it per view of the table of creators, built or waiting to be
// built, with their actions on the view tool bar, and what a view built
// late is told.
class WorkspaceViewStack
{
public:
    // A view of the workspace's table, in the order of the stacked layout.
    // It is built when it is first wanted (shown, asked for by name, or all
    // of them asked for); until then a bare page holds its place in the
    // stack and a state restored for it is kept as it came.
    struct ViewSlot
    {
        int index = -1; // in the view table
        WorkspaceComponents::ViewCreator create = nullptr;
        WorkspaceComponents::MadeState madeState = nullptr;
        QString name;
        QAction *action = nullptr;
        Application::IViewWidget *view = nullptr;
        QWidget *page = nullptr;
        QByteArray state;
        bool hasState = false;
    };

    // The views' states by name, every view's: a built view's own, and for
    // one not built yet the state kept for it, else the state its kind
    // saves as it is made (what it would save, built now). Only a kind that
    // gives no made state, or whose creator made nothing, is left out.
    QVariantMap states() const;
    // Whether the table's view of that index has a place.
    bool hasView(int index) const;
    // Keeps the value a property was last announced with, the latest last.
    void announce(int id, QVariant const &value);

    QStackedLayout *stackedLayout = nullptr;
    QActionGroup *viewActionGroup = nullptr;
    // By the index of the view table; null for a view left out.
    QList<QAction *> viewActions;
    QList<ViewSlot> viewSlots;
    // The workspace made its views: a Flicker view built from now on was
    // started with the workspace's flicker settings.
    bool viewsMade = false;
    // The last value announced for each property, in the order they were
    // last announced: told to a view built afterwards.
    QList<QPair<int, QVariant>> announced;
};

} // namespace Internal
} // namespace Pexaro
