/*
 * Puts the form of the wavelength correction page inside an ICorrectionEditor; saving, resetting
 * and a change of archive are met with empty bodies.
 */
#include "wavelengthcorrectioneditor.h"

#include "ui_wavelengthcorrectioneditor.h"

namespace Amendis {

namespace Internal {

class WavelengthCorrectionEditorPrivate
{
public:
    Ui::WavelengthCorrectionEditor form;
};

} // namespace Internal

WavelengthCorrectionEditor::WavelengthCorrectionEditor(QWidget *parent)
    : ICorrectionEditor(WavelengthCorrection, parent)
    , d(new Internal::WavelengthCorrectionEditorPrivate)
{
    d->form.setupUi(this);
}

// Defined here, where the private class is complete, because the unique_ptr has to delete it.
WavelengthCorrectionEditor::~WavelengthCorrectionEditor() = default;

void WavelengthCorrectionEditor::save() { }

void WavelengthCorrectionEditor::reset() { }

void WavelengthCorrectionEditor::archiveChanged() { }

} // namespace Amendis
