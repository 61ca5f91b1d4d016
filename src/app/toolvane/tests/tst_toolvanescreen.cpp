// The meter utility on a small laptop's screen (1366 x 768), with each
// served meter and with the KV-900: every pane, every page of the
// Calibration pane and the dialogs and wizards those pages open lie inside
// the screen, ask for no more room than it has, keep their buttons in sight
// and show each label's text whole (or whole in its tool tip); under a
// window manager, with the frames it puts around them. At the program's
// first start the window's whole frame lies on the screen. Each dialog is
// wide enough for its whole title. A refused text in any typed field shown
// there moves and resizes nothing, and its reason shows whole. Nothing of
// it talks to a served meter on the window's thread.
#include "toolvanehome.h"
#include "toolvanemainwindow.h"
#include "toolvaneprogram.h"

#include <sondreltesting.h>

#include <corvane/devices/metermanager.h>
#include <meter/tcpchannel.h>
#include <sondrel/toolvaneapplication.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/screenfit.h>
#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>
#include <testsupport/windowframe.h>
#include <testsupport/windowthreadexchanges.h>
#include <utils/widgets/panewidget.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWizard>

#include <memory>

namespace {

// The buttons of the Calibration pane's pages that open a dialog or a
// wizard without writing to the meter.
char const *const dialogButtons[]
    = { "pushButtonMatchWizard", "pushButtonMatch",           "pushButtonFourColorMatrixWizard",
        "pushButtonRMatrix",     "pushButtonFourColorMatrix", "pushButtonSelectFactoryMatrix" };

// The dialog shown that is narrower than a title bar needs for its whole
// title, worked out apart from the product: openbox's themes write the
// title in bold (its default theme at 8 points, no larger than the
// application's font here), and beside it put the window's icon and its
// iconify, maximise and close buttons, each at least 16 pixels wide with 2
// pixels around, and 4 pixels of padding at each end of the bar. Under a
// window manager the frame it put around the dialog is measured.
QStringList titleFaults(QString const &where, QDialog *dialog)
{
    QStringList faults;
    if (!dialog || dialog->windowTitle().isEmpty())
        return faults;
    QFont bold = QApplication::font();
    bold.setBold(true);
    int const needed
        = QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 4 * (16 + 2 * 2) + 2 * 4;
    TestSupport::WindowFrame const frame = TestSupport::windowFrame(dialog);
    int const width = frame.managed() ? frame.frame.width() : dialog->width();
    if (width < needed)
        faults << QStringLiteral("%1: %2 is %3 px wide, its title needs %4")
                      .arg(where, dialog->windowTitle())
                      .arg(width)
                      .arg(needed);
    return faults;
}

class Walk
{
public:
    // Everything shown now, judged; `where` names the state in the faults,
    // `dialog` the dialog the answers were handed, when one is open.
    void look(QString const &where, QDialog *dialog = nullptr)
    {
        m_faults << TestSupport::windowFaults(where) << titleFaults(where, dialog);
        TestSupport::keepScreen(QStringLiteral(VISTREL_BUILD_DIR "/screenshots"),
                                QStringLiteral("toolvane"), where);
        ++m_looks;
        // The quick walk of the typed fields shown (each once): the long
        // text and 1e39, in the dialog open or else the window.
        if (m_fields.texts != TestSupport::typedFieldLayoutTexts()) {
            m_fields.texts = TestSupport::typedFieldLayoutTexts();
            m_fields.onlyRuled = true;
            m_fields.once = true;
        }
        QWidget *shown = dialog;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (!shown && top->isVisible() && qobject_cast<QMainWindow *>(top))
                shown = top;
        if (shown)
            m_fields.walk(shown);
        // What the walk typed or showed may have a page read or write its
        // meter, off the window's thread, its controls off meanwhile: the
        // walk goes on once that has ended.
        if (!SondrelTesting::settled(60000))
            m_faults << where + QStringLiteral(": the page's work with the meter did not end");
    }

    // Clicks the button; the dialog or wizard it opens is looked at, page
    // by page, then closed without an answer.
    void open(QAbstractButton *button, QString const &where)
    {
        TestSupport::DialogAnswers dialogs;
        dialogs.actOnNext([this, where](QDialog *dialog) {
            if (!QTest::qWaitForWindowExposed(dialog))
                m_faults << where + QStringLiteral(": the dialog did not show");
            look(where, dialog);
            if (auto *wizard = qobject_cast<QWizard *>(dialog)) {
                // Every page keeps the wizard's size and its buttons where
                // they were (a click aimed at Next landed elsewhere).
                TestSupport::FormShape const first = TestSupport::formShape(wizard);
                for (int page = 0; page < 8; ++page) {
                    QAbstractButton *next = wizard->button(QWizard::NextButton);
                    if (!next->isVisible() || !next->isEnabled())
                        break;
                    wizard->next();
                    QString const shown = QStringLiteral("%1, page %2").arg(where).arg(page + 2);
                    look(shown, dialog);
                    m_faults << TestSupport::shapeChanges(first, TestSupport::formShape(wizard),
                                                          shown);
                }
            }
            dialog->reject();
        });
        button->click();
        waitForTheDialog(dialogs, where);
    }

    // Clicks the button that adds a known matrix and answers its form as a
    // user does: a name typed, OK.
    void addMatrix(QAbstractButton *button, QString const &where)
    {
        TestSupport::DialogAnswers dialogs;
        dialogs.actOnNext([this, where](QDialog *dialog) {
            if (!QTest::qWaitForWindowExposed(dialog))
                m_faults << where + QStringLiteral(": the dialog did not show");
            look(where, dialog);
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditName"));
            auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
            if (!name || !buttons) {
                dialog->reject();
                return;
            }
            QTest::keyClicks(name, QStringLiteral("Walk"));
            buttons->button(QDialogButtonBox::Ok)->click();
        });
        button->click();
        waitForTheDialog(dialogs, where);
    }

    QStringList faults() const { return m_faults + m_fields.problems; }
    int looks() const { return m_looks; }
    QStringList unrefused(QStringList const &fields) const { return m_fields.unrefused(fields); }

private:
    // A page may open its dialog once it has stored the setup the dialog
    // measures with, and writes what the dialog made, off the window's
    // thread: the walk goes on once the dialog was answered and the page's
    // work has ended.
    void waitForTheDialog(TestSupport::DialogAnswers const &dialogs, QString const &where)
    {
        if (!QTest::qWaitFor([&dialogs] { return dialogs.pending() == 0; }, 60000))
            m_faults << where + QStringLiteral(": no dialog opened");
        if (!SondrelTesting::settled(60000))
            m_faults << where + QStringLiteral(": the page's work with the meter did not end");
        QCoreApplication::processEvents();
    }

    TestSupport::TypedFieldWalk m_fields;
    QStringList m_faults;
    int m_looks = 0;
};

} // namespace

class TestToolvaneScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    // Connects a meter of the model to the shown window and waits for the
    // panes it brings: a KV meter served on TCP, the KV-900 with no channel
    // (the application simulates it).
    static void connectMeter(ToolvaneMainWindow &window, TestSupport::ServedMeter &served,
                             QByteArray const &model, int panes, Meter::MeterPtr *meter)
    {
        Meter::IChannel::ChannelPtr channel;
        if (model != "KV-900") {
            QString const address = served.start(QStringLiteral(KVSIMULATOR_SERVE),
                                                 { QStringLiteral("--model"), model });
            QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
            channel = Meter::TcpChannel::create(address);
        }
        Application::MeterManager *meters = window.application()->meterManager();
        *meter = meters->addMeter(model, channel, true, true);
        QVERIFY(*meter);
        QTRY_VERIFY_WITH_TIMEOUT((*meter)->isOpen(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(window.paneWidget()->count(), panes, 10000);
    }

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    void init() { m_home = ToolvaneTesting::freshHome(); }

    void panes_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("panes");
        // The fields that must refuse what the walk types, as "window:
        // field" or the object's name.
        QTest::addColumn<QStringList>("refusing");
        // Connection and Maintenance always; Calibration and Setup for every
        // colorimeter; Network for the meters on TCP; CMF for the KV-610.
        // The Calibration pane's correction and the forms it opens: the
        // match calibration for the colorimeters, the known matrix and the
        // four-colour matrix for the KV-550, the spectral match for the
        // KV-610.
        QStringList const network { QStringLiteral("lineEditIPv4AddressUser"),
                                    QStringLiteral("lineEditSubnetMaskUser"),
                                    QStringLiteral("lineEditRouterUser") };
        QStringList const match { QStringLiteral("lineEditOverall"),
                                  QStringLiteral("Match Calibration Wizard: lineEditName"),
                                  QStringLiteral("Known Match Calibration: lineEditName"),
                                  QStringLiteral("Known Match Calibration: lineEdit1") };
        QStringList matrices { QStringLiteral("Known Match Calibration: lineEdit2"),
                               QStringLiteral("Known Match Calibration: lineEdit3"),
                               QStringLiteral("Calibration Matrix Wizard: lineEditName"),
                               QStringLiteral("Known Calibration Matrix: lineEditName"),
                               QStringLiteral("Four Color Calibration Matrix: lineEditName") };
        for (int cell = 0; cell < 9; ++cell)
            matrices << QStringLiteral("Known Calibration Matrix: lineEditMatrix%1").arg(cell);
        for (char const *side : { "Reference", "Measurement" }) {
            QString const form = QStringLiteral("Four Color Calibration Matrix: lineEdit%1")
                                     .arg(QLatin1String(side));
            matrices << form << form + QStringLiteral("WhiteY");
            for (char const *colour : { "White", "Red", "Green", "Blue" })
                for (char const *coordinate : { "CIEx", "CIEy" })
                    matrices << form + QLatin1String(colour) + QLatin1String(coordinate);
        }
        QStringList const spectral { QStringLiteral("lineEditOverall"),
                                     QStringLiteral("Spectral Match Calibration: lineEditName"),
                                     QStringLiteral("lineEditCMFName") };
        auto setup = [](char const *model) {
            return TestSupport::setupFieldsRefusingQuickWalk(QLatin1String(model));
        };
        QTest::newRow("KV-410") << QByteArray("KV-410") << 5 << match + network + setup("KV-410");
        QTest::newRow("KV-510") << QByteArray("KV-510") << 5 << match + network + setup("KV-510");
        QTest::newRow("KV-550") << QByteArray("KV-550") << 5
                                << match + matrices + network + setup("KV-550");
        QTest::newRow("KV-610") << QByteArray("KV-610") << 6
                                << spectral + network + setup("KV-610");
        QTest::newRow("KV-900") << QByteArray("KV-900") << 3 << setup("KV-900");
    }

    void panes()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The walk cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        QFETCH(QByteArray, model);
        QFETCH(int, panes);
        QFETCH(QStringList, refusing);
        TestSupport::ServedMeter served;
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // No exchange with the meter on the window's thread, until the test
        // closes it.
        auto exchanges = std::make_unique<TestSupport::NoExchangeOnWindowThread>();
        Meter::MeterPtr meter;
        connectMeter(window, served, model, panes, &meter);
        if (QTest::currentTestFailed())
            return;
        Utils::PaneWidget *paneWidget = window.paneWidget();

        Walk walk;
        int matricesShown = 0;
        QToolBar *bar = paneWidget->toolBar();
        // The window keeps its size whichever pane shows (it grew pane by
        // pane, moving what lay at its foot).
        TestSupport::FormShape const panesShape = TestSupport::formShape(&window);
        QStringList paneChanges;
        for (int index = 0; index < paneWidget->count(); ++index) {
            QString const title = paneWidget->paneText(index);
            QWidget *button = nullptr;
            for (QAction *action : bar->actions())
                if (action->text() == title)
                    button = bar->widgetForAction(action);
            QVERIFY2(button, qPrintable(title));
            QTest::mouseClick(button, Qt::LeftButton);
            paneChanges << TestSupport::shapeChanges(panesShape, TestSupport::formShape(&window),
                                                     title);
            walk.look(title);
            auto *tabs = paneWidget->widget(index)->findChild<QTabWidget *>();
            for (int tab = 0; tabs && tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                // A page shown reads its meter off the window's thread, its
                // controls off meanwhile: the walk looks at what it read.
                QVERIFY(SondrelTesting::settled(60000));
                QString const page = QStringLiteral("%1 > %2").arg(title, tabs->tabText(tab));
                walk.look(page);
                for (char const *name : dialogButtons) {
                    for (auto *opener :
                         tabs->currentWidget()->findChildren<QPushButton *>(QLatin1String(name)))
                        if (opener->isVisible() && opener->isEnabled())
                            walk.open(opener, QStringLiteral("%1 > %2").arg(page, opener->text()));
                }
                // A matrix added and selected: the page shows it (the window
                // grew past the screen for it once).
                auto *adder = tabs->currentWidget()->findChild<QPushButton *>(
                    QStringLiteral("pushButtonRMatrix"));
                auto *matrices = tabs->currentWidget()->findChild<QListView *>(
                    QStringLiteral("listViewMatrices"));
                if (adder && matrices && adder->isVisible() && adder->isEnabled()) {
                    walk.addMatrix(adder, QStringLiteral("%1 > %2").arg(page, adder->text()));
                    QTRY_VERIFY(matrices->isVisible() && matrices->model()->rowCount() > 0);
                    matrices->setCurrentIndex(matrices->model()->index(0, 0));
                    walk.look(QStringLiteral("%1 > a matrix selected").arg(page));
                    ++matricesShown;
                }
            }
        }
        // The window never grew past the screen on the way.
        walk.look(QStringLiteral("back"));
        QVERIFY(TestSupport::noFaults(walk.faults() + paneChanges));
        QVERIFY(walk.looks() > panes);
        // The fields of the panes and of the forms their buttons open each
        // refused what was typed.
        QStringList const unrefused = walk.unrefused(refusing);
        QVERIFY2(unrefused.isEmpty(),
                 qPrintable(QStringLiteral("nothing typed was refused by ")
                            + unrefused.join(QStringLiteral(", "))));
        // The KV-550 keeps matrices: one was shown.
        QVERIFY(model != "KV-550" || matricesShown > 0);
        exchanges.reset();
        meter->close();
    }

    void connectingKeepsTheWindowSize_data()
    {
        QTest::addColumn<QByteArray>("model");
        QTest::addColumn<int>("panes");
        for (char const *model : { "KV-410", "KV-510", "KV-550" })
            QTest::newRow(model) << QByteArray(model) << 5;
        QTest::newRow("KV-610") << QByteArray("KV-610") << 6;
        QTest::newRow("KV-900") << QByteArray("KV-900") << 3;
    }

    // A meter that connects leaves the window as it opened: its size and
    // its buttons' places stay, pane after pane (it grew by some 80 pixels
    // as a meter connected, pushed by the Setup and Network panes the
    // meter brings), and every pane still has the room it needs, its whole
    // width in view (the Connection pane's setup rows were squeezed into 50
    // pixels fewer than they need).
    void connectingKeepsTheWindowSize()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The test cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        QFETCH(QByteArray, model);
        QFETCH(int, panes);
        TestSupport::ServedMeter served;
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TestSupport::FormShape const opened = TestSupport::formShape(&window);
        // No exchange with the meter on the window's thread, until the test
        // closes it.
        auto exchanges = std::make_unique<TestSupport::NoExchangeOnWindowThread>();
        Meter::MeterPtr meter;
        connectMeter(window, served, model, panes, &meter);
        if (QTest::currentTestFailed())
            return;
        Utils::PaneWidget *paneWidget = window.paneWidget();
        // The Connection pane lists the open meter's setup.
        auto *rows = window.findChild<QFormLayout *>(QStringLiteral("formLayoutSetup"));
        QVERIFY(rows);
        QTRY_VERIFY(rows->rowCount() > 0);

        QStringList faults;
        QToolBar *bar = paneWidget->toolBar();
        for (int index = 0; index < paneWidget->count(); ++index) {
            QString const title = paneWidget->paneText(index);
            for (QAction *action : bar->actions())
                if (action->text() == title)
                    QTest::mouseClick(bar->widgetForAction(action), Qt::LeftButton);
            QCOMPARE(paneWidget->currentIndex(), index);
            faults << TestSupport::shapeChanges(opened, TestSupport::formShape(&window), title);
            QWidget *pane = paneWidget->widget(index);
            QSize const least = pane->minimumSizeHint();
            QRect const shown(pane->mapTo(&window, QPoint()), pane->size());
            if (pane->width() < least.width() || pane->height() < least.height())
                faults << QStringLiteral("%1: the pane has %2x%3, it needs %4x%5")
                              .arg(title)
                              .arg(pane->width())
                              .arg(pane->height())
                              .arg(least.width())
                              .arg(least.height());
            if (shown.left() < 0 || shown.right() >= window.width())
                faults << QStringLiteral("%1: the pane lies across %2 to %3, the window is %4 wide")
                              .arg(title)
                              .arg(shown.left())
                              .arg(shown.right())
                              .arg(window.width());
            faults << TestSupport::windowFaults(title);
        }
        QVERIFY(TestSupport::noFaults(faults));
        exchanges.reset();
        meter->close();
    }

    // A damaged list of recent meters is told in a box at the start, once
    // the window shows: the box, with the frame a window manager puts
    // around it, lies inside the window's frame where the manager placed
    // it. Told at once after the first show, under openbox it lay 89 pixels
    // left of the window, over its title bar: the manager had not placed
    // the window yet.
    void startBoxLiesOverThePlacedWindow()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The test cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        QString const path = ToolvaneMainWindow::stateFilePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("not a state file at all") > 0);
        }
        TestSupport::DialogAnswers dialogs;
        dialogs.takeBoxes();
        TestSupport::WindowFrame boxFrame;
        TestSupport::WindowFrame windowFrame;
        bool told = false;
        ToolvaneMainWindow *shown = nullptr;
        dialogs.answerNext([&](QDialog *box) {
            told = true;
            box->show();
            // The box and the window as the X server has them, framed.
            if (TestSupport::waitForFrame(
                    box, [](TestSupport::WindowFrame const &) { return true; }, &boxFrame))
                (void)TestSupport::waitForFrame(
                    shown, [](TestSupport::WindowFrame const &) { return true; }, &windowFrame);
            TestSupport::keepScreen(QStringLiteral(VISTREL_BUILD_DIR "/screenshots"),
                                    QStringLiteral("toolvane"), QStringLiteral("saved-state-box"));
            box->hide();
            return int(QDialog::Accepted);
        });
        ToolvaneMainWindow window(new Sondrel::ToolvaneApplication);
        shown = &window;
        window.show();
        QTRY_VERIFY_WITH_TIMEOUT(told, 30000);
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().first().title, QStringLiteral("Saved State"));
        QVERIFY2(boxFrame.known && windowFrame.known,
                 qPrintable(boxFrame.text() + QStringLiteral("; ") + windowFrame.text()));
        QVERIFY2(windowFrame.frame.contains(boxFrame.frame),
                 qPrintable(QStringLiteral("the box %1 over the window %2")
                                .arg(boxFrame.text(), windowFrame.text())));
    }

    // The program's first start, with no meter on a port: the whole frame
    // (title bar and foot) of its window lies on the screen.
    void firstStartFrameOnScreen()
    {
        if (!TestSupport::onSmallScreen())
            QFAIL("The test cannot run: it needs a 1366 x 768 screen (an X server of that size).");
        QTemporaryDir programFolder;
        ToolvaneProgram::Surroundings const surroundings {
            programFolder.path(), [] { return QList<Meter::IChannel::ChannelPtr>(); }
        };
        bool read = false;
        TestSupport::WindowFrame const frame = TestSupport::frameAtStart<ToolvaneMainWindow>(
            [&surroundings] { ToolvaneProgram::run(*qApp, surroundings); }, &read);
        QVERIFY2(read, qPrintable(frame.text()));
        QRect const area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(area.contains(frame.frame), qPrintable(frame.text()));
    }
};

VISTREL_TEST(TestToolvaneScreen)
#include "tst_toolvanescreen.moc"
