/*
 * Drives the sidebar and a colorimeter workspace through one long scenario with clicks and key
 * presses, then compares the workspace's values with the rows of the log file. The steps depend on
 * their order: the meter is added before it is connected, and the log file, its fields and the
 * timer are set before the capture starts. The meter manager is the state that the sidebar's panel
 * and the checks have in common, so after a step on the panel the test reads the manager to see
 * that it arrived. Widgets are looked up by object name or by shown text, so changing either
 * breaks the scenario.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/sidebar/activitywidgets.h>
#include <pexaro/sidebar/fieldselectorsorter.h>
#include <pexaro/sidebar/measurementtypeswidget.h>
#include <pexaro/sidebar/meterwidget.h>
#include <pexaro/sidebar/sidebarwidget.h>
#include <pexaro/sidebar/workspacedatalog.h>
#include <pexaro/sidebar/workspaceinspector.h>

#include <corvane/devices/metermanager.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/model/datafieldid.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>
#include <corvane/workspace/iworkspacewidget.h>
#include <meter/imeter.h>
#include <testsupport/filechooseranswers.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextStream>
#include <QToolButton>

using namespace Pexaro;

namespace FieldId = Application::DataFieldId;

namespace {

// Searches the whole tree below the parent and gives null when no object has both the type and the
// name. Callers use the result directly, so the name must match the one set on the widget.
template<typename T> T *endToEndChild(QObject *parent, char const *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// The whole text must match, and a mnemonic ampersand in an action's text would count as a
// difference.
QAction *action(QWidget *panel, QString const &text)
{
    for (QAction *a : panel->findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Hidden buttons are passed over, so waiting for "Disconnect" means waiting until the user could
// see it, not until such a button exists.
QPushButton *endToEndButton(QWidget *window, QString const &text)
{
    for (QPushButton *b : window->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisible())
            return b;
    return nullptr;
}

// Hidden windows are found as well, so a caller that needs the window on screen has to wait for
// that separately.
QWidget *topLevel(QString const &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// Picks the entry with this text from a combo box as a user does: the
// choice arrives through the box's activation.
bool choose(QComboBox *box, QString const &text)
{
    int const index = box->findText(text);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the user, so
    // code listening to that signal would miss the choice without this line.
    emit box->activated(index);
    return true;
}

// The data rows of a data log: every line but the "##" header lines.
QList<QStringList> dataRows(QString const &fileName)
{
    // A file that cannot be opened gives no rows, so the caller's check of the row count fails
    // instead of the reading.
    QList<QStringList> rows;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream stream(&file);
    // Without this, Qt 5 would decode the file with the machine's locale codec.
    stream.setCodec("UTF-8");
    while (!stream.atEnd()) {
        QString const line = stream.readLine();
        // The split knows no quoting, which is enough for numbers written with a decimal point:
        // "12.5,13.1" gives two cells. A decimal comma would give four.
        if (!line.isEmpty() && !line.startsWith(QLatin1String("##")))
            rows << line.split(QLatin1Char(','));
    }
    return rows;
}

} // namespace

// The whole way a user goes from a new workspace to a data log: a KV-900
// added through "Add Meter", connected from its setup form, timed captures
// with a pause, each measurement in the workspace and in the log file.
class TestEndToEnd : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    std::unique_ptr<PexaroTesting::Fixture> fixture;

private slots:
    void init()
    {
        fixture.reset(new PexaroTesting::Fixture);
        SidebarTesting::loadMeterFactories();
    }
    void cleanup() { fixture.reset(); }

    void addConnectCaptureAndLog()
    {
        Application::MeterManager *meters = fixture->application()->meterManager();
        // The workspace and the sidebar are locals, so they are destroyed when the test function
        // returns, before cleanup() drops the fixture whose application they were given.
        ColorimeterWorkspace workspace(fixture->application());
        SidebarWidget sidebar(fixture->application());
        sidebar.resize(280, 760);
        sidebar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sidebar));
        MeterWidget *panel = sidebar.metersPanel();
        QVERIFY(meters->meters().isEmpty());

        // "Add Meter": the KV-900, not connected yet.
        fixture->command("Varnelle.Meter.Add")->trigger();
        auto *add = panel->findChild<QDialog *>(QStringLiteral("AddMeterDialog"));
        QVERIFY(add);
        // The test works on the dialog after trigger() has returned, so the command has to open it
        // without blocking.
        QTRY_VERIFY(add->isVisible());
        QVERIFY(choose(endToEndChild<QComboBox>(add, "comboBoxModel"), QStringLiteral("KV-900")));
        // With automatic connection off the meter stays closed, which leaves the connecting to the
        // setup form further down.
        endToEndChild<QCheckBox>(add, "checkBoxAutoConnect")->setChecked(false);
        QPushButton *ok = add->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(meters->meters().size(), 1);
        Meter::MeterPtr const meter = meters->meters().first();
        QCOMPARE(meter->model(), QByteArray("KV-900"));
        QCOMPARE(meters->selectedMeter(), meter);
        QVERIFY(!meter->isOpen());
        QVERIFY(!workspace.canCapture());

        // The meter's setup form, opened from the list, connects it in the
        // background and then shows the setup page.
        auto *list = panel->findChild<QListView *>(QStringLiteral("MeterListView"));
        QModelIndex const row = list->model()->index(0, 0);
        QPoint const centre = list->visualRect(row).center();
        // An item view takes its mouse input on the viewport, and visualRect() is in viewport
        // coordinates, so the events go there and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
        QWidget *setup = nullptr;
        // The macro evaluates its expression again on each try, so the lookup is repeated until
        // the popup exists and the pointer is then kept.
        QTRY_VERIFY((setup = topLevel(QStringLiteral("MeterSetupPopup"))));
        QTRY_VERIFY(setup->isVisible());
        QPushButton *connectButton = endToEndButton(setup, QStringLiteral("Connect"));
        QVERIFY(connectButton);
        QTest::mouseClick(connectButton, Qt::LeftButton);
        // Connecting runs in the background, so it gets 10 s instead of the macro's usual 5 s. The
        // form's button and the workspace are then waited for on their own, since they may follow
        // the meter's state later.
        QTRY_VERIFY_WITH_TIMEOUT(meter->isOpen(), 10000);
        QTRY_VERIFY(endToEndButton(setup, QStringLiteral("Disconnect")));
        QTRY_VERIFY(workspace.canCapture());
        QCoreApplication::sendPostedEvents();
        QVERIFY(SidebarTesting::saveScreenshot(setup, QStringLiteral("endtoend-setup")));
        setup->close();

        // File data logging into a CSV in the test's folder, X and Y logged.
        auto *inspector = dynamic_cast<WorkspaceInspector *>(workspace.inspector());
        QVERIFY(inspector);
        WorkspaceDataLog *dataLog = inspector->dataLogger();
        QString const savedLogName = fixture->path(QStringLiteral("captures.csv"));
        TestSupport::FileChooserAnswers files;
        // The answer has to be queued before the clicks, because a file chooser opened by one of
        // them needs it at that moment.
        files.answerNext(savedLogName);
        QTest::mouseClick(endToEndChild<QCheckBox>(dataLog, "checkBoxEnableLogging"),
                          Qt::LeftButton);
        QTest::mouseClick(endToEndChild<QToolButton>(dataLog, "toolButtonFileLoggingSettings"),
                          Qt::LeftButton);
        QCOMPARE(endToEndChild<QLineEdit>(dataLog, "lineEditFileLoggingProperties")->text(),
                 QDir::toNativeSeparators(savedLogName));
        auto *fileLogging = endToEndChild<QCheckBox>(dataLog, "checkBoxEnableFileLogging");
        // A click toggles the box, so one that is already checked must be left alone or logging to
        // the file would be switched off.
        if (!fileLogging->isChecked())
            QTest::mouseClick(fileLogging, Qt::LeftButton);
        QVERIFY(fileLogging->isChecked());
        auto *fields = dataLog->findChild<FieldSelectorSorter *>()->findChild<QListView *>();
        for (QString const &name : { QStringLiteral("X"), QStringLiteral("Y") }) {
            // An exact match for at most one hit keeps "X" from finding a longer field name that
            // contains it. Space then toggles the check mark of the current row, which is why the
            // row is made current first.
            QModelIndexList const found = fields->model()->match(
                fields->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
            QVERIFY2(!found.isEmpty(), qPrintable(name));
            fields->setCurrentIndex(found.first());
            QTest::keyClick(fields, Qt::Key_Space);
        }
        QCOMPARE(fixture->application()->loggingManager()->selectedDataFieldIds(),
                 (QList<int> { 26, 27 }));

        // Timer on; "wait for" 0.5 s "for next" 3 captures; Read.
        QAction *timer = action(panel, QStringLiteral("Timer"));
        QVERIFY(timer);
        timer->trigger();
        QVERIFY(meters->isTimerEnabled());
        auto *settings = panel->findChild<QWidget *>(QStringLiteral("TimedReadingsWidget"));
        QTRY_VERIFY(settings->isVisible());
        endToEndChild<QComboBox>(settings, "comboBoxTimer")->setCurrentIndex(1);
        auto *pause = endToEndChild<QDoubleSpinBox>(settings, "doubleSpinBoxDuration");
        // The old number is removed first, as typed keys would otherwise be added to it. The "0.5"
        // relies on the C locale's decimal point.
        pause->clear();
        QTest::keyClicks(pause, QStringLiteral("0.5"));
        // A typed number goes when its edit ends.
        QTest::keyClick(pause, Qt::Key_Return);
        endToEndChild<QComboBox>(settings, "comboBoxRepeat")->setCurrentIndex(1);
        auto *captures = endToEndChild<QSpinBox>(settings, "spinBoxCaptures");
        captures->clear();
        QTest::keyClicks(captures, QStringLiteral("3"));
        QTest::keyClick(captures, Qt::Key_Return);
        // The typed values must have reached the manager before the run starts.
        QCOMPARE(meters->delay(), 0.5);
        QCOMPARE(meters->repeat(), 3);

        int const before = workspace.project()->count();
        // The spy is set up before the capture so that the first measurement cannot be missed.
        QSignalSpy added(&workspace, &Application::IWorkspaceWidget::measurementAdded);
        workspace.capture(); // what the Read command does
        // The count has to be seen while it is exactly 1. The 0.5 s pause before the second
        // capture leaves time for that, and the screenshot is taken during the run.
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 1, 10000);
        QVERIFY(SidebarTesting::saveScreenshot(&sidebar, QStringLiteral("endtoend-sidebar")));
        QTRY_COMPARE_WITH_TIMEOUT(added.count(), 3, 15000);
        // The run ends after its third capture: the panel is usable again.
        QTRY_VERIFY_WITH_TIMEOUT(panel->isEnabled(), 10000);
        timer->trigger();
        QVERIFY(!meters->isTimerEnabled());
        QTRY_VERIFY(!settings->isVisible());
        // Checked again after the timer is off, so a fourth capture arriving in the meantime would
        // be noticed.
        QCOMPARE(added.count(), 3);
        QCOMPARE(workspace.project()->count(), before + 3);

        // The log holds one row per capture with the workspace's values.
        QList<QStringList> const rows = dataRows(savedLogName);
        QCOMPARE(rows.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Each spy entry is the argument list of one emission, and its first argument is the
            // measurement. Entry i belongs to row i because both are in order of capture.
            auto const measurement = added.at(i).at(0).value<Application::IMeasurementPtr>();
            QVERIFY(measurement);
            QString const x = workspace.field(FieldId::X)->data(measurement, false).toString();
            QString const y = workspace.field(FieldId::Y)->data(measurement, false).toString();
            QVERIFY(y.toDouble() > 0.0);
            QCOMPARE(rows.at(i), (QStringList { x, y }));
        }

        // Let the panels lay out again without the capture settings.
        QCoreApplication::sendPostedEvents();
        QVERIFY(SidebarTesting::saveScreenshot(panel, QStringLiteral("endtoend-meters")));
        QVERIFY(SidebarTesting::saveScreenshot(sidebar.measurementsPanel(),
                                               QStringLiteral("endtoend-measurements")));
        QVERIFY(SidebarTesting::saveScreenshot(sidebar.activityPanel(),
                                               QStringLiteral("endtoend-activity")));
        // isVisible() is true only when all ancestors are shown too, so the workspace, unshown
        // until here, is opened and the log's tab brought to the front.
        workspace.resize(1000, 700);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        inspector->activateTab(dataLog);
        QVERIFY(dataLog->isVisible());
        QVERIFY(SidebarTesting::saveScreenshot(inspector, QStringLiteral("endtoend-datalog")));
    }
};

// The .moc include that follows is needed because a Q_OBJECT class is declared in a source file
// and not in a header.
VISTREL_TEST(TestEndToEnd)
#include "tst_endtoend.moc"
