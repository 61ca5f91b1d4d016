/*
 * Keeps what correction pages have in common: their type, their archive and a modified mark. A new
 * archive reaches a page through archiveChanged, and edits reach listeners through the modified
 * signal.
 */
#include "icorrectioneditor.h"

#include <colorimeter/icolorimeterarchive.h>

namespace Amendis {

namespace Internal {

class ICorrectionEditorPrivate
{
public:
    explicit ICorrectionEditorPrivate(CorrectionType type)
        : type(type)
    { }

    CorrectionType const type;
    QSharedPointer<Colorimeter::IColorimeterArchive> archive;
    bool modified = false;
};

} // namespace Internal

ICorrectionEditor::ICorrectionEditor(QWidget *parent)
    : ICorrectionEditor(UndefinedCorrection, parent)
{ }

ICorrectionEditor::ICorrectionEditor(CorrectionType type, QWidget *parent)
    : QWidget(parent)
    , d(new Internal::ICorrectionEditorPrivate(type))
{ }

ICorrectionEditor::~ICorrectionEditor() = default;

QSharedPointer<Colorimeter::IColorimeterArchive> ICorrectionEditor::archive() const
{
    return d->archive;
}

void ICorrectionEditor::setArchive(QSharedPointer<Colorimeter::IColorimeterArchive> const &archive)
{
    if (archive.data() == d->archive.data())
        return;
    // Stored before the call below, because overrides of archiveChanged fetch the new archive
    // through archive().
    d->archive = archive;
    archiveChanged();
}

CorrectionType ICorrectionEditor::type() const
{
    return d->type;
}

bool ICorrectionEditor::isModified() const
{
    return d->modified;
}

void ICorrectionEditor::setModified(bool modified)
{
    // Repeated edits emit the signal once, until save or reset lowers the mark.
    if (modified == d->modified)
        return;
    d->modified = modified;
    // The parameter hides the signal of the same name, hence this->.
    emit this->modified(modified);
}

void ICorrectionEditor::save()
{
    setModified(false);
}

void ICorrectionEditor::reset()
{
    setModified(false);
}

void ICorrectionEditor::archiveChanged() { }

} // namespace Amendis
