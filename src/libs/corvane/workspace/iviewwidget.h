#pragma once

#include <corvane/shell/iview.h>

#include <QList>
#include <QWidget>

#include <memory>

class QAction;

namespace Application {

class IWorkspaceWidget;

namespace Internal {
class IViewWidgetPrivate;
}

// The widget base of every concrete view: the view of a workspace widget,
// made in the workspace's view parent (the workspace unless it set another).
// The platform's Copy and Paste keys call copy() and paste(); showing and
// hiding the view is reported by visibilityChanged().
class IViewWidget : public QWidget, public virtual IView
{
    Q_OBJECT

public:
    IViewWidget(QString const &name, IWorkspaceWidget *workspace);
    ~IViewWidget() override;

    virtual QList<QWidget *> createToolButtons();
    virtual QList<QWidget *> createStatusButtons();
    virtual QAction *action();
    virtual void setAction(QAction *action);

signals:
    void visibilityChanged(bool visibility);
    void loadingChanged(bool loading);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    std::unique_ptr<Internal::IViewWidgetPrivate> d;
};

} // namespace Application
