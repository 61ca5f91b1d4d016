#pragma once

#include <QObject>
#include <QStringList>

class IPlugin;
#define IPlugin_iid "tesmira.IPlugin/1.0"
Q_DECLARE_INTERFACE(IPlugin, IPlugin_iid)

// Base of every plug-in entry object. A program keeps the entry on its stack,
// calls initialize() and then launch(). Plug-ins loaded at run time are found
// through the interface identifier "tesmira.IPlugin/1.0", which every
// subclass answers through this base.
class IPlugin : public QObject
{
    Q_OBJECT
    Q_INTERFACES(IPlugin)

public:
    explicit IPlugin(QObject *parent = nullptr);
    ~IPlugin() override;

    virtual bool initialize(QStringList const &arguments, QString *errorString) = 0;
    virtual void launch();
};
