/*
 * Holds the pattern list and, after it in the splitter, the settings panel of the pattern selected
 * in the workspace. The constructor finds the pattern manager through the workspace's application
 * and connects to selectedPatternChanged. On that signal onPatternSelected() drops the old panel
 * and asks the manager for one that fits the new pattern. Without a manager the list is still
 * made, but no panel.
 */
#include "sidebarwidget.h"

#include "patternlistwidget.h"
#include "patternmanager.h"
#include "patternsapplication.h"
#include "patternsettingswidget.h"
#include "patternworkspace.h"
#include "ui_sidebarwidget.h"

#include <utils/widgets/skinnysplitter.h>

#include <QPointer>
#include <QToolBar>

namespace Tessellon {

namespace Internal {

class SidebarWidgetPrivate
{
public:
    PatternWorkspace *workspace = nullptr;
    PatternsApplication *application = nullptr;
    PatternManager *manager = nullptr;
    Utils::SkinnySplitter *splitter = nullptr;
    PatternListWidget *list = nullptr;
    // A QPointer, so it turns null by itself when the panel is destroyed elsewhere, and
    // onPatternSelected() does not delete it twice.
    QPointer<PatternSettingsWidget> settings;
    QToolBar *toolBar = nullptr;
};

} // namespace Internal

SidebarWidget::SidebarWidget(PatternWorkspace *workspace, QWidget *parent)
    : QWidget(parent)
    , d(new Internal::SidebarWidgetPrivate)
{
    ::Tessellon::Ui::SidebarWidget form;
    form.setupUi(this);
    // Set once the bar is made: a tool bar made under the sheet would take
    // wider margins from it.
    setStyleSheet(QStringLiteral("QToolBar { border-top: 1px solid #aaaaaa; }"));
    d->splitter = form.sidebarSplitter;
    d->toolBar = form.sidebarToolBar;
    d->workspace = workspace;
    // The workspace must not be null here. The cast gives null for another kind of application,
    // and the manager then stays null too.
    d->application = qobject_cast<PatternsApplication *>(workspace->application());
    if (d->application)
        d->manager = d->application->patternManager();
    // The list needs the workspace it shows, which a form cannot hand it.
    d->list = new PatternListWidget(workspace, d->splitter);
    d->splitter->addWidget(d->list);
    connect(workspace, &PatternWorkspace::selectedPatternChanged, this,
            &SidebarWidget::onPatternSelected);
}

SidebarWidget::~SidebarWidget()
{
    delete d;
}

QWidget *SidebarWidget::settingsWidget() const
{
    return d->settings;
}

void SidebarWidget::onPatternSelected()
{
    // The old panel goes before the new selection is looked at, so an empty selection or a pattern
    // without settings leaves no stale panel behind.
    if (d->settings) {
        d->settings->setParent(nullptr);
        delete d->settings.data();
        d->settings.clear();
    }
    // The workspace stores its selection before it emits the signal, so this is already the new
    // pattern.
    PatternPtr const pattern = d->workspace->selectedPattern();
    if (!pattern || !d->manager)
        return;
    PatternSettingsWidget *const widget = d->manager->createSettingsWidget(pattern->id());
    if (!widget)
        return;
    widget->setPattern(pattern);
    d->settings = widget;
    d->splitter->addWidget(widget);
}

} // namespace Tessellon
