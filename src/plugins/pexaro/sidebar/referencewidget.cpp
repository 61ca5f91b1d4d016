/*
 * Places a reference list under a tool bar of commands and connects the two. Whether a reference
 * is typed in or read from a file, it ends up the same way: a Reference is built from a name and a
 * reading, handed to the library and then selected in the list. The list holds the current
 * notation and the factory choice, and the ticks in the options menu only mirror them.
 * Construction runs from the list to the options menu, the buttons, the add menu and the settings,
 * because later steps use pointers set by earlier ones. Settings are read last in the constructor
 * and written in the destructor.
 */
#include "referencewidget.h"

#include "referencedialogs.h"
#include "referencelistwidget.h"

#include <colorimeter/readings.h>
#include <corvane/libraries/reference.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/shell/iapplication.h>
#include <corvane/workspace/iworkspace.h>
#include <corvane/workspace/workspacemanager.h>
#include <spectrane/spectra/spectrum.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/widgets/toolbarspacer.h>

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace Pexaro {
namespace Internal {

// The raw pointers are not deleted through this class: the actions, buttons and list are children
// of the panel and go with it, while library and application are borrowed from the caller.
class ReferenceWidgetPrivate
{
public:
    Application::ReferenceManager *library = nullptr;
    Application::IApplication *application = nullptr;
    QAction *remove = nullptr;
    QAction *dispatch = nullptr;
    QAction *viewFactory = nullptr;
    QActionGroup *formats = nullptr;
    QAction *xy = nullptr;
    QAction *uv = nullptr;
    QAction *upvp = nullptr;
    QAction *xyz = nullptr;
    QAction *addPhotopic = nullptr;
    QAction *addTristimulus = nullptr;
    QAction *addSpectrum = nullptr;
    QToolButton *addButton = nullptr;
    QToolButton *optionsButton = nullptr;
    // Created without a parent, and QToolButton::setMenu takes no ownership, so this pointer is
    // what deletes the menu. The add menu needs no such member because its button is its parent.
    std::unique_ptr<QMenu> optionsMenu;
    ReferenceListWidget *list = nullptr;
    QVBoxLayout *layout = nullptr;
};

} // namespace Internal

ReferenceWidget::ReferenceWidget(Application::IApplication *application, QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("REFERENCES"), 24, false)
    , d(new Internal::ReferenceWidgetPrivate)
{
    d->application = application;
    // Without an application the library is null. The panel is still built, and addReference,
    // loadSpectrumFromFile and dispatchMeasurement then return early.
    d->library = application ? application->referenceManager() : nullptr;
    d->layout = new QVBoxLayout;
    d->layout->setContentsMargins(0, 0, 0, 0);
    // Made before the menus, since createOptionsMenu asks the list for its factory setting and
    // connects to it.
    d->list = new ReferenceListWidget(d->library, this);

    d->remove = new QAction(QIcon(QStringLiteral(":/pexaro/images/minus_dark_12x12.png")),
                            tr("Remove"), this);
    // Disabled until the list emits canDelete(true), which canDeleteReference passes on to this
    // action.
    d->remove->setEnabled(false);
    connect(d->remove, &QAction::triggered, d->list, &ReferenceListWidget::maybeRemoveReference);
    d->dispatch = new QAction(QIcon(QStringLiteral(":/pexaro/images/add_to_right_arrow_12x12.png")),
                              tr("Dispatch measurement"), this);
    connect(d->dispatch, &QAction::triggered, this, &ReferenceWidget::dispatchMeasurement);

    // Has to come before optionsButton->setMenu below, which would otherwise be given a null menu.
    createOptionsMenu();

    QString const noIndicator = QStringLiteral("QToolButton::menu-indicator { image: none; }");
    d->optionsButton = new QToolButton(this);
    d->optionsButton->setObjectName(QStringLiteral("referenceOptions"));
    d->optionsButton->setIcon(QIcon(QStringLiteral(":/pexaro/images/gear_arrow_18x10.png")));
    d->optionsButton->setPopupMode(QToolButton::InstantPopup);
    d->optionsButton->setStyleSheet(noIndicator);
    d->optionsButton->setMenu(d->optionsMenu.get());
    d->addButton = new QToolButton(this);
    d->addButton->setObjectName(QStringLiteral("referenceAdd"));
    d->addButton->setIcon(QIcon(QStringLiteral(":/pexaro/images/plus_dark_ex_16x10.png")));
    d->addButton->setPopupMode(QToolButton::InstantPopup);
    d->addButton->setStyleSheet(noIndicator);

    addWidget(new Utils::ToolBarSpacer(this));
    addWidget(d->addButton);
    addAction(d->remove);
    addAction(d->dispatch);
    addWidget(d->optionsButton);

    createAddMenu();

    d->layout->addWidget(d->list);
    setWidgetLayout(d->layout);
    // Connected before restoreSettings, so that a canDelete emitted while the stored choices are
    // applied still reaches the Remove action.
    connect(d->list, &ReferenceListWidget::canDelete, this, &ReferenceWidget::canDeleteReference);
    restoreSettings();
}

void ReferenceWidget::createAddMenu()
{
    d->addTristimulus = new QAction(tr("Add Tristimulus"), this);
    d->addPhotopic = new QAction(tr("Add Photopic"), this);
    d->addSpectrum = new QAction(tr("Add Spectrum"), this);
    // The numbers select the branch in addReference and are not menu positions: Photopic is first
    // in the menu but is 1.
    connect(d->addTristimulus, &QAction::triggered, this, [this] { addReference(0); });
    connect(d->addPhotopic, &QAction::triggered, this, [this] { addReference(1); });
    connect(d->addSpectrum, &QAction::triggered, this, [this] { addReference(2); });
    auto *addMenu = new QMenu(d->addButton);
    addMenu->addAction(d->addPhotopic);
    addMenu->addAction(d->addTristimulus);
    addMenu->addAction(d->addSpectrum);
    d->addButton->setMenu(addMenu);
}

void ReferenceWidget::createOptionsMenu()
{
    d->viewFactory = new QAction(tr("View Factory References"), this);
    d->viewFactory->setCheckable(true);
    d->viewFactory->setChecked(d->list->showFactoryReferences());
    // Connected after the first setChecked, so that taking over the list's state does not call
    // back into the list.
    connect(d->viewFactory, &QAction::toggled, d->list,
            &ReferenceListWidget::setShowFactoryReferences);
    d->formats = new QActionGroup(this);
    d->formats->setExclusive(true);
    // The group returns its actions in the order they were added, so this order is also the order
    // of the notations in the menu.
    for (QAction **action : { &d->xy, &d->uv, &d->upvp, &d->xyz }) {
        *action = new QAction(this);
        (*action)->setCheckable(true);
        d->formats->addAction(*action);
    }
    d->xy->setText(tr("CIE xy"));
    d->uv->setText(tr("CIE uv"));
    d->upvp->setText(tr("CIE u'y'"));
    d->xyz->setText(tr("XYZ"));
    // QActionGroup::triggered follows a user's choice but not setChecked, so restoreSettings can
    // tick a notation without coming back through onDisplayTypeSelected.
    connect(d->formats, &QActionGroup::triggered, this, &ReferenceWidget::onDisplayTypeSelected);
    d->optionsMenu.reset(new QMenu);
    d->optionsMenu->addSeparator();
    d->optionsMenu->addAction(d->viewFactory);
    d->optionsMenu->addSeparator();
    d->optionsMenu->addActions(d->formats->actions());
    connect(d->optionsMenu.get(), &QMenu::aboutToShow, this,
            &ReferenceWidget::aboutToShowOptionsMenu);
}

ReferenceWidget::~ReferenceWidget()
{
    // The list is a child widget and is deleted only after this body, in the base destructor, so
    // its choices can still be read here.
    saveSettings();
}

ReferenceListWidget *ReferenceWidget::referenceList() const
{
    return d->list;
}

// Applies the stored choices to the list first and then sets the ticks from what the list reports,
// so that menu and list agree. With nothing stored, the format is 1 and factory references are
// shown.
void ReferenceWidget::restoreSettings()
{
    QSettings settings;
    settings.beginGroup(QStringLiteral("References"));
    // A stored format outside the four notations reads as the default one.
    int format = settings.value(QStringLiteral("DisplayFormat"), 1).toInt();
    // The range check precedes the cast, so a stored 7 becomes 1 and never reaches the list as an
    // unknown enumerator.
    if (format < 0 || format > 3)
        format = 1;
    d->list->setDisplayFormat(TristimulusEditorDataType(format));
    d->list->setShowFactoryReferences(
        settings.value(QStringLiteral("ViewFactoryReferences"), true).toBool());
    settings.endGroup();
    // If this changes the tick, toggled calls setShowFactoryReferences once more, but only with
    // the value the list has just reported.
    d->viewFactory->setChecked(d->list->showFactoryReferences());
    switch (d->list->displayFormat()) {
    case XYZ:
        d->xyz->setChecked(true);
        break;
    case Yxy:
        d->xy->setChecked(true);
        break;
    case Yuv:
        d->uv->setChecked(true);
        break;
    case Yupvp:
        d->upvp->setChecked(true);
        break;
    }
}

void ReferenceWidget::saveSettings()
{
    QSettings settings;
    // SidebarWidget keeps its IsVisible key in this same group, so a new key here must not take
    // that name.
    settings.beginGroup(QStringLiteral("References"));
    settings.setValue(QStringLiteral("ViewFactoryReferences"), d->list->showFactoryReferences());
    // Stored as the enumerator's number. Renumbering TristimulusEditorDataType would give saved
    // settings another meaning, and a value above 3 would be turned into 1 on reading.
    settings.setValue(QStringLiteral("DisplayFormat"), int(d->list->displayFormat()));
    settings.endGroup();
}

void ReferenceWidget::canDeleteReference(bool enable)
{
    d->remove->setEnabled(enable);
}

void ReferenceWidget::aboutToShowOptionsMenu()
{
    // The list's setting can also be changed through its public slot, without this action, so the
    // tick is brought up to date before the menu is seen.
    d->viewFactory->setChecked(d->list->showFactoryReferences());
}

void ReferenceWidget::onDisplayTypeSelected(QAction *action)
{
    // Yxy also serves the xy action, which therefore has no test of its own below.
    TristimulusEditorDataType format = Yxy;
    if (action == d->uv)
        format = Yuv;
    else if (action == d->upvp)
        format = Yupvp;
    else if (action == d->xyz)
        format = XYZ;
    d->list->setDisplayFormat(format);
}

// Indexes 0 and 1 run a dialog and go on to the shared end, which adds and selects the reference.
// Index 2 leaves that to loadSpectrumFromFile, and other values do nothing. A cancelled dialog
// leaves the library untouched.
void ReferenceWidget::addReference(int index)
{
    if (!d->library)
        return;
    Meter::IReadingPtr reading;
    QString name;
    if (index == 0) {
        AddTristimulusDialog dialog(this);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setAllowName(true);
        // Holds the dialog at the size its layout asks for, so it cannot be resized by hand.
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
        dialog.setName(tr("Tristimulus Reference"));
        if (Utils::dialogSeam().runDialog(&dialog) != QDialog::Accepted)
            return;
        // Name and reading are fetched inside the branch because the dialog is destroyed when the
        // branch ends.
        name = dialog.name();
        reading = dialog.reading();
    } else if (index == 1) {
        AddPhotopicDialog dialog(this);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setAllowName(true);
        dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
        dialog.setName(tr("Photopic Reference"));
        if (Utils::dialogSeam().runDialog(&dialog) != QDialog::Accepted)
            return;
        name = dialog.name();
        reading = dialog.reading();
    } else if (index == 2) {
        Utils::FileChooserRequest files;
        files.kind = Utils::FileChooserRequest::OpenFile;
        files.flags = Qt::Sheet;
        files.filter = tr("Comma Separated Values (*.csv *.txt)");
        files.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // A cancelled choice arrives as an empty list and is ignored; of several files only the
        // first is loaded.
        Utils::dialogSeam().openFileChooser(this, files, [this](QStringList const &chosen) {
            if (!chosen.isEmpty())
                loadSpectrumFromFile(chosen.first());
        });
        // The callback does its own adding. Going on to the shared end would add a reference with
        // an empty name and a null reading.
        return;
    } else {
        return;
    }
    Application::ReferencePtr const reference(new Application::Reference(name, reading));
    // Added before it is selected, so that the list can already know the reference when it is
    // asked to select it.
    d->library->addReference(reference);
    d->list->setSelectedReference(reference);
}

// Returns true only when a reference was added. The reference is named after the file, extension
// included, so a path ending in lamps/warm.csv gives "warm.csv"; a name found by the parser is
// discarded.
bool ReferenceWidget::loadSpectrumFromFile(QString const &fileName)
{
    if (!d->library)
        return false;
    QString ignoredName;
    QString reason;
    Spectrane::Spectrum const spectrum
        = Spectrane::Spectrum::fromFile(fileName, ignoredName, &reason);
    if (!spectrum.isValid()) {
        // A refused file says why, rather than adding nothing in silence.
        QString const shown = QDir::toNativeSeparators(fileName);
        Utils::tell(
            this,
            Utils::message(QMessageBox::Question, tr("Reference Spectrum"),
                           reason.isEmpty()
                               ? tr("%1 is not a spectral file this program reads.").arg(shown)
                               : tr("%1 could not be read: %2").arg(shown, reason),
                           QMessageBox::Ok));
        return false;
    }
    QFileInfo const info(fileName);
    // The reading gets its own shared copy of the spectrum, since the local one ends with this
    // method, and it is given the file's modification time rather than the time of loading.
    Meter::IReadingPtr const reading(new Colorimeter::SpectralReading(
        QSharedPointer<Spectrane::Spectrum>::create(spectrum), info.lastModified()));
    Application::ReferencePtr const reference(new Application::Reference(info.fileName(), reading));
    d->library->addReference(reference);
    d->list->setSelectedReference(reference);
    return true;
}

// Sends the selected reference to the active workspace as its normalised reading. Without a
// workspace manager, an active workspace or a selection, nothing happens.
void ReferenceWidget::dispatchMeasurement()
{
    if (!d->application || !d->application->workspaceManager())
        return;
    Application::IWorkspace *workspace = d->application->workspaceManager()->activeWorkspace();
    Application::ReferencePtr const reference = d->list->selectedReference();
    if (workspace && reference)
        workspace->addReading(reference->normalReading(), QString());
}

void ReferenceWidget::testFunction()
{
    if (!d->library)
        return;
    QByteArray const state = d->library->saveState();
    d->library->clear();
    Utils::tell(this, QMessageBox::Critical, QStringLiteral("test"), QStringLiteral("test"));
    d->library->restoreState(state);
}

} // namespace Pexaro
