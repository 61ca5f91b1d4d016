/*
 * Checks the meter holder's hook and the changed flag of the setup page. Holder records each hook
 * call with the meter held at that moment, which shows that the old meter is still in place when
 * it is let go and the new one when it is taken.
 */
#include <corvane/testing/shelltesting.h>

#include <corvane/devices/containsmeter.h>
#include <corvane/devices/metersetupwidget.h>

#include <testsupport/testregistry.h>

#include <QSignalSpy>
#include <QTest>

using namespace Application;

namespace {

// Notes each hook call with the meter held during the call.
class Holder : public ContainsMeter
{
public:
    void meterChanged(bool taken) override { calls << qMakePair(taken, meter().data()); }
    // Raw pointers, so that the record itself keeps no meter alive and the weak pointer check
    // below stays meaningful.
    QList<QPair<bool, Meter::IMeter *>> calls;
};

class SetupPage : public MeterSetupWidget
{
    Q_OBJECT

public:
    bool apply() override { return true; }
    bool reset() override { return true; }
};

using Calls = QList<QPair<bool, Meter::IMeter *>>;

} // namespace

class tst_Holders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { ShellTesting::initializeFramework(); }

    void holderCallsItsHook()
    {
        Meter::MeterPtr const a = ShellTesting::kv900(false);
        Meter::MeterPtr const b = ShellTesting::kv900(false);
        Holder holder;
        holder.setMeter(Meter::MeterPtr());
        QVERIFY(holder.calls.isEmpty());
        holder.setMeter(a);
        QCOMPARE(holder.calls, Calls({ { true, a.data() } }));
        holder.setMeter(a);
        QCOMPARE(holder.calls.size(), 1);
        holder.setMeter(b);
        // A swap makes two calls: false with a still held, then true with b.
        QCOMPARE(holder.calls.mid(1), Calls({ { false, a.data() }, { true, b.data() } }));
        holder.setMeter(Meter::MeterPtr());
        QCOMPARE(holder.calls.mid(3), Calls({ { false, b.data() } }));
        QVERIFY(!holder.meter());

        // The holder keeps its meter alive until it lets go.
        QWeakPointer<Meter::IMeter> weak;
        {
            // Outside this block the holder has the last strong reference.
            Meter::MeterPtr const only = ShellTesting::kv900(false);
            weak = only;
            holder.setMeter(only);
        }
        QVERIFY(weak.toStrongRef());
        // Taking a releases that reference, so the weak pointer can no longer be turned into a
        // strong one.
        holder.setMeter(a);
        QVERIFY(!weak.toStrongRef());
    }

    void setupChangedOnlyOnChange()
    {
        SetupPage page;
        QSignalSpy changed(&page, &MeterSetupWidget::setupChanged);
        // The flag starts as false, so this is no change.
        page.setSetupChanged(false);
        QCOMPARE(changed.count(), 0);
        page.setSetupChanged(true);
        page.setSetupChanged(true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(page.hasSetupChanged());
        page.setSetupChanged(false);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toBool(), false);
    }
};

VISTREL_TEST(tst_Holders)
#include "tst_holders.moc"
