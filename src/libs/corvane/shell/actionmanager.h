#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QKeySequence;

namespace Application {

namespace Internal {
class ActionManagerPrivate;
}

// The registry through which front ends share their commands with the
// plug-ins: a main window registers each QAction under a dotted identifier
// ("Varnelle.Meter.Read"), a plug-in fetches it by that identifier. The
// manager does not own the actions. Main thread only.
class ActionManager : public QObject
{
    Q_OBJECT

public:
    explicit ActionManager(QObject *parent = nullptr);
    ~ActionManager() override;

    // Replaces an action registered before under the same identifier.
    virtual void registerAction(QAction *action, QByteArray const &id);
    // Removes the entry only when it holds this very action.
    virtual void unregisterAction(QAction *action, QByteArray const &id);
    // Identifiers are compared byte for byte; null when none is registered.
    virtual QAction *action(QByteArray const &id) const;
    virtual QList<QAction *> actions() const;

    // The tool tip of a command: its description followed by the shortcut
    // in the platform's notation, in small grey letters.
    static QString stringWithAppendedShortcut(QString const &text, QKeySequence const &shortcut);

signals:
    void actionListChanged();
    void actionAdded(QString id);

private:
    std::unique_ptr<Internal::ActionManagerPrivate> d;
};

} // namespace Application
