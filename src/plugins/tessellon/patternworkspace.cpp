#include "patternworkspace.h"

#include "patternmanager.h"
#include "patternsapplication.h"
#include "patternwidget.h"
#include "sidebarwidget.h"
#include "ui_patternworkspace.h"

#include <utils/widgets/skinnysplitter.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStackedLayout>
#include <QToolBar>
#include <QWindow>

namespace Tessellon {

namespace Internal {

class PatternWorkspacePrivate
{
public:
    QList<PatternPtr> patterns;
    PatternPtr selected;
    PatternWidget *display = nullptr;
    // Holds the display area while the display widget waits, without a
    // parent, for the window to be on the screen.
    QWidget *placeholder = nullptr;
    // The window being watched for its first exposure.
    QPointer<QWindow> watched;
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
    // A display still waiting for the window has no parent.
    if (d->display && !d->display->parentWidget())
        delete d->display;
    d->display = nullptr;
    delete d->splitter;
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
    placeDisplay();
    widget->start();
}

void PatternWorkspace::placeDisplay()
{
    // An OpenGL widget in a window makes the window system's OpenGL set up
    // and the widget's context made before the window is first shown on the
    // screen: the display widget goes into the display area once the window
    // is exposed, and until then a plain placeholder holds the area.
    QWindow *const handle = window()->windowHandle();
    if (!d->display || (handle && handle->isExposed())) {
        showDisplay();
        return;
    }
    if (!d->placeholder) {
        d->placeholder = new QWidget;
        d->placeholder->setObjectName(QStringLiteral("DisplayPlaceholder"));
        // The colour of the display before its first frame.
        QPalette black = d->placeholder->palette();
        black.setColor(QPalette::Window, Qt::black);
        d->placeholder->setPalette(black);
        d->placeholder->setAutoFillBackground(true);
        d->stack->addWidget(d->placeholder);
    }
    d->stack->setCurrentWidget(d->placeholder);
    watchWindow();
}

void PatternWorkspace::showDisplay()
{
    if (d->watched) {
        d->watched->removeEventFilter(this);
        d->watched = nullptr;
    }
    if (d->display) {
        d->stack->addWidget(d->display);
        // A window of its own in the window system: a frame change then
        // composes and swaps the display's area, not the whole window. Only
        // the display: made native, its siblings would be made native too,
        // and with them every ancestor and its children, each a window of
        // its own; the application's choice is put back at once.
        bool const siblings
            = QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
        d->display->setAttribute(Qt::WA_DontCreateNativeAncestors);
        d->display->setAttribute(Qt::WA_NativeWindow);
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, siblings);
        d->stack->setCurrentWidget(d->display);
    }
    if (d->placeholder) {
        d->stack->removeWidget(d->placeholder);
        delete d->placeholder;
        d->placeholder = nullptr;
    }
}

void PatternWorkspace::watchWindow()
{
    QWindow *const handle = window()->windowHandle();
    if (!handle || handle == d->watched)
        return;
    if (d->watched)
        d->watched->removeEventFilter(this);
    d->watched = handle;
    handle->installEventFilter(this);
}

void PatternWorkspace::showEvent(QShowEvent *event)
{
    Application::IWorkspaceWidget::showEvent(event);
    // The window's platform window exists once the window is being shown.
    if (d->placeholder)
        watchWindow();
}

bool PatternWorkspace::eventFilter(QObject *watched, QEvent *event)
{
    if (d && watched == d->watched && event->type() == QEvent::Expose && d->watched->isExposed())
        showDisplay();
    return Application::IWorkspaceWidget::eventFilter(watched, event);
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
