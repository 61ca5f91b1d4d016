#pragma once

#include <amendis/editors/indexedcorrectioneditor.h>

#include <memory>

namespace Amendis {

namespace Internal {
class RadiometricCorrectionPage;
}

// The page of one aperture's radiometric correction: as the accessory page,
// with its chromaticity factors carried through load and save but not shown.
class ApertureRadiometricCorrectionEditor : public IndexedCorrectionEditor
{
    Q_OBJECT

public:
    explicit ApertureRadiometricCorrectionEditor(QWidget *parent = nullptr);
    ~ApertureRadiometricCorrectionEditor() override;

    void save() override;
    void reset() override;
    void archiveChanged() override;
    void elementIndexChanged() override;

protected slots:
    void displayFactors();
    void chromaticityChanged(int filter);
    void levelChanged();
    void photometricChanged();

private:
    std::unique_ptr<Internal::RadiometricCorrectionPage> d;
};

} // namespace Amendis
