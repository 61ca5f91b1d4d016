/*
 * Declares a strip that forwards its action and widget calls to an inner tool bar and can fold one
 * content layout away. setWidgetLayout has to supply that layout before setCollapsed has any
 * effect, and the strip must have been made collapsible.
 */
#pragma once

#include <utils/utils_global.h>

#include <QList>
#include <QWidget>

class ClickableLabel;
class QAction;
class QLabel;
class QLayout;
class QToolBar;
class QVBoxLayout;

namespace Utils {

// The titled strip heading a panel: a tool bar with a bold title and the
// panel's actions, with an optional content layout below it.
class UTILS_EXPORT ToolBarWidget : public QWidget
{
    Q_OBJECT

public:
    ToolBarWidget(QWidget *parent, const QString &title, int height = 24, bool collapsible = false);

    void initToolbar();

    QString title() const;
    void setTitle(const QString &title);

    QAction *addWidget(QWidget *widget);
    // QWidget's functions of the same names are not virtual, so a call through a QWidget pointer
    // bypasses the tool bar.
    void addAction(QAction *action);
    void addActions(const QList<QAction *> &actions);
    void insertAction(QAction *before, QAction *action);
    void insertActions(QAction *before, const QList<QAction *> &actions);
    void removeAction(QAction *action);
    QList<QAction *> actions() const;

    QToolBar *toolbar();
    void setHeight(int height);

    // Null takes the present content out; a replaced layout is kept, not deleted.
    void setWidgetLayout(QLayout *layout);

    bool isCollapsed() const;
    void setCollapsed(bool collapsed);

signals:
    // Sent only when the state really changes.
    void collapsed(bool collapsed);

public slots:
    void arrowClicked();

private:
    QLayout *m_contentLayout = nullptr;
    QToolBar *m_toolBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    // Null unless the strip is collapsible.
    ClickableLabel *m_arrowLabel = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    bool m_collapsed = false;
    bool m_collapsible = false;
};

} // namespace Utils
