/*
 * Adds an element index to a correction page and tells the page, through elementIndexChanged, when
 * another element is chosen.
 */
#include "indexedcorrectioneditor.h"

namespace Amendis {

namespace Internal {

class IndexedCorrectionEditorPrivate
{
public:
    // Until the workspace sets it: the first element.
    int elementIndex = 0;
};

} // namespace Internal

IndexedCorrectionEditor::IndexedCorrectionEditor(CorrectionType type, QWidget *parent)
    : ICorrectionEditor(type, parent)
    , d(new Internal::IndexedCorrectionEditorPrivate)
{ }

IndexedCorrectionEditor::~IndexedCorrectionEditor() = default;

int IndexedCorrectionEditor::elementIndex() const
{
    return d->elementIndex;
}

void IndexedCorrectionEditor::setElementIndex(int index)
{
    if (index == d->elementIndex)
        return;
    // Set before the call, since overrides read elementIndex(). The index is not range-checked
    // here; pages must do that.
    d->elementIndex = index;
    elementIndexChanged();
}

void IndexedCorrectionEditor::elementIndexChanged() { }

} // namespace Amendis
