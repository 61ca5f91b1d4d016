#pragma once

#include <amendis/editors/icorrectioneditor.h>

#include <QModelIndex>

#include <memory>

namespace Amendis {

namespace Internal {
class SystemCorrectionEditorPrivate;
}

// The page of the system correction: overall and photometric factors and,
// per measuring range of the chosen sensor, the channel-0 chromaticity
// factors and the dark-offset limits (the overall chromaticity factors are
// carried through load and save in a hidden group). It edits a copy; save
// writes into the archive's image what the user changed, and only for
// ranges it read, below the image's range count.
class SystemCorrectionEditor : public ICorrectionEditor
{
    Q_OBJECT

public:
    explicit SystemCorrectionEditor(QWidget *parent = nullptr);
    ~SystemCorrectionEditor() override;

    void save() override;
    void reset() override;
    void archiveChanged() override;

    // Fills the overall, photometric and overall chromaticity fields.
    void displayFactors();
    void displaySensorFactors();

protected slots:
    void rangeClicked(QModelIndex const &index);
    void rangeSelected(QModelIndex const &current, QModelIndex const &previous);
    void rangeChanged(int range);
    void sensorChanged(int index);
    void overallChanged();
    void photometricChanged();
    void overallChromaticityChanged(int filter);
    void ramgeChromaticityChanged(int filter);
    void ramgeOffsetMinimumChanged(int filter);
    void ramgeOffsetMaximumChanged(int filter);

private:
    void showRanges();

    std::unique_ptr<Internal::SystemCorrectionEditorPrivate> d;
};

} // namespace Amendis
