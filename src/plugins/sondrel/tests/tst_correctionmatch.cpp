// The match page, its editor, the match wizard and the calculator over the
// test colorimeter, driven as a user does: what the list shows and marks,
// what reaches the meter after an addition, a double click, an edit or a
// removal, what the wizard computes, and what the page says when the meter
// refuses.

#include "correctiontesting.h"
#include "fakecolorimeter.h"
#include "sondreltesting.h"

#include <kvsimulator.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <sondrel/correction/containsmatchcorrection.h>
#include <sondrel/correction/matchcorrectioncalculator.h>
#include <sondrel/correction/matchcorrectioneditorwidget.h>
#include <sondrel/correction/matchcorrectionsetup.h>
#include <sondrel/correction/matchwizard.h>
#include <sondrel/toolvaneapplication.h>

#include <tovani/corrections/kvreferencedata.h>
#include <tovani/records/kvsetup.h>

#include <utils/dialogs/dialogseam.h>
#include <utils/fields/typedfield.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using SondrelTesting::child;
using SondrelTesting::FakeColorimeter;
using SondrelTesting::SimulatedKV;

namespace {

Spectrane::MatchCorrectionPtr matchTestCorrection(QString const &name, double X = 1.0,
                                                  double Y = 1.0, double Z = 1.0)
{
    return Spectrane::MatchCorrectionPtr(new Spectrane::MatchCorrection(name, X, Y, Z));
}

// The page over a fake meter, shown as the pane shows it.
struct MatchPageRig
{
    QSharedPointer<FakeColorimeter> fake;
    Meter::MeterPtr held;
    std::unique_ptr<Sondrel::MatchCorrrectionSetup> page;

    explicit MatchPageRig(std::function<void(FakeColorimeter &)> prepare = {}, short type = 101)
        : fake(new FakeColorimeter(type))
    {
        if (prepare)
            prepare(*fake);
        held = fake;
        page.reset(new Sondrel::MatchCorrrectionSetup(nullptr));
        // Shown and active first: the window's activation gives its list the
        // focus, which would make the first row current were it filled.
        page->show();
        QTest::qWaitForWindowActive(page.get());
        page->setMeter(held);
        // What it shows is read off the window's thread.
        SondrelTesting::settled();
        fake->calls.clear();
    }

    QListView *list() const { return child<QListView>(page.get(), "listViewMatchCorrections"); }
    int rows() const { return list()->model()->rowCount(); }
    QModelIndex row(int r) const { return list()->model()->index(r, 0); }
    QString header(int r) const { return row(r).data(Qt::UserRole + 100).toString(); }
    bool marked(int r) const
    {
        QIcon const icon = row(r).data(Qt::UserRole + 102).value<QIcon>();
        return icon.pixmap(32).toImage()
            == QIcon(QStringLiteral(":/colorimeter/icons/Checked")).pixmap(32).toImage();
    }
    QList<int> marks() const
    {
        QList<int> found;
        for (int r = 0; r < rows(); ++r) {
            if (marked(r))
                found << r;
        }
        return found;
    }
    void click(int r) const
    {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(row(r)).center());
        QVERIFY(SondrelTesting::settled());
    }
    void doubleClick(int r) const
    {
        QPoint const at = list()->visualRect(row(r)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(SondrelTesting::settled());
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(SondrelTesting::settled());
    }
    QPushButton *editButton() const
    {
        for (QAbstractButton *b : child<QDialogButtonBox>(page.get(), "buttonBox")->buttons()) {
            if (b->text() == QStringLiteral("Edit"))
                return qobject_cast<QPushButton *>(b);
        }
        qFatal("no Edit button");
        return nullptr;
    }
    QStringList names() const
    {
        QStringList found;
        for (auto const &entry : fake->matches)
            found << (entry ? entry->name() : QStringLiteral("<null>"));
        return found;
    }
};

// Answers the next modal dialog holding an editable match editor: types
// the name and the values into the visible fields, then presses OK (or
// Cancel).
void matchTestEdit(QString const &name, QStringList const &values, bool ok = true,
                   QString *title = nullptr)
{
    SondrelTesting::actOnNextDialog([=](QWidget *modal) {
        if (title)
            *title = modal->windowTitle();
        auto *editor = modal->findChild<Sondrel::MatchCorrectionEditorWidget *>();
        if (!editor)
            return;
        if (!name.isNull())
            SondrelTesting::typeInto(child<QLineEdit>(editor, "lineEditName"), name);
        for (int i = 0; i < values.size(); ++i)
            SondrelTesting::typeInto(
                child<QLineEdit>(editor, qPrintable(QStringLiteral("lineEdit%1").arg(i + 1))),
                values.at(i));
        auto *box = child<QDialogButtonBox>(editor, "buttonBox");
        box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
}

// The wizard run by the page: named, a capture, the reference typed in
// XYZ; the multiplier labels are recorded before Finish.
void matchTestRunWizard(QString const &name, QStringList const &reference, QStringList *labels,
                        QString const &picture = QString(), bool finish = true,
                        std::function<void()> inside = {})
{
    SondrelTesting::actOnNextDialog([=](QWidget *modal) {
        auto *wizard = qobject_cast<Sondrel::MatchWizard *>(modal);
        if (!wizard)
            return;
        if (inside)
            inside();
        SondrelTesting::typeInto(child<QLineEdit>(wizard, "lineEditName"), name);
        wizard->button(QWizard::NextButton)->click();
        QTest::mouseClick(child<QPushButton>(wizard, "pushButtonMeasurement"), Qt::LeftButton);
        // Measured off the window's thread.
        SondrelTesting::settled();
        for (int i = 0; i < reference.size(); ++i)
            SondrelTesting::typeInto(
                child<QLineEdit>(wizard,
                                 qPrintable(QStringLiteral("lineEditReference%1").arg(i + 1))),
                reference.at(i));
        for (int i = 1; i <= 3; ++i)
            labels->append(
                child<QLabel>(wizard, qPrintable(QStringLiteral("labelMultiplier%1").arg(i)))
                    ->text());
        if (!picture.isEmpty())
            SondrelTesting::screenshot(wizard, picture);
        wizard->button(finish ? QWizard::FinishButton : QWizard::CancelButton)->click();
    });
}

// Counts its hook's calls, in order.
struct MatchTestHolder : ContainsMatchCorrection
{
    QList<bool> hooks;
    QList<bool> heldDuring;
    void matchChanged(bool hasMatch) override
    {
        hooks << hasMatch;
        heldDuring << !match().isNull();
    }
};

} // namespace

class TestCorrectionMatch : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    // The utility's services object, which the panes and forms of these
    // tests are handed as the utility hands its own.
    std::unique_ptr<Sondrel::ToolvaneApplication> m_services;

private slots:
    void initTestCase()
    {
        SondrelTesting::initialize();
        m_services = std::make_unique<Sondrel::ToolvaneApplication>();
    }
    void cleanupTestCase() { m_services.reset(); }
    void init() { SondrelTesting::answerDialogs(); }
    void cleanup() { SondrelTesting::stopAnsweringDialogs(); }

    void holderCallsItsHook()
    {
        MatchTestHolder holder;
        Spectrane::MatchCorrectionPtr const a = matchTestCorrection("A");
        holder.setMatch(a);
        holder.setMatch(a);
        holder.setMatch(matchTestCorrection("B"));
        holder.setMatch({});
        QCOMPARE(holder.hooks, (QList<bool> { true, false, true, false }));
        QCOMPARE(holder.heldDuring, (QList<bool> { true, true, true, true }));
        QVERIFY(holder.match().isNull());
    }

    // What the editor writes into the held correction, and when it offers
    // OK: only while every factor is a finite number above 0.
    void editorEntries_data()
    {
        QTest::addColumn<short>("meterType");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<double>("X");
        QTest::addColumn<double>("Y");
        QTest::addColumn<double>("Z");
        QTest::addColumn<bool>("okOffered");
        QTest::newRow("type 100, Y only")
            << short(100) << QStringList { "1.05" } << 1.0 << double(1.05f) << 1.0 << true;
        QTest::newRow("type 101, XYZ") << short(101) << QStringList { "1.1", "1", "0.9" }
                                       << double(1.1f) << 1.0 << double(0.9f) << true;
        QTest::newRow("single precision") << short(101) << QStringList { "1.23456789012", "1", "1" }
                                          << double(1.23456789012f) << 1.0 << 1.0 << true;
        // A factor of 0 is refused under its field, and while a field
        // refuses its text the correction takes none of them.
        QTest::newRow("a zero factor")
            << short(101) << QStringList { "1.1", "0", "0.9" } << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("type 100, zero")
            << short(100) << QStringList { "0" } << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("1e39, no float")
            << short(101) << QStringList { "1.1", "1e39", "0.9" } << 0.0 << 0.0 << 0.0 << false;
        QTest::newRow("-3") << short(101) << QStringList { "1.1", "-3", "0.9" } << 0.0 << 0.0 << 0.0
                            << false;
    }
    void editorEntries()
    {
        QFETCH(short, meterType);
        QFETCH(QStringList, typed);
        Sondrel::MatchCorrectionEditorWidget editor(true);
        Spectrane::MatchCorrectionPtr const held(new Spectrane::MatchCorrection);
        editor.setMatch(held);
        editor.setMeterType(meterType);
        editor.show();
        auto *ok = child<QDialogButtonBox>(&editor, "buttonBox")->button(QDialogButtonBox::Ok);
        // A new correction holds no factors yet: its fields are empty, none
        // refused before anything is typed, and it is not offered.
        QCOMPARE(child<QLineEdit>(&editor, "lineEdit1")->text(), QString());
        QVERIFY(!Utils::TypedField::of(child<QLineEdit>(&editor, "lineEdit1"))
                     ->reasonLabel()
                     ->isVisible());
        QVERIFY(!ok->isEnabled());
        QCOMPARE(child<QLineEdit>(&editor, "lineEdit2")->isVisible(), meterType != 100);
        QCOMPARE(child<QLabel>(&editor, "label1")->text(),
                 meterType == 100 ? QStringLiteral("Y:") : QStringLiteral("X:"));
        for (int i = 0; i < typed.size(); ++i)
            SondrelTesting::typeInto(
                child<QLineEdit>(&editor, qPrintable(QStringLiteral("lineEdit%1").arg(i + 1))),
                typed.at(i));
        QTEST(held->X(), "X");
        QTEST(held->Y(), "Y");
        QTEST(held->Z(), "Z");
        QTEST(ok->isEnabled(), "okOffered");
        // A refused factor stays as typed, with its reason under it.
        QLineEdit *last = child<QLineEdit>(
            &editor, qPrintable(QStringLiteral("lineEdit%1").arg(meterType == 100 ? 1 : 2)));
        QCOMPARE(last->text(), typed.value(meterType == 100 ? 0 : 1));
        QCOMPARE(Utils::TypedField::refusal(last).isEmpty(), ok->isEnabled());
        SondrelTesting::typeInto(child<QLineEdit>(&editor, "lineEditName"), QStringLiteral("Lamp"));
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(held->name(), QStringLiteral("Lamp"));
        if (ok->isEnabled())
            SondrelTesting::screenshot(&editor,
                                       QStringLiteral("correction-match-editor-%1").arg(meterType));
    }

    void readOnlyPreview()
    {
        Sondrel::MatchCorrectionEditorWidget viewer(false);
        QVERIFY(!viewer.isEnabled());
        Spectrane::MatchCorrectionPtr const held = matchTestCorrection("View", 1.1, 1.0, 0.9);
        viewer.setMatch(held);
        viewer.show();
        QVERIFY(viewer.isEnabled());
        QVERIFY(!child<QDialogButtonBox>(&viewer, "buttonBox")->isVisible());
        QVERIFY(child<QLineEdit>(&viewer, "lineEdit1")->isReadOnly());
        QCOMPARE(child<QLineEdit>(&viewer, "lineEdit1")->text(), QStringLiteral("1.1"));
        QCOMPARE(child<QLineEdit>(&viewer, "lineEdit3")->text(), QStringLiteral("0.9"));
        QVERIFY(!child<QRadioButton>(&viewer, "radioButtonXYZ")->isVisible());
    }

    // The list: clones of the meter's corrections, null entries left out,
    // an empty name as "[No Name]", the meter's current one marked.
    void listShowsTheMeter()
    {
        MatchPageRig rig([](FakeColorimeter &f) {
            f.matches = { matchTestCorrection("A"), {}, matchTestCorrection(QString()) };
            f.currentMatch = 0;
        });
        QVERIFY(rig.page->isEnabled());
        QCOMPARE(rig.rows(), 2);
        QCOMPARE(rig.header(0), QStringLiteral("A"));
        QCOMPARE(rig.header(1), QStringLiteral("[No Name]"));
        QCOMPARE(rig.row(1).data(Qt::UserRole + 101).toString(),
                 QStringLiteral("User Match Calibration"));
        QCOMPARE(rig.marks(), QList<int> { 0 });
        QCOMPARE(child<QLabel>(rig.page.get(), "labelPrimaryAccessory")->text(),
                 QStringLiteral("Lens"));
        QVERIFY(child<QStackedWidget>(rig.page.get(), "stackedWidget")->currentWidget()
                == child<QWidget>(rig.page.get(), "pageAddMatch"));
        rig.click(0);
        QVERIFY(SondrelTesting::settled());
        auto *viewer = rig.page->findChild<Sondrel::MatchCorrectionEditorWidget *>();
        QVERIFY(child<QStackedWidget>(rig.page.get(), "stackedWidget")->currentWidget() == viewer);
        QVERIFY(rig.editButton()->isEnabled());
        // The list holds copies: the meter's object is not the row's.
        QVERIFY(rig.page->match() != rig.fake->matches.first());
        QCOMPARE(rig.page->match()->name(), QStringLiteral("A"));
        SondrelTesting::screenshot(rig.page.get(), QStringLiteral("correction-match-page"));

        // No accessory: "None", nothing listed.
        MatchPageRig bare([](FakeColorimeter &f) { f.accessories.clear(); });
        QCOMPARE(child<QLabel>(bare.page.get(), "labelPrimaryAccessory")->text(),
                 QStringLiteral("None"));
        QCOMPARE(bare.rows(), 0);
        SondrelTesting::screenshot(bare.page.get(), QStringLiteral("correction-match-empty"));
    }

    // At the limit every add path is refused before any
    // dialog opens and the user correction is left alone.
    void addBeyondTheLimit_data()
    {
        QTest::addColumn<short>("maximum");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        QString const full = QStringLiteral(
            "You have exceeded the number of user match corrections (3) supported!");
        QString const none
            = QStringLiteral("The colorimeter does not allow user match correction!");
        QTest::newRow("3, typed") << short(3) << "pushButtonMatch" << full;
        QTest::newRow("3, wizard") << short(3) << "pushButtonMatchWizard" << full;
        QTest::newRow("3, + button") << short(3) << "toolButtonAdd" << full;
        QTest::newRow("0, typed") << short(0) << "pushButtonMatch" << none;
        QTest::newRow("0, wizard") << short(0) << "pushButtonMatchWizard" << none;
    }
    void addBeyondTheLimit()
    {
        QFETCH(short, maximum);
        QFETCH(QString, button);
        MatchPageRig rig([maximum](FakeColorimeter &f) {
            f.maximumMatches = maximum;
            for (int i = 0; i < maximum; ++i)
                f.matches << matchTestCorrection(QStringLiteral("M%1").arg(i));
        });
        QString text;
        QString title;
        TestSupport::MessageBoxAnswers boxes;
        boxes.answerNext(QMessageBox::Ok, &text, &title);
        auto *pressed = child<QAbstractButton>(rig.page.get(), qPrintable(button));
        if (maximum == 0)
            QVERIFY(pressed->isVisible() || button == QStringLiteral("toolButtonAdd"));
        QTest::mouseClick(pressed, Qt::LeftButton, {},
                          button == QStringLiteral("toolButtonAdd") ? QPoint(4, 10) : QPoint());
        QVERIFY(SondrelTesting::settled());
        QTRY_VERIFY(!text.isEmpty());
        QVERIFY(SondrelTesting::settled());
        QTEST(text, "message");
        QCOMPARE(title, QStringLiteral("Add user match"));
        QVERIFY(rig.fake->calls.isEmpty());
        QCOMPARE(rig.rows(), int(maximum));
    }

    // A typed correction for a type-100 meter: Y only, X and Z 1; written
    // and read back, and a cancelled dialog changes nothing.
    void addTyped()
    {
        MatchPageRig rig({}, 100);
        QString title;
        matchTestEdit(QStringLiteral("Lamp"), { QStringLiteral("1.05") }, true, &title);
        QTest::mouseClick(child<QPushButton>(rig.page.get(), "pushButtonMatch"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(title, QStringLiteral("Known Match Calibration"));
        QCOMPARE(rig.fake->matches.size(), 1);
        Spectrane::MatchCorrectionPtr const written = rig.fake->matches.first();
        QCOMPARE(written->name(), QStringLiteral("Lamp"));
        QCOMPARE(written->X(), 1.0);
        QCOMPARE(written->Y(), double(1.05f));
        QCOMPARE(written->Z(), 1.0);
        QCOMPARE(rig.fake->count("saveSetup"), 1);
        QCOMPARE(rig.rows(), 1);
        QCOMPARE(rig.page->match()->name(), QStringLiteral("Lamp"));

        rig.fake->calls.clear();
        QVERIFY(SondrelTesting::settled());
        matchTestEdit(QStringLiteral("Gone"), { QStringLiteral("2") }, false);
        QTest::mouseClick(child<QPushButton>(rig.page.get(), "pushButtonMatch"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QVERIFY(rig.fake->calls.isEmpty());
        QCOMPARE(rig.rows(), 1);
    }

    // A double click makes a row current, written and saved;
    // removing the current row sends -1; removing a row above the current
    // one keeps the mark on its correction.
    void currentAndRemoval()
    {
        TestSupport::MessageBoxAnswers boxes;
        MatchPageRig rig([](FakeColorimeter &f) {
            f.matches
                = { matchTestCorrection("A"), matchTestCorrection("B"), matchTestCorrection("C") };
        });
        rig.doubleClick(2);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(rig.fake->currentMatch, short(2));
        QCOMPARE(rig.fake->savedMatch, short(2));
        QCOMPARE(rig.marks(), QList<int> { 2 });

        // Removing A: C, now row 1, stays current in the meter.
        rig.click(0);
        QVERIFY(SondrelTesting::settled());
        QString question;
        boxes.answerNext(QMessageBox::Ok, &question);
        QTest::mouseClick(child<QToolButton>(rig.page.get(), "toolButtonRemove"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QTRY_COMPARE(rig.names(), (QStringList { "B", "C" }));
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(question,
                 QStringLiteral("Are you sure you want to remove the selected User "
                                "Match Calibration - A?"));
        QCOMPARE(rig.fake->savedMatch, short(1));
        QCOMPARE(rig.marks(), QList<int> { 1 });

        // A cancelled question removes nothing.
        rig.click(1);
        QVERIFY(SondrelTesting::settled());
        rig.fake->calls.clear();
        QVERIFY(SondrelTesting::settled());
        QString cancelled;
        boxes.answerNext(QMessageBox::Cancel, &cancelled);
        QTest::mouseClick(child<QToolButton>(rig.page.get(), "toolButtonRemove"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        // The page acts on the answer as the box closes.
        QTRY_VERIFY(!cancelled.isEmpty());
        QVERIFY(SondrelTesting::settled());
        QVERIFY(rig.fake->calls.isEmpty());
        QCOMPARE(rig.names(), (QStringList { "B", "C" }));

        // Removing the current one sends -1.
        boxes.answerNext(QMessageBox::Ok);
        QTest::mouseClick(child<QToolButton>(rig.page.get(), "toolButtonRemove"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QTRY_COMPARE(rig.names(), QStringList { "B" });
        QVERIFY(SondrelTesting::settled());
        QVERIFY(rig.fake->calls.contains(QStringLiteral("setMatchCorrection(0,-1)")));
        QCOMPARE(rig.fake->savedMatch, short(-1));
        QVERIFY(rig.marks().isEmpty());
    }

    // An edit works on a copy: cancelled, the row is untouched; accepted,
    // the meter gets it and the current row keeps its mark.
    void editKeepsTheMark()
    {
        MatchPageRig rig([](FakeColorimeter &f) {
            f.matches = { matchTestCorrection("A", 1, 1, 1), matchTestCorrection("B", 2, 2, 2) };
            f.currentMatch = 1;
        });
        rig.click(1);
        QVERIFY(SondrelTesting::settled());
        Spectrane::MatchCorrectionPtr const shown = rig.page->match();
        matchTestEdit(QStringLiteral("Changed"), { QStringLiteral("3") }, false);
        QTest::mouseClick(rig.editButton(), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(shown->name(), QStringLiteral("B"));
        QVERIFY(rig.fake->calls.isEmpty());

        QString title;
        matchTestEdit(QStringLiteral("B2"),
                      { QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("2") }, true,
                      &title);
        QTest::mouseClick(rig.editButton(), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(title, QStringLiteral("Match Calibration"));
        QCOMPARE(rig.names(), (QStringList { "A", "B2" }));
        QCOMPARE(rig.fake->matches.at(1)->X(), 3.0);
        QCOMPARE(rig.fake->currentMatch, short(1));
        QCOMPARE(rig.marks(), QList<int> { 1 });
        QCOMPARE(rig.header(1), QStringLiteral("B2"));
    }

    // A list or setup the meter refuses: its status is shown and the page
    // shows what the meter kept.
    void refusals_data()
    {
        QTest::addColumn<bool>("refuseList");
        QTest::newRow("list refused") << true;
        QTest::newRow("setup refused") << false;
    }
    void refusals()
    {
        TestSupport::MessageBoxAnswers boxes;
        QFETCH(bool, refuseList);
        MatchPageRig rig([refuseList](FakeColorimeter &f) {
            f.matches = { matchTestCorrection("A") };
            (refuseList ? f.refuseMatches : f.refuseSetup) = QStringLiteral("Flash <full>");
        });
        QString text;
        matchTestEdit(QStringLiteral("New"), { "1", "1", "1" });
        boxes.answerNext(QMessageBox::Ok, &text);
        QTest::mouseClick(child<QPushButton>(rig.page.get(), "pushButtonMatch"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QTRY_VERIFY(!text.isEmpty());
        QVERIFY(SondrelTesting::settled());
        QVERIFY2(text.contains(QStringLiteral("Flash <full>")), qPrintable(text));
        QStringList shown;
        for (int r = 0; r < rig.rows(); ++r)
            shown << rig.header(r);
        QCOMPARE(shown, rig.names());
        QStringList const kept = refuseList ? QStringList { "A" } : QStringList { "A", "New" };
        QCOMPARE(shown, kept);
    }

    // Measured 50/100/200, reference 55/100/180 in XYZ: the
    // labels and the correction under the typed name; the user correction
    // is off while the wizard runs and the prior mode is saved afterwards.
    void wizardMakesTheCorrection()
    {
        MatchPageRig rig([](FakeColorimeter &f) {
            f.correctionMode = Colorimeter::MatchCorrectionMode;
            f.matches = { matchTestCorrection("A") };
            f.currentMatch = 0;
            f.scriptXYZ(50, 100, 200);
        });
        QStringList labels;
        int modeDuring = -2;
        FakeColorimeter *fake = rig.fake.data();
        matchTestRunWizard(QStringLiteral("Standard"), { "55", "100", "180" }, &labels,
                           QStringLiteral("correction-match-wizard"), true,
                           [&modeDuring, fake]() { modeDuring = int(fake->savedMode); });
        QTest::mouseClick(child<QPushButton>(rig.page.get(), "pushButtonMatchWizard"),
                          Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(labels, (QStringList { "1.1", "1", "0.9" }));
        QCOMPARE(modeDuring, int(Colorimeter::NoUserCorrection));
        QCOMPARE(rig.names(), (QStringList { "A", "Standard" }));
        Spectrane::MatchCorrectionPtr const made = rig.fake->matches.last();
        QVERIFY(qAbs(made->X() - 1.1) < 1e-6);
        QVERIFY(qAbs(made->Y() - 1.0) < 1e-6);
        QVERIFY(qAbs(made->Z() - 0.9) < 1e-6);
        QCOMPARE(rig.fake->savedMode, int(Colorimeter::MatchCorrectionMode));
        QCOMPARE(rig.fake->savedMatch, short(0));
        QCOMPARE(rig.marks(), QList<int> { 0 });

        // Cancelled: nothing added, the mode is back all the same.
        rig.fake->scriptXYZ(50, 100, 200);
        QVERIFY(SondrelTesting::settled());
        labels.clear();
        matchTestRunWizard(QStringLiteral("No"), { "55", "100", "180" }, &labels, QString(), false);
        QTest::mouseClick(child<QPushButton>(rig.page.get(), "pushButtonMatchWizard"),
                          Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(rig.fake->matches.size(), 2);
        QCOMPARE(rig.fake->savedMode, int(Colorimeter::MatchCorrectionMode));
    }

    // A zero component on either side shows and gives 1.
    void wizardZeroComponents_data()
    {
        QTest::addColumn<QList<double>>("measured");
        QTest::addColumn<QStringList>("reference");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<double>>("factors");
        QTest::newRow("measured Z 0")
            << QList<double> { 50, 100, 0 } << QStringList { "55", "100", "180" }
            << QStringList { "1.1", "1", "1" } << QList<double> { 1.1, 1.0, 1.0 };
        QTest::newRow("reference Z 0")
            << QList<double> { 50, 100, 200 } << QStringList { "55", "100", "0" }
            << QStringList { "1.1", "1", "1" } << QList<double> { 1.1, 1.0, 1.0 };
    }
    void wizardZeroComponents()
    {
        QFETCH(QList<double>, measured);
        QFETCH(QStringList, reference);
        QFETCH(QList<double>, factors);
        auto fake = QSharedPointer<FakeColorimeter>::create();
        fake->scriptXYZ(measured.at(0), measured.at(1), measured.at(2));
        Sondrel::MatchWizard wizard;
        wizard.setMeasurementMeterShared(fake);
        QStringList labels;
        matchTestRunWizard(QStringLiteral("Zero"), reference, &labels);
        QCOMPARE(Utils::dialogSeam().runDialog(&wizard), int(QDialog::Accepted));
        QTEST(labels, "labels");
        Spectrane::MatchCorrectionPtr const made = wizard.match();
        QVERIFY(qAbs(made->X() - factors.at(0)) < 1e-6);
        QVERIFY(qAbs(made->Y() - factors.at(1)) < 1e-6);
        QVERIFY(qAbs(made->Z() - factors.at(2)) < 1e-6);
    }

    // The first pages as a user meets them, the notations, and a failed
    // capture told with the meter's reason.
    void wizardPages()
    {
        TestSupport::MessageBoxAnswers boxes;
        auto fake = QSharedPointer<FakeColorimeter>::create();
        Sondrel::MatchWizard wizard;
        wizard.setMeasurementMeterShared(fake);
        wizard.show();
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Match Calibration Wizard"));
        QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
        QTest::keyClicks(child<QLineEdit>(&wizard, "lineEditName"), QStringLiteral("N"));
        QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
        SondrelTesting::screenshot(&wizard, QStringLiteral("correction-match-wizard-info"));
        wizard.next();
        QVERIFY(child<QRadioButton>(&wizard, "radioButtonXYZ")->isChecked());
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(child<QLineEdit>(&wizard,
                                      qPrintable(QStringLiteral("lineEditMeasurement%1").arg(i)))
                         ->text(),
                     QStringLiteral("0"));
            QCOMPARE(child<QLabel>(&wizard, qPrintable(QStringLiteral("labelMultiplier%1").arg(i)))
                         ->text(),
                     QStringLiteral("0"));
        }
        QCOMPARE(child<QLabel>(&wizard, "labelReference1Label")->text(), QStringLiteral("X:"));
        QVERIFY(!wizard.button(QWizard::FinishButton)->isEnabled());

        // A failing meter: its reason is shown, the button comes back.
        fake->scriptFailure(QStringLiteral("Lamp <off>"));
        QString text;
        boxes.answerNext(QMessageBox::Ok, &text);
        auto *capture = child<QPushButton>(&wizard, "pushButtonMeasurement");
        QVERIFY(capture->isEnabled());
        QTest::mouseClick(capture, Qt::LeftButton);
        SondrelTesting::settled(); // measured off the window's thread
        QCOMPARE(text, QStringLiteral("Lamp <off>"));
        QVERIFY(capture->isEnabled());

        // D65 measured, shown in Yxy and back.
        fake->scriptXYZ(95.047, 100, 108.883);
        QTest::mouseClick(capture, Qt::LeftButton);
        SondrelTesting::settled(); // measured off the window's thread
        QTest::mouseClick(child<QRadioButton>(&wizard, "radioButtonYxy"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(child<QLineEdit>(&wizard, "lineEditMeasurement1")->text(), QStringLiteral("100"));
        QCOMPARE(child<QLineEdit>(&wizard, "lineEditMeasurement2")->text(),
                 QStringLiteral("0.3127"));
        QCOMPARE(child<QLineEdit>(&wizard, "lineEditMeasurement3")->text(),
                 QStringLiteral("0.3290"));
        QCOMPARE(child<QLabel>(&wizard, "labelReference2Label")->text(), QStringLiteral("x:"));
        // A Yxy reference of D65: X just below 1, Y 1, Z just above 1.
        SondrelTesting::typeInto(child<QLineEdit>(&wizard, "lineEditReference1"), "100");
        QVERIFY(SondrelTesting::settled());
        SondrelTesting::typeInto(child<QLineEdit>(&wizard, "lineEditReference2"), "0.3127");
        QVERIFY(SondrelTesting::settled());
        SondrelTesting::typeInto(child<QLineEdit>(&wizard, "lineEditReference3"), "0.3290");
        QVERIFY(SondrelTesting::settled());
        Spectrane::MatchCorrectionPtr const made = wizard.match();
        QCOMPARE(made->Y(), 1.0);
        QVERIFY(qAbs(made->X() - 1.0) < 1e-3);
        QVERIFY(qAbs(made->Z() - 1.0) < 1e-3);
        QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());
        SondrelTesting::screenshot(&wizard, QStringLiteral("correction-match-wizard-yxy"));
        QTest::mouseClick(child<QRadioButton>(&wizard, "radioButtonXYZ"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(child<QLineEdit>(&wizard, "lineEditMeasurement1")->text(),
                 QStringLiteral("95.047"));
        QCOMPARE(child<QLineEdit>(&wizard, "lineEditMeasurement3")->text(),
                 QStringLiteral("108.883"));
    }

    // The reference Y as typed: Qt's validator made "-3" into 3 and "1e39"
    // into 139 and dropped "inf", and Finish was off without a word. Now
    // the text stays, the reason is under the field, Finish is off and the
    // correction keeps the reference taken before.
    void wizardTypedReference_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // A luminance, bounded as every reference of light is.
        QString const top = QStringLiteral("Must be at most 1000000000.");
        QString const exponent
            = QStringLiteral("Type the number in plain digits, without an exponent.");
        QTest::newRow("-3") << "-3"
                            << "Must be 0 or more.";
        QTest::newRow("10 to the 39") << QStringLiteral("1") + QString(39, QLatin1Char('0')) << top;
        QTest::newRow("10 to the 999")
            << QStringLiteral("1") + QString(999, QLatin1Char('0')) << top;
        QTest::newRow("1e39") << "1e39" << exponent;
        QTest::newRow("inf") << "inf"
                             << "Not a finite number.";
        QTest::newRow("nan") << "nan"
                             << "Not a number.";
        QTest::newRow("letters") << "Y"
                                 << "Not a number.";
        QTest::newRow("emptied") << ""
                                 << "Enter a number.";
    }
    void wizardTypedReference()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        auto fake = QSharedPointer<FakeColorimeter>::create();
        fake->scriptXYZ(50, 100, 200);
        Sondrel::MatchWizard wizard;
        wizard.setMeasurementMeterShared(fake);
        wizard.show();
        QApplication::setActiveWindow(&wizard);
        QVERIFY(QTest::qWaitForWindowActive(&wizard));
        QTest::keyClicks(child<QLineEdit>(&wizard, "lineEditName"), QStringLiteral("N"));
        wizard.next();
        QTest::mouseClick(child<QPushButton>(&wizard, "pushButtonMeasurement"), Qt::LeftButton);
        SondrelTesting::settled(); // measured off the window's thread
        // Typed and left with Tab: Enter would press Finish once it is on.
        auto enter = [](QLineEdit *field, QString const &text) {
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, text);
            QTest::keyClick(field, Qt::Key_Tab);
        };
        for (int i = 1; i <= 3; ++i)
            enter(
                child<QLineEdit>(&wizard, qPrintable(QStringLiteral("lineEditReference%1").arg(i))),
                QStringLiteral("100"));
        QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());
        auto *y = child<QLineEdit>(&wizard, "lineEditReference2");
        enter(y, typed);
        QCOMPARE(y->text(), typed);
        // Enter does not finish while the field refuses its text.
        QTest::keyClick(y, Qt::Key_Enter);
        QVERIFY(SondrelTesting::settled());
        QVERIFY(wizard.isVisible());
        QCOMPARE(Utils::TypedField::refusal(y), refusal);
        QVERIFY(Utils::TypedField::of(y)->reasonLabel()->isVisible());
        QVERIFY(!wizard.button(QWizard::FinishButton)->isEnabled());
        QCOMPARE(child<QLabel>(&wizard, "labelMultiplier2")->text(), QStringLiteral("1"));
        if (QTest::currentDataTag() == QByteArray("1e39"))
            SondrelTesting::screenshot(&wizard, QStringLiteral("correction-match-wizard-refused"));
    }

    // Pressing Capture twice while the meter measures takes one measurement;
    // the wizard cannot close meanwhile, and the closing lock is held.
    void wizardCaptureIsSingle()
    {
        auto fake = QSharedPointer<FakeColorimeter>::create();
        fake->measureDelayMs = 200;
        fake->scriptXYZ(50, 100, 200);
        fake->scriptXYZ(60, 100, 200);
        Application::IApplication *application = m_services.get();
        auto *wizard = new Sondrel::MatchWizard;
        wizard->setMeasurementMeterShared(fake);
        wizard->setApplication(application);
        wizard->show();
        QTest::keyClicks(child<QLineEdit>(wizard, "lineEditName"), QStringLiteral("N"));
        wizard->next();
        auto *capture = child<QPushButton>(wizard, "pushButtonMeasurement");
        bool closableDuring = true;
        bool pressableDuring = true;
        QTimer::singleShot(50, [capture, wizard, application, &closableDuring, &pressableDuring]() {
            closableDuring = application->canClose();
            pressableDuring = capture->isEnabled();
            QTest::mouseClick(capture, Qt::LeftButton);
            wizard->reject();
        });
        QTest::mouseClick(capture, Qt::LeftButton);
        SondrelTesting::settled(); // measured off the window's thread
        QCOMPARE(fake->count("measure"), 1);
        QCOMPARE(fake->mostMeasuring, 1);
        QVERIFY(!closableDuring);
        QVERIFY(!pressableDuring);
        QVERIFY(application->canClose());
        QVERIFY(wizard->isVisible());
        QCOMPARE(child<QLineEdit>(wizard, "lineEditMeasurement1")->text(), QStringLiteral("50"));
        // The meter let go by everyone else is still held by the wizard.
        delete wizard;
    }

    // On the maker's meters of types 100 and 101: a typed correction
    // reaches the instrument's reference data, a double click its setup, the
    // wizard's correction is added and the prior mode is in the setup
    // afterwards; a refused store shows the meter's status and what the
    // meter kept.
    void simulatedMeters_data()
    {
        QTest::addColumn<qint16>("typeCode");
        QTest::newRow("type 100") << qint16(0);
        QTest::newRow("type 101") << qint16(1);
    }
    void simulatedMeters()
    {
        TestSupport::MessageBoxAnswers boxes;
        QFETCH(qint16, typeCode);
        KVImages::Meter description = SondrelTesting::kv510();
        description.meterTypeCode = typeCode;
        SimulatedKV kv(description);
        QVERIFY(kv.meter->open());
        auto *meter = qobject_cast<Colorimeter::IColorimeter *>(kv.meter.data());
        meter->setUserCorrectionMode(Colorimeter::MatchCorrectionMode);
        QVERIFY(meter->saveSetup());
        Sondrel::MatchCorrrectionSetup page(nullptr);
        page.setMeter(kv.meter);
        page.show();
        QVERIFY(SondrelTesting::settled());
        QVERIFY(page.isEnabled());
        auto flashNames = [&kv]() {
            QStringList names;
            for (auto const &entry :
                 Tovani::KVReferenceData(kv.simulator->flashImage(49, 0)).userMatchCorrections())
                names << (entry ? entry->name() : QStringLiteral("<null>"));
            return names;
        };

        QStringList const typed
            = typeCode == 0 ? QStringList { "1.05" } : QStringList { "1.1", "1.05", "0.9" };
        matchTestEdit(QStringLiteral("Typed"), typed);
        QTest::mouseClick(child<QPushButton>(&page, "pushButtonMatch"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(flashNames(), QStringList { "Typed" });
        auto const stored
            = Tovani::KVReferenceData(kv.simulator->flashImage(49, 0)).userMatchCorrections();
        QCOMPARE(float(stored.first()->Y()), 1.05f);
        QCOMPARE(float(stored.first()->X()), typeCode == 0 ? 1.0f : 1.1f);

        auto *list = child<QListView>(&page, "listViewMatchCorrections");
        QPoint const at = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(SondrelTesting::settled());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(Tovani::KVSetup(kv.simulator->setup()).matchCorrection(), short(0));

        // The wizard on the meter's own reading.
        QStringList labels;
        matchTestRunWizard(QStringLiteral("Wizard"), { "1", "1", "1" }, &labels);
        QTest::mouseClick(child<QPushButton>(&page, "pushButtonMatchWizard"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QCOMPARE(flashNames(), (QStringList { "Typed", "Wizard" }));
        QCOMPARE(int(Tovani::KVSetup(kv.simulator->setup()).userCorrectionMode()),
                 int(Colorimeter::MatchCorrectionMode));
        QCOMPARE(Tovani::KVSetup(kv.simulator->setup()).matchCorrection(), short(0));
        SondrelTesting::screenshot(&page,
                                   QStringLiteral("correction-match-kv-%1").arg(100 + typeCode));

        // The instrument refuses the list.
        kv.simulator->setCommandStatus(51, 0);
        QString text;
        matchTestEdit(QStringLiteral("Refused"), typed);
        boxes.answerNext(QMessageBox::Ok, &text);
        QTest::mouseClick(child<QPushButton>(&page, "pushButtonMatch"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QTRY_VERIFY(!text.isEmpty());
        QVERIFY(SondrelTesting::settled());
        QVERIFY2(text.contains(QStringLiteral("Error writing reference data.")), qPrintable(text));
        QStringList shown;
        for (int r = 0; r < list->model()->rowCount(); ++r)
            shown << list->model()->index(r, 0).data(Qt::UserRole + 100).toString();
        QCOMPARE(shown, flashNames());
        kv.simulator->setCommandStatus(51, 1);
    }

    // The page is handed no meter while the wizard measures (and the test
    // may let go of the meter): the wizard keeps it until it has answered,
    // and nothing is written to it afterwards.
    void meterClearedDuringWizard_data()
    {
        QTest::addColumn<bool>("release");
        QTest::newRow("meter kept elsewhere") << false;
        QTest::newRow("meter let go") << true;
    }
    void meterClearedDuringWizard()
    {
        QFETCH(bool, release);
        auto *rig = new MatchPageRig([](FakeColorimeter &f) {
            f.measureDelayMs = 150;
            f.scriptXYZ(50, 100, 200);
        });
        QSharedPointer<FakeColorimeter> const kept = release ? nullptr : rig->fake;
        QPointer<FakeColorimeter> watched(rig->fake.data());
        Sondrel::MatchCorrrectionSetup *page = rig->page.get();
        // What lets go of the meter: the page's and the test's holds.
        Meter::MeterPtr *held = &rig->held;
        QSharedPointer<FakeColorimeter> *fake = &rig->fake;
        std::function<void()> const letGo = [page, held, fake]() {
            page->setMeter({});
            held->clear();
            fake->clear();
        };
        SondrelTesting::actOnNextDialog([letGo](QWidget *modal) {
            auto *wizard = qobject_cast<Sondrel::MatchWizard *>(modal);
            if (!wizard)
                return;
            SondrelTesting::typeInto(child<QLineEdit>(wizard, "lineEditName"), "Gone");
            wizard->next();
            QTimer::singleShot(30, letGo);
            QTest::mouseClick(child<QPushButton>(wizard, "pushButtonMeasurement"), Qt::LeftButton);
            SondrelTesting::settled(); // measured off the window's thread
            SondrelTesting::typeInto(child<QLineEdit>(wizard, "lineEditReference1"), "55");
            wizard->button(QWizard::FinishButton)->click();
        });
        QTest::mouseClick(child<QPushButton>(page, "pushButtonMatchWizard"), Qt::LeftButton);
        QVERIFY(SondrelTesting::settled());
        QVERIFY(!page->isEnabled());
        QCOMPARE(rig->rows(), 0);
        if (release) {
            // The wizard was the last holder: the meter went with it.
            QVERIFY(watched.isNull());
        } else {
            QCOMPARE(kept->count("measure"), 1);
            QCOMPARE(kept->count("setMatchCorrections"), 0);
            // Only the switch-off before the wizard reached the setup.
            QCOMPARE(kept->count("saveSetup"), 1);
        }
        delete rig;
    }

    // The calculator is a form without behaviour: disabled, and its dialog
    // yields no correction; the mode is back afterwards all the same.
    void calculatorForm_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::newRow("editable") << true;
        QTest::newRow("read-only") << false;
    }
    void calculatorForm()
    {
        QFETCH(bool, editable);
        Sondrel::MatchCorrectionCalculator calculator(editable);
        calculator.show();
        QVERIFY(!calculator.isEnabled());
        QCOMPARE(child<QDialogButtonBox>(&calculator, "buttonBox")->isVisible(), editable);
        QCOMPARE(child<QLineEdit>(&calculator, "lineEditName")->isReadOnly(), !editable);
        QVERIFY(!child<QPushButton>(&calculator, "pushButtonReferenceWhite")->isEnabled());
        QVERIFY(calculator.match().isNull());
        if (editable)
            SondrelTesting::screenshot(&calculator, QStringLiteral("correction-match-calculator"));
    }
};

VISTREL_TEST(TestCorrectionMatch)
#include "tst_correctionmatch.moc"
