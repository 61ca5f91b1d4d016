// The matrix page of the correction pane over the test colorimeter, driven
// as a user does: what the list shows and marks, what reaches the meter
// after a double click, an addition, a removal, an edit, a test or a
// wizard, and what the page says when the meter refuses.

#include "correctiontesting.h"
#include "fakecolorimeter.h"
#include "sondreltesting.h"

#include <testsupport/testregistry.h>

#include <sondrel/correction/fourcolormatrixeditorwidget.h>
#include <sondrel/correction/matrixcorrectionsetup.h>
#include <sondrel/correction/rmatrixeditorwidget.h>

#include <spectrane/corrections/fourcolormatrix.h>

#include <utils/fields/typedfield.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWizard>

using SondrelTesting::child;
using SondrelTesting::FakeColorimeter;

namespace {

Spectrane::RMatrixPtr pageTestMatrix(QString const &name, unsigned short version = 1)
{
    return Spectrane::RMatrixPtr(new Spectrane::RMatrix(name, version, 1, 0, 0, 0, 1, 0, 0, 0, 1));
}

Spectrane::RMatrixPtr pageTestFourColor(QString const &name)
{
    auto *matrix = new Spectrane::FourColorMatrix;
    matrix->setName(name);
    matrix->setVersion(1);
    return Spectrane::RMatrixPtr(matrix);
}

// The page over a fake meter, shown as the pane shows it.
struct PageRig
{
    QSharedPointer<FakeColorimeter> fake;
    Meter::MeterPtr held;
    std::unique_ptr<Sondrel::MatrixCorrectionSetup> page;

    explicit PageRig(std::function<void(FakeColorimeter &)> prepare = {})
        : fake(new FakeColorimeter)
    {
        if (prepare)
            prepare(*fake);
        held = fake;
        page.reset(new Sondrel::MatrixCorrectionSetup(nullptr));
        // Shown and active first: the window's activation gives its list the
        // focus, which would make the first row current were it filled.
        page->show();
        QTest::qWaitForWindowActive(page.get());
        page->setMeter(held);
        // What it shows is read off the window's thread.
        SondrelTesting::settled();
        fake->calls.clear();
    }

    QListView *list() const { return child<QListView>(page.get(), "listViewMatrices"); }
    QModelIndex row(int r) const { return list()->model()->index(r, 0); }
    QString header(int r) const { return row(r).data(Qt::UserRole + 100).toString(); }
    QString second(int r) const { return row(r).data(Qt::UserRole + 101).toString(); }
    bool marked(int r) const
    {
        QIcon const icon = row(r).data(Qt::UserRole + 102).value<QIcon>();
        return icon.pixmap(32).toImage()
            == QIcon(QStringLiteral(":/colorimeter/icons/Checked")).pixmap(32).toImage();
    }
    // A double click as a view sees it: the first click presses the row.
    void doubleClick(int r) const
    {
        QPoint const at = list()->visualRect(row(r)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(SondrelTesting::settled());
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(SondrelTesting::settled());
    }
    void click(int r) const
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(row(r)).center());
        QVERIFY(SondrelTesting::settled());
    }
    QPushButton *button(QString const &text) const
    {
        for (QAbstractButton *b : child<QDialogButtonBox>(page.get(), "buttonBox")->buttons()) {
            if (b->text() == text)
                return qobject_cast<QPushButton *>(b);
        }
        qFatal("no button");
        return nullptr;
    }
};

// Answers the next modal widget by rejecting it, whatever it is.
void rejectNextModal(QString *title = nullptr)
{
    SondrelTesting::actOnNextDialog([title](QWidget *modal) {
        if (title)
            *title = modal->windowTitle();
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
    });
}

} // namespace

class TestCorrectionPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SondrelTesting::initialize(); }
    void init() { SondrelTesting::answerDialogs(); }
    void cleanup() { SondrelTesting::stopAnsweringDialogs(); }

    // The count, the mark across a null entry, a double
    // click that selects without writing the list, and no meter, no page.
    void listsAndMarks()
    {
        PageRig rig([](FakeColorimeter &f) {
            f.matrices = { pageTestMatrix("A"), Spectrane::RMatrixPtr(), pageTestMatrix("C"),
                           pageTestMatrix("D") };
            f.currentMatrix = 2;
        });
        QVERIFY(rig.page->isEnabled());
        QCOMPARE(child<QLabel>(rig.page.get(), "labelMatrixCount")->text(),
                 QStringLiteral("3 of 20 "));
        QCOMPARE(child<QLabel>(rig.page.get(), "labelSupportedMatrixVersion")->text(),
                 QStringLiteral("2"));
        QCOMPARE(child<QLabel>(rig.page.get(), "labelPrimaryAccessory")->text(),
                 QStringLiteral("Lens"));
        QCOMPARE(rig.header(1), QStringLiteral("C"));
        QVERIFY(!rig.marked(0));
        QVERIFY(rig.marked(1));
        QVERIFY(!rig.marked(2));
        SondrelTesting::screenshot(rig.page.get(), QStringLiteral("correction-page-list"));

        rig.doubleClick(1);
        QVERIFY(SondrelTesting::settled());
        QVERIFY(rig.fake->calls.contains(QStringLiteral("setMatrixCorrection(0,1)")));
        QCOMPARE(rig.fake->count(QStringLiteral("saveSetup")), 1);
        QCOMPARE(rig.fake->count(QStringLiteral("setMatrixCorrections")), 0);
        QCOMPARE(rig.fake->savedMatrix, short(1));
        QCOMPARE(rig.page->currentIndex(), 1);

        // Closing the meter empties and disables the page.
        rig.fake->close();
        QVERIFY(SondrelTesting::settled());
        QVERIFY(!rig.page->isEnabled());
        QCOMPARE(rig.list()->model()->rowCount(), 0);
        QCOMPARE(child<QLabel>(rig.page.get(), "labelNoMatrices")->text(),
                 QStringLiteral("No matrices are available. Select or Create a matrix"));
        SondrelTesting::screenshot(rig.page.get(), QStringLiteral("correction-page-closed"));
    }

    // A refused setup is told with the meter's reason, and the meter
    // object keeps the index it had.
    void refusedDoubleClick()
    {
        TestSupport::MessageBoxAnswers boxes;
        PageRig rig([](FakeColorimeter &f) {
            f.matrices = { pageTestMatrix("A"), pageTestMatrix("B") };
            f.currentMatrix = 0;
            f.refuseSetup = QStringLiteral("Flash <busy>");
        });
        QString text;
        boxes.answerNext(QMessageBox::Ok, &text);
        rig.doubleClick(1);
        QVERIFY(SondrelTesting::settled());
        QVERIFY2(text.contains(QStringLiteral("Flash <busy>")), qPrintable(text));
        QCOMPARE(rig.fake->currentMatrix, short(0));
        QVERIFY(rig.marked(0));
        QVERIFY(!rig.marked(1));
    }

    // An unnamed version-0 R-Matrix, and Test only for a
    // four-colour matrix; selecting shows the matching read-only viewer.
    void rowsAndViewers()
    {
        PageRig rig([](FakeColorimeter &f) {
            f.matrices = { pageTestMatrix(QString(), 0), pageTestFourColor("Panel") };
        });
        QCOMPARE(rig.header(0), QStringLiteral("[No Name]"));
        QCOMPARE(rig.second(0), QStringLiteral("R-Matrix (Ver. 1)"));
        QCOMPARE(rig.second(1), QStringLiteral("Four Color Matrix (Ver. 2)"));
        auto *stack = child<QStackedWidget>(rig.page.get(), "stackedWidget");
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageAddMatrix"));
        // Beside a list that holds matrices the page does not say there are
        // none: none is chosen yet.
        QCOMPARE(child<QLabel>(rig.page.get(), "labelNoMatrices")->text(),
                 QStringLiteral("No matrix is selected: select one in the list to see it, or "
                                "create one."));

        rig.click(0);
        QVERIFY(SondrelTesting::settled());
        QVERIFY(qobject_cast<Sondrel::RMatrixEditorWidget *>(stack->currentWidget()));
        QVERIFY(!rig.button(QStringLiteral("Test"))->isEnabled());
        QVERIFY(rig.button(QStringLiteral("Edit"))->isEnabled());
        QVERIFY(rig.button(QStringLiteral("Test"))->isVisible());
        SondrelTesting::screenshot(rig.page.get(), QStringLiteral("correction-page-rmatrix"));

        rig.click(1);
        QVERIFY(SondrelTesting::settled());
        QVERIFY(qobject_cast<Sondrel::FourColorMatrixEditorWidget *>(stack->currentWidget()));
        QVERIFY(rig.button(QStringLiteral("Test"))->isEnabled());
        SondrelTesting::screenshot(rig.page.get(), QStringLiteral("correction-page-fourcolor"));
    }

    // With a maximum of 0 every way to create a matrix is
    // refused at once, before the meter's mode or list is touched.
    void noRoom_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("typed") << QStringLiteral("pushButtonRMatrix");
        QTest::newRow("by hand") << QStringLiteral("pushButtonFourColorMatrix");
        QTest::newRow("by wizard") << QStringLiteral("pushButtonFourColorMatrixWizard");
    }

    void noRoom()
    {
        TestSupport::MessageBoxAnswers boxes;
        QFETCH(QString, button);
        PageRig rig([](FakeColorimeter &f) { f.maximumMatrices = 0; });
        if (button == QLatin1String("pushButtonRMatrix"))
            SondrelTesting::screenshot(rig.page.get(), QStringLiteral("correction-page-empty"));
        QString text;
        boxes.answerNext(QMessageBox::Ok, &text);
        QTest::mouseClick(child<QPushButton>(rig.page.get(), qPrintable(button)), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QTRY_COMPARE(text, QStringLiteral("The colorimeter does not allow matrix correction!"));
        QVERIFY(SondrelTesting::settled());
        QVERIFY2(rig.fake->calls.isEmpty(), qPrintable(rig.fake->calls.join(QLatin1Char(' '))));
        QCOMPARE(rig.list()->model()->rowCount(), 0);
    }

    // Removing row 0 while row 2 is current writes the list
    // with index 1, the mark follows its matrix, and the setup is saved.
    // The confirmation shows the name as plain text.
    void removeAboveCurrent()
    {
        PageRig rig([](FakeColorimeter &f) {
            f.matrices = { pageTestMatrix("<b>A</b>"), pageTestMatrix("B"), pageTestMatrix("C") };
            f.currentMatrix = 2;
        });
        rig.click(0);
        QVERIFY(SondrelTesting::settled());
        QString text;
        TestSupport::MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok, &text);
        QTest::mouseClick(child<QToolButton>(rig.page.get(), "toolButtonRemove"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QTRY_VERIFY(rig.fake->calls.contains(QStringLiteral("setMatrixCorrections(0,2)")));
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(boxes.last().box.textFormat, Qt::PlainText);
        QCOMPARE(text,
                 QStringLiteral("Are you sure you want to remove the selected R-Matrix (Ver. 2) "
                                "- <b>A</b>?"));
        QVERIFY(rig.fake->calls.contains(QStringLiteral("setMatrixCorrection(0,1)")));
        QCOMPARE(rig.fake->matrices.size(), 2);
        QCOMPARE(rig.fake->matrices.at(1)->name(), QStringLiteral("C"));
        QCOMPARE(rig.fake->savedMatrix, short(1));
        QVERIFY(rig.marked(1));
        QCOMPARE(child<QLabel>(rig.page.get(), "labelMatrixCount")->text(),
                 QStringLiteral("2 of 20 "));
    }

    // Removing the current row clears every mark and writes index -1.
    void removeCurrent()
    {
        TestSupport::MessageBoxAnswers boxes;
        PageRig rig([](FakeColorimeter &f) {
            f.matrices = { pageTestMatrix("A"), pageTestMatrix("B") };
            f.currentMatrix = 1;
        });
        rig.click(1);
        QVERIFY(SondrelTesting::settled());
        boxes.answerNext(QMessageBox::Ok);
        QTest::mouseClick(child<QToolButton>(rig.page.get(), "toolButtonRemove"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QTRY_VERIFY(rig.fake->calls.contains(QStringLiteral("setMatrixCorrections(0,1)")));
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(rig.fake->currentMatrix, short(-1));
        QVERIFY(!rig.marked(0));
    }

    // A typed matrix reaches the meter with the supported version; the
    // name is held to what the meter stores.
    void addTyped()
    {
        PageRig rig([](FakeColorimeter &f) { f.maximumNameLength = 5; });
        SondrelTesting::actOnNextDialog([](QWidget *modal) {
            auto *editor = modal->findChild<Sondrel::RMatrixEditorWidget *>();
            if (!editor)
                return;
            SondrelTesting::screenshot(modal, QStringLiteral("correction-rmatrix-dialog"));
            // A name longer than the meter keeps is refused whole, not
            // cut: OK waits for one that fits.
            auto *name = child<QLineEdit>(editor, "lineEditName");
            QPushButton *ok
                = child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok);
            SondrelTesting::typeInto(name, QStringLiteral("Studio12"));
            QCOMPARE(name->text(), QStringLiteral("Studio12"));
            QCOMPARE(Utils::TypedField::refusal(name),
                     QStringLiteral("At most 5 characters, not 8."));
            QVERIFY(!ok->isEnabled());
            SondrelTesting::typeInto(name, QStringLiteral("Studi"));
            SondrelTesting::typeInto(child<QLineEdit>(editor, "lineEditMatrix4"),
                                     QLocale::system().toString(2.5));
            QVERIFY(ok->isEnabled());
            ok->click();
        });
        QTest::mouseClick(child<QPushButton>(rig.page.get(), "pushButtonRMatrix"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(rig.fake->matrices.size(), 1);
        QCOMPARE(rig.fake->matrices.at(0)->name(), QStringLiteral("Studi"));
        QCOMPARE(rig.fake->matrices.at(0)->version(), (unsigned short)1);
        QCOMPARE((*rig.fake->matrices.at(0))(1, 1), 2.5);
        QCOMPARE(rig.header(0), QStringLiteral("Studi"));
        QCOMPARE(rig.fake->count(QStringLiteral("saveSetup")), 1);
    }

    // The meter does not keep the list: its reason is shown and the page
    // shows what the meter kept.
    void refusedList()
    {
        PageRig rig([](FakeColorimeter &f) {
            f.matrices = { pageTestMatrix("A") };
            f.refuseMatrices = QStringLiteral("Error writing accessory correction.");
        });
        QString text;
        TestSupport::MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok, &text);
        SondrelTesting::actOnNextDialog([](QWidget *modal) {
            auto *editor = modal->findChild<Sondrel::RMatrixEditorWidget *>();
            if (!editor)
                return;
            SondrelTesting::typeInto(child<QLineEdit>(editor, "lineEditName"),
                                     QStringLiteral("New"));
            child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        QTest::mouseClick(child<QPushButton>(rig.page.get(), "pushButtonRMatrix"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QVERIFY2(text.contains(QStringLiteral("Error writing accessory correction.")),
                 qPrintable(text));
        QCOMPARE(rig.fake->matrices.size(), 1);
        QCOMPARE(rig.list()->model()->rowCount(), 1);
        QCOMPARE(rig.header(0), QStringLiteral("A"));
        QCOMPARE(child<QLabel>(rig.page.get(), "labelMatrixCount")->text(),
                 QStringLiteral("1 of 20 "));
        QCOMPARE(rig.fake->count(QStringLiteral("saveSetup")), 0);
    }

    // The page side of acceptance 5 and its like: after a test, an editor
    // or a wizard the prior index and mode are back in the meter and
    // saved, whatever the operation set meanwhile.
    void restoresSetup_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("during");
        QTest::newRow("test") << QStringLiteral("Test")
                              << QStringLiteral("setUserCorrectionMode(0)");
        QTest::newRow("edit four-colour")
            << QStringLiteral("Edit") << QStringLiteral("setUserCorrectionMode(-1)");
        QTest::newRow("by hand") << QStringLiteral("pushButtonFourColorMatrix")
                                 << QStringLiteral("setUserCorrectionMode(-1)");
        QTest::newRow("by wizard")
            << QStringLiteral("toolButtonAdd") << QStringLiteral("setUserCorrectionMode(-1)");
    }

    void restoresSetup()
    {
        QFETCH(QString, operation);
        QFETCH(QString, during);
        PageRig rig([](FakeColorimeter &f) {
            f.matrices = { pageTestFourColor("F"), pageTestMatrix("R") };
            f.currentMatrix = 1;
            f.correctionMode = Colorimeter::MatchCorrectionMode;
        });
        QString title;
        rejectNextModal(&title);
        if (operation == QLatin1String("Test") || operation == QLatin1String("Edit")) {
            rig.click(0);
            QTest::mouseClick(rig.button(operation), Qt::LeftButton);
        } else if (operation.startsWith(QLatin1String("tool"))) {
            QTest::mouseClick(child<QToolButton>(rig.page.get(), qPrintable(operation)),
                              Qt::LeftButton);
        } else {
            // Nothing selected: the add page with its buttons is showing.
            QTest::mouseClick(child<QPushButton>(rig.page.get(), qPrintable(operation)),
                              Qt::LeftButton);
        }
        // The dialog opens once the mode in effect during it is stored.
        QVERIFY(SondrelTesting::settled());
        QVERIFY2(!title.isEmpty(), "no dialog was shown");
        QStringList const &calls = rig.fake->calls;
        int const switched = calls.indexOf(during);
        QVERIFY2(switched >= 0, qPrintable(calls.join(QLatin1Char(' '))));
        // The mode in effect during the operation was stored before it ran.
        QVERIFY(calls.indexOf(QStringLiteral("saveSetup")) > switched);
        QCOMPARE(rig.fake->correctionMode, Colorimeter::MatchCorrectionMode);
        QCOMPARE(rig.fake->currentMatrix, short(1));
        QCOMPARE(rig.fake->savedMode, int(Colorimeter::MatchCorrectionMode));
        QCOMPARE(rig.fake->savedMatrix, short(1));
        QCOMPARE(rig.fake->count(QStringLiteral("setMatrixCorrections")), 0);
        if (operation == QLatin1String("Test"))
            QVERIFY(calls.contains(QStringLiteral("setMatrixCorrection(0,0)")));
    }

    // An edited current row keeps its mark; the edit reaches the meter.
    void editCurrentKeepsMark()
    {
        PageRig rig([](FakeColorimeter &f) {
            f.matrices = { pageTestMatrix("A"), pageTestMatrix("B") };
            f.currentMatrix = 1;
        });
        rig.click(1);
        QVERIFY(SondrelTesting::settled());
        SondrelTesting::actOnNextDialog([](QWidget *modal) {
            auto *editor = modal->findChild<Sondrel::RMatrixEditorWidget *>();
            if (!editor)
                return;
            SondrelTesting::typeInto(child<QLineEdit>(editor, "lineEditName"),
                                     QStringLiteral("Bee"));
            child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        QTest::mouseClick(rig.button(QStringLiteral("Edit")), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(rig.fake->matrices.at(1)->name(), QStringLiteral("Bee"));
        QCOMPARE(rig.header(1), QStringLiteral("Bee"));
        QVERIFY(rig.marked(1));
        QCOMPARE(rig.fake->currentMatrix, short(1));
    }

    // The meter goes away while a dialog of the page is open: nothing is
    // written to it afterwards and nothing dangles.
    void meterTakenDuringEditor()
    {
        PageRig rig([](FakeColorimeter &f) { f.matrices = { pageTestMatrix("A") }; });
        Sondrel::MatrixCorrectionSetup *page = rig.page.get();
        SondrelTesting::actOnNextDialog([page](QWidget *modal) {
            auto *editor = modal->findChild<Sondrel::RMatrixEditorWidget *>();
            if (!editor)
                return;
            page->setMeter(Meter::MeterPtr());
            child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok)->click();
        });
        QTest::mouseClick(child<QPushButton>(page, "pushButtonRMatrix"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(rig.fake->count(QStringLiteral("setMatrixCorrections")), 0);
        QCOMPARE(rig.fake->matrices.size(), 1);
        QVERIFY(!page->isEnabled());
    }

    // While a capture of the four-colour editor waits for the meter, the
    // user presses capture again, the meter closes and the page is handed
    // no meter: one measurement, its failure told, nothing written to the
    // meter afterwards and nothing left dangling.
    void meterTakenDuringCapture()
    {
        PageRig rig([](FakeColorimeter &f) {
            f.measureDelayMs = 300;
            f.script(QPointF(0.3127, 0.3290));
        });
        Sondrel::MatrixCorrectionSetup *page = rig.page.get();
        FakeColorimeter *fake = rig.fake.data();
        QString error;
        bool answered = false;
        TestSupport::MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok, &error);
        SondrelTesting::actOnNextDialog([page, fake, &answered, &error](QWidget *modal) {
            auto *capture
                = modal->findChild<QPushButton *>(QStringLiteral("pushButtonMeasurementWhite"));
            if (!capture)
                return;
            QTimer::singleShot(50, [page, fake, capture]() {
                QTest::mouseClick(capture, Qt::LeftButton);
                fake->close();
                page->setMeter(Meter::MeterPtr());
            });
            QTest::mouseClick(capture, Qt::LeftButton);
            // The meter measures off the window's thread; the editor tells
            // how it ended.
            answered = QTest::qWaitFor([&error] { return !error.isEmpty(); }, 10000);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        QTest::mouseClick(child<QPushButton>(page, "pushButtonFourColorMatrix"), Qt::LeftButton);
        // The editor opens once the setup it measures with is stored.
        QVERIFY(SondrelTesting::settled());
        QVERIFY(answered);
        QCOMPARE(fake->count(QStringLiteral("measure")), 1);
        QCOMPARE(fake->mostMeasuring, 1);
        QTRY_VERIFY(!error.isEmpty());
        QVERIFY(SondrelTesting::settled());
        QVERIFY2(error.contains(QStringLiteral("The meter is closed.")), qPrintable(error));
        // Only the switch before the editor reached the meter.
        QCOMPARE(fake->count(QStringLiteral("saveSetup")), 1);
        QCOMPARE(fake->count(QStringLiteral("setMatrixCorrections")), 0);
        QVERIFY(!page->isEnabled());
    }
};

VISTREL_TEST(TestCorrectionPage)
#include "tst_correctionpage.moc"
