#include "tessviewmainwindow.h"

#include "ui_tessviewmainwindow.h"

#include <corvane/shell/actionmanager.h>
#include <startup/settingsfile.h>
#include <startup/startup.h>
#include <tessellon/patternmanager.h>
#include <tessellon/patternsapplication.h>
#include <tessellon/patternworkspace.h>
#include <utils/dialogs/dialogseam.h>
#include <utils/fields/typedfield.h>
#include <utils/style/pngimage.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedLayout>
#include <QToolBar>
#include <QWindow>

TessviewMainWindow::TessviewMainWindow(Tessellon::PatternsApplication *application, QWidget *parent)
    : QMainWindow(parent)
    , m_form(new Ui_TessviewMainWindow)
    , m_application(application)
{
    // The resources live in this static library: named here, so that the
    // linker keeps them in every program and test that builds the window.
    Q_INIT_RESOURCE(tessviewapp);
    m_form->setupUi(this);
    // The program's own pictures are read as the PNG files they are: read
    // by a guessing reader they loaded every image format plug-in before
    // the window first showed.
    setWindowIcon(Utils::readPngPixmap(QStringLiteral(":/tessviewapp/images/tessviewapp.png")));
    application->setParent(this);
    m_actionManager = application->actionManager();
    m_patternManager = application->patternManager();

    createActions();
    createMenus();

    auto *container = new QWidget(this);
    container->setObjectName(QStringLiteral("PatternContainer"));
    auto *stack = new QStackedLayout;
    stack->setStackingMode(QStackedLayout::StackAll);
    m_workspace = new Tessellon::PatternWorkspace(application, container);
    m_workspace->addPattern(QByteArrayLiteral("Brenvale.Patterns.OnOff"));
    container->setLayout(stack);
    stack->addWidget(m_workspace);
    setCentralWidget(container);
    // The pattern's settings panel is made anew for each selected pattern.
    connect(m_workspace, &Tessellon::PatternWorkspace::selectedPatternChanged, this,
            &TessviewMainWindow::watchTypedFields);
    watchTypedFields();
}

TessviewMainWindow::~TessviewMainWindow()
{
    delete m_form;
}

QToolBar *TessviewMainWindow::toolBar() const
{
    return m_form->toolBar;
}

void TessviewMainWindow::createActions()
{
    auto *about = new QAction(tr("About %1").arg(QStringLiteral("Tessview")), this);
    m_actionManager->registerAction(about, QByteArrayLiteral("Varnelle.Help.About"));
    connect(about, &QAction::triggered, this, &TessviewMainWindow::showApplicationAbout);

    auto *exit = new QAction(tr("E&xit"), this);
    QList<QKeySequence> const quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (!quit.isEmpty())
        exit->setShortcut(quit.first());
    m_actionManager->registerAction(exit, QByteArrayLiteral("Varnelle.Exit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    auto *run
        = new QAction(QIcon(Utils::readPngPixmap(QStringLiteral(":/tessellon/images/play.png"))),
                      tr("&Run..."), this);
    m_actionManager->registerAction(run, QByteArrayLiteral("Varnelle.File.Run"));
    connect(run, &QAction::triggered, this, &TessviewMainWindow::fileRun);
    m_run = run;
}

void TessviewMainWindow::watchTypedFields()
{
    for (Utils::TypedField *field : m_workspace->findChildren<Utils::TypedField *>())
        connect(field, &Utils::TypedField::acceptedChanged, this,
                &TessviewMainWindow::updateRunEnabled, Qt::UniqueConnection);
    updateRunEnabled();
}

void TessviewMainWindow::updateRunEnabled()
{
    // A refused duration would run the one the pattern still has: Run waits
    // until every typed value is taken. Full screen hides the settings, and
    // Run then brings the window back.
    if (m_run)
        m_run->setEnabled(m_fullScreen || Utils::TypedField::allAccepted(m_workspace));
}

void TessviewMainWindow::createMenus()
{
    QMenuBar *bar = m_form->menubar;
    m_fileMenu = bar->addMenu(tr("&File"));
    m_viewMenu = bar->addMenu(tr("&View"));
    m_helpMenu = bar->addMenu(tr("&Help"));
    auto const add = [this](QWidget *target, char const *id) {
        if (QAction *action = m_actionManager->action(QByteArray(id)))
            target->addAction(action);
    };
    add(m_fileMenu, "Varnelle.File.Run");
    m_fileMenu->addSeparator();
    add(m_fileMenu, "Varnelle.Exit");
    add(m_viewMenu, "Varnelle.Window.SideBar");
    add(m_helpMenu, "Varnelle.Help.About");
    add(m_form->toolBar, "Varnelle.File.Run");
}

void TessviewMainWindow::showApplicationAbout()
{
    QString const text
        = tr("<p><b>%1 (%4-bit) - Version %2</b></p>"
             "<p>Copyright &copy; %3 Brenvale Instruments. All rights reserved.</p>"
             "<p><a href=\"https://www.brenvale.com\">www.brenvale.com</a></p>"
             "<p><small>This program is protected by copyright law and international "
             "treaties. Unauthorized reproduction or distribution of this program, or any "
             "portion of it, may result in severe civil and criminal penalties.</small></p>")
              .arg(QCoreApplication::applicationName().toHtmlEscaped(),
                   QCoreApplication::applicationVersion().toHtmlEscaped(), QStringLiteral("2020"))
              .arg(64);
    Startup::showAbout(this, text);
}

void TessviewMainWindow::fileRun()
{
    // A duration being typed counts once Run is pressed, as if its field had
    // been left: a number box takes its text only when its edit ends, and
    // the tool button takes no focus from it.
    QWidget *typing = QApplication::focusWidget();
    if (!isFullScreen() && typing && m_workspace->isAncestorOf(typing))
        typing->clearFocus();
    // Run is off while a duration is refused; a call that comes anyway
    // (the command triggered directly) starts nothing either.
    if (!isFullScreen() && !m_fullScreen && !Utils::TypedField::allAccepted(m_workspace))
        return;
    if (!isFullScreen() && m_patternManager->allowFullScreen()) {
        startFullScreen();
        return;
    }
    if (!isFullScreen() && !m_fullScreen) {
        // Run shows the pattern full screen only; nothing happening would
        // leave the user guessing.
        Utils::tell(
            this,
            Utils::message(
                QMessageBox::Information, tr("Run"),
                tr("The pattern runs full screen, and full screen is off: check \"Show full "
                   "screen on\" in the Screen settings, then Run again."),
                QMessageBox::Ok));
        return;
    }
    exitFullScreen();
}

QRect TessviewMainWindow::fullScreenGeometry() const
{
    QList<QScreen *> const screens = QGuiApplication::screens();
    int const index = m_patternManager->currentScreen();
    QScreen *screen = index >= 0 && index < screens.size() ? screens.at(index)
                                                           : QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

void TessviewMainWindow::startFullScreen()
{
    m_fullScreen = true;
    QRect const target = fullScreenGeometry();
    m_savedState = windowState();
    // The client area, without the frame: a frame position taken now and
    // moved to on the way back is off by the frame's height there (the
    // full-screen window has no frame, and the window system tells the new
    // one only later), and the window came back a title bar higher each time.
    m_savedGeometry = geometry();
    // The window's platform window follows to the chosen screen, so that
    // full screen covers that screen and not the one the window was on;
    // only within one desktop, where the window need not be made anew.
    if (QWindow *handle = windowHandle()) {
        QScreen *const current = handle->screen();
        for (QScreen *screen : QGuiApplication::screens())
            if (current && screen != current && screen->geometry() == target
                && current->virtualSiblings().contains(screen))
                handle->setScreen(screen);
    }
    move(target.topLeft());
    resize(target.size());
    showFullScreen();
    m_form->toolBar->hide();
    // A menu bar inside the window (not the desktop's own, as on macOS)
    // would lie over the pattern: hidden too, so that the whole screen
    // shows the pattern and nothing else.
    if (!menuBar()->isNativeMenuBar())
        menuBar()->hide();
    m_workspace->setFullScreen(true);
}

void TessviewMainWindow::exitFullScreen()
{
    if (m_fullScreen) {
        setWindowState(m_savedState);
        show();
        // A maximised window is placed by the window system.
        if (!(m_savedState & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            setGeometry(m_savedGeometry);
        m_form->toolBar->show();
        menuBar()->show();
        m_workspace->setFullScreen(false);
    }
    m_fullScreen = false;
}

void TessviewMainWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        exitFullScreen();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TessviewMainWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    Startup::SettingsFile::saveAtQuit(this);
}
