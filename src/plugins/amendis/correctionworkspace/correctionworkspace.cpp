/*
 * Edits the corrections of one opened archive through pages that are made when first needed. A
 * successful open() stores the archive and hands it to the navigator, whose signal leads to
 * correctionTypeChanged(); that makes or finds the page, gives it element and archive, and shows
 * it. The navigator, the pages and the workspace share the one archive object. Edits stay in the
 * pages until updateFactors() has them saved into that object, and only save() writes it to a
 * file.
 */
#include "correctionworkspace.h"
#include "ui_correctionworkspace.h"

#include "../editors/accessoryradiometriccorrectioneditor.h"
#include "../editors/apertureradiometriccorrectioneditor.h"
#include "../editors/chromaticitycorrectioneditor.h"
#include "../editors/icorrectioneditor.h"
#include "../editors/indexedcorrectioneditor.h"
#include "../editors/meteremulationcorrectioneditor.h"
#include "../editors/systemcorrectioneditor.h"
#include "../editors/wavelengthcorrectioneditor.h"
#include "correctionnavigatorwidget.h"

#include <tovani/archive/kvarchive.h>

#include <utils/widgets/skinnysplitter.h>

#include <QDialogButtonBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolBar>
#include <QToolButton>

namespace Amendis {

namespace Internal {

// The widget pointers are taken from the form and belong to the widget tree, so nothing here
// deletes them.
class CorrectionWorkspacePrivate
{
public:
    CorrectionNavigatorWidget *navigator = nullptr;
    QStackedLayout *pages = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    QToolBar *statusBar = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    QWidget *pageContainer = nullptr;
    // Null while nothing is open, which is what save() tests.
    QSharedPointer<Colorimeter::IColorimeterArchive> archive;
    QString filePath;
    bool package = false;
    QToolButton *statusButton = nullptr;
    QLabel *statusMessage = nullptr;
    // One page per type, added on first selection and never taken out, so opening, Apply and Reset
    // also reach pages that are not on show.
    QHash<CorrectionType, ICorrectionEditor *> pageTable;

    void showProblem(QString const &text)
    {
        // Line breaks and runs of spaces become single spaces; a text with nothing left after that
        // hides the label.
        statusMessage->setText(text.simplified());
        statusMessage->setVisible(!statusMessage->text().isEmpty());
    }
};

} // namespace Internal

CorrectionWorkspace::CorrectionWorkspace(Application::IApplication *application, QWidget *parent)
    : Application::IWorkspaceWidget(application, parent)
    , d(new Internal::CorrectionWorkspacePrivate)
{
    ::Ui::CorrectionWorkspace form;
    // The form object is local, but the widgets it makes are children in this widget's tree, so
    // the pointers copied below outlive it.
    form.setupUi(this);
    d->splitter = form.splitter;
    d->navigator = form.navigator;
    d->buttonBox = form.buttonBox;
    d->buttonBox->setContentsMargins(6, 6, 6, 6);
    d->pageContainer = form.CorrectionWidget;
    d->pages = form.pages;
    d->statusBar = form.correctionStatus;
    d->statusButton = form.statusButton;
    // Outside input can fail to open or to save: the reason is shown in
    // the status bar.
    d->statusMessage = form.correctionStatusMessage;
    // Set once the status bar is made: a tool bar made under the sheet
    // would take wider margins from it, over the path it shows.
    setStyleSheet(QStringLiteral(
        "QToolBar#ViewTools, QToolBar#correctionStatus { border-top: 1px solid darkgray; } "
        "#PatternTools{ border-bottom: 1px solid darkgray; } QDialogButtonBox { "
        "background-color: red;}"));
    d->splitter->setStretchFactor(1, 2);

    connect(d->navigator, &CorrectionNavigatorWidget::correctionTypeChanged, this,
            &CorrectionWorkspace::correctionTypeChanged);
    // button() gives null for a standard button the box does not have, so the form must keep both
    // Apply and Reset.
    connect(d->buttonBox->button(QDialogButtonBox::Apply), &QAbstractButton::clicked, this,
            &CorrectionWorkspace::updateFactors);
    connect(d->buttonBox->button(QDialogButtonBox::Reset), &QAbstractButton::clicked, this,
            &CorrectionWorkspace::resetFactors);

    // A successful open() enables the buttons and close() disables them again.
    d->buttonBox->setEnabled(false);
}

CorrectionWorkspace::~CorrectionWorkspace() = default;

QByteArray CorrectionWorkspace::identifier() const
{
    return QByteArrayLiteral("Correction.Workspace");
}

// Always refuses: an archive gets in here only through open().
bool CorrectionWorkspace::createNew()
{
    return false;
}

QSharedPointer<Colorimeter::IColorimeterArchive> CorrectionWorkspace::createArchive() const
{
    // The cast gives null if the object does not offer the interface; open() treats that as a
    // failure.
    return (new Tovani::KVArchive)->sharedSelf().dynamicCast<Colorimeter::IColorimeterArchive>();
}

// Reads into a local archive object first. The stored archive and path, the tree and the pages
// change only after that has succeeded.
bool CorrectionWorkspace::open(QString const &path, QString *errorString, bool)
{
    d->statusButton->setText(QString());
    // Archives are outside input: only the archive object reads them.
    QSharedPointer<Colorimeter::IColorimeterArchive> archive = createArchive();
    if (!archive || !archive->open(path)) {
        QString reason = archive ? archive->errorString().simplified() : QString();
        if (reason.isEmpty())
            reason = tr("%1 cannot be opened.").arg(path);
        // What was open stays open, and the path shown is still its own.
        d->statusButton->setText(d->filePath);
        d->showProblem(reason);
        if (errorString)
            *errorString = reason;
        return false;
    }
    d->showProblem(QString());
    d->filePath = path;
    // Must be set before the navigator gets the archive: filling the tree makes a row current, and
    // correctionTypeChanged() then runs at once and passes this member to the page it shows.
    d->archive = archive;
    d->statusButton->setText(path);
    d->navigator->setArchive(archive);
    // The navigator's signal reaches only the page of the new current row; without this loop,
    // pages made earlier for other types would keep the previous archive.
    for (ICorrectionEditor *page : qAsConst(d->pageTable))
        page->setArchive(archive);
    d->buttonBox->setEnabled(true);
    return true;
}

bool CorrectionWorkspace::save(QString const &path, QString *errorString)
{
    if (!d->archive)
        return false;
    // Edits still held by the pages would otherwise be missing from the file.
    updateFactors();
    if (d->archive->save(path, true)) {
        d->showProblem(QString());
        return true;
    }
    // The previous file stays whole; the applied edits stay in the images
    // for another try.
    QString reason = d->archive->errorString().simplified();
    if (reason.isEmpty())
        reason = tr("%1 cannot be written.").arg(path);
    d->showProblem(reason);
    if (errorString)
        *errorString = reason;
    return false;
}

// Emptying the tree sends no correctionTypeChanged(), so the loop has to take the archive away
// from the pages. The page on show stays on show, without an archive.
void CorrectionWorkspace::close()
{
    d->filePath.clear();
    d->archive.reset();
    d->navigator->setArchive({});
    for (ICorrectionEditor *page : qAsConst(d->pageTable))
        page->setArchive({});
    d->buttonBox->setEnabled(false);
    d->statusButton->setText(QString());
}

void CorrectionWorkspace::reset()
{
    close();
}

void CorrectionWorkspace::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const
{ }

void CorrectionWorkspace::deserialize(QMap<QString, QVariant> const &,
                                      Core::ISerializationContext *)
{ }

bool CorrectionWorkspace::isModified() const
{
    return false;
}

bool CorrectionWorkspace::isPackage() const
{
    return d->package;
}

QSharedPointer<Colorimeter::IColorimeterArchive> CorrectionWorkspace::archive() const
{
    return d->archive;
}

QString CorrectionWorkspace::filePath() const
{
    return d->filePath;
}

CorrectionNavigatorWidget *CorrectionWorkspace::navigator() const
{
    return d->navigator;
}

ICorrectionEditor *CorrectionWorkspace::page(CorrectionType type) const
{
    return d->pageTable.value(type);
}

// Null when the stack is empty or shows something other than a correction page.
ICorrectionEditor *CorrectionWorkspace::currentPage() const
{
    return qobject_cast<ICorrectionEditor *>(d->pages->currentWidget());
}

QDialogButtonBox *CorrectionWorkspace::buttonBox() const
{
    return d->buttonBox;
}

QToolButton *CorrectionWorkspace::statusButton() const
{
    return d->statusButton;
}

QLabel *CorrectionWorkspace::statusMessage() const
{
    return d->statusMessage;
}

void CorrectionWorkspace::setModified(bool) { }

void CorrectionWorkspace::correctionTypeChanged(CorrectionType type)
{
    ICorrectionEditor *page = d->pageTable.value(type);
    if (!page) {
        // Switched as an int because the value may lie outside the named ones. Such a value
        // returns before anything is made, and the page on show stays.
        switch (int(type)) {
        case UndefinedCorrection:
            page = new ICorrectionEditor(nullptr);
            break;
        case SystemCorrection:
            page = new SystemCorrectionEditor;
            break;
        case ChromaticityCorrection:
            page = new ChromaticityCorrectionEditor;
            break;
        case AccessoryCorrection:
            page = new AccessoryRadiometricCorrectionEditor;
            break;
        case ApertureCorrection:
            page = new ApertureRadiometricCorrectionEditor;
            break;
        case WavelengthCorrection:
            page = new WavelengthCorrectionEditor;
            break;
        case MeterEmulationCorrection:
            page = new MeterEmulationCorrectionEditor;
            break;
        default:
            return;
        }
        // The page was made without a parent; the stack puts it into the widget tree, which
        // deletes it later.
        d->pages->addWidget(page);
        d->pageTable.insert(type, page);
    }
    // The signal names only the type, so the position comes from the navigator, which stored it
    // before emitting; the third accessory gives 2. It is set before the archive so that the page
    // knows its element when the archive arrives.
    if (auto *indexed = qobject_cast<IndexedCorrectionEditor *>(page))
        indexed->setElementIndex(d->navigator->elementIndex());
    page->setArchive(d->archive);
    d->pages->setCurrentWidget(page);
}

// Runs for Apply and at the start of save(). Pages without edits are skipped, so they write
// nothing into the archive.
void CorrectionWorkspace::updateFactors()
{
    for (ICorrectionEditor *page : qAsConst(d->pageTable)) {
        if (page->isModified())
            page->save();
    }
}

// Unlike Apply this does not ask isModified(): every page made so far is reset, on show or not.
void CorrectionWorkspace::resetFactors()
{
    for (ICorrectionEditor *page : qAsConst(d->pageTable))
        page->reset();
}

} // namespace Amendis
