#include "sidebarwidget.h"

#include "patternlistwidget.h"
#include "patternmanager.h"
#include "patternsapplication.h"
#include "patternsettingswidget.h"
#include "patternworkspace.h"

#include <utils/widgets/skinnysplitter.h>

#include <QPointer>
#include <QToolBar>
#include <QVBoxLayout>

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
    QPointer<PatternSettingsWidget> settings;
    QToolBar *toolBar = nullptr;
};

} // namespace Internal

SidebarWidget::SidebarWidget(PatternWorkspace *workspace, QWidget *parent)
    : QWidget(parent)
    , d(new Internal::SidebarWidgetPrivate)
{
    setStyleSheet(QStringLiteral("QToolBar { border-top: 1px solid #aaaaaa; }"));
    d->workspace = workspace;
    d->application = qobject_cast<PatternsApplication *>(workspace->application());
    if (d->application)
        d->manager = d->application->patternManager();
    d->splitter = new Utils::SkinnySplitter(Qt::Vertical, this);
    d->list = new PatternListWidget(workspace, d->splitter);
    d->splitter->addWidget(d->list);
    d->toolBar = new QToolBar(this);
    d->toolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    d->toolBar->setIconSize(QSize(12, 12));
    d->toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    d->toolBar->setFixedHeight(24);
    d->splitter->setMinimumWidth(100);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->splitter);
    layout->addWidget(d->toolBar);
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
    if (d->settings) {
        d->settings->setParent(nullptr);
        delete d->settings.data();
        d->settings.clear();
    }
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
