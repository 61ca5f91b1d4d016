#pragma once

#include <amendis/editors/icorrectioneditor.h>

#include <memory>

namespace Amendis {

namespace Internal {
class IndexedCorrectionEditorPrivate;
}

// A page that edits one element out of several of its kind (an accessory,
// an aperture, a meter emulation): the element's position in the list the
// archive's configuration gives for the kind. The workspace sets the index
// before it gives the page its archive.
class IndexedCorrectionEditor : public ICorrectionEditor
{
    Q_OBJECT

public:
    IndexedCorrectionEditor(CorrectionType type, QWidget *parent);
    ~IndexedCorrectionEditor() override;

    int elementIndex() const;
    // Calls elementIndexChanged() when the index changes.
    void setElementIndex(int index);

    virtual void elementIndexChanged();

private:
    std::unique_ptr<Internal::IndexedCorrectionEditorPrivate> d;
};

} // namespace Amendis
