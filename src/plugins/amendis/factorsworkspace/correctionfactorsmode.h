#pragma once

#include <amendis/metatypes.h>

#include <corvane/devices/containscolorimeterarchive.h>
#include <corvane/shell/imodewidget.h>

#include <memory>

class QDialogButtonBox;

namespace Amendis {

class CorrectionFactorsNavigatorWidget;
class CorrectionFactorsWorkspace;
class TabularCorrectionFactorEditor;

namespace Internal {
class CorrectionFactorsModePrivate;
}

// The correction-factors mode of the correction-factors workspace: the sets
// of the workspace's archive on the left, the table of the picked set on the
// right, Save, Apply and Reset below. Apply and Save write the set into the
// archive's images and then the archive back where it came from; Reset
// reloads the set. Each asks first, and every outcome is shown.
class CorrectionFactorsMode : public Application::IModeWidget, public ContainsColorimeterArchive
{
    Q_OBJECT

public:
    CorrectionFactorsMode(Application::IApplication *application,
                          CorrectionFactorsWorkspace *workspace);
    ~CorrectionFactorsMode() override;

    void archiveChanged(bool taken) override;

    CorrectionFactorsNavigatorWidget *navigator() const;
    TabularCorrectionFactorEditor *editor() const;
    QDialogButtonBox *buttonBox() const;

public slots:
    void correctionTypeChanged(Colorimeter::CorrectionFactorsType type);
    // Puts the set's default factors in, after a confirmation.
    void resetEditor();
    // Reads the set again from the archive's images, after a confirmation.
    void loadEditor();
    // Write the set and the archive, after a confirmation.
    void saveEditor();
    void saveAsEditor();

private:
    void updateButtons();

    std::unique_ptr<Internal::CorrectionFactorsModePrivate> d;
};

} // namespace Amendis
