// The pattern display program on a small laptop's screen (1366 x 768), its
// window as it first opens and filling the screen: the window with its
// screen settings shown and each pattern the program offers selected lies
// inside the screen, asks for no more room than it has, keeps its buttons in
// sight and shows each label's text whole (or whole in its tool tip). At the
// program's first start the window's whole frame lies on the screen, and Run
// and Esc bring the window back to the frame it had. A refused text in any
// of its typed fields moves and resizes nothing, and its reason shows whole.
#include "tessviewmainwindow.h"
#include "tessviewprogram.h"

#include <corvane/corvane.h>
#include <corvane/shell/actionmanager.h>
#include <startup/windowplacement.h>
#include <tessellon/ipatternfactory.h>
#include <tessellon/patternlistwidget.h>
#include <tessellon/patternmanager.h>
#include <tessellon/patternsapplication.h>
#include <tessellon/patternworkspace.h>
#include <tessellon/responsetimepatternfactory.h>
#include <tessellon/tessellonplugin.h>
#include <testsupport/screenfit.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>
#include <testsupport/windowframe.h>

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

class TestTessviewScreen : public QObject
{
    Q_OBJECT

    QStringList const m_arguments;
    Application::Corvane m_framework;
    Tessellon::TessellonPlugin m_patterns;

private slots:
    void initTestCase()
    {
        m_framework.initialize(m_arguments, nullptr);
        m_patterns.initialize(m_arguments, nullptr);
        Tessellon::ResponseTimePatternFactory::LoadPatternFactory();
    }

    void window_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("first size") << false;
        QTest::newRow("maximised") << true;
    }

    void window()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The walk cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        QFETCH(bool, maximised);
        TessviewMainWindow window(new Tessellon::PatternsApplication);
        if (maximised) {
            QVERIFY(TestSupport::showFillingScreen(&window));
        } else {
            Startup::placeOnScreen(&window);
            window.show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Judged as framed by the window manager, when one runs.
        TestSupport::waitForFrames();
        QStringList faults = TestSupport::screenFaults(QStringLiteral("window"));
        TestSupport::keepScreen(QStringLiteral(VISTREL_BUILD_DIR "/screenshots"),
                                QStringLiteral("tessview"), QStringLiteral("window"));
        // The quick walk of the typed fields: the long text and 1e39 in
        // each field shown, once.
        TestSupport::TypedFieldWalk fields;
        fields.texts = TestSupport::typedFieldLayoutTexts();
        fields.onlyRuled = true;
        fields.once = true;
        fields.walk(&window);

        auto *list = window.findChild<Tessellon::PatternListWidget *>();
        QVERIFY(list);
        list->screenAction()->trigger();
        QTRY_VERIFY(list->screenSettings()->isVisible());
        TestSupport::waitForFrames();
        faults << TestSupport::screenFaults(QStringLiteral("screen settings"));
        TestSupport::keepScreen(QStringLiteral(VISTREL_BUILD_DIR "/screenshots"),
                                QStringLiteral("tessview"), QStringLiteral("screen settings"));
        fields.walk(list->screenSettings()->window());

        Tessellon::PatternWorkspace *workspace = window.workspace();
        int offered = 0;
        for (Tessellon::IPatternFactory *factory : Tessellon::PatternManager::factories()) {
            for (QByteArray const &id : factory->availableIds()) {
                QVERIFY2(workspace->addPattern(id), id.constData());
                workspace->setSelectedPattern(workspace->patterns().last());
                ++offered;
                TestSupport::waitForFrames();
                QString const where = QStringLiteral("pattern %1, %2")
                                          .arg(QString::fromLatin1(id))
                                          .arg(workspace->selectedPattern()->name());
                faults << TestSupport::screenFaults(where);
                TestSupport::keepScreen(QStringLiteral(VISTREL_BUILD_DIR "/screenshots"),
                                        QStringLiteral("tessview"), where);
                fields.walk(&window);
            }
        }
        // The walk met the patterns the program offers.
        QVERIFY(offered > 0);
        // The patterns' durations each refused what was typed.
        QStringList const unrefused = fields.unrefused(
            { QStringLiteral("spinBoxOnDuration"), QStringLiteral("spinBoxOffDuration") });
        QVERIFY2(unrefused.isEmpty(),
                 qPrintable(QStringLiteral("nothing typed was refused by ")
                            + unrefused.join(QStringLiteral(", "))));
        faults << fields.problems;
        QVERIFY(TestSupport::noFaults(faults));
    }

    // The program's first start: the whole frame (title bar and foot) of
    // its window lies on the screen.
    void firstStartFrameOnScreen()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The test cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        QTemporaryDir home;
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           home.filePath(QStringLiteral("config")));
        bool read = false;
        TestSupport::WindowFrame const frame = TestSupport::frameAtStart<TessviewMainWindow>(
            [] { TessviewProgram::run(*qApp); }, &read);
        QVERIFY2(read, qPrintable(frame.text()));
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.contains(frame.frame), qPrintable(frame.text()));
    }

    // Run shows the pattern full screen and Esc brings the window back:
    // five times over, each time to the very frame it had before the first
    // Run, as the X server shows it (under a window manager it came back a
    // title bar higher each time).
    void runAndEscapeKeepTheFrame()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The test cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        TessviewMainWindow window(new Tessellon::PatternsApplication);
        window.application()->patternManager()->setAllowFullScreen(true);
        window.application()->patternManager()->setCurrentScreen(0);
        Startup::placeOnScreen(&window);
        window.show();
        Startup::placeOnScreen(&window);
        TestSupport::WindowFrame before;
        QVERIFY2(TestSupport::waitForFrame(
                     &window, [](TestSupport::WindowFrame const &) { return true; }, &before),
                 qPrintable(before.text()));
        QRect const screen = QGuiApplication::primaryScreen()->geometry();
        QAction *run = window.application()->actionManager()->action("Varnelle.File.Run");
        QVERIFY(run);
        QWidget *runButton = window.toolBar()->widgetForAction(run);
        QVERIFY(runButton && runButton->isVisible());
        for (int round = 1; round <= 5; ++round) {
            QTest::mouseClick(runButton, Qt::LeftButton);
            TestSupport::WindowFrame frame;
            QVERIFY2(TestSupport::waitForFrame(
                         &window,
                         [&screen](TestSupport::WindowFrame const &shown) {
                             return shown.client == screen;
                         },
                         &frame),
                     qPrintable(QStringLiteral("Run %1: %2").arg(round).arg(frame.text())));
            QTest::keyClick(&window, Qt::Key_Escape);
            QVERIFY2(TestSupport::waitForFrame(
                         &window,
                         [&before](TestSupport::WindowFrame const &shown) {
                             return shown.frame == before.frame && shown.client == before.client;
                         },
                         &frame),
                     qPrintable(QStringLiteral("Esc %1: %2, before the first Run %3")
                                    .arg(round)
                                    .arg(frame.text(), before.text())));
        }
    }
};

VISTREL_TEST(TestTessviewScreen)
#include "tst_tessviewscreen.moc"
