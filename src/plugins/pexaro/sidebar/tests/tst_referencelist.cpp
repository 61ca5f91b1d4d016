/*
 * Checks the reference list widget over a live reference library: the rows it shows, removal,
 * dropped readings, editing by double click and the painting of a selected row. Each test builds a
 * widget over the library of a fresh fixture, acts through the widget, its model or its view, and
 * then compares model roles or the library's contents. Dialogs end up in one free function that
 * forwards to a replaceable answer, so a test must set that answer before it triggers a dialog.
 * Message box questions are instead held open and answered explicitly by the test.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/sidebar/referencelistwidget.h>

#include <colorimeter/readings.h>
#include <corvane/libraries/reference.h>
#include <corvane/libraries/referencemanager.h>
#include <corvane/model/readingstandardmodel.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Pexaro;

namespace {

// Answers are lambdas that may capture a test's locals by reference. The variable outlives the
// test, so init() and cleanup() both clear it; a leftover answer would write to locals that are
// gone.
std::function<int(QDialog *)> referenceListExecAnswer;
int referenceListAnswerExec(QDialog *dialog)
{
    // With no answer set, a dialog counts as cancelled, so one that a test did not prepare for
    // adds or changes nothing.
    return referenceListExecAnswer ? referenceListExecAnswer(dialog) : int(QDialog::Rejected);
}

// Makes a reading from luminance Y and chromaticity x, y, stamped with the current time. For (100,
// 0.3127, 0.329) the X value is Y * x / y = 95.0456, which the XYZ check below relies on.
Meter::IReadingPtr tristimulus(double Y, double x, double y)
{
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        Spectrane::Tristimulus::fromYxy(Y, x, y), Spectrane::ColorMatchingFunctionType(0),
        QDateTime::currentDateTime()));
}

} // namespace

// The reference list over the application's reference library.
class TestReferenceList : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    std::unique_ptr<PexaroTesting::Fixture> fixture;
    std::unique_ptr<TestSupport::DialogAnswers> dialogs;

    // Goes through the fixture, so it may be used only between init() and cleanup().
    Application::ReferenceManager *library() const
    {
        return fixture->application()->referenceManager();
    }
    // Finds the inner view by its object name. The result is null if that name changes, and the
    // tests use it without checking.
    static QListView *view(ReferenceListWidget &list)
    {
        return list.findChild<QListView *>(QStringLiteral("ReferenceListView"));
    }
    // Reads the values of a row as rich text from role UserRole + 6. The tests also use UserRole +
    // 4 for the name and UserRole + 7 for whether the reference is built in.
    static QString values(ReferenceListWidget &list, int row)
    {
        return view(list)->model()->index(row, 0).data(Qt::UserRole + 6).toString();
    }

private slots:
    void init()
    {
        fixture.reset(new PexaroTesting::Fixture);
        dialogs.reset(new TestSupport::DialogAnswers(TestSupport::MessageBoxAnswers::Declined,
                                                     TestSupport::MessageBoxAnswers::HoldOpened));
        // The list's questions are held open until the test answers them.
        dialogs->boxes();
        // Dialogs, unlike the questions, are answered at once by the function above, so the call
        // that opens one has its result when it returns.
        dialogs->answerEach(&referenceListAnswerExec);
        referenceListExecAnswer = nullptr;
    }
    void cleanup()
    {
        // The dialog answers are taken down first, while the function they forward to and the
        // application are still in place.
        dialogs.reset();
        referenceListExecAnswer = nullptr;
        fixture.reset();
    }

    void listsBuiltInThenUserReferences()
    {
        ReferenceListWidget list(library());
        // Stays attached for the whole test, so the added rows, the format changes and the hiding
        // of the built-in rows are also checked for consistent model signals. A violation fails
        // the test.
        QAbstractItemModelTester tester(view(list)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Built-in references come first, so their number is also the row of the first user
        // reference: D65 white is at builtIn and Lamp at builtIn + 1.
        int const builtIn = library()->factoryReferences().size();
        QVERIFY(
            library()->addReference(tristimulus(100, 0.3127, 0.329), QStringLiteral("D65 white")));
        // This reading is made from a Y value alone. It has no chromaticity to show, so its text
        // stays at Y in each display format tried below.
        QVERIFY(library()->addReference(
            Meter::IReadingPtr(new Colorimeter::TristimulusReading(
                40, Spectrane::ColorMatchingFunctionType(0), QDateTime::currentDateTime())),
            QStringLiteral("Lamp")));
        QAbstractItemModel *model = view(list)->model();
        QCOMPARE(model->rowCount(), builtIn + 2);
        QCOMPARE(model->index(builtIn, 0).data(Qt::UserRole + 4).toString(),
                 QStringLiteral("D65 white"));
        QVERIFY(!model->index(builtIn, 0).data(Qt::UserRole + 7).toBool());
        // Chromaticities have four decimals, so 0.329 reads 0.3290, while a whole Y has none.
        QCOMPARE(values(list, builtIn),
                 QStringLiteral("<b>Y:</b> 100 <b>x:</b> 0.3127 <b>y:</b> 0.3290"));
        QCOMPARE(values(list, builtIn + 1), QStringLiteral("<b>Y:</b> 40"));
        list.resize(260, 400);
        list.show();
        QVERIFY(SidebarTesting::saveScreenshot(&list, QStringLiteral("references")));

        list.setDisplayFormat(XYZ);
        // X follows from the Yxy input: 100 * 0.3127 / 0.329 = 95.0456. Comparing just the start
        // leaves the last digits open.
        QVERIFY(values(list, builtIn).startsWith(QStringLiteral("<b>X:</b> 95.04")));
        QCOMPARE(values(list, builtIn + 1), QStringLiteral("<b>Y:</b> 40")); // in every format
        list.setDisplayFormat(Yupvp);
        // u' = 4x / (-2x + 12y + 3) = 1.2508 / 6.3226 = 0.1978.
        QVERIFY(values(list, builtIn).contains(QStringLiteral("<b>u':</b> 0.1978")));

        // The built-in rows leave the model rather than being hidden in the view, so D65 white
        // moves from row builtIn to row 0.
        list.setShowFactoryReferences(false);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(0, 0).data(Qt::UserRole + 4).toString(), QStringLiteral("D65 white"));
    }

    void removingAsksAndKeepsBuiltIns()
    {
        ReferenceListWidget list(library());
        list.show();
        // The spy has to be connected before anything is selected, because the signal's last value
        // is read after a later selection.
        QSignalSpy canDelete(&list, &ReferenceListWidget::canDelete);
        // The test keeps its own pointer to the reference, so it can still ask the library for it
        // after the removal.
        Application::ReferencePtr user(
            new Application::Reference(QStringLiteral("Mine"), tristimulus(50, 0.3, 0.3)));
        library()->addReference(user);
        list.setSelectedReference(user);
        QCOMPARE(list.selectedReference(), user);
        list.maybeRemoveReference();
        // maybeRemoveReference() returns while its question is still open. The removal is decided
        // when answerQuestion() closes the box.
        auto const *box = SidebarTesting::openQuestion(&list);
        QVERIFY(box);
        QCOMPARE(box->box.text,
                 QStringLiteral("Are you sure you want to remove the reference Mine?"));
        QVERIFY(SidebarTesting::answerQuestion(&list, QMessageBox::Cancel));
        QVERIFY(library()->references().contains(user));
        // Selects the reference again, so the second attempt has a known target whatever the
        // cancelled question did to the selection.
        list.setSelectedReference(user);
        list.maybeRemoveReference();
        QVERIFY(SidebarTesting::answerQuestion(&list, QMessageBox::Ok));
        QVERIFY(!library()->references().contains(user));

        // Without built-in references there is no such row to try, and the rest of the test does
        // not apply.
        if (library()->factoryReferences().isEmpty())
            return;
        QListView *v = view(list);
        v->setCurrentIndex(v->model()->index(0, 0));
        // The latest signal belongs to the selection just made: a built-in row is announced as one
        // that can't be deleted.
        QCOMPARE(canDelete.last().at(0).toBool(), false);
        int const rows = v->model()->rowCount();
        // The question is asked for a built-in reference too. Even after Ok the row must stay, so
        // the protection lies behind the question and not just in the canDelete signal.
        list.maybeRemoveReference();
        QVERIFY(SidebarTesting::answerQuestion(&list, QMessageBox::Ok));
        QCOMPARE(v->model()->rowCount(), rows);
    }

    void droppedReadingBecomesAReference()
    {
        ReferenceListWidget list(library());
        int const before = library()->references().size();
        QString title, name;
        bool factorVisible = true;
        // Runs inside dropMimeData(), so the captured locals are filled when that call returns.
        // Title and name are recorded before the name is replaced, which shows what the user would
        // see first.
        referenceListExecAnswer = [&](QDialog *dialog) {
            title = dialog->windowTitle();
            auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("lineEditName"));
            name = edit->text();
            // isHidden() tells whether the field itself was hidden. isVisible() would also be
            // false just because the dialog is not on screen.
            factorVisible
                = !dialog->findChild<QLineEdit *>(QStringLiteral("lineEditFactor"))->isHidden();
            edit->setText(QStringLiteral("Panel white"));
            return int(QDialog::Accepted);
        };
        Application::ReadingMimeData data;
        data.setReading(tristimulus(80, 0.31, 0.32));
        QAbstractItemModel *model = view(list)->model();
        // Row -1 without a parent index is how a drop that falls between no particular rows
        // reaches a Qt model.
        QVERIFY(model->dropMimeData(&data, Qt::CopyAction, -1, 0, QModelIndex()));
        QCOMPARE(title, QStringLiteral("Add measurement"));
        QCOMPARE(name, QStringLiteral("Reference"));
        QVERIFY(!factorVisible);
        QCOMPARE(library()->references().size(), before + 1);
        // The new reference is selected, and it carries the name typed in the dialog instead of
        // the offered "Reference".
        QCOMPARE(list.selectedReference()->name(), QStringLiteral("Panel white"));

        // Cancelled, foreign or empty drops add nothing.
        referenceListExecAnswer = [](QDialog *) { return int(QDialog::Rejected); };
        model->dropMimeData(&data, Qt::CopyAction, -1, 0, QModelIndex());
        QMimeData foreign;
        foreign.setText(QStringLiteral("Y 80"));
        // Foreign data must be refused through the return value. For the cancelled and the empty
        // drop it is the unchanged library size below that counts.
        QVERIFY(!model->dropMimeData(&foreign, Qt::CopyAction, -1, 0, QModelIndex()));
        Application::ReadingMimeData empty;
        model->dropMimeData(&empty, Qt::CopyAction, -1, 0, QModelIndex());
        QCOMPARE(library()->references().size(), before + 1);
    }

    void editingNormalisesAndRenames()
    {
        ReferenceListWidget list(library());
        // With the built-in rows gone, the one user reference is at row 0, where the rest of the
        // test looks for it.
        list.setShowFactoryReferences(false);
        Application::ReferencePtr user(
            new Application::Reference(QStringLiteral("Mine"), tristimulus(50, 0.3, 0.3)));
        library()->addReference(user);
        referenceListExecAnswer = [](QDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEditName"))
                ->setText(QStringLiteral("Renamed"));
            dialog->findChild<QCheckBox *>(QStringLiteral("checkBoxNormalize"))->setChecked(true);
            dialog->findChild<QLineEdit *>(QStringLiteral("lineEditFactor"))
                ->setText(QStringLiteral("100"));
            return int(QDialog::Accepted);
        };
        QListView *v = view(list);
        // Emitting the view's signal starts the edit without a real mouse event. The dialog is
        // answered within this call, so the changes can be checked on the next line.
        emit v->doubleClicked(v->model()->index(0, 0));
        QCOMPARE(user->name(), QStringLiteral("Renamed"));
        QVERIFY(user->isFactorEnabled());
        QCOMPARE(user->normalizingFactor(), 100.0);
        QCOMPARE(v->model()->index(0, 0).data(Qt::UserRole + 4).toString(),
                 QStringLiteral("Renamed"));
        // The reading has Y = 50 and the factor is 100, so the row shows the normalised value. The
        // space at the end of the expected text rules out 1000 or 100.5.
        QVERIFY(values(list, 0).startsWith(QStringLiteral("<b>Y:</b> 100 ")));
    }

    // A selected row is read in the highlight's text colour, its name and
    // its values, for a built-in reference as for the user's own: no grey
    // on the highlight (light grey on blue could hardly be read), whether
    // the list has the focus or not.
    void selectedRowsAreReadable_data()
    {
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<bool>("focused");
        QTest::newRow("built-in, focused") << true << true;
        QTest::newRow("built-in, focus elsewhere") << true << false;
        QTest::newRow("user's, focused") << false << true;
        QTest::newRow("user's, focus elsewhere") << false << false;
    }

    // Paints one row through the view's own delegate into an image and counts pixels by colour.
    // This tests what is drawn, not which palette role the delegate asks for.
    void selectedRowsAreReadable()
    {
        QFETCH(bool, builtIn);
        QFETCH(bool, focused);
        ReferenceListWidget list(library());
        QVERIFY(library()->addReference(tristimulus(100, 0.3127, 0.329), QStringLiteral("Mine")));
        list.resize(260, 400);
        list.show();
        QListView *v = view(list);
        int const factory = library()->factoryReferences().size();
        QVERIFY(factory > 0);
        // Row 0 is the first built-in reference; the row after the last built-in one is "Mine".
        QModelIndex const row = v->model()->index(builtIn ? 0 : factory, 0);
        QCOMPARE(row.data(Qt::UserRole + 7).toBool(), builtIn);
        QVERIFY(!values(list, row.row()).isEmpty());

        QStyleOptionViewItem option;
        option.initFrom(v);
        // The rectangle keeps the row's size but starts at the origin, so painted coordinates and
        // image pixels agree.
        option.rect = QRect(QPoint(0, 0), v->visualRect(row).size());
        option.state |= QStyle::State_Selected;
        // The state is set by hand, so the result doesn't depend on whether the test's window
        // really gets the focus.
        if (focused)
            option.state |= QStyle::State_HasFocus | QStyle::State_Active;
        else
            option.state &= ~(QStyle::State_HasFocus | QStyle::State_Active);
        QColor const highlight(48, 140, 198);
        // Both groups get the same colours, so the same white is expected whichever group the
        // delegate uses for a focused or unfocused row.
        for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive }) {
            option.palette.setColor(group, QPalette::Highlight, highlight);
            option.palette.setColor(group, QPalette::HighlightedText, Qt::white);
        }
        QImage image(option.rect.size(), QImage::Format_ARGB32);
        // The fill is not neutral by the test below (its red and green differ by 92), so untouched
        // background counts neither as grey nor as white.
        image.fill(highlight);
        {
            // The painter must be finished before the pixels are read, hence the block of its own.
            QPainter painter(&image);
            v->itemDelegate()->paint(&painter, option, row);
        }
        // The texts: right of the icon, the name above and the values below.
        int grey = 0;
        int whiteAbove = 0;
        int whiteBelow = 0;
        for (int y = 0; y < option.rect.height(); ++y) {
            for (int x = 43; x < option.rect.width(); ++x) {
                QColor const c = image.pixelColor(x, y);
                // Grey means nearly equal channels. A smoothed letter edge halfway between white
                // and the highlight is about (151, 197, 226), too blue to count, while a light
                // grey such as (180, 180, 180) does.
                bool const neutral
                    = qAbs(c.red() - c.green()) < 8 && qAbs(c.green() - c.blue()) < 8;
                if (neutral && c.red() >= 100 && c.red() <= 230)
                    ++grey;
                // White is counted separately for the upper and lower half, so a readable name
                // can't make up for unreadable values, or the other way round.
                if (c.red() > 240 && c.green() > 240 && c.blue() > 240)
                    ++(y < option.rect.height() / 2 ? whiteAbove : whiteBelow);
            }
        }
        QCOMPARE(grey, 0);
        QVERIFY(whiteAbove > 0);
        QVERIFY(whiteBelow > 0);
    }
};

VISTREL_TEST(TestReferenceList)
#include "tst_referencelist.moc"
