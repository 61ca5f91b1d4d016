// Every typed field of the pattern display, found in its window: the on
// and off durations keep what is typed ("99999" stayed "999", "-5" became 5
// and "0" went back to 100) and refuse what they cannot take with the
// reason under the box, the pattern keeping the durations it had.
#include "tessviewmainwindow.h"

#include <corvane/corvane.h>
#include <tessellon/onoffpattern.h>
#include <tessellon/patternworkspace.h>
#include <tessellon/responsetimepatternfactory.h>
#include <tessellon/tessellonplugin.h>
#include <testsupport/screenfit.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>

#include <QSpinBox>
#include <QTest>

class TestTessviewFields : public QObject
{
    Q_OBJECT

    Application::Corvane m_framework;
    Tessellon::TessellonPlugin m_patterns;

private slots:
    void initTestCase()
    {
        m_framework.initialize(QStringList(), nullptr);
        m_patterns.initialize(QStringList(), nullptr);
        Tessellon::ResponseTimePatternFactory::LoadPatternFactory();
    }

    void everyTypedField()
    {
        TessviewMainWindow window(new Tessellon::PatternsApplication);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto pattern = window.workspace()->selectedPattern().dynamicCast<Tessellon::OnOffPattern>();
        QVERIFY(pattern);
        auto durations = [&pattern] {
            return QStringLiteral("%1/%2").arg(pattern->onTimeout()).arg(pattern->offTimeout());
        };
        QString kept = durations();
        TestSupport::TypedFieldWalk walk;
        walk.screensFolder = QStringLiteral(VISTREL_BUILD_DIR "/screenshots");
        walk.screensPrefix = QStringLiteral("tessview-fields");
        walk.meterChange = [&] {
            QString const now = durations();
            return now == kept ? QString() : QStringLiteral("%1 became %2").arg(kept, now);
        };
        walk.taken = [&] { kept = durations(); };
        walk.walk(&window);
        // Each problem logged whole: a failure's message holds only the first.
        QVERIFY(TestSupport::noFaults(walk.problems));
        for (char const *field : { "spinBoxOnDuration", "spinBoxOffDuration" })
            QVERIFY2(walk.found(QLatin1String(field)),
                     qPrintable(walk.walked.join(QStringLiteral(", "))));
        QStringList const unrefused = walk.unrefused(
            { QStringLiteral("spinBoxOnDuration"), QStringLiteral("spinBoxOffDuration") });
        QVERIFY2(unrefused.isEmpty(),
                 qPrintable(QStringLiteral("nothing typed was refused by ")
                            + unrefused.join(QStringLiteral(", "))));

        // The user's cases, by name: kept, refused with the range, the
        // pattern untouched.
        auto *on = window.findChild<QSpinBox *>(QStringLiteral("spinBoxOnDuration"));
        for (QString const &typed :
             { QStringLiteral("99999"), QStringLiteral("-5"), QStringLiteral("0") }) {
            on->setFocus();
            on->selectAll();
            QTest::keyClicks(on, typed);
            on->clearFocus();
            QCOMPARE(on->text(), typed);
            QCOMPARE(Utils::TypedField::refusal(on), QStringLiteral("Must be from 1 to 1000."));
            QCOMPARE(durations(), kept);
        }
    }
};

VISTREL_TEST(TestTessviewFields)
#include "tst_tessviewfields.moc"
