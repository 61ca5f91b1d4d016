#pragma once

#include <tessellon/ipattern.h>
#include <utils/widgets/toolbarwidget.h>

class QListView;
class QStandardItem;

namespace Tessellon {

class PatternWorkspace;
namespace Internal {
class PatternListWidgetPrivate;
}

// The "PATTERNS" list of the pattern workspace's sidebar: one row per
// pattern with its icon, number, name and description, rebuilt whenever
// the workspace adds or removes a pattern, and a "Screen" button that
// shows the full-screen settings above the rows.
class PatternListWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit PatternListWidget(PatternWorkspace *workspace, QWidget *parent = nullptr);
    ~PatternListWidget() override;

    void setItem(PatternPtr pattern, QStandardItem *item);
    QListView *listView() const;
    QWidget *screenSettings() const;
    QAction *screenAction() const;

public slots:
    void onPatternSelected();
    void onPatternAdded(Tessellon::PatternPtr const &pattern);
    void onPatternRemoved(Tessellon::PatternPtr const &pattern);
    void toggleScreenSelect();
    void addPattern();
    void removePattern(int result);
    void maybeRemovePattern();
    void updatePatterns();

private:
    Internal::PatternListWidgetPrivate *d;
};

} // namespace Tessellon
