#pragma once

#include <corvane/shell/iapplication.h>

#include <memory>

namespace Application {

namespace Internal {
class ApplicationServicesPrivate;
}

// The application-services object that a program fills with the managers it
// builds and then hands down: it holds each manager it is given (and the
// settings object) for its life, hands it out through its getter, answers
// null for a manager it was not given, and destroys what it holds in the
// reverse order of the giving. A program derives its own object from it and
// adds only what is its own; a test makes one of its own and fills it with
// the managers it needs.
//
// The managers are known here by name only (they build on the shell), so
// they are given through hold(), compiled where the manager's class is known.
class ApplicationServices : public IApplication
{
    Q_OBJECT

public:
    explicit ApplicationServices(QObject *parent = nullptr);
    // Destroys what it still holds, the last given first.
    ~ApplicationServices() override;

    // Holds a manager, or the settings object, and returns it; a manager of
    // each kind is given once. A null one is ignored.
    template<typename Held> Held *hold(std::unique_ptr<Held> held)
    {
        Held *const given = held.get();
        if (given)
            place(given, std::unique_ptr<QObject>(held.release()));
        return given;
    }

    ActionManager *actionManager() const override;
    MeterManager *meterManager() const override;
    WorkspaceManager *workspaceManager() const override;
    ReferenceManager *referenceManager() const override;
    LightSourceManager *lightSourceManager() const override;
    ColorProfileManager *colorProfileManager() const override;
    ActivityManager *activityManager() const override;
    MeasurementManager *measurementManager() const override;
    UserCorrectionManager *userCorrectionManager() const override;
    ColorFilterManager *colorFilterManager() const override;
    LoggingManager *loggingManager() const override;
    DaqManager *daqManager() const override;
    LampManager *lampManager() const override;
    EditorManager *editorManager() const override;
    // The one settings object given, whatever the scope; null without one.
    QSettings *settings(QSettings::Scope scope) const override;

protected:
    // Destroys what it holds, the last given first; each getter answers null
    // from the moment its manager goes. A program whose own slots hear the
    // managers calls it in its destructor, while it is still itself.
    void releaseManagers();

private:
    // The getter's place of each kind, with the same object as the owned one.
    void place(ActionManager *manager, std::unique_ptr<QObject> owned);
    void place(MeterManager *manager, std::unique_ptr<QObject> owned);
    void place(WorkspaceManager *manager, std::unique_ptr<QObject> owned);
    void place(ReferenceManager *manager, std::unique_ptr<QObject> owned);
    void place(LightSourceManager *manager, std::unique_ptr<QObject> owned);
    void place(ColorProfileManager *manager, std::unique_ptr<QObject> owned);
    void place(ActivityManager *manager, std::unique_ptr<QObject> owned);
    void place(MeasurementManager *manager, std::unique_ptr<QObject> owned);
    void place(UserCorrectionManager *manager, std::unique_ptr<QObject> owned);
    void place(ColorFilterManager *manager, std::unique_ptr<QObject> owned);
    void place(LoggingManager *manager, std::unique_ptr<QObject> owned);
    void place(DaqManager *manager, std::unique_ptr<QObject> owned);
    void place(LampManager *manager, std::unique_ptr<QObject> owned);
    void place(EditorManager *manager, std::unique_ptr<QObject> owned);
    void place(QSettings *settings, std::unique_ptr<QObject> owned);

    std::unique_ptr<Internal::ApplicationServicesPrivate> d;
};

} // namespace Application
