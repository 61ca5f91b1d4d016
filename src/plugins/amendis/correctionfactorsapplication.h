#pragma once

#include <corvane/shell/applicationservices.h>

namespace Amendis {

// The application-services object a stand-alone correction-factors program
// would hold: an action, a meter and a workspace manager, which the
// correction-factors workspace and its modes look up; every other manager
// getter answers null, and it never captures. Such a program's main() would
// build one and hand it to its workspace.
class CorrectionFactorsApplication : public Application::ApplicationServices
{
    Q_OBJECT

public:
    explicit CorrectionFactorsApplication(QObject *parent = nullptr);
    ~CorrectionFactorsApplication() override;

    // The named path under which the configuration folder is kept.
    static QString configurationStorageName();
    // "Brenvale" in the user's documents folder; without a documents folder
    // the program's folder in the per-user data location.
    static QString defaultConfigurationStorage();

protected slots:
    virtual void onNamedPathChanged(QString const &name);
};

} // namespace Amendis
