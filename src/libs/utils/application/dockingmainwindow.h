#pragma once

#include <utils/utils_global.h>

#include <QHash>
#include <QMainWindow>
#include <QVariant>

class QAction;
class QDockWidget;
class QSettings;
class DockingMainWindowPrivate;

// A main window whose panels live in dock widgets that can be locked in
// place, that remembers which docks were open, hides and re-shows floating
// docks with itself, and saves its layout as settings values.
class UTILS_EXPORT DockingMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit DockingMainWindow(QWidget *parent = nullptr);
    ~DockingMainWindow() override;

    QDockWidget *addDockForWidget(QWidget *widget);
    QList<QDockWidget *> dockWidgets() const;

    bool isLocked() const;
    void setTrackingEnabled(bool enabled);

    QAction *menuSeparator1() const;
    QAction *toggleLockedAction() const;
    QAction *menuSeparator2() const;
    QAction *resetLayoutAction() const;

    QDockWidget *toolBarDockWidget() const;
    void setToolBarDockWidget(QDockWidget *dock);

    QHash<QString, QVariant> saveSettings() const;
    void saveSettings(QSettings *settings) const;
    void restoreSettings(const QHash<QString, QVariant> &settings);
    void restoreSettings(const QSettings *settings);

    QMenu *createPopupMenu() override;

signals:
    void resetLayout();

public slots:
    void setLocked(bool locked);
    void setDockActionsVisible(bool visible);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    virtual void updateDockWidget(QDockWidget *dockWidget);
    virtual void handleVisibilityChanged(bool visible);

private slots:
    void onDockActionTriggered();
    void onDockVisibilityChange(bool visible);
    void onTopLevelChanged();

private:
    DockingMainWindowPrivate *d;
};
