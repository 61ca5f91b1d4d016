#pragma once

#include <extensions/iplugin.h>

namespace Application {

class IApplication;

// The entry of a plug-in that registers what it brings with the program's
// services: the program builds its one services object and hands it to the
// entry, which keeps nothing of it beyond what it registers there. The
// services outlive the entry's use of them (the program keeps them until
// its window is gone).
class IApplicationPlugin : public IPlugin
{
    Q_OBJECT

public:
    explicit IApplicationPlugin(QObject *parent = nullptr);
    ~IApplicationPlugin() override;

    virtual bool initialize(IApplication &application, QStringList const &arguments,
                            QString *errorString)
        = 0;

    // Without the program's services there is nothing to register with: it
    // says so in `errorString` (when given) and answers false.
    bool initialize(QStringList const &arguments, QString *errorString) final;
};

} // namespace Application
