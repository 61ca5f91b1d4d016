#include "patternworkspace.h"

#include "patternmanager.h"
#include "patternsapplication.h"
#include "patternwidget.h"
#include "sidebarwidget.h"
#include "ui_patternworkspace.h"

#include <utils/widgets/skinnysplitter.h>

#include <QStackedLayout>
#include <QToolBar>

namespace Tessellon {

namespace Internal {

class PatternWorkspacePrivate
{
public:
    QList<PatternPtr> patterns;
    PatternPtr selected;
    PatternWidget *display = nullptr;
    int screen = 0;
    PatternsApplication *application = nullptr;
    PatternManager *manager = nullptr;
    SidebarWidget *sidebar = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    QWidget *displayArea = nullptr;
    QStackedLayout *stack = nullptr;
    QToolBar *status = nullptr;
};

} // namespace Internal

PatternWorkspace::PatternWorkspace(PatternsApplication *application, QWidget *parent)
    : Application::IWorkspaceWidget(application, parent)
    , d(new Internal::PatternWorkspacePrivate)
{
    d->application = application;
    if (application)
        d->manager = application->patternManager();
    ::Tessellon::Ui::PatternWorkspace form;
    form.setupUi(this);
    // Set once the status bar is made: a tool bar made under the sheet
    // would take wider margins from it.
    setStyleSheet(
        QStringLiteral("QToolBar#ViewTools, QToolBar#ViewStatus { border-top: 1px solid "
                       "darkgray; } #PatternTools{ border-bottom: 1px solid darkgray; }"));
    d->splitter = form.splitter;
    d->displayArea = form.displayArea;
    d->stack = form.stack;
    d->status = form.ViewStatus;
    // The side bar needs the workspace it serves, which a form cannot hand
    // it.
    d->sidebar = new SidebarWidget(this, nullptr);
    d->splitter->insertWidget(0, d->sidebar);
    d->splitter->setStretchFactor(1, 1);
}

PatternWorkspace::~PatternWorkspace()
{
    // The panels and the display widget go first, while the state they
    // may look at still exists; then the pattern references.
    delete d->splitter;
    d->display = nullptr;
    delete d;
    d = nullptr;
}

QByteArray PatternWorkspace::identifier() const
{
    return QByteArrayLiteral("Patterns.Workspace");
}

void PatternWorkspace::serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const { }

void PatternWorkspace::deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *)
{ }

void PatternWorkspace::setFullScreen(bool full)
{
    d->sidebar->setVisible(!full);
    d->status->setVisible(!full);
}

int PatternWorkspace::screen() const
{
    return d->screen;
}

void PatternWorkspace::setScreen(int screen)
{
    d->screen = screen;
}

bool PatternWorkspace::addPattern(QByteArray const &id)
{
    IPatternFactory *const factory = PatternManager::factory(id);
    if (!factory)
        return false;
    PatternPtr const pattern = factory->createPattern(id);
    if (!pattern)
        return false;
    d->patterns.append(pattern);
    emit patternAdded(pattern);
    if (d && !d->selected)
        setSelectedPattern(pattern);
    return true;
}

bool PatternWorkspace::removePattern(PatternPtr const &pattern)
{
    if (pattern && pattern == d->selected)
        setSelectedPattern(PatternPtr());
    QList<PatternPtr> found;
    for (PatternPtr const &entry : QList<PatternPtr>(d->patterns)) {
        if (entry == pattern)
            found.append(entry);
    }
    if (found.isEmpty())
        return false;
    for (PatternPtr const &entry : found) {
        d->patterns.removeOne(entry);
        emit patternRemoved(entry);
    }
    return true;
}

void PatternWorkspace::setSelectedPattern(PatternPtr const &pattern)
{
    if (pattern == d->selected)
        return;
    d->selected = pattern;
    emit selectedPatternChanged();
    if (d->display) {
        d->stack->removeWidget(d->display);
        d->display->setParent(nullptr);
        delete d->display;
        d->display = nullptr;
    }
    if (!pattern || !d->manager)
        return;
    PatternWidget *const widget = d->manager->createWidget(pattern->id());
    if (!widget)
        return;
    widget->setPattern(pattern);
    d->display = widget;
    d->stack->addWidget(widget);
    d->stack->setCurrentWidget(widget);
    widget->start();
}

PatternPtr PatternWorkspace::selectedPattern() const
{
    return d->selected;
}

QList<PatternPtr> PatternWorkspace::patterns() const
{
    return d->patterns;
}

QWidget *PatternWorkspace::displayWidget() const
{
    return d->display;
}

} // namespace Tessellon
