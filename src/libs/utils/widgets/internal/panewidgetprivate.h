#pragma once

#include <QList>
#include <QObject>

class QAction;
class QStackedWidget;
class QToolBar;

namespace Utils {
class PaneWidget;

namespace Internal {

class PaneWidgetPrivate : public QObject
{
    Q_OBJECT

public:
    explicit PaneWidgetPrivate(PaneWidget *owner);

    void init();
    void removeButton(int index);
    void setAutoSize(QWidget *widget, bool current);

    PaneWidget *owner;
    QStackedWidget *stack = nullptr;
    QToolBar *toolBar = nullptr;
    QList<QAction *> buttons;
    bool autoSize = true;

private slots:
    void _q_showPane(QAction *action);
    void _q_removePane(int index);
    void _q_paneMoved(int from, int to);
};

} // namespace Internal
} // namespace Utils
