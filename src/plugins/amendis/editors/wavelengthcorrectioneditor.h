#pragma once

#include <amendis/editors/icorrectioneditor.h>

#include <memory>

namespace Amendis {

namespace Internal {
class WavelengthCorrectionEditorPrivate;
}

// The page of the wavelength correction: a table and a tree, no behaviour of
// its own. It neither reads nor writes the archive and is never modified.
class WavelengthCorrectionEditor : public ICorrectionEditor
{
    Q_OBJECT

public:
    explicit WavelengthCorrectionEditor(QWidget *parent = nullptr);
    ~WavelengthCorrectionEditor() override;

    void save() override;
    void reset() override;
    void archiveChanged() override;

private:
    std::unique_ptr<Internal::WavelengthCorrectionEditorPrivate> d;
};

} // namespace Amendis
