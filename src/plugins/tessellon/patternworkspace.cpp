#include "patternworkspace.h"

#include "patternmanager.h"
#include "patternsapplication.h"
#include "patternwidget.h"
#include "sidebarwidget.h"

#include <utils/widgets/skinnysplitter.h>

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QToolBar>
#include <QVBoxLayout>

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
    setStyleSheet(
        QStringLiteral("QToolBar#ViewTools, QToolBar#ViewStatus { border-top: 1px solid "
                       "darkgray; } #PatternTools{ border-bottom: 1px solid darkgray; }"));
    d->splitter = new Utils::SkinnySplitter(Qt::Horizontal, nullptr);

    d->status = new QToolBar(tr("Status"), nullptr);
    d->status->setObjectName(QStringLiteral("ViewStatus"));
    d->status->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    d->status->setIconSize(QSize(12, 12));
    d->status->setToolButtonStyle(Qt::ToolButtonIconOnly);
    d->status->setFixedHeight(24);

    d->sidebar = new SidebarWidget(this, nullptr);

    d->displayArea = new QWidget(nullptr);
    d->displayArea->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    d->displayArea->setMinimumSize(300, 300);
    auto *areaLayout = new QVBoxLayout(d->displayArea);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    d->stack = new QStackedLayout();
    d->stack->setContentsMargins(0, 0, 0, 0);
    d->stack->setSpacing(0);
    areaLayout->addLayout(d->stack);
    areaLayout->addWidget(d->status);

    d->splitter->insertWidget(0, d->sidebar);
    d->splitter->insertWidget(1, d->displayArea);
    d->splitter->setStretchFactor(1, 1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->splitter);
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
