#pragma once

#include <amendis/editors/indexedcorrectioneditor.h>

#include <memory>

namespace Amendis {

namespace Internal {
class RadiometricCorrectionPage;
}

// The page of one accessory's radiometric correction: its absolute
// photometric factor and level (factor mode 1 on the spectral meter type
// 102, mode 0 otherwise) and its chromaticity factors. It keeps a copy of
// every accessory of the configuration that the archive holds a correction
// for; one save writes into the images what the user changed.
class AccessoryRadiometricCorrectionEditor : public IndexedCorrectionEditor
{
    Q_OBJECT

public:
    explicit AccessoryRadiometricCorrectionEditor(QWidget *parent = nullptr);
    ~AccessoryRadiometricCorrectionEditor() override;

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
