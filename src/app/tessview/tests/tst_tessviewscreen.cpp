// The pattern display program on a small laptop's screen (1366 x 768), its
// window as it first opens and filling the screen: the window with its
// screen settings shown and each pattern the program offers selected lies
// inside the screen, asks for no more room than it has, keeps its buttons in
// sight and shows each label's text whole (or whole in its tool tip); a
// refused text in any of its typed fields moves and resizes nothing, and
// its reason shows whole.
#include "tessviewmainwindow.h"

#include <corvane/corvane.h>
#include <startup/windowplacement.h>
#include <tessellon/ipatternfactory.h>
#include <tessellon/patternlistwidget.h>
#include <tessellon/patternmanager.h>
#include <tessellon/patternworkspace.h>
#include <tessellon/responsetimepatternfactory.h>
#include <tessellon/tessellon.h>
#include <testsupport/screenfit.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

class TestTessviewScreen : public QObject
{
    Q_OBJECT

    QStringList const m_arguments;
    Application::Internal::Corvane m_framework;
    Tessellon::Internal::Tessellon m_patterns;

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
        TessviewMainWindow window;
        if (maximised)
            window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        else
            Startup::placeOnScreen(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList faults = TestSupport::screenFaults(QStringLiteral("window"));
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
        faults << TestSupport::screenFaults(QStringLiteral("screen settings"));
        fields.walk(list->screenSettings()->window());

        Tessellon::PatternWorkspace *workspace = window.workspace();
        int offered = 0;
        for (Tessellon::IPatternFactory *factory : Tessellon::PatternManager::factories()) {
            for (QByteArray const &id : factory->availableIds()) {
                QVERIFY2(workspace->addPattern(id), id.constData());
                workspace->setSelectedPattern(workspace->patterns().last());
                ++offered;
                faults << TestSupport::screenFaults(QStringLiteral("pattern %1, %2")
                                                        .arg(QString::fromLatin1(id))
                                                        .arg(workspace->selectedPattern()->name()));
                fields.walk(&window);
            }
        }
        // The walk met the patterns the program offers.
        QVERIFY(offered > 0);
        // The patterns' durations among the fields walked.
        QVERIFY(fields.refusals > 0);
        faults << fields.problems;
        QVERIFY(TestSupport::noFaults(faults));
    }
};

VISTREL_TEST(TestTessviewScreen)
#include "tst_tessviewscreen.moc"
