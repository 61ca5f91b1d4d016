/*
 * Builds a tree view that looks like a plain list and makes it the content of a tool bar panel.
 * The view is configured first, then given its delegate and model, and last placed in a
 * margin-free layout that is handed to the panel. The caller gets the view back for further
 * wiring.
 */
#include "navigatorview.h"

#include "correctionelementstyleditemdelegate.h"

#include <utils/widgets/toolbarspacer.h>
#include <utils/widgets/toolbarwidget.h>

#include <QHeaderView>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace Amendis {
namespace Internal {

QTreeView *installNavigatorView(Utils::ToolBarWidget *panel, QAbstractItemModel *model,
                                QString const &windowTitle)
{
    panel->toolbar()->addWidget(new Utils::ToolBarSpacer(panel));

    auto *view = new QTreeView(panel);
    view->setObjectName(QStringLiteral("CorrectionTreeView"));
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setWindowTitle(windowTitle);
    view->setAttribute(Qt::WA_MacShowFocusRect, false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    // A freshly built policy has no height-for-width flag, so the view's own is carried over
    // before its policy is replaced.
    policy.setHeightForWidth(view->sizePolicy().hasHeightForWidth());
    view->setSizePolicy(policy);
    view->setMinimumSize(225, 0);
    view->setMaximumSize(16777215, 16777215);
    view->setStyleSheet(
        QStringLiteral(" QTreeView::branch {\n         background: transparent;\n }"));
    // With no indentation, no root decoration and no expanding by the user, child rows line up
    // flush with their parents.
    view->setIndentation(0);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->header()->setVisible(false);
    view->setItemDelegate(new CorrectionElementStyledItemDelegate(panel));
    // The view does not take ownership of the model; its lifetime stays with the caller.
    view->setModel(model);

    auto *layout = new QVBoxLayout;
    layout->setObjectName(QStringLiteral("ToolbarWidget Widget Layout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    panel->setWidgetLayout(layout);
    return view;
}

} // namespace Internal
} // namespace Amendis
