#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class QAction;
class QStackedWidget;
class QToolBar;
class QWidget;

namespace Utils {
class PaneWidget;
class ScrollPanel;

namespace Internal {

class PaneWidgetPrivate : public QObject
{
    Q_OBJECT

public:
    explicit PaneWidgetPrivate(PaneWidget *owner);

    void init();
    void removeButton(int index);
    void setAutoSize(QWidget *widget, bool current);
    // The stack's page that shows a pane (its scroll panel, when it has
    // one) and the pane a page shows.
    QWidget *pageOf(QWidget *pane) const;
    QWidget *paneOf(QWidget *page) const;

    PaneWidget *owner;
    QStackedWidget *stack = nullptr;
    QToolBar *toolBar = nullptr;
    QList<QAction *> buttons;
    bool autoSize = true;
    // The scroll panels of the scrolling panes, by pane.
    QHash<QWidget *, ScrollPanel *> panels;

private slots:
    void _q_showPane(QAction *action);
    void _q_removePane(int index);
    void _q_paneMoved(int from, int to);
};

} // namespace Internal
} // namespace Utils
