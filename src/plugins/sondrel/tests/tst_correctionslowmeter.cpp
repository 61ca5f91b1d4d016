// The correction pane's writes against a served meter that answers slowly
// (every reply held 300 ms): each page writes, reads back and stores its
// corrections off the window's thread. Meanwhile the page says which meter
// it waits for and its controls are off (a press of one is refused and never
// taken later), the window keeps its pace, no exchange with the meter is
// made on its thread, and afterwards the page shows what the meter kept. A result that comes back
// to a pane that has gone, or now shows another meter, is dropped. The test
// runs alone (cmake): it measures the window's pace, which other tests on a
// loaded machine would set.

#include "sondreltesting.h"

#include <testsupport/messageboxanswers.h>
#include <testsupport/pacewatch.h>
#include <testsupport/postedinput.h>
#include <testsupport/servedmeter.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <testsupport/windowthreadexchanges.h>

#include <sondrel/correction/calibrationpane.h>
#include <sondrel/correction/matchcorrectioneditorwidget.h>
#include <sondrel/correction/rmatrixeditorwidget.h>
#include <sondrel/correction/spectralmatchcorrectionsetup.h>

#include <meter/tcpchannel.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/testing/slowservedmeter.h>

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using SondrelTesting::child;

namespace {

// The served meter's replies are held this long: a write of a correction
// is several exchanges (select, write, store, reload, read) and a stored
// setup two more, seconds in all.
constexpr int ReplyDelay = 300;

Meter::MeterPtr openServed(TestSupport::ServedMeter &serve, QByteArray const &model)
{
    return TovaniTesting::openSlowServed(serve, QStringLiteral(KVSIMULATOR_SERVE), model,
                                         ReplyDelay);
}

// The page of the pane under the tab of that text, made current.
QWidget *showTab(Sondrel::CalibrationPane &pane, QString const &text)
{
    auto *tabs = child<QTabWidget>(&pane, "tabWidget");
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == text) {
            tabs->setCurrentIndex(i);
            return tabs->widget(i);
        }
    }
    return nullptr;
}

// The line of the page that says what it waits for, when it shows.
QString waitingText(QWidget *page)
{
    for (QLabel *notice : page->findChildren<QLabel *>(QStringLiteral("MeterWaitNotice")))
        if (notice->isVisible())
            return notice->text();
    return QString();
}

QStringList rowNames(QListView *list)
{
    QStringList names;
    for (int r = 0; r < list->model()->rowCount(); ++r)
        names << list->model()->index(r, 0).data(Qt::UserRole + 100).toString();
    return names;
}

// Answers the next editor of a match correction or a known matrix as a
// user does: the name and, for a match, the factor typed, then OK.
void answerNextEditor(QString const &name)
{
    SondrelTesting::actOnNextDialog([name](QWidget *modal) {
        QWidget *editor = modal->findChild<Sondrel::MatchCorrectionEditorWidget *>();
        if (!editor)
            editor = modal->findChild<Sondrel::RMatrixEditorWidget *>();
        if (!editor)
            return;
        SondrelTesting::typeInto(child<QLineEdit>(editor, "lineEditName"), name);
        if (auto *factor = editor->findChild<QLineEdit *>(QStringLiteral("lineEdit1")))
            SondrelTesting::typeInto(factor, QStringLiteral("1.05"));
        child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
}

} // namespace

class TestCorrectionSlowMeter : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void initTestCase() { SondrelTesting::initialize(); }
    void init() { SondrelTesting::answerDialogs(); }
    void cleanup() { SondrelTesting::stopAnsweringDialogs(); }

    // A write of each page, as a user makes it: a match correction typed
    // in, a known matrix typed in, the spectral-match list written as it
    // stands, an overall factor typed and confirmed.
    void writesLeaveTheWindowFree_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<QString>("tab");
        QTest::newRow("match added") << QByteArray("KV-410") << QStringLiteral("Match");
        QTest::newRow("matrix added")
            << QByteArray("KV-550") << QStringLiteral("Four Color Matrix");
        QTest::newRow("spectral match list written")
            << QByteArray("KV-610") << QStringLiteral("Spectral Match");
        QTest::newRow("overall factor written")
            << QByteArray("KV-410") << QStringLiteral("Overall");
    }

    void writesLeaveTheWindowFree()
    {
        QFETCH(QByteArray, model);
        QFETCH(QString, tab);
        TestSupport::ServedMeter serve;
        Meter::MeterPtr const meter = openServed(serve, model);
        QVERIFY2(meter, qPrintable(serve.error()));
        // Boxes answered with their default button: Yes to the question
        // before the overall factor is written.
        QString told;
        TestSupport::MessageBoxAnswers boxes(TestSupport::MessageBoxAnswers::DefaultButton);
        boxes.answerNext(QMessageBox::Yes);
        boxes.answerNext(QMessageBox::Ok, &told);

        Sondrel::CalibrationPane pane(nullptr);
        pane.resize(900, 700);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.setMeter(meter);
        QWidget *page = showTab(pane, tab);
        QVERIFY2(page, qPrintable(tab));
        QVERIFY(SondrelTesting::settled(60000));
        QVERIFY(page->isEnabled());
        auto *list = page->findChild<QListView *>();
        QStringList const before = list ? rowNames(list) : QStringList();
        auto exchanges = std::make_unique<TestSupport::NoExchangeOnWindowThread>();
        TestSupport::PaceWatch pace;
        if (tab == QLatin1String("Match")) {
            answerNextEditor(QStringLiteral("Slow"));
            QTest::mouseClick(child<QPushButton>(page, "pushButtonMatch"), Qt::LeftButton);
        } else if (tab == QLatin1String("Four Color Matrix")) {
            answerNextEditor(QStringLiteral("Slow"));
            QTest::mouseClick(child<QPushButton>(page, "pushButtonRMatrix"), Qt::LeftButton);
        } else if (tab == QLatin1String("Spectral Match")) {
            auto *spectral = page->findChild<Sondrel::SpectralMatchCorrrectionSetup *>();
            QVERIFY(spectral);
            spectral->applyMatchCorrections();
        } else {
            SondrelTesting::typeInto(child<QLineEdit>(page, "lineEditOverall"),
                                     QStringLiteral("1.25"));
        }
        // The write has begun: the page says which meter it waits for, and
        // what needs the meter is off.
        QString const waiting = waitingText(page);
        bool const off
            = list ? !list->isEnabled() : !child<QLineEdit>(page, "lineEditOverall")->isEnabled();
        // The controls the page shows off meanwhile, each pressed as a user
        // does (the overall factor's field clicked, a digit and Return
        // typed): refused.
        QList<QWidget *> refused;
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>())
            if (button->isVisible() && !button->isEnabled())
                refused << button;
        if (!list)
            refused << child<QLineEdit>(page, "lineEditOverall");
        QVERIFY2(!refused.isEmpty() && !refused.last()->isEnabled(),
                 "no control of the page shows off while it writes");
        int const dialogs = SondrelTesting::dialogAnswers()->count();
        int const asked = boxes.count();
        for (QWidget *control : qAsConst(refused))
            TestSupport::postClick(control);
        if (!list) {
            TestSupport::postKey(refused.last(), Qt::Key_2);
            TestSupport::postKey(refused.last(), Qt::Key_Return);
        }
        TestSupport::deliverPostedInput();
        QVERIFY(SondrelTesting::settled(120000));
        qint64 const longest = pace.longestGap();
        QVERIFY2(longest <= TestSupport::PaceWatch::LongestPause,
                 qPrintable(QStringLiteral("the window stood still for %1 ms").arg(longest)));
        QVERIFY2(
            waiting.startsWith(QStringLiteral("Waiting for %1").arg(QString::fromLatin1(model))),
            qPrintable(waiting));
        QVERIFY(off);
        QCOMPARE(waitingText(page), QString());
        // On again, the controls have not taken the presses refused
        // meanwhile: they opened no dialog and asked no question (the write
        // may tell how it went).
        QTRY_VERIFY_WITH_TIMEOUT(page->isEnabled() && refused.last()->isEnabled(), 30000);
        TestSupport::deliverPostedInput();
        QVERIFY(SondrelTesting::settled(120000));
        QStringList started;
        for (int i = dialogs; i < SondrelTesting::dialogAnswers()->count(); ++i)
            started << SondrelTesting::dialogAnswers()->asked().at(i).title;
        for (int i = asked; i < boxes.count(); ++i)
            if (boxes.asked().at(i).box.buttons != QMessageBox::Ok)
                started << boxes.asked().at(i).box.text;
        QVERIFY2(started.isEmpty(), qPrintable(started.join(QStringLiteral(", "))));

        // The page shows what the meter kept.
        if (tab == QLatin1String("Spectral Match")) {
            QVERIFY(list->isEnabled());
            QCOMPARE(rowNames(list), before);
        } else if (list) {
            QVERIFY(list->isEnabled());
            QCOMPARE(rowNames(list), before + QStringList { QStringLiteral("Slow") });
        } else {
            QCOMPARE(told,
                     QStringLiteral("The overall factor 1.25 was written to the instrument."));
            QCOMPARE(child<QLineEdit>(page, "lineEditOverall")->text(), QStringLiteral("1.25"));
        }
        exchanges.reset();
        meter->close();
    }

    // A write under way when the pane goes, or is handed another meter:
    // the meter's answer reaches nothing and nothing is told.
    void lateResultIsDropped_data()
    {
        QTest::addColumn<bool>("paneGoes");
        QTest::newRow("pane closed") << true;
        QTest::newRow("meter taken away") << false;
    }

    void lateResultIsDropped()
    {
        QFETCH(bool, paneGoes);
        TestSupport::ServedMeter serve;
        Meter::MeterPtr const meter = openServed(serve, "KV-410");
        QVERIFY2(meter, qPrintable(serve.error()));
        QString told;
        TestSupport::MessageBoxAnswers boxes(TestSupport::MessageBoxAnswers::DefaultButton);
        boxes.answerNext(QMessageBox::Yes);
        boxes.answerNext(QMessageBox::Ok, &told);

        auto pane = std::make_unique<Sondrel::CalibrationPane>(nullptr);
        pane->show();
        pane->setMeter(meter);
        QWidget *page = showTab(*pane, QStringLiteral("Overall"));
        QVERIFY(page);
        QVERIFY(SondrelTesting::settled(60000));
        SondrelTesting::typeInto(child<QLineEdit>(page, "lineEditOverall"), QStringLiteral("1.5"));
        QVERIFY(!waitingText(page).isEmpty());
        if (paneGoes)
            pane.reset();
        else
            pane->setMeter({});
        QVERIFY(SondrelTesting::settled(120000));
        // The meter took the factor; the pane was told nothing.
        QCOMPARE(qobject_cast<Colorimeter::IColorimeter *>(meter.data())->overallFactor(), 1.5f);
        QCOMPARE(told, QString());
        QCOMPARE(boxes.count(), 1);
        meter->close();
    }
};

VISTREL_TEST(TestCorrectionSlowMeter)
#include "tst_correctionslowmeter.moc"
