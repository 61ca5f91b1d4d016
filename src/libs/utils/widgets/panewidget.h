#pragma once

#include <utils/utils_global.h>

#include <QIcon>
#include <QWidget>

class QToolBar;

namespace Utils {

namespace Internal {
class PaneWidgetPrivate;
}

// A page switcher: a stack of panes below a tool bar with one checkable
// button per pane.
class UTILS_EXPORT PaneWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PaneWidget(QWidget *parent = nullptr);
    ~PaneWidget() override;

    int count() const;

    int addPane(QWidget *widget, const QString &text);
    int addPane(QWidget *widget, const QIcon &icon, const QString &text);
    int insertPane(int index, QWidget *widget, const QString &text);
    int insertPane(int index, QWidget *widget, const QIcon &icon, const QString &text);
    // Adds a pane shown inside a scroll panel of its own: a pane taller than
    // the room the others give the stack scrolls there instead of making the
    // window grow. widget() and indexOf() still name the pane itself.
    int addScrollingPane(QWidget *widget, const QIcon &icon, const QString &text);

    void clear();

    bool isPaneEnabled(int index) const;
    void setPaneEnabled(int index, bool enabled);
    bool isPaneVisible(int index) const;
    void setPaneVisible(int index, bool visible);
    QString paneText(int index) const;
    void setPaneText(int index, const QString &text);
    QIcon paneIcon(int index) const;
    void setPaneIcon(int index, const QIcon &icon);

    QSize iconSize() const;
    void setIconSize(const QSize &size);

    int currentIndex() const;
    QWidget *currentWidget() const;
    QWidget *widget(int index) const;
    int indexOf(QWidget *widget) const;

    Qt::ToolButtonStyle toolButtonStyle() const;
    void setToolButtonStyle(Qt::ToolButtonStyle style);

    QToolBar *toolBar() const;
    void setToolBar(QToolBar *toolBar);

    bool autoSizeEnabled() const;
    void setAutoSizeEnabled(bool enabled);

public slots:
    void removePane(int index);
    void removePane(QWidget *widget);
    void setCurrentIndex(int index);
    void setCurrentWidget(QWidget *widget);

signals:
    void currentChanged(int index);

protected:
    virtual void paneInserted(int index);
    virtual void paneRemoved(int index);

private:
    friend class Internal::PaneWidgetPrivate;
    Internal::PaneWidgetPrivate *d;
};

} // namespace Utils
