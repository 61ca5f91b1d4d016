/*
 * Drives the sidebar's capture settings form, activity bar, activity log popup and signal gauge as
 * real widgets, and checks what they show and what they write back. The tests, apart from the
 * gauge's, reach the panels through an application built afresh for the test: values are set on
 * its meter manager, or reports are sent to the bar or the activity manager, and the child widgets
 * are then found by object name or type. Commands the bar reacts to are registered with the action
 * manager before the bar exists and unregistered at the end of the test.
 */
#include "mendoratesting.h"

#include <mendora/base/readingsignalstrengthwidget.h>
#include <mendora/sidebar/activitynotifierwidget.h>
#include <mendora/sidebar/timedreadingswidget.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatusmodel.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/actionmanager.h>
#include <utils/widgets/activitylist.h>
#include <utils/widgets/slider.h>

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QWheelEvent>

#include <optional>

using namespace MendoraTest;

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the test of
// the same name, which then runs once per row with init and cleanup around every row.
class PanelsTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private:
    // Declared before the application so that, even without cleanup, members destroyed in reverse
    // order take the application down while its home still exists.
    std::unique_ptr<IsolatedHome> m_home;
    std::optional<Calibrator::CalibrationApplication> m_application;

    // Valid only between init and cleanup: outside them the optional is empty and must not be
    // dereferenced.
    Calibrator::CalibrationApplication *application() { return &*m_application; }

private slots:
    // A new home and application for each row keep a delay or repeat set by one row from reaching
    // the next. The home comes first, so the application spends its whole life inside it.
    void init()
    {
        m_home.reset(new IsolatedHome);
        m_application.emplace();
    }

    void cleanup()
    {
        m_application.reset();
        m_home.reset();
    }

    // The capture settings open with the meter manager's wait and repeat.
    void captureSettingsOpen_data()
    {
        // The delay and repeat columns go into the meter manager; the other four are what the form
        // must show for them. In the first row 0.0 and -1 have no place in the spin boxes, whose
        // lowest values are 0.1 and 1, so the hidden boxes hold 1.0 and 1 instead.
        QTest::addColumn<double>("delay");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QString>("repeatText");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("captures");
        QTest::newRow("no wait, continuously") << 0.0 << -1 << "do not wait"
                                               << "continuously" << 1.0 << 1;
        QTest::newRow("wait and count") << 2.5 << 10 << "wait for"
                                        << "for next" << 2.5 << 10;
    }

    void captureSettingsOpen()
    {
        QFETCH(double, delay);
        QFETCH(int, repeat);
        QFETCH(QString, wait);
        QFETCH(QString, repeatText);
        QFETCH(double, seconds);
        QFETCH(int, captures);
        Application::MeterManager *meters = application()->meterManager();
        meters->setDelay(delay);
        meters->setRepeat(repeat);
        Calibrator::TimedReadingsWidget panel(application());
        // Needed before the visibility checks: a child of a window that is not shown reports
        // isVisible() as false whatever the form decided.
        panel.show();
        auto *timer = panel.findChild<QComboBox *>(QStringLiteral("comboBoxTimer"));
        auto *repeats = panel.findChild<QComboBox *>(QStringLiteral("comboBoxRepeat"));
        auto *duration = panel.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxDuration"));
        auto *count = panel.findChild<QSpinBox *>(QStringLiteral("spinBoxCaptures"));
        // A failed QVERIFY returns from the test, so the pointers are not dereferenced when a name
        // no longer matches.
        QVERIFY(timer && repeats && duration && count);
        QCOMPARE(timer->currentText(), wait);
        QCOMPARE(repeats->currentText(), repeatText);
        QCOMPARE(duration->value(), seconds);
        QCOMPARE(count->value(), captures);
        QCOMPARE(duration->isVisible(), delay > 0);
        QCOMPARE(count->isVisible(), repeat > 0);
        QCOMPARE(duration->toolTip(), QStringLiteral("Range: 0.1 and 3600 seconds"));
        QCOMPARE(count->toolTip(), QStringLiteral("Range: 1 and 1000 captures"));
        QCOMPARE(panel.windowTitle(), QStringLiteral("Capture Settings"));
        // Nothing is written while the panel is built.
        QCOMPARE(meters->delay(), delay);
        // The first row is the telling one: the count box shows 1 while the manager holds -1, so a
        // form that wrote its boxes back on opening would turn endless repeating into a single
        // capture.
        QCOMPARE(meters->repeat(), repeat);
        screenshot(&panel,
                   QStringLiteral("mendora-capturesettings-%1.png")
                       .arg(QTest::currentDataTag())
                       .replace(' ', '-')
                       .replace(',', ""));
    }

    // Choices go to the meter manager at once; the hidden value comes back
    // when waiting is chosen again; the spin boxes keep their bounds.
    void captureSettingsEdit()
    {
        Application::MeterManager *meters = application()->meterManager();
        // Starts both combo boxes at index 0, so that choosing index 1 below is a real change and
        // emits its signal.
        meters->setDelay(0);
        meters->setRepeat(-1);
        Calibrator::TimedReadingsWidget panel(application());
        panel.show();
        auto *timer = panel.findChild<QComboBox *>(QStringLiteral("comboBoxTimer"));
        auto *repeats = panel.findChild<QComboBox *>(QStringLiteral("comboBoxRepeat"));
        auto *duration = panel.findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBoxDuration"));
        auto *count = panel.findChild<QSpinBox *>(QStringLiteral("spinBoxCaptures"));
        timer->setCurrentIndex(1);
        QVERIFY(duration->isVisible());
        duration->setValue(4.5);
        QCOMPARE(meters->delay(), 4.5);
        // Not waiting writes 0 to the manager but leaves 4.5 in the hidden box; choosing index 1
        // again writes that 4.5 without anything being typed.
        timer->setCurrentIndex(0);
        QCOMPARE(meters->delay(), 0.0);
        QCOMPARE(duration->value(), 4.5);
        timer->setCurrentIndex(1);
        QCOMPARE(meters->delay(), 4.5);
        repeats->setCurrentIndex(1);
        count->setValue(12);
        QCOMPARE(meters->repeat(), 12);
        repeats->setCurrentIndex(0);
        QCOMPARE(meters->repeat(), -1);
        // Qt's spin boxes clamp a value set from code instead of refusing it: 0.01 becomes 0.1 and
        // 5000 becomes 3600. The count box is hidden by now and clamps all the same, 0 to 1 and
        // 2000 to 1000.
        duration->setValue(0.01);
        QCOMPARE(duration->value(), 0.1);
        duration->setValue(5000);
        QCOMPARE(duration->value(), 3600.0);
        count->setValue(0);
        QCOMPARE(count->value(), 1);
        count->setValue(2000);
        QCOMPARE(count->value(), 1000);
    }

    // The ACTIVITY bar: the latest report with its time, errors in dark red
    // flashing red, warnings in black flashing orange, plain reports
    // without a flash; the log command's icon marks a warning until the
    // next activity starts.
    void activityBar_data()
    {
        // The type travels as a plain int and is cast to ActivityStatus::Type in the test. The
        // flashes column also decides whether the icon changes and whether the text outlives the
        // activity; the invalid colour in the first row is not compared.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("timeColour");
        QTest::addColumn<bool>("flashes");
        QTest::addColumn<QColor>("flash");
        QTest::newRow("information") << 2 << "#000000" << false << QColor();
        QTest::newRow("warning") << 4 << "#000000" << true << QColor(255, 153, 0);
        QTest::newRow("error") << 5 << "#800000" << true << QColor(Qt::red);
    }

    void activityBar()
    {
        QFETCH(int, type);
        QFETCH(QString, timeColour);
        QFETCH(bool, flashes);
        QFETCH(QColor, flash);
        auto *log = new QAction(QIcon(QStringLiteral(":/calibrator/images/status_14x14.png")),
                                QStringLiteral("Show &Activity"), application());
        application()->actionManager()->registerAction(log, "Varnelle.View.ActivityLog");
        // QIcon has no equality operator, so the icon is rendered to an image here and compared
        // pixel by pixel later.
        QImage const normalIcon = log->icon().pixmap(14, 14).toImage();
        Calibrator::ActivityNotifierWidget bar(application());
        bar.resize(300, 72);
        bar.show();
        QCOMPARE(bar.height(), 72);
        QDateTime const time(QDate(2026, 3, 14), QTime(9, 26, 53));
        Application::ActivityStatus const status(Application::ActivityStatus::Type(type), 7,
                                                 QStringLiteral("KV-610-12345"),
                                                 QStringLiteral("Light overload"), time);
        // Called by name through the meta-object, so no activity has to run; on the same thread
        // the call is direct and the checks can follow at once. The name is resolved at run time,
        // so a rename of the slot must be carried over here by hand.
        QMetaObject::invokeMethod(&bar, "activityStatus",
                                  Q_ARG(Application::ActivityStatus, status));
        auto *timeLabel = bar.findChild<QLabel *>(QStringLiteral("activityTime"));
        QVERIFY(timeLabel);
        QCOMPARE(timeLabel->text(),
                 QStringLiteral("<font color='%1'>%2</font>")
                     .arg(timeColour, time.toString(Qt::TextDate)));
        QCOMPARE(bar.isFlashing(), flashes);
        // Both flashing rows, error as well as warning, must have changed the icon; the
        // information row must have left it alone.
        QCOMPARE(log->icon().pixmap(14, 14).toImage() == normalIcon, !flashes);
        if (flashes) {
            QCOMPARE(bar.flashColor(), flash);
            QCOMPARE(bar.flashLoops(), 3);
            // The strip is tinted with the flash colour's hue once the
            // flash has risen.
            QColor tint;
            // Each call renders the bar anew and samples the middle of its width, three pixels
            // from the top. Grey has equal red and blue and fails the margin of 20. The colour is
            // kept outside the lambda for the checks and messages that follow.
            auto const tinted = [&bar, &tint] {
                QImage const image = bar.grab().toImage();
                tint = image.pixelColor(image.width() / 2, 3);
                return tint.red() > tint.blue() + 20;
            };
            // The flash is animated, so the check is repeated with the event loop running until
            // the tint appears or the time runs out.
            QTRY_VERIFY2(tinted(), qPrintable(tint.name()));
            // Green tells the hues apart: orange (255, 153, 0) lifts green above blue, while red
            // (255, 0, 0) adds none and leaves green well behind red.
            if (type == 4)
                QVERIFY2(tint.green() > tint.blue() + 10, qPrintable(tint.name()));
            else
                QVERIFY2(tint.green() < tint.red() - 20, qPrintable(tint.name()));
            screenshot(&bar,
                       QStringLiteral("mendora-activity-%1.png").arg(QTest::currentDataTag()));
        }
        // The end of the activity blanks plain reports only.
        QMetaObject::invokeMethod(
            &bar, "activityStateChanged",
            Q_ARG(Application::Activity::ActivityState, Application::Activity::Finished));
        QCOMPARE(timeLabel->text().isEmpty(), !flashes);
        QMetaObject::invokeMethod(
            &bar, "activityStateChanged",
            Q_ARG(Application::Activity::ActivityState, Application::Activity::Started));
        QVERIFY(log->icon().pixmap(14, 14).toImage() == normalIcon);
        // Done while the action is still alive; its parent, the application, deletes it in
        // cleanup.
        application()->actionManager()->unregisterAction(log, "Varnelle.View.ActivityLog");
    }

    // The log command opens the whole log beside the bar; its Clear empties
    // the log, the bar's Clear only the bar.
    void activityLog()
    {
        auto *log = new QAction(QStringLiteral("Show &Activity"), application());
        application()->actionManager()->registerAction(log, "Varnelle.View.ActivityLog");
        Application::ActivityManager *activities = application()->activityManager();
        Calibrator::ActivityNotifierWidget bar(application());
        bar.show();
        // Sent through the manager, not the bar, so that one report reaches both the log's model
        // and the bar, as the next two checks require.
        QMetaObject::invokeMethod(
            activities, "activityStatus", Qt::DirectConnection,
            Q_ARG(Application::ActivityStatus,
                  Application::ActivityStatus(Application::ActivityStatus::Warning, 1, QString(),
                                              QStringLiteral("Lamp is warming up"),
                                              QDateTime::currentDateTime())));
        QVERIFY(QTest::qWaitFor([&] { return bar.isFlashing(); }, 3000));
        QVERIFY(activities->statusModel()->rowCount() > 0);
        log->trigger();
        // Found among the bar's children, so the popup belongs to the bar and goes with it.
        auto *popupLog = bar.findChild<Calibrator::ActivityWidget *>();
        QVERIFY(popupLog);
        QCOMPARE(popupLog->size(), QSize(500, 200));
        auto *list = popupLog->findChild<Utils::ActivityList *>();
        QVERIFY(list);
        // The popup shows the manager's own model, not a copy, which is why its Clear empties the
        // manager's log. The cast gives QCOMPARE two operands of one type.
        QCOMPARE(list->model(), static_cast<QAbstractItemModel *>(activities->statusModel()));
        screenshot(popupLog, QStringLiteral("mendora-activity-log.png"));
        QAction *clearLog = nullptr;
        for (QAction *action : popupLog->toolbar()->actions()) {
            if (action->text() == QStringLiteral("Clear"))
                clearLog = action;
        }
        QVERIFY(clearLog);
        clearLog->trigger();
        QCOMPARE(activities->statusModel()->rowCount(), 0);

        // Looked up after the log was cleared: the bar's Clear still being visible and its time
        // still filled show that emptying the log left the bar untouched.
        QAction *clearBar = nullptr;
        for (QAction *action : bar.toolbar()->actions()) {
            if (action->text() == QStringLiteral("Clear"))
                clearBar = action;
        }
        QVERIFY(clearBar && clearBar->isVisible());
        auto *timeLabel = bar.findChild<QLabel *>(QStringLiteral("activityTime"));
        QVERIFY(!timeLabel->text().isEmpty());
        clearBar->trigger();
        QVERIFY(timeLabel->text().isEmpty());
        QVERIFY(!clearBar->isVisible());
        application()->actionManager()->unregisterAction(log, "Varnelle.View.ActivityLog");
    }
    // The signal gauge: a band on a fixed scale, green while the value lies
    // on it and red off it; the user cannot move it.
    void signalGauge()
    {
        Calibrator::ReadingSignalStrengthWidget gauge;
        gauge.resize(400, 51);
        gauge.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gauge));
        QCOMPARE(gauge.currentValue(), 0);
        QCOMPARE(gauge.minimum(), 0);
        QCOMPARE(gauge.maximum(), 100);
        QCOMPARE(gauge.lowValue(), 0);
        QCOMPARE(gauge.highValue(), 0);
        // Moves the band, not the scale: 20 and 80 become the low and high values while the scale
        // stays 0 to 100.
        gauge.setRange(20, 80);
        QCOMPARE(gauge.minimum(), 0);
        QCOMPARE(gauge.maximum(), 100);
        QCOMPARE(gauge.lowValue(), 20);
        QCOMPARE(gauge.highValue(), 80);
        // Counts only pixels of exactly Qt::green or Qt::red, so blended edge pixels fall into
        // neither count; returns green first, red second.
        auto bandColours = [&gauge] {
            QImage const image = gauge.grab().toImage();
            int green = 0;
            int red = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    QColor const c = image.pixelColor(x, y);
                    if (c == QColor(Qt::green))
                        ++green;
                    if (c == QColor(Qt::red))
                        ++red;
                }
            }
            return qMakePair(green, red);
        };
        // 50 lies within 20 to 80 and must paint green without any red; 90 lies above 80 and must
        // reverse that.
        gauge.setCurrentValue(50);
        QVERIFY(bandColours().first > 0);
        QCOMPARE(bandColours().second, 0);
        gauge.setCurrentValue(90);
        QVERIFY(bandColours().second > 0);
        QCOMPARE(bandColours().first, 0);
        screenshot(&gauge, QStringLiteral("mendora-signalgauge-outside.png"));
        // A click near the left end and one wheel notch (120 units) would each move an ordinary
        // slider away from 90. sendEvent delivers the wheel event before it returns, so the event
        // can live on the stack and the value can be checked straight away.
        QTest::mouseClick(gauge.slider(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(10, gauge.slider()->height() / 2));
        QWheelEvent wheel(QPointF(50, 10), QPointF(gauge.slider()->mapToGlobal(QPoint(50, 10))),
                          QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(gauge.slider(), &wheel);
        QCOMPARE(gauge.currentValue(), 90);
    }
};

// The class carries Q_OBJECT inside a .cpp file, so its moc output has to be included below, after
// the class definition.
VISTREL_TEST(PanelsTest)
#include "tst_panels.moc"
