/*
 * Tests the framework from its entry object down to the action manager. The entry must register
 * meta types under their short and qualified names and make serializable classes creatable by
 * name; values of the registered types must then survive a trip through a data stream. The
 * remaining tests pin down rules that callers rely on: how closing locks add up, when a named path
 * counts as changed, which action an identifier leads to and how a shortcut is appended to a tool
 * tip.
 */
#include <corvane/testing/shelltesting.h>

#include <corvane/activities/activity.h>
#include <corvane/corvane.h>
#include <corvane/devices/daqmanager.h>
#include <corvane/devices/metermanager.h>
#include <corvane/serialization/serializableobjectfactory.h>
#include <corvane/shell/actionmanager.h>
#include <corvane/shell/iapplication.h>

#include <colorimeter/lampdata.h>
#include <daq/daqunits.h>
#include <spectrane/colorimetry/colorimetry.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/colorimetry/illuminant.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/testregistry.h>

#include <QAction>
#include <QDataStream>
#include <QSignalSpy>
#include <QTest>

using namespace Application;

namespace {

// Writes the value as a QVariant and reads it back, so the stream operators registered for the
// meta type are exercised rather than those the compiler would pick for T. They must be registered
// before the call.
template<typename T> T throughStream(T const &value)
{
    // The inner block ends the writing stream before the bytes are read.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << QVariant::fromValue(value);
    }
    QVariant back;
    QDataStream in(bytes);
    in >> back;
    return back.value<T>();
}

} // namespace

// The framework's entry object, the application-services object and the
// action manager.
class tst_Framework : public QObject
{
    Q_OBJECT

private slots:
    void entryRegistersTypesAndClasses()
    {
        // Success must work without an error string (null) and must leave a given one untouched.
        Application::Corvane entry;
        QVERIFY(entry.initialize(QStringList { "--anything" }, nullptr));
        QString untouched = "x";
        QVERIFY(entry.initialize(QStringList(), &untouched));
        QCOMPARE(untouched, QString("x"));
        // qt_metacast() with an interface identifier gives null unless the class declares that
        // interface to the meta-object system.
        QVERIFY(entry.qt_metacast("tesmira.IPlugin/1.0"));

        // Both spellings must lead to one type id, because Qt looks types up by the name as it is
        // written in a signal or slot signature.
        QCOMPARE(QMetaType::type("Activity::ActivityState"),
                 QMetaType::type("Application::Activity::ActivityState"));
        // Two unregistered names would both give UnknownType and compare equal, so the comparison
        // above needs this check as well.
        QVERIFY(QMetaType::type("Activity::ActivityState") != QMetaType::UnknownType);
        QCOMPARE(QMetaType::type("IMeasurementList"),
                 QMetaType::type("Application::IMeasurementList"));
        QCOMPARE(QMetaType::type("Meter::MeterList"), qMetaTypeId<Meter::MeterList>());
        for (char const *name :
             { "Spectrane::Tristimulus", "Spectrane::ColorMatchingFunctionPtr",
               "Meter::IReadingPtr", "Meter::MeterStatus", "Meter::IChannel::ChannelPtr",
               "Colorimeter::LampData", "Daq::DaqUnits", "Application::IMeasurementPtr",
               "Application::MeasurementList", "Application::ActivityStatus",
               "Application::MeterInfo" })
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);

        // The caller owns what the factory creates, hence the unique_ptr around each object.
        std::unique_ptr<QObject> meters(
            SerializableObjectFactory::createObject("Application::MeterManager"));
        QVERIFY(qobject_cast<MeterManager *>(meters.get()));
        QVERIFY(meters->qt_metacast("tesmira.core.ISerializable/1.0"));
        std::unique_ptr<QObject> daqs(
            SerializableObjectFactory::createObject("Application::DaqManager"));
        QVERIFY(qobject_cast<DaqManager *>(daqs.get()));
        // A class that is not registered gives null instead of an object.
        QVERIFY(!SerializableObjectFactory::createObject("Application::CaptureActivity"));
        std::unique_ptr<QObject> reading(
            SerializableObjectFactory::createObject("Colorimeter::TristimulusReading"));
        QVERIFY(reading);
        std::unique_ptr<QObject> project(
            SerializableObjectFactory::createObject("Application::MeasurementProject"));
        QVERIFY(project);
    }

    void valuesTravelThroughStreams()
    {
        // A QVariant can only stream a custom type whose operators are registered, so the
        // framework is set up before the first value is written.
        ShellTesting::initializeFramework();
        Spectrane::Spectrum const spectrum = Spectrane::Colorimetry::blackbodySpectrum(3000.0);
        QCOMPARE(throughStream(spectrum), spectrum);
        Spectrane::Tristimulus const xyz(12.5, 10.0, 3.25);
        QCOMPARE(throughStream(xyz), xyz);
        Spectrane::ColorProfile const profile;
        QCOMPARE(throughStream(profile), profile);
        Spectrane::ColorMatchingFunction const cmf;
        QCOMPARE(throughStream(cmf), cmf);
        Colorimeter::LampData const lamp;
        QCOMPARE(throughStream(lamp), lamp);
        Daq::DaqUnits const units;
        QCOMPARE(throughStream(units), units);
        // The illuminant is checked by the stream's status and the type id that comes back, not by
        // comparing values.
        QVariant const illuminant = QVariant::fromValue(Spectrane::Illuminant());
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out << illuminant;
        }
        QVariant back;
        QDataStream in(bytes);
        in >> back;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(back.userType(), illuminant.userType());
    }

    void closingLockAndNamedPaths()
    {
        // Locks are counted, and an unlock without a lock is not saved up. From 0, true stays at 0
        // and false gives 1, so closing is refused; a second false gives 2 and true gives 1, still
        // refused. The last unlock brings it back to 0.
        ShellTesting::ShellApplication application;
        QVERIFY(application.canClose());
        QVERIFY(!application.canCapture());
        // canCapture() is false here, so both calls have nothing to start and must simply return.
        application.capture();
        application.launch();
        application.setAllowClosing(true);
        application.setAllowClosing(false);
        QVERIFY(!application.canClose());
        application.setAllowClosing(false);
        application.setAllowClosing(true);
        QVERIFY(!application.canClose());
        // Called by name and without an argument, the method must be found through its default
        // argument, which has to mean true for the last lock to go.
        QVERIFY(QMetaObject::invokeMethod(&application, "setAllowClosing"));
        QVERIFY(application.canClose());

        // Setting the same path twice reports one change, since the second call alters nothing.
        QSignalSpy changed(&application, &IApplication::namedPathChanged);
        application.setNamedPath("CalibrationStorage", "/data");
        application.setNamedPath("CalibrationStorage", "/data");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QString("CalibrationStorage"));
        QCOMPARE(application.namedPath("CalibrationStorage"), QString("/data"));
        // A name never set already reads as empty, so setting it to an empty path is no change; a
        // null name is ignored. The count therefore stays at 1.
        application.setNamedPath("Empty", QString(""));
        application.setNamedPath(QString(), "/x");
        QCOMPARE(changed.count(), 1);
        QVERIFY(application.namedPath("Empty").isEmpty());
        QVERIFY(application.namedPath(QString()).isNull());
    }

    void actionsAreSharedByIdentifier()
    {
        ActionManager manager;
        QAction a(nullptr), b(nullptr);
        QSignalSpy listChanged(&manager, &ActionManager::actionListChanged);
        QSignalSpy added(&manager, &ActionManager::actionAdded);
        // The second registration under an identifier replaces the first, and both are reported.
        manager.registerAction(&a, "Varnelle.Meter.Read");
        manager.registerAction(&b, "Varnelle.Meter.Read");
        QCOMPARE(listChanged.count(), 2);
        QCOMPARE(added.count(), 2);
        QCOMPARE(added.at(1).at(0).toString(), QString("Varnelle.Meter.Read"));
        QCOMPARE(manager.action("Varnelle.Meter.Read"), &b);
        // An action can only give up an identifier it still holds: b has taken this one over, so
        // removing a changes nothing.
        manager.unregisterAction(&a, "Varnelle.Meter.Read");
        QCOMPARE(manager.action("Varnelle.Meter.Read"), &b);
        // Identifiers are case-sensitive, and an unknown one gives null.
        QVERIFY(!manager.action("varnelle.meter.read"));
        QVERIFY(!manager.action("Varnelle.Program"));
        // An action that lost one identifier can be registered under another; the manager now
        // holds b for reading and a for help.
        manager.registerAction(&a, "Varnelle.Help.About");
        QCOMPARE(manager.actions().size(), 2);
        manager.unregisterAction(&b, "Varnelle.Meter.Read");
        manager.unregisterAction(nullptr, "Varnelle.None");
        QCOMPARE(manager.actions(), QList<QAction *> { &a });
        // The three signals come from the three registrations; none of the unregister calls adds
        // one, not even the one that removes b.
        QCOMPARE(listChanged.count(), 3);
    }

    void toolTipsShowTheShortcut()
    {
        // Without a shortcut the span is still appended, just empty.
        QCOMPARE(ActionManager::stringWithAppendedShortcut("Read", QKeySequence()),
                 QString("Read <span style=\"color: gray; font-size: small\"></span>"));
        // The native text differs between platforms, so the expected string is built with the same
        // conversion instead of being spelled out.
        QCOMPARE(ActionManager::stringWithAppendedShortcut("Read", QKeySequence("Ctrl+R")),
                 "Read <span style=\"color: gray; font-size: small\">"
                     + QKeySequence("Ctrl+R").toString(QKeySequence::NativeText) + "</span>");
    }
};

VISTREL_TEST(tst_Framework)
#include "tst_framework.moc"
