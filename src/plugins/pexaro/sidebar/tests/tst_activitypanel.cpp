/*
 * Drives the activity strip through the activity manager's signals and checks what the strip then
 * shows. The helpers emit a status or a state change, let the event loop run once, and read the
 * strip's child widgets by object name or action text, so renaming those breaks the tests. Every
 * test has its own fixture, and the strip is a local of the test, gone before cleanup() drops the
 * application it was built on.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/sidebar/activitywidgets.h>

#include <corvane/activities/activitymanager.h>
#include <corvane/activities/activitystatus.h>
#include <testsupport/testregistry.h>
#include <utils/widgets/elidedtextframe.h>
#include <utils/widgets/popupwidget.h>

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

using namespace Pexaro;
using Application::Activity;
using Application::ActivityStatus;

// The ACTIVITY strip following the activity manager's reports.
class TestActivityPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<PexaroTesting::Fixture> fixture;

    Application::ActivityManager *activities() const
    {
        return fixture->application()->activityManager();
    }
    static QString timeText(ActivityNotifierWidget &strip)
    {
        // The label's raw text, markup included, which is why the tests can look for a font tag in
        // it.
        return strip.findChild<QLabel *>(QStringLiteral("activityTime"))->text();
    }
    static QString message(ActivityNotifierWidget &strip)
    {
        return strip.findChild<Utils::ElidedTextFrame *>(QStringLiteral("activityMessage"))->text();
    }
    static QAction *clear(ActivityNotifierWidget &strip)
    {
        // Found by its visible text, as no object name is used here; null when no action of the
        // strip reads "Clear".
        for (QAction *a : strip.findChildren<QAction *>())
            if (a->text() == "Clear")
                return a;
        return nullptr;
    }
    void report(ActivityStatus::Type type, QString const &text)
    {
        // Emits the manager's signal directly instead of calling its report(), because the status
        // can then carry a fixed time stamp that the tests compare with the label.
        emit activities()->status(ActivityStatus(type, 1, QStringLiteral("Capture"), text,
                                                 QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30))));
        // Lets queued connections and posted updates run, so that a caller can check the strip on
        // the next line.
        QCoreApplication::processEvents();
    }
    void state(Activity::ActivityState s)
    {
        // Announces the state without running a real activity; a test chooses the order of
        // Started, statuses and Finished itself.
        emit activities()->stateChanged(s);
        QCoreApplication::processEvents();
    }

private slots:
    // A new application for each data row too, so no text, flash or icon is carried over from the
    // row before.
    void init() { fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { fixture.reset(); }

    void statusesShowAndFlashByKind_data()
    {
        // The kind travels as an int and is cast back to ActivityStatus::Type in the test, which
        // spares registering the enum with the metatype system.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("flashes");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("timeColor");
        QTest::addColumn<bool>("staysAfterFinish");
        QTest::newRow("information")
            << int(ActivityStatus::Information) << false << QColor() << "#000000" << false;
        QTest::newRow("progress") << int(ActivityStatus::Progress) << false << QColor() << "#000000"
                                  << false;
        // A kind that flashes is also one that stays after the activity finishes; the two quiet
        // rows above have an invalid colour because theirs is not compared.
        QTest::newRow("warning") << int(ActivityStatus::Warning) << true << QColor(255, 153, 0)
                                 << "#000000" << true;
        // The error row alone changes the time stamp's colour: QColor(Qt::darkRed).name() is
        // "#800000", where the others expect black.
        QTest::newRow("error") << int(ActivityStatus::Error) << true << QColor(Qt::red)
                               << QColor(Qt::darkRed).name() << true;
    }
    void statusesShowAndFlashByKind()
    {
        QFETCH(int, type);
        QFETCH(bool, flashes);
        QFETCH(QColor, color);
        QFETCH(QString, timeColor);
        QFETCH(bool, staysAfterFinish);
        ActivityNotifierWidget strip(fixture->application());
        strip.resize(260, 72);
        strip.show();
        QCOMPARE(strip.title(), QStringLiteral("ACTIVITY"));
        QCOMPARE(message(strip), QStringLiteral("Ready..."));
        // Started comes before the status, so the report belongs to a running activity and Clear
        // is expected for every kind, the quiet ones included.
        state(Activity::Started);
        report(ActivityStatus::Type(type), QStringLiteral("Measuring KV-900"));
        QCOMPARE(message(strip), QStringLiteral("Measuring KV-900"));
        QVERIFY(timeText(strip).startsWith(QStringLiteral("<font color='%1'>").arg(timeColor)));
        // Formats the same fixed time with Qt::TextDate, so the check follows Qt's own text
        // instead of a spelled-out string.
        QVERIFY(timeText(strip).contains(
            QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)).toString(Qt::TextDate)));
        QVERIFY(clear(strip)->isVisible());
        QCOMPARE(strip.isFlashing(), flashes);
        if (flashes) {
            QCOMPARE(strip.flashColor(), color);
            QCOMPARE(strip.flashLoops(), 3);
            // Taken while the strip is still flashing; the row's tag goes into the name, for
            // example activity-warning.png.
            QVERIFY(SidebarTesting::saveScreenshot(
                &strip, QStringLiteral("activity-") + QTest::currentDataTag()));
        }
        state(Activity::Finished);
        // Finished empties the message of an information or progress status, while a warning or an
        // error stays to be read.
        QCOMPARE(message(strip).isEmpty(), !staysAfterFinish);
        // Left out for the quiet rows: a warning there would leave a text behind and upset the
        // emptiness check after the next Started.
        if (flashes) {
            // A second warning restarts the three flashes.
            report(ActivityStatus::Warning, QStringLiteral("Again"));
            QVERIFY(strip.isFlashing());
            QCOMPARE(strip.flashLoops(), 3);
        }
        // A new activity keeps the old text until its first status.
        state(Activity::Started);
        QCOMPARE(message(strip).isEmpty(), !staysAfterFinish);
        // Clear has to empty the strip and hide itself even where Finished has already emptied the
        // message.
        clear(strip)->trigger();
        QVERIFY(message(strip).isEmpty());
        QVERIFY(!clear(strip)->isVisible());
    }

    // A report made outside any activity (a calibration's Finish, a meter's
    // own report): a success stands without the Clear action's red cross,
    // which reads as a mark of failure; a warning or an error keeps it, to
    // be cleared.
    void reportOutsideAnActivity_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("clearShown");
        QTest::newRow("success") << int(ActivityStatus::Success) << false;
        QTest::newRow("information") << int(ActivityStatus::Information) << false;
        QTest::newRow("warning") << int(ActivityStatus::Warning) << true;
        QTest::newRow("error") << int(ActivityStatus::Error) << true;
    }
    void reportOutsideAnActivity()
    {
        QFETCH(int, type);
        QFETCH(bool, clearShown);
        ActivityNotifierWidget strip(fixture->application());
        strip.resize(260, 72);
        strip.show();
        // An earlier activity came and went.
        state(Activity::Started);
        report(ActivityStatus::Progress, QStringLiteral("Measuring KV-900"));
        // With the activity finished, the next report arrives while none is running, which is the
        // case under test; the Progress status before it makes sure that an earlier Clear action
        // does not linger.
        state(Activity::Finished);
        report(ActivityStatus::Type(type), QStringLiteral("Calibrated: Absolute Calibration"));
        QCOMPARE(message(strip), QStringLiteral("Calibrated: Absolute Calibration"));
        QCOMPARE(clear(strip)->isVisible(), clearShown);
    }

    // The time stamp stands whole above the message, and both inside the
    // strip's fixed 72 pixels: neither is cut nor drawn over the other.
    void timeStampAndMessageStandApart()
    {
        ActivityNotifierWidget strip(fixture->application());
        strip.resize(260, 72);
        strip.show();
        // Sizes and places are final only once the window is exposed and its layout has run, so
        // nothing is measured before this.
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        report(ActivityStatus::Information, QStringLiteral("Measuring KV-900"));
        auto *time = strip.findChild<QLabel *>(QStringLiteral("activityTime"));
        auto *text = strip.findChild<Utils::ElidedTextFrame *>(QStringLiteral("activityMessage"));
        QVERIFY(time && text);
        QTRY_VERIFY(time->isVisible() && text->isVisible());
        QCOMPARE(strip.height(), 72);
        // What the label needs for its text, by Qt's own measure of it.
        QVERIFY2(time->height() >= time->sizeHint().height(),
                 qPrintable(
                     QStringLiteral("%1 < %2").arg(time->height()).arg(time->sizeHint().height())));
        // Both areas are mapped into the strip's coordinates, since the two widgets may have
        // different parents.
        QRect const timeArea(time->mapTo(&strip, QPoint(0, 0)), time->size());
        QRect const textArea(text->mapTo(&strip, QPoint(0, 0)), text->size());
        QVERIFY(!timeArea.intersects(textArea));
        // QRect::bottom() is top + height - 1, so areas that just touch pass: a label from 0 with
        // height 20 ends at 19, and a message may start at 20.
        QVERIFY(timeArea.bottom() < textArea.top());
        QVERIFY(textArea.height() >= QFontMetrics(text->font()).height());
        // The last row inside a strip of 72 pixels is 71.
        QVERIFY(textArea.bottom() < strip.height());
    }

    void warningIconOnTheLogCommandUntilTheNextActivity()
    {
        ActivityNotifierWidget strip(fixture->application());
        QAction *log = fixture->command("Varnelle.View.ActivityLog");
        state(Activity::Started);
        // The reference key is read after Started, so the comparison below sees the effect of the
        // warning and not of the start.
        qint64 const normal = log->icon().cacheKey();
        report(ActivityStatus::Warning, QStringLiteral("Low signal"));
        qint64 const warning = log->icon().cacheKey();
        QVERIFY(warning != normal);
        state(Activity::Started);
        // Compared with the warning's key and not with the normal one: an equal icon that is built
        // anew may have another cache key.
        QVERIFY(log->icon().cacheKey() != warning);
    }

    void theLogOpensAsAPopup()
    {
        ActivityNotifierWidget strip(fixture->application());
        strip.show();
        // Goes through the manager's report() this time, unlike the helper above, and so has no
        // time stamp of its own to check.
        activities()->report(ActivityStatus::Information, QStringLiteral("Connect"),
                             QStringLiteral("KV-900 connected"));
        fixture->command("Varnelle.View.ActivityLog")->trigger();
        // The popup is looked up only after the command has run, and among the strip's children,
        // so the strip must outlive it.
        auto *popup = strip.findChild<PopupWidget *>(QStringLiteral("ActivityLogPopup"));
        QVERIFY(popup);
        QTRY_VERIFY(popup->isVisible());
        auto *log = popup->findChild<ActivityWidget *>();
        QVERIFY(log);
        QCOMPARE(log->size(), QSize(500, 200));
        QVERIFY(SidebarTesting::saveScreenshot(popup, QStringLiteral("activity-log")));
        popup->close();
    }
};

VISTREL_TEST(TestActivityPanel)
#include "tst_activitypanel.moc"
