/*
 * Lets the user pick a correction-factor set of the held archive, edit it in a table and write it
 * back. The navigator drives the flow: given an archive, it lists the sets and selects the first
 * row, and its correctionTypeChanged signal makes this class build a model for that type and put
 * it in the editor. The button slots work on whatever model the editor holds, so no separate
 * record of the picked set is kept here. Saving takes two steps, the set into the archive and then
 * the archive to disk, and needs the path that the workspace keeps.
 */
#include "correctionfactorsmode.h"
#include "ui_correctionfactorsmode.h"

#include "../factortables/correctionfactorsmodel.h"
#include "../factortables/tabularcorrectionfactoreditor.h"
#include "correctionfactorsflow.h"
#include "correctionfactorsnavigatorwidget.h"
#include "correctionfactorsworkspace.h"
#include <utils/dialogs/dialogseam.h>

#include <colorimeter/icolorimeterarchive.h>
#include <meter/imetercorrectionfactors.h>

#include <utils/widgets/skinnysplitter.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Amendis {

namespace Internal {

// The widget pointers are borrowed from the form during construction; the Qt parent tree owns and
// frees the widgets.
class CorrectionFactorsModePrivate
{
public:
    // Turns null by itself when the workspace is destroyed, which is why saveEditor tests it
    // before asking for the path.
    QPointer<CorrectionFactorsWorkspace> workspace;
    CorrectionFactorsNavigatorWidget *navigator = nullptr;
    QStackedLayout *editors = nullptr;
    TabularCorrectionFactorEditor *editor = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QWidget *correctionWidget = nullptr;
};

} // namespace Internal

CorrectionFactorsMode::CorrectionFactorsMode(Application::IApplication *application,
                                             CorrectionFactorsWorkspace *workspace)
    : Application::IModeWidget(application, workspace)
    , d(new Internal::CorrectionFactorsModePrivate)
{
    d->workspace = workspace;
    ::Ui::CorrectionFactorsMode form;
    // The form object only builds the widgets and may go when the constructor ends, because the
    // widgets it makes are children of this one.
    form.setupUi(this);
    d->splitter = form.splitter;
    d->navigator = form.navigator;
    d->buttonBox = form.buttonBox;
    // Margins are no property of the form, and the layouts round the box
    // have measured it without them already.
    d->buttonBox->setContentsMargins(8, 8, 8, 8);
    d->buttonBox->updateGeometry();
    form.buttons->invalidate();
    // The editor keeps the name its own form gives it.
    d->editor = form.Amendis__TabularCorrectionFactorEditor;
    d->correctionWidget = form.CorrectionWidget;
    d->editors = form.editors;
    d->splitter->setStretchFactor(1, 2);

    connect(d->navigator, &CorrectionFactorsNavigatorWidget::correctionTypeChanged, this,
            &CorrectionFactorsMode::correctionTypeChanged);
    connect(d->buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &CorrectionFactorsMode::saveEditor);
    connect(d->buttonBox->button(QDialogButtonBox::Save), &QPushButton::clicked, this,
            &CorrectionFactorsMode::saveAsEditor);
    // Reset reads the set again through loadEditor. It is not tied to resetEditor, which puts
    // default factors in.
    connect(d->buttonBox->button(QDialogButtonBox::Reset), &QPushButton::clicked, this,
            &CorrectionFactorsMode::loadEditor);

    updateButtons();
}

CorrectionFactorsMode::~CorrectionFactorsMode() = default;

CorrectionFactorsNavigatorWidget *CorrectionFactorsMode::navigator() const
{
    return d->navigator;
}

TabularCorrectionFactorEditor *CorrectionFactorsMode::editor() const
{
    return d->editor;
}

QDialogButtonBox *CorrectionFactorsMode::buttonBox() const
{
    return d->buttonBox;
}

void CorrectionFactorsMode::archiveChanged(bool taken)
{
    // With at least one row listed, the navigator selects the first one inside this call, so
    // correctionTypeChanged has already run for it on return. An emptied list sends no such
    // signal, hence the direct call below.
    d->navigator->setArchive(taken ? archive()
                                   : QSharedPointer<Colorimeter::IColorimeterArchive>());
    if (!taken) {
        // The sets of the archive that goes leave the table with it.
        correctionTypeChanged(Colorimeter::CorrectionFactorsType(0));
    }
    updateButtons();
}

// The buttons work while an archive is held that lists sets; an archive
// without any leaves nothing to save or load.
void CorrectionFactorsMode::updateButtons()
{
    // The rows decide, not the archive's own list: a set whose type has no display name gets no
    // row, so an archive holding only such sets leaves the whole box disabled.
    d->buttonBox->setEnabled(archive() && d->navigator->model()->rowCount() > 0);
}

void CorrectionFactorsMode::correctionTypeChanged(Colorimeter::CorrectionFactorsType type)
{
    QSharedPointer<Meter::IMeterCorrectionFactors> const set = archive()
        ? archive()->correctionFactors(int(type))
        : QSharedPointer<Meter::IMeterCorrectionFactors>();
    QString const title = CorrectionFactorsFlow::title(int(type));
    CorrectionFactorsModel *const model = CorrectionFactorsFlow::createModel(int(type), this);
    // Must be read before setModel, because afterwards the editor returns the new model and the
    // old one could no longer be deleted.
    CorrectionFactorsModel *const previous = d->editor->model();
    d->editor->setModel(model);
    d->editor->setTitle(QStringLiteral("Correction Factors: %1").arg(title));
    // Only the newest model is shown; the one it replaces goes at once.
    delete previous;
    // The model may be null; the editor then has a title but no model, and the button slots return
    // at their first test. Otherwise the factors go in last, once the editor is already attached
    // to the model.
    if (model) {
        model->setTitle(title);
        model->setFactors(set);
    }
}

void CorrectionFactorsMode::resetEditor()
{
    CorrectionFactorsModel *const model = d->editor->model();
    if (!model || !CorrectionFactorsFlow::confirmReset(this, model->title(), model->resetChanges()))
        return;
    if (!model->resetFactors())
        CorrectionFactorsFlow::reportFailure(this, CorrectionFactorsFlow::Reset, model->title());
}

void CorrectionFactorsMode::loadEditor()
{
    CorrectionFactorsModel *const model = d->editor->model();
    if (!model
        || !CorrectionFactorsFlow::confirm(this, CorrectionFactorsFlow::Load, model->title()))
        return;
    if (!model->loadFactors())
        CorrectionFactorsFlow::reportFailure(this, CorrectionFactorsFlow::Load, model->title());
}

// The set writes its edits into the images the archive holds; the archive
// then goes back where it came from: the zip through a temporary file, or
// the item files into its folder. A failure leaves the previous file.
void CorrectionFactorsMode::saveEditor()
{
    CorrectionFactorsModel *const model = d->editor->model();
    if (!model || !d->workspace)
        return;
    // cleanPath leaves an empty path empty, so the next test still catches a workspace without an
    // opened archive, before any question is asked.
    QString const path = QDir::cleanPath(d->workspace->archivePath());
    if (path.isEmpty())
        return;
    if (!CorrectionFactorsFlow::confirm(this, CorrectionFactorsFlow::Save, model->title()))
        return;
    QFileInfo const info(path);
    // An archive that is a folder passes that folder itself, a file the folder it lies in: the
    // file /data/a.zip gives /data, the folder /data/a gives /data/a.
    QDir const folder = info.isDir() ? QDir(info.absoluteFilePath()) : info.absoluteDir();
    // Has to succeed before the archive is saved, since the archive writes out what the set has
    // put into it. A failure returns here with the file on disk not yet touched by the archive's
    // save.
    if (!model->saveFactors(folder)) {
        CorrectionFactorsFlow::reportFailure(this, CorrectionFactorsFlow::Save, model->title());
        return;
    }
    // The extra strong reference keeps the archive alive until its error text has been read, even
    // if the mode is given another archive meanwhile.
    QSharedPointer<Colorimeter::IColorimeterArchive> const held = archive();
    if (!held)
        return;
    // Passing isPacked back keeps the form the archive has now, so a folder stays a folder and a
    // packed file stays packed.
    if (!held->save(path, held->isPacked())) {
        CorrectionFactorsFlow::reportFailure(this, CorrectionFactorsFlow::Save, model->title(),
                                             held->errorString());
        return;
    }
    Utils::tell(window(),
                Utils::message(QMessageBox::Information, tr("Save Correction Factors"),
                               tr("The %1 Correction Factors were saved to %2.")
                                   .arg(model->title(), QDir::toNativeSeparators(path)))
                    .withModality(Qt::WindowModal));
}

// Writes to the same path as Apply does and asks for no other name.
void CorrectionFactorsMode::saveAsEditor()
{
    saveEditor();
}

} // namespace Amendis
