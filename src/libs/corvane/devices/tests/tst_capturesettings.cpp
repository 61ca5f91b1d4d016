/*
 * Checks the capture settings twice: on a CaptureSettings object of its own, through a table of
 * steps run in sequence, and on the object a MeterManager hands out. The second test counts the
 * signals on the manager, reads the values back through it and sees a refusal stop a capture.
 */
#include <corvane/devices/capturesettings.h>
#include <corvane/devices/metermanager.h>

#include <testsupport/testregistry.h>

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace Application;

class tst_CaptureSettings : public QObject
{
    Q_OBJECT

private slots:
    // Each step changes one setting from the state the previous steps left;
    // a signal tells each change once and a setting set to what it holds
    // says nothing. A refusal counts only while the timer is on.
    void eachChangeToldOnce()
    {
        using Step = std::function<void(CaptureSettings &)>;
        // One step: the change to make, how often the two signals must fire during it, and what
        // timerSettingsTaken() must return afterwards.
        struct Case
        {
            char const *what;
            Step step;
            int linkSignals;
            int timerSignals;
            bool taken;
        };
        // The order matters. The refusal is stored while the timer is off, so it still counts as
        // taken; "timer on" then turns taken to false without a new refusal, and "refusal gone"
        // turns it back with the timer still on.
        Case const cases[] = {
            { "link off", [](CaptureSettings &s) { s.setLinkMeters(false); }, 1, 0, true },
            { "link off again", [](CaptureSettings &s) { s.setLinkMeters(false); }, 0, 0, true },
            { "refusal, timer off",
              [](CaptureSettings &s) { s.setTimerSettingsRefusal("Repeat: not a number"); }, 0, 1,
              true },
            { "timer on", [](CaptureSettings &s) { s.setTimerEnabled(true); }, 0, 1, false },
            { "timer on again", [](CaptureSettings &s) { s.setTimerEnabled(true); }, 0, 0, false },
            { "same refusal",
              [](CaptureSettings &s) { s.setTimerSettingsRefusal("Repeat: not a number"); }, 0, 0,
              false },
            { "refusal gone", [](CaptureSettings &s) { s.setTimerSettingsRefusal(QString()); }, 0,
              1, true },
            { "pause and count", [](CaptureSettings &s) { s.setDelay(2.5), s.setRepeat(3); }, 0, 0,
              true },
            { "link on", [](CaptureSettings &s) { s.setLinkMeters(true); }, 1, 0, true },
        };
        CaptureSettings settings;
        QVERIFY(settings.linkMeters());
        QVERIFY(!settings.isTimerEnabled());
        QVERIFY(settings.timerSettingsTaken());
        QCOMPARE(settings.repeat(), -1);
        QCOMPARE(settings.delay(), 0.0);
        for (Case const &c : cases) {
            // New spies for each step start at zero, so the counts belong to this step alone.
            QSignalSpy link(&settings, &CaptureSettings::linkMetersChanged);
            QSignalSpy timer(&settings, &CaptureSettings::timerChanged);
            c.step(settings);
            QVERIFY2(link.count() == c.linkSignals, c.what);
            QVERIFY2(timer.count() == c.timerSignals, c.what);
            QVERIFY2(settings.timerSettingsTaken() == c.taken, c.what);
        }
        QCOMPARE(settings.delay(), 2.5);
        QCOMPARE(settings.repeat(), 3);
    }

    // The widgets that show the settings watch the registry's signals: a
    // change made on the settings object reaches them once, and the
    // registry reads what the object holds.
    void registrySeesTheSettings()
    {
        MeterManager manager;
        CaptureSettings *const settings = manager.captureSettings();
        QVERIFY(settings);
        QSignalSpy link(&manager, &MeterManager::linkMetersChanged);
        QSignalSpy timer(&manager, &MeterManager::timerChanged);
        settings->setLinkMeters(false);
        settings->setTimerEnabled(true);
        settings->setTimerSettingsRefusal("On completion: too long");
        settings->setDelay(12.0);
        settings->setRepeat(7);
        QCOMPARE(link.count(), 1);
        // One signal for switching the timer on and one for the refusal; the delay and the repeat
        // count add none.
        QCOMPARE(timer.count(), 2);
        QVERIFY(!manager.linkMeters());
        QVERIFY(manager.isTimerEnabled());
        QVERIFY(!settings->timerSettingsTaken());
        QCOMPARE(manager.delay(), 12.0);
        QCOMPARE(manager.repeat(), 7);
        QString refusal;
        // No meter was added, so the list would be empty anyway: it is the text in refusal that
        // shows the timer settings stopped the capture.
        QVERIFY(manager.captureMeters(true, &refusal).isEmpty());
        QVERIFY2(refusal.contains("On completion: too long"), qPrintable(refusal));
        // The other direction: a value set through the manager lands in the same object.
        manager.setRepeat(4);
        QCOMPARE(settings->repeat(), 4);
    }
};

VISTREL_TEST(tst_CaptureSettings)
#include "tst_capturesettings.moc"
