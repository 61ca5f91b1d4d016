#pragma once

class QAbstractItemModel;
class QString;
class QTreeView;

namespace Utils {
class ToolBarWidget;
}

namespace Amendis {
namespace Internal {

// The flat tree view of the plug-in's navigator panels, drawn by the element
// delegate and installed as the panel's content; the panel owns view,
// delegate and layout.
QTreeView *installNavigatorView(Utils::ToolBarWidget *panel, QAbstractItemModel *model,
                                QString const &windowTitle);

} // namespace Internal
} // namespace Amendis
