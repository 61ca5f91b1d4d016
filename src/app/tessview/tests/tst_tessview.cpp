// The pattern display program: its commands and menus, Run and Esc between
// the window and full screen on the chosen screen, and the exit code of its
// loop.
#include "tessviewmainwindow.h"
#include "tessviewprogram.h"

#include <corvane/corvane.h>
#include <corvane/shell/actionmanager.h>
#include <projectversion.h>
#include <startup/testing/unwritablesettings.h>
#include <tessellon/onoffpattern.h>
#include <tessellon/patternlistwidget.h>
#include <tessellon/patternmanager.h>
#include <tessellon/patternsapplication.h>
#include <tessellon/patternwidget.h>
#include <tessellon/patternworkspace.h>
#include <tessellon/responsetimepatternfactory.h>
#include <tessellon/sidebarwidget.h>
#include <tessellon/tessellonplugin.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/testregistry.h>
#include <utils/fields/typedfield.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

#include <cerrno>
#include <memory>

namespace {

// A second screen right of the platform's own.
class TessviewSecondScreen : public QPlatformScreen
{
public:
    QRect geometry() const override { return QRect(3000, 100, 1024, 768); }
    int depth() const override { return 32; }
    QImage::Format format() const override { return QImage::Format_RGB32; }
};

QStringList tessviewMenuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QMenu *tessviewMenu(QMainWindow &window, QString const &title)
{
    for (QAction *action : window.menuBar()->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

void saveTessviewShot(QWidget &widget, QString const &name)
{
    QDir().mkpath(QStringLiteral(VISTREL_BUILD_DIR "/screenshots"));
    widget.grab().save(QStringLiteral(VISTREL_BUILD_DIR "/screenshots/") + name);
}

} // namespace

class TestTessview : public QObject
{
    Q_OBJECT

    QStringList const m_arguments;
    Application::Corvane m_framework;
    Tessellon::TessellonPlugin m_patterns;
    // The window's boxes, each answered with its default button.
    std::unique_ptr<TestSupport::MessageBoxAnswers> m_boxes;

    static Tessellon::PatternManager *patternManager(TessviewMainWindow &window)
    {
        return window.application()->patternManager();
    }

    // What the user sees change when the display switches.
    struct Look
    {
        QRect frame;
        bool fullScreen;
        bool toolBar;
        bool sidebar;
        bool menuBar;
    };
    static Look lookOf(TessviewMainWindow &window)
    {
        auto *sidebar = window.workspace()->findChild<Tessellon::SidebarWidget *>();
        return { QRect(window.pos(), window.size()), window.isFullScreen(),
                 window.toolBar()->isVisible(), sidebar && sidebar->isVisible(),
                 window.menuBar()->isVisible() };
    }

private slots:
    void initTestCase()
    {
        m_framework.initialize(m_arguments, nullptr);
        m_patterns.initialize(m_arguments, nullptr);
        Tessellon::ResponseTimePatternFactory::LoadPatternFactory();
        m_boxes.reset(
            new TestSupport::MessageBoxAnswers(TestSupport::MessageBoxAnswers::DefaultButton,
                                               TestSupport::MessageBoxAnswers::ShowOpened));
    }

    void cleanupTestCase() { m_boxes.reset(); }

    // The commands reach the user through the menus and the tool bar; the
    // View menu stays empty (no sidebar command in this program).
    void commandsAndMenus()
    {
        TessviewMainWindow window(new Tessellon::PatternsApplication);
        Application::ActionManager *actions = window.application()->actionManager();
        QAction *run = actions->action("Varnelle.File.Run");
        QAction *exit = actions->action("Varnelle.Exit");
        QAction *about = actions->action("Varnelle.Help.About");
        QVERIFY(run && exit && about);
        QCOMPARE(about->text(), QStringLiteral("About Tessview"));
        QCOMPARE(exit->shortcut(), QKeySequence::keyBindings(QKeySequence::Quit).first());
        QVERIFY(!run->icon().isNull());
        QCOMPARE(tessviewMenuTexts(tessviewMenu(window, QStringLiteral("&File"))),
                 QStringList(
                     { QStringLiteral("&Run..."), QStringLiteral("-"), QStringLiteral("E&xit") }));
        QVERIFY(tessviewMenu(window, QStringLiteral("&View"))->actions().isEmpty());
        QCOMPARE(tessviewMenuTexts(tessviewMenu(window, QStringLiteral("&Help"))),
                 QStringList { QStringLiteral("About Tessview") });
        QCOMPARE(window.toolBar()->actions(), QList<QAction *> { run });
        QCOMPARE(window.size(), QSize(800, 600));
        QVERIFY(!window.windowIcon().isNull());
        // The workspace runs the on/off pattern from the start.
        QCOMPARE(window.workspace()->patterns().size(), 1);
        QVERIFY(window.workspace()->selectedPattern());
        QVERIFY(window.workspace()->displayWidget());

        QCoreApplication::setApplicationName(QStringLiteral("Tessview"));
        QCoreApplication::setApplicationVersion(QStringLiteral(VISTREL_PROJECT_VERSION));
        TestSupport::MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok);
        about->trigger();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().box.title, QStringLiteral("About"));
        QVERIFY2(boxes.last().box.text.contains(
                     QLatin1String("Tessview (64-bit) - Version " VISTREL_PROJECT_VERSION)),
                 qPrintable(boxes.last().box.text));
        // The box's own markup is drawn as such.
        QCOMPARE(boxes.last().box.textFormat, Qt::RichText);
        QVERIFY2(boxes.last().box.text.contains(QLatin1String("<p><b>Tessview (64-bit)")),
                 qPrintable(boxes.last().box.text));
    }

    // The window is shown before anything of OpenGL is in it: the pattern
    // runs from the start, and its display widget takes the display area
    // once the window is exposed, in the same window (not one made anew,
    // which the window system would show as the window going and coming),
    // as a window of its own inside it.
    void iconsAreTheProgramsPictures_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("side");
        QTest::newRow("window") << "window"
                                << ":/tessviewapp/images/tessviewapp.png" << 0;
        QTest::newRow("Run") << "run"
                             << ":/tessellon/images/play.png" << 0;
        QTest::newRow("Screen") << "screen"
                                << ":/tessellon/images/screen_12x12.png" << 0;
        // The pattern list shows the pattern's picture at 16 by 16.
        QTest::newRow("on/off pattern") << "pattern"
                                        << ":/tessellon/patterns/images/onoff_22x22.png" << 16;
    }

    // Each icon shows its picture, pixel for pixel as Qt's own reader makes
    // it of the file: a picture read from the wrong file, or not at all,
    // shows something else or nothing.
    void iconsAreTheProgramsPictures()
    {
        QFETCH(QString, icon);
        QFETCH(QString, picture);
        QFETCH(int, side);
        TessviewMainWindow window(new Tessellon::PatternsApplication);
        auto *list = window.workspace()->findChild<Tessellon::PatternListWidget *>();
        QVERIFY(list);
        QHash<QString, QIcon> const icons {
            { QStringLiteral("window"), window.windowIcon() },
            { QStringLiteral("run"),
              window.application()->actionManager()->action("Varnelle.File.Run")->icon() },
            { QStringLiteral("screen"), list->screenAction()->icon() },
            { QStringLiteral("pattern"),
              list->listView()->model()->index(0, 0).data(Qt::UserRole + 2).value<QIcon>() },
        };
        QImage expected(picture);
        QVERIFY(!expected.isNull());
        if (side > 0)
            expected = expected.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation);
        QImage const shown = icons.value(icon).pixmap(expected.size()).toImage();
        QCOMPARE(shown.size(), expected.size());
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                 expected.convertToFormat(QImage::Format_ARGB32));
    }

    void displayJoinsTheExposedWindow()
    {
        TessviewMainWindow window(new Tessellon::PatternsApplication);
        auto *display
            = qobject_cast<Tessellon::PatternWidget *>(window.workspace()->displayWidget());
        QVERIFY(display);
        window.show();
        QWindow *const handle = window.windowHandle();
        QVERIFY(handle);
        WId const id = handle->winId();
        QVERIFY(window.findChildren<QOpenGLWidget *>().isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(display->isVisible());
        QCOMPARE(window.findChildren<QOpenGLWidget *>(), QList<QOpenGLWidget *> { display });
        QVERIFY(window.workspace()->isAncestorOf(display));
        QCOMPARE(window.windowHandle(), handle);
        QCOMPARE(handle->winId(), id);
        // The display is a window of its own there, and the only one: the
        // widgets around it are still drawn in the program window.
        QList<QWidget *> natives;
        for (QWidget *widget : window.findChildren<QWidget *>())
            if (!widget->isWindow() && widget->internalWinId())
                natives << widget;
        QCOMPARE(natives, QList<QWidget *> { display });
        QVERIFY(!QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings));
    }

    // The start window shows the pattern alternating in its display area:
    // the off colour (black) and the on colour (white) in turn.
    void startWindowShowsThePatternAlternating()
    {
        TessviewMainWindow window(new Tessellon::PatternsApplication);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *display
            = qobject_cast<Tessellon::PatternWidget *>(window.workspace()->displayWidget());
        QVERIFY(display);
        QTRY_VERIFY(display->isVisible() && display->isValid());
        QRect const area(display->mapTo(&window, QPoint(0, 0)), display->size());
        QVERIFY(area.width() > 100 && area.height() > 100);
        auto shows = [&](QColor const &color) {
            QImage const pixels = window.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
            if (pixels.isNull())
                return false;
            for (int y = 0; y < pixels.height(); ++y)
                for (int x = 0; x < pixels.width(); ++x)
                    if ((pixels.pixel(x, y) & 0xffffff) != (color.rgb() & 0xffffff))
                        return false;
            return true;
        };
        QTRY_VERIFY(shows(Qt::white));
        QTRY_VERIFY(shows(Qt::black));
        QTRY_VERIFY(shows(Qt::white));
    }

    // Run puts the pattern on the chosen screen, hiding the tool bar, the
    // sidebar and the status bar; the second Run or Esc brings the window
    // back where it was, as it was.
    void runCoversTheChosenScreen_data()
    {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("screen 1, back by Run") << 1 << false;
        QTest::newRow("screen 1, back by Esc") << 1 << true;
        QTest::newRow("screen 0, back by Esc") << 0 << true;
        // An index of no connected screen falls back to the primary screen.
        QTest::newRow("screen 5 (none), back by Run") << 5 << false;
    }

    void runCoversTheChosenScreen()
    {
        QFETCH(int, chosen);
        QFETCH(bool, byEscape);
        auto *second = new TessviewSecondScreen;
        QWindowSystemInterface::handleScreenAdded(second);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QRect const expected = chosen == 1 ? QRect(3000, 100, 1024, 768)
                                           : QGuiApplication::primaryScreen()->geometry();
        {
            TessviewMainWindow window(new Tessellon::PatternsApplication);
            patternManager(window)->setCurrentScreen(chosen);
            patternManager(window)->setAllowFullScreen(true);
            window.show();
            window.move(60, 50);
            window.resize(700, 500);
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            Look const before = lookOf(window);
            QVERIFY(before.toolBar && before.sidebar && !before.fullScreen);
            auto *status = window.workspace()->findChild<QToolBar *>(QStringLiteral("ViewStatus"));
            QVERIFY(status && status->isVisible());

            window.fileRun();
            QTRY_COMPARE(window.geometry(), expected);
            QVERIFY(window.isFullScreen());
            QVERIFY(!window.toolBar()->isVisible());
            QVERIFY(!lookOf(window).sidebar);
            QVERIFY(!lookOf(window).menuBar);
            QVERIFY(!status->isVisible());
            // The pattern covers the whole window, so the whole screen.
            QWidget *display = window.workspace()->displayWidget();
            QVERIFY(display->isVisible());
            QTRY_COMPARE(QRect(display->mapTo(&window, QPoint(0, 0)), display->size()),
                         QRect(QPoint(0, 0), expected.size()));
            if (chosen == 1)
                saveTessviewShot(window, QStringLiteral("tessview-fullscreen-test.png"));

            if (byEscape)
                QTest::keyClick(&window, Qt::Key_Escape);
            else
                window.fileRun();
            QTRY_COMPARE(lookOf(window).frame, before.frame);
            QVERIFY(!window.isFullScreen());
            QVERIFY(window.toolBar()->isVisible());
            QVERIFY(lookOf(window).sidebar);
            QVERIFY(lookOf(window).menuBar);
            QVERIFY(status->isVisible());
        }
        QWindowSystemInterface::handleScreenRemoved(second);
    }

    // Esc in the window, or Run while full screen is not allowed, leaves
    // the window as it is; Run then says why it did nothing.
    void nothingToLeave_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Esc while windowed") << true << true;
        QTest::newRow("Run, full screen not allowed") << false << false;
        QTest::newRow("Esc, full screen not allowed") << false << true;
    }

    void nothingToLeave()
    {
        QFETCH(bool, allowed);
        QFETCH(bool, byEscape);
        TessviewMainWindow window(new Tessellon::PatternsApplication);
        patternManager(window)->setCurrentScreen(0);
        patternManager(window)->setAllowFullScreen(allowed);
        window.show();
        window.move(80, 70);
        window.resize(640, 480);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Look const before = lookOf(window);
        int const shown = m_boxes->count();
        if (byEscape)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.application()->actionManager()->action("Varnelle.File.Run")->trigger();
        // A start would set the full-screen state and hide the bars at once,
        // within the key or the command: their absence now is the refusal.
        QCoreApplication::sendPostedEvents();
        Look const after = lookOf(window);
        QCOMPARE(after.frame, before.frame);
        QVERIFY(!after.fullScreen);
        QVERIFY(after.toolBar);
        QVERIFY(after.sidebar);
        QVERIFY(after.menuBar);
        if (!allowed && !byEscape) {
            QCOMPARE(m_boxes->count(), shown + 1);
            QVERIFY2(m_boxes->last().box.text.contains(QLatin1String("\"Show full screen on\""))
                         && m_boxes->last().box.text.contains(QLatin1String("full screen is off")),
                     qPrintable(m_boxes->last().box.text));
        } else {
            QCOMPARE(m_boxes->count(), shown);
        }
        patternManager(window)->setAllowFullScreen(true);
    }

    // Run stays off while a duration is refused (it would run the duration
    // the pattern still has) and comes back once the text is taken. A
    // refused text stays when the settings are hidden and shown again, as
    // full screen does, with its reason under it; Run and Esc with a taken
    // value leave no reason behind.
    void runWaitsForTakenDurations()
    {
        TessviewMainWindow window(new Tessellon::PatternsApplication);
        patternManager(window)->setCurrentScreen(0);
        patternManager(window)->setAllowFullScreen(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto pattern = window.workspace()->selectedPattern().dynamicCast<Tessellon::OnOffPattern>();
        QVERIFY(pattern);
        QAction *run = window.application()->actionManager()->action("Varnelle.File.Run");
        QVERIFY(run);
        auto *on = window.findChild<QSpinBox *>(QStringLiteral("spinBoxOnDuration"));
        QVERIFY(on);
        Utils::TypedField *watch = Utils::TypedField::of(on);
        QVERIFY(watch && watch->reasonLabel());
        int const kept = pattern->onTimeout();
        QVERIFY(kept != 0 && kept != 250);
        QVERIFY(run->isEnabled());
        auto type = [on](QString const &text) {
            on->setFocus();
            on->selectAll();
            QTest::keyClicks(on, text);
        };

        type(QStringLiteral("0"));
        QCOMPARE(on->text(), QStringLiteral("0"));
        QVERIFY(!run->isEnabled());
        QWidget *button = window.toolBar()->widgetForAction(run);
        QVERIFY(button && !button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        run->trigger();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!window.isFullScreen());
        QCOMPARE(pattern->onTimeout(), kept);

        // The settings go out of sight and come back: the text and its
        // reason with it.
        window.workspace()->setFullScreen(true);
        QCoreApplication::sendPostedEvents();
        window.workspace()->setFullScreen(false);
        QTRY_VERIFY(on->isVisible());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(on->text(), QStringLiteral("0"));
        QCOMPARE(Utils::TypedField::refusal(on), QStringLiteral("Must be from 1 to 1000."));
        QVERIFY(watch->reasonLabel()->isVisible());
        QVERIFY2(watch->reasonLabel()->text().endsWith(QStringLiteral("Must be from 1 to 1000.")),
                 qPrintable(watch->reasonLabel()->text()));
        QCOMPARE(pattern->onTimeout(), kept);
        QVERIFY(!run->isEnabled());

        // Typed and Run pressed at once, the field not left: Run runs what
        // is typed.
        type(QStringLiteral("250"));
        QVERIFY(run->isEnabled());
        run->trigger();
        QCOMPARE(pattern->onTimeout(), 250);
        QTRY_VERIFY(window.isFullScreen());
        QTest::keyClick(&window, Qt::Key_Escape);
        QTRY_VERIFY(!window.isFullScreen());
        QTRY_VERIFY(on->isVisible());
        QCoreApplication::sendPostedEvents();
        QCOMPARE(on->text(), QStringLiteral("250"));
        QVERIFY(!watch->reasonLabel()->isVisible());
        QVERIFY(run->isEnabled());
    }

    // Settings that cannot be written when the program quits (their folder
    // or the whole home read-only, a full disk) are named in the quit's box,
    // as the other programs name them, and the file that was there stays.
    // The window keeps no settings of its own: what changed goes through
    // the application's settings object, which the plug-ins share.
    void unwritableSettingsAreToldAtQuit_data() { Testing::addUnwritableSettingsRows(); }
    void unwritableSettingsAreToldAtQuit()
    {
        QFETCH(QString, condition);
        QTemporaryDir home;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           home.filePath(QStringLiteral("config")));
        QCoreApplication::setApplicationName(QStringLiteral("Tessview"));
        Testing::QuitSettings settings(condition, home.path());
        QVERIFY(settings.isReady());
        m_boxes->clearAsked();
        TessviewMainWindow window(new Tessellon::PatternsApplication);
        window.show();
        window.application()
            ->settings(QSettings::UserScope)
            ->setValue(QStringLiteral("Patterns/Changed"), true);
        QVERIFY(settings.makeUnwritable());
        QVERIFY(window.close());
        QVERIFY(settings.keptEarlierFile());
        QCOMPARE(m_boxes->titles(), QStringList { QStringLiteral("Saving Settings") });
        QVERIFY2(m_boxes->texts().first().contains(settings.shownPath()),
                 qPrintable(m_boxes->texts().first()));
        // A full disk is named in the system's words (here a limit on file
        // sizes: "File too large").
        if (condition == QLatin1String("full disk"))
            QVERIFY2(m_boxes->texts().first().contains(qt_error_string(EFBIG)),
                     qPrintable(m_boxes->texts().first()));
    }

    // The program ends with the code its loop ended with, not 0 whatever
    // happened.
    void exitCodeOfTheLoop_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("3") << 3;
        QTest::newRow("0") << 0;
    }

    void exitCodeOfTheLoop()
    {
        QFETCH(int, code);
        QString title;
        QTimer::singleShot(200, [code, &title] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (qobject_cast<TessviewMainWindow *>(widget))
                    title = widget->windowTitle();
            QCoreApplication::exit(code);
        });
        QCOMPARE(TessviewProgram::run(*qApp), code);
        QCOMPARE(
            title,
            QStringLiteral("Tessview | Copyright %1 2020 Brenvale Instruments").arg(QChar(0xA9)));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tessview"));
    }
};

VISTREL_TEST(TestTessview)
#include "tst_tessview.moc"
