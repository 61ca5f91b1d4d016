#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

namespace Application {

class IApplication;

// A working mode of a workspace that has several (the calibration program's
// calibrate, inspect, test and tools modes): a name, an icon and a number,
// and the operations of a page that can open, save, close and capture.
class IMode
{
public:
    explicit IMode(IApplication *application);
    virtual ~IMode();

    virtual IApplication *application();
    virtual int number() const;
    virtual QString name() const;
    virtual void setName(QString const &name);
    virtual QIcon icon() const;
    virtual void setIcon(QIcon const &icon);
    virtual void reset();
    virtual bool open(QString const &fileName, QString *errorString, bool recovery);
    virtual bool save(QString const &fileName, QString *errorString);
    virtual void close();
    virtual bool canClose() const;
    virtual bool canCapture() const;
    virtual void capture();
    virtual void meterSetup();
    virtual void setNumber(int number);

private:
    QString m_name;
    QIcon m_icon;
    // Modes that use their number set it in their constructors.
    int m_number = -1;
    IApplication *m_application;
};

} // namespace Application

#define Application_IMode_iid "tesmira.application.IMode/1.0"
Q_DECLARE_INTERFACE(Application::IMode, Application_IMode_iid)
