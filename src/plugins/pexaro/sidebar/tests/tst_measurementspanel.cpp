/*
 * Drives the measurements panel the way a user or a meter would and checks that it stays in step
 * with the measurement type set in the application's manager. Each test builds its own panel over
 * the fixture's application; all but the last then pick a type by numeric id and change it through
 * the type itself or through the panel's actions, list view and model. The outcome is read back on
 * the other side: texts, icons and rows from the list model, counts and readings from the type.
 * View checks that may lag behind the type poll with the QTRY macros, which keep the event loop
 * turning. Confirmation questions stay open until a test answers them, so the state can be checked
 * both before and after the answer.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/core/kinds/colorimetermeasurementtypefactory.h>
#include <pexaro/sidebar/internal/measurementtypeswidgetprivate.h>
#include <pexaro/sidebar/measurementtypeswidget.h>

#include <colorimeter/readings.h>
#include <corvane/measurementtypes/measurementmanager.h>
#include <corvane/measurementtypes/measurementtype.h>
#include <corvane/model/imeasurement.h>
#include <corvane/model/readingstandardmodel.h>
#include <corvane/workspace/iworkspace.h>
#include <corvane/workspace/workspacemanager.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <testsupport/messageboxanswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QToolButton>

using namespace Pexaro;
using namespace Pexaro::Internal;

namespace {

// A workspace that only keeps what it is given.
class RecordingWorkspace : public Application::IWorkspace
{
public:
    explicit RecordingWorkspace(Application::IApplication *application)
        : Application::IWorkspace(application)
    { }
    void addMeasurement(Application::IMeasurementPtr measurement) override
    {
        added.append(measurement);
    }
    // Saving and loading do nothing, so `added` holds just what was dispatched during the test.
    void serialize(QMap<QString, QVariant> &, Core::ISerializationContext *) const override { }
    void deserialize(QMap<QString, QVariant> const &, Core::ISerializationContext *) override { }
    QList<Application::IMeasurementPtr> added;
};

// Carries all three values, so the panel can show chromaticity beside Y.
Meter::IReadingPtr tristimulusReading(double X, double Y, double Z)
{
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        Spectrane::Tristimulus(X, Y, Z), Spectrane::ColorMatchingFunctionType(0),
        QDateTime::currentDateTime()));
}

// Carries Y alone, which gives the panel no x and y to show; the tests use it wherever just a
// filled slot with a known number is needed.
Meter::IReadingPtr luminanceReading(double Y)
{
    return Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        Y, Spectrane::ColorMatchingFunctionType(0), QDateTime::currentDateTime()));
}

Meter::IReadingPtr spectralReading()
{
    Spectrane::Spectrum spectrum(380, 780, 5, 1.0);
    return Meter::IReadingPtr(
        new Colorimeter::SpectralReading(spectrum, QDateTime::currentDateTime()));
}

} // namespace

// The MEASUREMENTS panel over the real measurement kinds of the plug-in.
class TestMeasurementsPanel : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    // Holds the application that the panels, the manager and the factory work on, so it is created
    // first and destroyed last.
    std::unique_ptr<PexaroTesting::Fixture> fixture;
    // The panels' questions, held open until the test answers them.
    std::unique_ptr<TestSupport::MessageBoxAnswers> questions;
    // Owned by this class: init() creates it and cleanup() deletes it, after the manager has let
    // go of it.
    ColorimeterMeasurementTypeFactory *factory = nullptr;

    // Goes through the fixture, so it may be called only between init() and the end of cleanup().
    Application::MeasurementManager *manager() const
    {
        return fixture->application()->measurementManager();
    }
    static QListView *list(MeasurementTypesWidget &panel) { return panel.findChild<QListView *>(); }
    // Searches the panel's whole object tree for an exact text match and returns the first hit, or
    // null if none matches. The tests use the result directly, so a changed action label has to be
    // changed here in the calls too.
    static QAction *action(MeasurementTypesWidget &panel, QString const &text)
    {
        for (QAction *a : panel.findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }
    // Reads one role from every top-level row, in row order, as strings; an empty model gives an
    // empty list.
    static QStringList column(MeasurementTypesWidget &panel, int role)
    {
        QStringList texts;
        QAbstractItemModel *model = list(panel)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, 0).data(role).toString();
        return texts;
    }

private slots:
    // Qt Test runs this before each test function and again for each data row, so counts, readings
    // and the current type never carry over from one case to the next.
    void init()
    {
        fixture.reset(new PexaroTesting::Fixture);
        questions.reset(new TestSupport::MessageBoxAnswers(
            TestSupport::MessageBoxAnswers::Declined, TestSupport::MessageBoxAnswers::HoldOpened));
        SidebarTesting::loadMeterFactories();
        factory = new ColorimeterMeasurementTypeFactory(fixture->application());
        // From here on the manager can resolve the ids the tests pass to setMeasurementType().
        manager()->registerMeasurementTypeFactory(factory);
    }
    // Undoes init() in an order that matters: manager() needs the fixture alive, and the factory
    // must be unregistered before it is deleted or the manager would keep a dangling pointer.
    // Panels are locals of the test functions, so they are already gone by now, even when a check
    // has failed and returned early.
    void cleanup()
    {
        questions.reset();
        manager()->unregisterMeasurementTypeFactory(factory);
        delete factory;
        fixture.reset();
    }

    // A row with a count of 1 leaves `first` and `last` blank, since the test compares those
    // titles only when there is more than one slot.
    void kindsShowTheirSlots_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("resizable");
        // One slot hides the panel.
        QTest::newRow("standard") << 0 << false << "STANDARD" << 1 << QString() << QString()
                                  << false;
        QTest::newRow("transmittance") << 1 << true << "TRANSMITTANCE" << 2 << "Source"
                                       << "Sample" << false;
        QTest::newRow("gamma") << 101 << true << "GAMMA" << 9 << "1. Black (0)"
                               << "9. White (255)" << true;
    }
    void kindsShowTheirSlots()
    {
        QFETCH(int, typeId);
        QFETCH(bool, visible);
        QFETCH(QString, title);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, resizable);

        MeasurementTypesWidget panel(fixture->application());
        // Attached before the first type is set, so the row changes of every switch below are
        // checked for consistency and a violation fails the test.
        QAbstractItemModelTester tester(list(panel)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Shown before the type is chosen, because a widget that was never shown is not visible
        // anyway and the "standard" row would then prove nothing.
        panel.show();
        // Starting from the nine-slot type makes the next call a real switch for the other rows:
        // "standard" has to shrink the list from 9 to 1 and hide a panel that was showing.
        manager()->setMeasurementType(101);
        manager()->setMeasurementType(typeId);
        QVERIFY(panel.measurementType());
        QCOMPARE(panel.isVisible(), visible);
        QCOMPARE(panel.title(), title);
        QStringList const titles = column(panel, SlotTitleRole);
        QCOMPARE(titles.size(), count);
        if (count > 1) {
            QCOMPARE(titles.first(), first);
            QCOMPARE(titles.last(), last);
        }
        // Builds `count` copies of "Empty", nine for gamma, so the whole column is compared at
        // once.
        QCOMPARE(column(panel, SlotValueRole),
                 QStringList(QVector<QString>(count, "Empty").toList()));
        // This is the action's own visible flag, so it can be checked even in the row where the
        // panel is hidden.
        QCOMPARE(action(panel, "Increase")->isVisible(), resizable);
        QCOMPARE(action(panel, "Decrease")->isVisible(), resizable);
        QVERIFY(!action(panel, "Dispatch measurement")->isEnabled());
        if (visible)
            QVERIFY(SidebarTesting::saveScreenshot(
                &panel, QStringLiteral("measurements-") + QTest::currentDataTag()));
    }

    // Lets the enabled state of the two actions end the loops, which shows that the limits are
    // enforced by greying: from 9 slots, 16 increases reach 25, and the decreases then run down to
    // the type's minimum.
    void gammaGrowsToItsLimits()
    {
        MeasurementTypesWidget panel(fixture->application());
        QAbstractItemModelTester tester(list(panel)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        manager()->setMeasurementType(101);
        Application::MeasurementType *type = panel.measurementType();
        QAction *increase = action(panel, "Increase");
        QAction *decrease = action(panel, "Decrease");
        while (increase->isEnabled()) {
            increase->trigger();
            // Waits for the model to catch up before the next step, so each single growth is
            // checked and not just the final size.
            QTRY_COMPARE(list(panel)->model()->rowCount(), type->measurementCount());
        }
        QCOMPARE(type->measurementCount(), 25);
        QCOMPARE(type->maximumMeasurementCount(), 25);
        // Row 24 is the 25th slot. Only the number prefix is compared, so the rest of the
        // generated title stays free to change.
        QCOMPARE(list(panel)->model()->index(24, 0).data(SlotTitleRole).toString().left(4),
                 QStringLiteral("25. "));
        while (decrease->isEnabled()) {
            decrease->trigger(); // empty last slots go without a question
            QTRY_COMPARE(list(panel)->model()->rowCount(), type->measurementCount());
        }
        QCOMPARE(type->measurementCount(), type->minimumMeasurementCount());
        // No question may have opened at any step down, as all the removed slots were empty; one
        // left open would still be found here.
        QVERIFY(!SidebarTesting::openQuestion(&panel));
        QVERIFY(increase->isEnabled());
    }

    void readingsShowTheirValue()
    {
        MeasurementTypesWidget panel(fixture->application());
        manager()->setMeasurementType(101);
        Application::MeasurementType *type = panel.measurementType();
        QVERIFY(type->setReading(0, tristimulusReading(95.047, 100.0, 108.883)));
        QVERIFY(type->setReading(1, luminanceReading(12.5)));
        QVERIFY(type->setReading(2, spectralReading()));
        QAbstractItemModel *model = list(panel)->model();
        // The chromaticity follows from the reading: X + Y + Z = 303.93, so x = 95.047 / 303.93 =
        // 0.3127 and y = 100 / 303.93 = 0.3290, both shown with four decimals.
        QTRY_COMPARE(model->index(0, 0).data(SlotValueRole).toString(),
                     QStringLiteral("<b>Y:</b> 100 <b>x:</b> 0.3127 <b>y:</b> 0.3290"));
        // With luminance alone the space sits inside the bold tag, unlike the full form above, so
        // the two markups must be matched separately.
        QTRY_COMPARE(model->index(1, 0).data(SlotValueRole).toString(),
                     QStringLiteral("<b>Y: </b>12.5"));
        // Only the start is checked, which shows that a Y was worked out from the spectrum without
        // fixing its value.
        QTRY_VERIFY(model->index(2, 0).data(SlotValueRole).toString().startsWith("<b>Y:</b> "));
        QCOMPARE(model->index(3, 0).data(SlotValueRole).toString(), QStringLiteral("Empty"));

        // Each kind of reading has its own icon; an empty slot has none.
        QIcon const icons[] = { model->index(0, 0).data(Qt::DecorationRole).value<QIcon>(),
                                model->index(1, 0).data(Qt::DecorationRole).value<QIcon>(),
                                model->index(2, 0).data(Qt::DecorationRole).value<QIcon>() };
        for (QIcon const &icon : icons)
            QVERIFY(!icon.isNull());
        // Copies of one QIcon share a cacheKey, so three different keys mean that no icon is
        // reused between the kinds.
        QVERIFY(icons[0].cacheKey() != icons[1].cacheKey());
        QVERIFY(icons[0].cacheKey() != icons[2].cacheKey());
        QVERIFY(icons[1].cacheKey() != icons[2].cacheKey());
        QVERIFY(model->index(3, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(model->index(0, 0).data(SlotReadingRole).value<Meter::IReadingPtr>());

        panel.resize(260, 480);
        panel.show();
        QVERIFY(SidebarTesting::saveScreenshot(&panel, QStringLiteral("measurements-readings")));
    }

    // The type starts with 9 slots: accepting removes one and leaves 8, cancelling leaves 9.
    void decreasingAFilledSlotAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("countAfter");
        QTest::newRow("ok") << int(QMessageBox::Ok) << 8;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << 9;
    }
    void decreasingAFilledSlotAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, countAfter);
        MeasurementTypesWidget panel(fixture->application());
        panel.show();
        manager()->setMeasurementType(101);
        Application::MeasurementType *type = panel.measurementType();
        // Index 8 is the last of the nine slots, the one a decrease removes; a reading anywhere
        // else would not be what is at stake.
        QVERIFY(type->setReading(8, luminanceReading(80)));
        action(panel, "Decrease")->trigger();
        auto const *box = SidebarTesting::openQuestion(&panel);
        QVERIFY(box);
        QCOMPARE(box->box.title, QStringLiteral("Remove measurement"));
        QCOMPARE(box->box.text,
                 QStringLiteral("Are you sure you want to reduce the number of measurements?"));
        QCOMPARE(box->box.icon, QMessageBox::Critical);
        // trigger() has returned with the question still open, so nothing may have been removed
        // yet.
        QCOMPARE(type->measurementCount(), 9);
        QVERIFY(SidebarTesting::answerQuestion(&panel, QMessageBox::StandardButton(answer)));
        QCOMPARE(type->measurementCount(), countAfter);
        QTRY_COMPARE(list(panel)->model()->rowCount(), countAfter);
    }

    // Walks through three attempts in turn: with nothing to clear, cancelled, and accepted. The
    // readings must survive the first answer and be gone after the second.
    void clearingAsksAndEmptiesEverySlot()
    {
        MeasurementTypesWidget panel(fixture->application());
        panel.show();
        manager()->setMeasurementType(1);
        Application::MeasurementType *type = panel.measurementType();
        auto *options = panel.findChild<QToolButton *>(QStringLiteral("measurementOptions"));
        QVERIFY(options && options->menu());
        QAction *clear = action(panel, "Clear measurements");

        // Nothing to clear: greyed in the menu, and no question.
        emit options->menu()->aboutToShow();
        QVERIFY(!clear->isEnabled());
        // Triggered from code and not from the menu, and still no question may appear.
        clear->trigger();
        QVERIFY(!SidebarTesting::openQuestion(&panel));

        QVERIFY(type->setReading(0, luminanceReading(100)));
        QVERIFY(type->setReading(1, luminanceReading(40)));
        // Moves the current slot off 0, so that the return to 0 after clearing is a visible
        // change.
        type->setCurrentIndex(1);
        // Dispatching becomes possible here, with both slots filled.
        QTRY_VERIFY(action(panel, "Dispatch measurement")->isEnabled());
        emit options->menu()->aboutToShow();
        QVERIFY(clear->isEnabled());

        clear->trigger();
        QCOMPARE(SidebarTesting::openQuestion(&panel)->box.title,
                 QStringLiteral("Clear measurement"));
        QVERIFY(SidebarTesting::answerQuestion(&panel, QMessageBox::Cancel));
        QVERIFY(type->hasReadings());

        clear->trigger();
        QCOMPARE(SidebarTesting::openQuestion(&panel)->box.text,
                 QStringLiteral("Are you sure you want to clear all the measurements?"));
        QVERIFY(SidebarTesting::answerQuestion(&panel, QMessageBox::Ok));
        QVERIFY(!type->hasReadings());
        QCOMPARE(type->currentIndex(), 0);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QTRY_COMPARE(column(panel, SlotValueRole), (QStringList { "Empty", "Empty" }));
        QTRY_VERIFY(!action(panel, "Dispatch measurement")->isEnabled());
        QTRY_COMPARE(list(panel)->currentIndex().row(), 0);
    }

    // Checks both directions: an index set on the type moves the list's current row, and a click
    // in the list sets the type's index. The click goes to row 6, not 4, so it has to change
    // something.
    void currentRowFollowsTheTypeAndTheUser()
    {
        MeasurementTypesWidget panel(fixture->application());
        panel.show();
        manager()->setMeasurementType(101);
        Application::MeasurementType *type = panel.measurementType();
        type->setCurrentIndex(4);
        QTRY_COMPARE(list(panel)->currentIndex().row(), 4);

        QListView *view = list(panel);
        // visualRect() is in viewport coordinates, which is why the click below is sent to the
        // viewport and not to the view itself.
        QRect const rect = view->visualRect(view->model()->index(6, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QCOMPARE(type->currentIndex(), 6);
    }

    void dispatchHandsANamedMeasurementToTheWorkspace()
    {
        MeasurementTypesWidget panel(fixture->application());
        manager()->setMeasurementType(1);
        Application::MeasurementType *type = panel.measurementType();
        QAction *dispatch = action(panel, "Dispatch measurement");

        // Without a workspace nothing happens, and the slots keep their readings.
        QVERIFY(type->setReading(0, luminanceReading(100)));
        // Both slots have to be filled before the dispatch action is enabled.
        QVERIFY(type->setReading(1, luminanceReading(40)));
        QTRY_VERIFY(dispatch->isEnabled());
        dispatch->trigger();

        RecordingWorkspace workspace(fixture->application());
        fixture->application()->workspaceManager()->activateWorkspace(&workspace);
        dispatch->trigger();
        // Exactly one: the trigger made before a workspace was active was dropped, not kept for
        // later.
        QCOMPARE(workspace.added.size(), 1);
        QVERIFY(!workspace.added.first()->name().isEmpty());
        // Dispatching leaves the readings in place, which is what allows the same slots to be
        // dispatched again below.
        QVERIFY(type->hasReading(0) && type->hasReading(1));
        dispatch->trigger();
        QCOMPARE(workspace.added.size(), 2);
        // Two dispatches of the same readings must still get different names.
        QVERIFY(workspace.added.at(0)->name() != workspace.added.at(1)->name());
    }

    void droppedReadingsFillTheirSlot()
    {
        MeasurementTypesWidget panel(fixture->application());
        manager()->setMeasurementType(1);
        Application::MeasurementType *type = panel.measurementType();
        QAbstractItemModel *model = list(panel)->model();

        Application::ReadingMimeData reading;
        reading.setReading(luminanceReading(33));
        // In Qt's model convention, row -1 with a valid parent index means a drop onto that item,
        // here the second slot.
        QVERIFY(model->dropMimeData(&reading, Qt::CopyAction, -1, 0, model->index(1, 0)));
        QVERIFY(type->hasReading(1));
        QVERIFY(!type->hasReading(0));
        QTRY_COMPARE(model->index(1, 0).data(SlotValueRole).toString(),
                     QStringLiteral("<b>Y: </b>33"));

        // A foreign drop, an empty reading and a row past the slots change nothing.
        QMimeData foreign;
        foreign.setText(QStringLiteral("Y 50"));
        QVERIFY(!model->dropMimeData(&foreign, Qt::CopyAction, -1, 0, model->index(0, 0)));
        Application::ReadingMimeData empty;
        model->dropMimeData(&empty, Qt::CopyAction, -1, 0, model->index(0, 0));
        // Row 7 without a parent means a drop between top-level rows, here well past the two
        // slots. For this and the empty reading only the unchanged state is checked, not the
        // return value.
        model->dropMimeData(&reading, Qt::CopyAction, 7, 0, QModelIndex());
        QVERIFY(!type->hasReading(0));
        QCOMPARE(type->measurementCount(), 2);
        QCOMPARE(model->rowCount(), 2);

        // Dragging a row carries its reading.
        std::unique_ptr<QMimeData> dragged(model->mimeData({ model->index(1, 0) }));
        auto *carried = qobject_cast<Application::ReadingMimeData *>(dragged.get());
        QVERIFY(carried);
        QCOMPARE(carried->reading(), type->reading(1));
    }

    // Keeps hold of the gamma type after switching away and changes it, to show that the panel has
    // stopped listening to it.
    void aPreviousTypeNoLongerReaches()
    {
        MeasurementTypesWidget panel(fixture->application());
        manager()->setMeasurementType(101);
        Application::MeasurementType *gamma = panel.measurementType();
        manager()->setMeasurementType(1);
        QCOMPARE(panel.title(), QStringLiteral("TRANSMITTANCE"));
        gamma->setMeasurementCount(12);
        QVERIFY(gamma->setReading(0, luminanceReading(5)));
        // Delivers anything still queued, so that a connection left over from gamma would show up
        // as 12 rows or a filled slot in the checks below.
        QCoreApplication::processEvents();
        QCOMPARE(panel.title(), QStringLiteral("TRANSMITTANCE"));
        QCOMPARE(list(panel)->model()->rowCount(), 2);
        QCOMPARE(column(panel, SlotValueRole), (QStringList { "Empty", "Empty" }));

        // No type at all: plain title, nothing to do.
        manager()->setMeasurementType(static_cast<Application::MeasurementType *>(nullptr));
        QCOMPARE(panel.title(), QStringLiteral("MEASUREMENTS"));
        QCOMPARE(list(panel)->model()->rowCount(), 0);
        QVERIFY(!action(panel, "Increase")->isVisible());
        QVERIFY(!action(panel, "Dispatch measurement")->isEnabled());
    }

    // Fills the nine slots with 10 to 90 from another thread. The main thread sits in wait()
    // meanwhile without running its event loop, so updates queued for the panel are handled only
    // while the final check polls.
    void readingsFromAWorkerThreadArriveQueued()
    {
        MeasurementTypesWidget panel(fixture->application());
        manager()->setMeasurementType(101);
        Application::MeasurementType *type = panel.measurementType();
        QThread *worker = QThread::create([type] {
            for (int i = 0; i < 9; ++i)
                type->setReading(i, luminanceReading(10 * (i + 1)));
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        // Deleted only after wait() has confirmed that the thread ended, since destroying a
        // running QThread aborts the program.
        delete worker;
        // Slot 8 is written last, with 10 * (8 + 1) = 90.
        QTRY_COMPARE(list(panel)->model()->index(8, 0).data(SlotValueRole).toString(),
                     QStringLiteral("<b>Y: </b>90"));
    }

    // Uses the read command's enabled state as the sign of a running capture: disabling it greys
    // the panel, but only once a meter has been added.
    void greyedWhileACaptureRunsOnAnOpenMeter()
    {
        MeasurementTypesWidget panel(fixture->application());
        QAction *read = fixture->command("Varnelle.Meter.Read");
        read->setEnabled(false);
        QVERIFY(panel.isEnabled()); // no open meter: left as it was
        QVERIFY(fixture->addKV900());
        // Enabled first so that the next line is a real change; a QAction sends no change signal
        // when it is set to the state it already has.
        read->setEnabled(true);
        read->setEnabled(false);
        QVERIFY(!panel.isEnabled());
        read->setEnabled(true);
        QVERIFY(panel.isEnabled());
    }
};

// The Q_OBJECT class is defined in a source file, not a header, so its moc output has to be
// included after the class definition.
VISTREL_TEST(TestMeasurementsPanel)
#include "tst_measurementspanel.moc"
