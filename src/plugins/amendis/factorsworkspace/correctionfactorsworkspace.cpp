/*
 * Opens a colorimeter archive and shares it between two mode pages in a stack, the correction
 * factors and the configuration. open reads the archive, records its path and makes it the held
 * one; archiveChanged then hands it, or none, to both pages through their own setArchive. Each
 * page has a checkable action in an exclusive group, and triggering it ends in switchMode. Those
 * actions are the host's commands where it has them and the workspace's own otherwise, and the
 * destructor takes back only the latter.
 */
#include "correctionfactorsworkspace.h"
#include "ui_correctionfactorsworkspace.h"

#include "configurationmode.h"
#include "correctionfactorsmode.h"

#include <tovani/archive/kvarchive.h>

#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iapplication.h>

#include <QAction>
#include <QActionGroup>
#include <QMap>
#include <QPointer>
#include <QStackedLayout>
#include <QStatusBar>
#include <QVBoxLayout>

namespace Amendis {

namespace Internal {

namespace {

// Each id serves both to look up the host's command for a mode and to register the workspace's
// own, so changing one here cuts the tie to a host command of that id.
char const *const FactorsModeId = "Correction.Mode.Factors";
char const *const ConfigurationModeId = "Correction.Mode.Configuration";

} // namespace

class CorrectionFactorsWorkspacePrivate
{
public:
    QActionGroup *modeActions = nullptr;
    QStackedLayout *modeStack = nullptr;
    QStatusBar *statusBar = nullptr;
    // Keyed by the page's index in modeStack, as actions is. createModes has to fill all three in
    // step, because switchMode uses one index for the page and its action.
    QMap<int, ContainsColorimeterArchive *> modes;
    QMap<int, QAction *> actions;
    // Empty unless the last open succeeded and no close followed.
    // CorrectionFactorsMode::saveEditor refuses to save while it is empty.
    QString archivePath;
    bool package = false;
    // The commands the workspace registered itself, to take back when it goes.
    QPointer<Application::ActionManager> actionManager;
    // Commands found in the host are not entered, so they stay registered when the workspace goes.
    QList<QPair<QAction *, QByteArray>> registered;
};

} // namespace Internal

CorrectionFactorsWorkspace::CorrectionFactorsWorkspace(Application::IApplication *application,
                                                       QWidget *parent)
    : Application::IWorkspaceWidget(application, parent)
    , d(new Internal::CorrectionFactorsWorkspacePrivate)
{
    // Without an application there is no manager, so each use tests for it. The QPointer also
    // turns null if the manager is destroyed before the workspace.
    d->actionManager = application ? application->actionManager() : nullptr;
    if (d->actionManager) {
        if (QAction *save = d->actionManager->action(QByteArrayLiteral("Varnelle.File.Save")))
            save->setVisible(false);
    }

    ::Ui::CorrectionFactorsWorkspace form;
    form.setupUi(this);
    d->modeStack = form.modeStack;
    d->statusBar = form.correctionStatus;
    connect(d->modeStack, &QStackedLayout::currentChanged, this,
            &CorrectionFactorsWorkspace::currentModeChanged);
    createModes();
    d->modeStack->setCurrentIndex(0);
}

CorrectionFactorsWorkspace::~CorrectionFactorsWorkspace()
{
    // This body runs before QObject deletes the workspace's children, so the actions created here
    // still exist while they are unregistered.
    if (d->actionManager) {
        for (auto const &entry : qAsConst(d->registered))
            d->actionManager->unregisterAction(entry.first, entry.second);
    }
}

void CorrectionFactorsWorkspace::createModes()
{
    if (!d->modeActions) {
        d->modeActions = new QActionGroup(this);
        d->modeActions->setExclusive(true);
    }
    struct ModeEntry
    {
        char const *id;
        QString text;
    };
    ModeEntry const entries[] = { { Internal::FactorsModeId, tr("Correction Factors") },
                                  { Internal::ConfigurationModeId, tr("Configuration") } };
    for (int index = 0; index < 2; ++index) {
        // Both pointers will name the same object through different bases: page for the stack,
        // holder for passing the archive on. They are set where the concrete type is known, so no
        // cast from QWidget is needed later.
        QWidget *page = nullptr;
        ContainsColorimeterArchive *holder = nullptr;
        if (index == 0) {
            auto *mode = new CorrectionFactorsMode(application(), this);
            page = mode;
            holder = mode;
        } else {
            auto *mode = new ConfigurationMode(application(), this);
            page = mode;
            holder = mode;
        }
        QByteArray const id(entries[index].id);
        QAction *action = d->actionManager ? d->actionManager->action(id) : nullptr;
        if (!action) {
            // The host has no command for the mode: the workspace brings its own.
            action = new QAction(entries[index].text, this);
            if (d->actionManager) {
                d->actionManager->registerAction(action, id);
                d->registered.append(qMakePair(action, id));
            }
        }
        action->setCheckable(true);
        // setChecked does not emit triggered, so marking the first mode here does not run
        // switchMode while pages are still missing.
        action->setChecked(index == 0);
        if (index == 1)
            action->setVisible(true);
        // Naming this as the context ends the connection with the workspace. That matters for a
        // host command, which can outlive it and would otherwise call into a destroyed object.
        connect(action, &QAction::triggered, this, [this, index] { switchMode(index); });
        d->modeActions->addAction(action);
        d->actions.insert(index, action);
        d->modeStack->addWidget(page);
        d->modes.insert(index, holder);
    }
}

QByteArray CorrectionFactorsWorkspace::identifier() const
{
    return QByteArrayLiteral("CorrectionFactors.Workspace");
}

bool CorrectionFactorsWorkspace::open(QString const &path, QString *, bool)
{
    d->statusBar->clearMessage();
    d->archivePath.clear();
    // Archives are outside input: only the meter driver's archive reads them.
    QSharedPointer<Colorimeter::IColorimeterArchive> archive
        = (new Tovani::KVArchive)->sharedSelf().dynamicCast<Colorimeter::IColorimeterArchive>();
    // archive is null when the cast above fails; the test then skips the open, and the general
    // message below stands in for the missing reason.
    bool const opened = archive && archive->open(path);
    if (opened) {
        // Recorded before setArchive, so the path is already in place when the pages receive the
        // archive.
        d->archivePath = path;
        setArchive(archive);
    }
    // An opened /data/a.zip shows "File: /data/a.zip". After a failure the path is empty, which
    // gives "File: None", two spaces and the reason, with simplified() folding line breaks so that
    // it fits the one-line bar.
    QString status = tr("File: %1").arg(d->archivePath.isEmpty() ? tr("None") : d->archivePath);
    if (!opened) {
        QString const reason = archive ? archive->errorString().simplified() : QString();
        status += QStringLiteral("  ")
            + (reason.isEmpty() ? tr("The archive cannot be opened.") : reason);
    }
    d->statusBar->showMessage(status);
    return opened;
}

bool CorrectionFactorsWorkspace::save(QString const &path, QString *errorString)
{
    QSharedPointer<Colorimeter::IColorimeterArchive> const held = archive();
    if (!held)
        return false;
    // Asks for the packed form whatever form the archive has now, unlike
    // CorrectionFactorsMode::saveEditor, which keeps it. archivePath is not changed, so later
    // saves from that mode still go to the opened path.
    bool const saved = held->save(path, true);
    if (!saved && errorString)
        *errorString = held->errorString();
    return saved;
}

void CorrectionFactorsWorkspace::close()
{
    d->archivePath.clear();
    setArchive({});
}

void CorrectionFactorsWorkspace::reset()
{
    close();
}

bool CorrectionFactorsWorkspace::canClose() const
{
    return false;
}

void CorrectionFactorsWorkspace::serialize(QMap<QString, QVariant> &,
                                           Core::ISerializationContext *) const
{ }

void CorrectionFactorsWorkspace::deserialize(QMap<QString, QVariant> const &,
                                             Core::ISerializationContext *)
{ }

void CorrectionFactorsWorkspace::archiveChanged(bool taken)
{
    // When the archive goes, the pages are handed none, whatever archive() returns at that moment.
    QSharedPointer<Colorimeter::IColorimeterArchive> const given
        = taken ? archive() : QSharedPointer<Colorimeter::IColorimeterArchive>();
    for (auto it = d->modes.cbegin(); it != d->modes.cend(); ++it)
        it.value()->setArchive(given);
}

bool CorrectionFactorsWorkspace::isModified() const
{
    return false;
}

bool CorrectionFactorsWorkspace::isPackage() const
{
    return d->package;
}

QString CorrectionFactorsWorkspace::archivePath() const
{
    return d->archivePath;
}

Application::IMode *CorrectionFactorsWorkspace::currentMode() const
{
    return qobject_cast<Application::IMode *>(d->modeStack->currentWidget());
}

Application::IMode *CorrectionFactorsWorkspace::mode(int index) const
{
    // An index outside the stack gives a null widget, which qobject_cast passes on, so callers
    // must expect null.
    return qobject_cast<Application::IMode *>(d->modeStack->widget(index));
}

int CorrectionFactorsWorkspace::modeCount() const
{
    return d->modeStack->count();
}

QAction *CorrectionFactorsWorkspace::modeAction(int index) const
{
    return d->actions.value(index);
}

QStatusBar *CorrectionFactorsWorkspace::statusBar() const
{
    return d->statusBar;
}

void CorrectionFactorsWorkspace::saveSettings() { }

void CorrectionFactorsWorkspace::restoreSettings() { }

void CorrectionFactorsWorkspace::setModified(bool) { }

void CorrectionFactorsWorkspace::currentModeChanged(int) { }

void CorrectionFactorsWorkspace::switchMode(int index)
{
    d->modeStack->setCurrentIndex(index);
    QAction *action = d->actions.value(index);
    // A triggered action is already checked when this runs; the step serves direct calls, where
    // the exclusive group then unchecks the other action. No loop arises, since setChecked does
    // not emit triggered. An index without a page leaves the stack as it is and finds no action.
    if (action && !action->isChecked())
        action->setChecked(true);
}

} // namespace Amendis
