// The matrix page and the setup page on the simulated KV-410 over TCP: a
// typed matrix made current reaches the instrument's flash image and its
// setup; a refused write shows the meter's status and the page shows what
// the meter kept; a refused setup upload is told by the setup page.

#include "correctiontesting.h"
#include "sondreltesting.h"

#include <kvsimulator.h>
#include <meterpeer.h>
#include <testsupport/testregistry.h>

#include <sondrel/correction/matrixcorrectionsetup.h>
#include <sondrel/correction/matrixselector.h>
#include <sondrel/correction/rmatrixeditorwidget.h>
#include <sondrel/setup/kv410setup.h>
#include <sondrel/toolvaneapplication.h>

#include <colorimeter/icolorimeter.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/records/kvsetup.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <memory>

using SondrelTesting::child;
using SondrelTesting::SimulatedKV;

namespace {

// Decodes the simulator's flash image afresh on each call and does not ask the meter object, so
// the tests compare against what was really stored in the instrument. The list it returns is a
// snapshot: typedMatrixReachesTheInstrument() keeps one to show that a later refused write changed
// nothing. A null entry is listed as "<null>", so a hole shows up in a comparison and is not
// dereferenced.
QStringList kvFlashNames(KVSimulator const &simulator, short accessory)
{
    QStringList names;
    Tovani::KVAccessoryRadiometricCorrection const record(simulator.flashImage(45, accessory));
    for (auto const &matrix : record.matrices())
        names << (matrix ? matrix->name() : QStringLiteral("<null>"));
    return names;
}

// Types a matrix named `name` into the next R-Matrix dialog and accepts it.
void kvTypeMatrix(QString const &name, std::function<void()> before = {})
{
    // Only arms the handler, so callers must run this before the click that opens the dialog. The
    // lambda captures by value because it runs after this function has returned.
    SondrelTesting::actOnNextDialog([name, before](QWidget *modal) {
        auto *editor = modal->findChild<Sondrel::RMatrixEditorWidget *>();
        if (!editor)
            return;
        SondrelTesting::typeInto(child<QLineEdit>(editor, "lineEditName"), name);
        // Written in the system locale, so the decimal sign is the machine's own: "1,25" on a
        // German one. The other elements are left as the editor starts them.
        SondrelTesting::typeInto(child<QLineEdit>(editor, "lineEditMatrix0"),
                                 QLocale::system().toString(1.25));
        // Runs between typing and OK. The default is an empty std::function, which would throw if
        // it were called.
        if (before)
            before();
        child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
}

} // namespace

// Qt Test runs the private slots as tests. Each test builds its own simulator and page, so
// m_services is the only state they share and their order does not matter.
class TestCorrectionKV : public QObject
{
    Q_OBJECT

    // The utility's services object, which the panes and forms of these
    // tests are handed as the utility hands its own.
    std::unique_ptr<Sondrel::ToolvaneApplication> m_services;

private slots:
    // Called once before the first test, as cleanupTestCase() is called once after the last, so a
    // single services object spans the run.
    void initTestCase()
    {
        SondrelTesting::initialize();
        m_services = std::make_unique<Sondrel::ToolvaneApplication>();
    }
    void cleanupTestCase() { m_services.reset(); }
    // Runs before each test. Its counterpart cleanup() also runs when a failed QVERIFY has left
    // the test early, so the answering of dialogs does not leak into the next one.
    void init() { SondrelTesting::answerDialogs(); }
    void cleanup() { SondrelTesting::stopAnsweringDialogs(); }

    // A typed matrix reaches the meter's flash and setup.
    void typedMatrixReachesTheInstrument()
    {
        // Declared first and so destroyed last: it outlives the meter and the page whose boxes it
        // answers.
        TestSupport::MessageBoxAnswers boxes;
        SimulatedKV kv(SondrelTesting::kv410(), "KV-410");
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter->open());
        QCOMPARE(kv.meter->meterType(), short(101));
        // The same object seen through its colorimeter interface. The pointer owns nothing; kv
        // keeps the meter alive.
        auto *meter = qobject_cast<Colorimeter::IColorimeter *>(kv.meter.data());
        short const accessory = meter->currentPrimaryAccessory();
        QVERIFY(accessory >= 0);

        Sondrel::MatrixCorrectionSetup page(nullptr);
        page.setMeter(kv.meter);
        page.show();
        // Reading the meter and filling the list take place after setMeter() returns, so the page
        // is examined only once it has settled.
        QVERIFY(SondrelTesting::settled());
        QVERIFY(page.isEnabled());
        // Also the index of the row about to be added: with 3 rows, 0 to 2, the new matrix becomes
        // row 3 and the flash list grows to 4.
        int const before = page.findChild<QListView *>()->model()->rowCount();

        kvTypeMatrix(QStringLiteral("Typed"));
        QTest::mouseClick(child<QPushButton>(&page, "pushButtonRMatrix"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QStringList flash = kvFlashNames(*kv.simulator, accessory);
        QCOMPARE(flash.size(), before + 1);
        QCOMPARE(flash.last(), QStringLiteral("Typed"));

        QListView *list = page.findChild<QListView *>();
        QModelIndex const row = list->model()->index(before, 0);
        QPoint const at = list->visualRect(row).center();
        // The plain click selects the row, and the work it starts is waited out before the double
        // click makes the row current.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(SondrelTesting::settled());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(SondrelTesting::settled());
        // Checked on both sides: the setup stored in the simulator and the index the meter object
        // reports. The casts are there because QCOMPARE wants equal types.
        QCOMPARE(Tovani::KVSetup(kv.simulator->setup()).matrixCorrection(), short(before));
        QCOMPARE(meter->currentMatrixCorrection(accessory), short(before));
        SondrelTesting::screenshot(&page, QStringLiteral("correction-kv410-page"));

        // The instrument refuses to store the list: its status is shown,
        // and list, meter object and flash agree on what was kept.
        kv.simulator->setCommandStatus(47, 0);
        QString text;
        // Armed before the click, as the box appears while the page is working. The text is filled
        // in when the box is answered.
        boxes.answerNext(QMessageBox::Ok, &text);
        kvTypeMatrix(QStringLiteral("Refused"));
        QTest::mouseClick(child<QPushButton>(&page, "pushButtonRMatrix"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QVERIFY2(text.contains(QStringLiteral("Error writing accessory correction.")),
                 qPrintable(text));
        QCOMPARE(kvFlashNames(*kv.simulator, accessory), flash);
        QStringList shown;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            shown << list->model()->index(r, 0).data(Qt::UserRole + 100).toString();
        QStringList kept;
        for (auto const &matrix : meter->matrixCorrections(accessory))
            kept << matrix->name();
        // The two comparisons chain: list equals meter object, meter object equals flash. As flash
        // still equals the earlier snapshot, "Refused" is in none of them.
        QCOMPARE(shown, kept);
        QCOMPARE(kept, flash);
        kv.simulator->setCommandStatus(47, 1);
    }

    // The page side of acceptance 5 on the instrument: after a four-colour
    // matrix was made by hand and tested, the instrument's setup holds the
    // index and mode it held before.
    void testLeavesThePriorSetup()
    {
        SimulatedKV kv(SondrelTesting::kv410(), "KV-410");
        QVERIFY(kv.meter->open());
        auto *meter = qobject_cast<Colorimeter::IColorimeter *>(kv.meter.data());
        short const accessory = meter->currentPrimaryAccessory();
        // An identity matrix at index 0, so that the prior index points at a real entry and
        // differs from the 1 that "Panel" will get.
        meter->setMatrixCorrections(accessory,
                                    { Spectrane::RMatrixPtr(new Spectrane::RMatrix(
                                        QStringLiteral("Base"), meter->supportedMatrixVersion(), 1,
                                        0, 0, 0, 1, 0, 0, 0, 1)) });
        meter->setMatrixCorrection(accessory, 0);
        // Deliberately not the matrix mode, so a matrix mode left behind by the page would be
        // noticed below.
        meter->setUserCorrectionMode(Colorimeter::MatchCorrectionMode);
        // Stored before the page sees the meter, which makes index 0 and match mode the
        // instrument's prior setup.
        QVERIFY(kv.meter->saveSetup());

        Sondrel::MatrixCorrectionSetup page(nullptr);
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::settled());
        SondrelTesting::actOnNextDialog([](QWidget *modal) {
            QLineEdit *name = modal->findChild<QLineEdit *>(QStringLiteral("lineEditName"));
            if (!name)
                return;
            SondrelTesting::typeInto(name, QStringLiteral("Panel"));
            QLocale const locale = QLocale::system();
            struct Point
            {
                char const *colour;
                double x, y;
            };
            // The same points are typed for both sets, so there is nothing to correct. This test
            // checks the list and the setup, not the elements of the matrix.
            Point const points[] = { { "Red", 0.64, 0.33 },
                                     { "Green", 0.30, 0.60 },
                                     { "Blue", 0.15, 0.06 },
                                     { "White", 0.3127, 0.3290 } };
            for (char const *set : { "Reference", "Measurement" }) {
                for (Point const &p : points) {
                    // "Reference" and "Red" give "lineEditReferenceRed", to which "CIEx" and
                    // "CIEy" are added: 16 fields over both sets and four colours.
                    QString const field = QStringLiteral("lineEdit%1%2")
                                              .arg(QLatin1String(set), QLatin1String(p.colour));
                    SondrelTesting::typeInto(child<QLineEdit>(modal, qPrintable(field + "CIEx")),
                                             locale.toString(p.x));
                    SondrelTesting::typeInto(child<QLineEdit>(modal, qPrintable(field + "CIEy")),
                                             locale.toString(p.y));
                }
                // Only white takes a luminance, so this stands outside the colour loop:
                // "lineEditReferenceWhiteY" and "lineEditMeasurementWhiteY".
                SondrelTesting::typeInto(
                    child<QLineEdit>(
                        modal,
                        qPrintable(QStringLiteral("lineEdit%1WhiteY").arg(QLatin1String(set)))),
                    locale.toString(100));
            }
            child<QDialogButtonBox>(modal, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        // "Create Calibration Matrix" from the add button's menu.
        child<QToolButton>(&page, "toolButtonAdd")->menu()->actions().at(1)->trigger();
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(kvFlashNames(*kv.simulator, accessory),
                 (QStringList { QStringLiteral("Base"), QStringLiteral("Panel") }));
        QCOMPARE(Tovani::KVSetup(kv.simulator->setup()).userCorrectionMode(),
                 Colorimeter::MatchCorrectionMode);

        // The new row is selected; Test runs the wizard, which is cancelled.
        QPushButton *test = nullptr;
        // The button is found by its text. If none matches, test stays null and the check below
        // ends the test before the click.
        for (QAbstractButton *b : child<QDialogButtonBox>(&page, "buttonBox")->buttons()) {
            if (b->text() == QLatin1String("Test"))
                test = qobject_cast<QPushButton *>(b);
        }
        QVERIFY(test && test->isEnabled());
        int const uploads = kv.simulator->setupUploads();
        bool shown = false;
        // Capturing by reference is sound as long as the dialog opens before this function
        // returns; the click and settled() below see to that.
        SondrelTesting::actOnNextDialog([&shown](QWidget *modal) {
            shown = true;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        QTest::mouseClick(test, Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QVERIFY(shown);
        // At least one upload to change the setup for the test and one to put it back: from 3 the
        // count must reach 5 or more. Without this check, a page that never touched the setup
        // would pass the two comparisons below.
        QVERIFY(kv.simulator->setupUploads() >= uploads + 2);
        Tovani::KVSetup const stored(kv.simulator->setup());
        QCOMPARE(stored.matrixCorrection(), short(0));
        QCOMPARE(stored.userCorrectionMode(), Colorimeter::MatchCorrectionMode);
    }

    // The factory list of the KV-410 is offered, nothing checked, without
    // the replace box; a chosen matrix is appended and written.
    void factoryMatrices()
    {
        SimulatedKV kv(SondrelTesting::kv410(), "KV-410");
        QVERIFY(kv.meter->open());
        auto *meter = qobject_cast<Colorimeter::IColorimeter *>(kv.meter.data());
        short const accessory = meter->currentPrimaryAccessory();
        Sondrel::MatrixCorrectionSetup page;
        page.setApplication(m_services.get());
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::settled());
        // Stays -1 if the selector never opens and becomes 0 if its list is empty; the check after
        // the click fails in both cases.
        int offered = -1;
        QString chosenName;
        SondrelTesting::actOnNextDialog([&offered, &chosenName](QWidget *modal) {
            auto *selector = qobject_cast<Sondrel::MatrixSelector *>(modal);
            if (!selector)
                return;
            // A failing QVERIFY here leaves only the lambda. The failure is recorded, and offered
            // stays -1, so the test function stops at its own check.
            QVERIFY(!selector->replaceIsVisible());
            QVERIFY(selector->matrices().isEmpty());
            auto *tree = child<QTreeView>(selector, "treeView");
            offered = tree->model()->rowCount();
            if (offered > 0) {
                QModelIndex const first = tree->model()->index(0, 0);
                chosenName = first.data(Qt::UserRole + 100).toString();
                // Ticks the row through the model's check state, without a mouse click on the box.
                tree->model()->setData(first, Qt::Checked, Qt::CheckStateRole);
            }
            SondrelTesting::screenshot(selector, QStringLiteral("correction-factory-selector"));
            selector->accept();
        });
        QTest::mouseClick(child<QPushButton>(&page, "pushButtonSelectFactoryMatrix"),
                          Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QVERIFY2(offered > 0, "no factory matrices offered for the KV-410");
        QStringList const flash = kvFlashNames(*kv.simulator, accessory);
        QVERIFY(!flash.isEmpty());
        // Only the last name is compared, because the chosen matrix is appended after whatever the
        // flash already held.
        QCOMPARE(flash.last(), chosenName);
    }

    // The setup page's Apply fails when the instrument refuses the setup:
    // its end says so, and the page tells the meter's reason.
    void refusedSetupIsTold()
    {
        TestSupport::MessageBoxAnswers boxes;
        SimulatedKV kv(SondrelTesting::kv410(), "KV-410");
        QVERIFY(kv.meter->open());
        Sondrel::KV410Setup page;
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::settled());
        QVERIFY(SondrelTesting::answered(&page));
        auto *meter = qobject_cast<Colorimeter::IColorimeter *>(kv.meter.data());
        meter->setUserCorrectionMode(Colorimeter::MatrixCorrectionMode);
        // Set only after the page has loaded, so that opening the meter and filling the page run
        // undisturbed and the failures meet apply().
        kv.simulator->misbehave(52, MeterTest::PeerAction::wrongHandshake(QByteArray()), 5);
        kv.simulator->misbehave(short(0x0B40), MeterTest::PeerAction::wrongHandshake(QByteArray()),
                                5);
        QString text;
        boxes.answerNext(QMessageBox::Ok, &text);
        // Stored off the window's thread: the end says that it was refused.
        QSignalSpy stored(&page, &Application::MeterSetupWidget::applyEnded);
        // True means only that the storing has begun. The outcome comes with applyEnded, so the
        // spy has to exist before this call.
        QVERIFY(page.apply());
        QTRY_COMPARE(stored.count(), 1);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(stored.first().first().toBool(), false);
        // The box may be answered after the signal has arrived, so its text is waited for
        // separately.
        QTRY_VERIFY(!text.isEmpty());
        QVERIFY(SondrelTesting::settled());
        QVERIFY2(text.startsWith(QStringLiteral("The setup could not be stored in the meter.\n")),
                 qPrintable(text));
        // The first sentence has 43 characters and its line break makes 44, so anything longer
        // carries a reason from the meter.
        QVERIFY(text.size() > 44);
    }
};

// Registers the class with the test registry. The moc include that follows is needed because a
// Q_OBJECT class is defined in a .cpp file.
VISTREL_TEST(TestCorrectionKV)
#include "tst_correctionkv.moc"
