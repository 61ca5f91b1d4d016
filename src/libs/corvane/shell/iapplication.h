#pragma once

#include <QObject>
#include <QSettings>
#include <QString>

#include <memory>

namespace Application {

class ActionManager;
class ActivityManager;
class ColorFilterManager;
class ColorProfileManager;
class DaqManager;
class EditorManager;
class LampManager;
class LightSourceManager;
class LoggingManager;
class MeasurementManager;
class MeterManager;
class ReferenceManager;
class UserCorrectionManager;
class WorkspaceManager;

namespace Internal {
class IApplicationPrivate;
}

// The application-services object of a front end. It owns the managers the
// front end has and hands them out; a getter of a manager that the front end
// lacks returns null, and callers test for it. The caller never deletes what
// a getter returns.
class IApplication : public QObject
{
    Q_OBJECT

public:
    explicit IApplication(QObject *parent = nullptr);
    ~IApplication() override;

    virtual ActionManager *actionManager() const = 0;
    virtual MeterManager *meterManager() const = 0;
    virtual WorkspaceManager *workspaceManager() const = 0;
    virtual ReferenceManager *referenceManager() const = 0;
    virtual LightSourceManager *lightSourceManager() const = 0;
    virtual ColorProfileManager *colorProfileManager() const = 0;
    virtual ActivityManager *activityManager() const = 0;
    virtual MeasurementManager *measurementManager() const = 0;
    virtual UserCorrectionManager *userCorrectionManager() const = 0;
    virtual ColorFilterManager *colorFilterManager() const = 0;
    virtual LoggingManager *loggingManager() const = 0;
    virtual DaqManager *daqManager() const = 0;
    virtual LampManager *lampManager() const = 0;
    virtual EditorManager *editorManager() const = 0;
    // A front end that keeps a settings object returns it whatever the scope.
    virtual QSettings *settings(QSettings::Scope scope) const = 0;
    virtual bool canCapture() const;

    // True while nobody holds the closing lock.
    bool canClose() const;

    void setNamedPath(QString const &name, QString const &path);
    QString namedPath(QString const &name) const;

public slots:
    virtual void capture();
    virtual void launch();
    // False takes the closing lock once more, true releases it once.
    void setAllowClosing(bool canClose = true);

signals:
    void namedPathChanged(QString name);

private:
    std::unique_ptr<Internal::IApplicationPrivate> d;
};

} // namespace Application
