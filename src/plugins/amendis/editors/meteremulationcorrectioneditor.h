#pragma once

#include <amendis/editors/indexedcorrectioneditor.h>

#include <memory>

namespace Amendis {

namespace Internal {
class MeterEmulationCorrectionEditorPrivate;
}

// The page of one meter-emulation slot of the system correction: its
// identifier, version, calibrated flag, overall factor and matrix. It keeps
// a copy of every slot; edits of several slots gather in it and one save
// writes into the image what the user changed.
class MeterEmulationCorrectionEditor : public IndexedCorrectionEditor
{
    Q_OBJECT

public:
    explicit MeterEmulationCorrectionEditor(QWidget *parent = nullptr);
    ~MeterEmulationCorrectionEditor() override;

    void save() override;
    void reset() override;
    void archiveChanged() override;
    void elementIndexChanged() override;

protected slots:
    void displayFactors();
    void overallChanged();
    void idChanged(int value);
    void versionChanged(int value);
    void calibratedChanged(bool value);
    void matrixChanged();

private:
    std::unique_ptr<Internal::MeterEmulationCorrectionEditorPrivate> d;
};

} // namespace Amendis
