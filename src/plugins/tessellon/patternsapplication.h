#pragma once

#include <corvane/shell/applicationservices.h>

#include <memory>

namespace Tessellon {

class PatternManager;
namespace Internal {
class PatternsApplicationPrivate;
}

// The application-services object of the pattern display program: the
// managers a workspace and the capture machinery expect (actions, meters,
// workspaces, references, light sources, colour profiles, activities,
// measurements), null for those the program has no use for, one settings
// object, and the pattern manager with the full-screen choices. The pattern
// program's main() builds one and hands it to its window.
class PatternsApplication : public Application::ApplicationServices
{
    Q_OBJECT

public:
    explicit PatternsApplication(QObject *parent = nullptr);
    ~PatternsApplication() override;

    bool canCapture() const override;

    virtual PatternManager *patternManager() const;

public slots:
    void capture() override;

private:
    std::unique_ptr<Internal::PatternsApplicationPrivate> d;
};

} // namespace Tessellon
