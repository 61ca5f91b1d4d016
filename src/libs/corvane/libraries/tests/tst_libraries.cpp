/*
 * Qt Test cases for factory and user corrections, a list of colour matching functions, a lamp data
 * mix-in and the application services. Each slot builds its own objects on the stack and checks
 * return values together with signal or hook counts, so that a refused call must also stay silent.
 * Factory corrections and serializable classes are registered through static calls, so they
 * outlive the slot that made them. For this reason one slot uses a model name of its own, and
 * another takes its class registration back.
 */
#include <corvane/testing/corvanetesting.h>

#include <corvane/devices/containslampdata.h>
#include <corvane/libraries/colormatchingfunctionmanager.h>
#include <corvane/libraries/usercorrectionmanager.h>
#include <corvane/model/domelement.h>
#include <corvane/serialization/serializableobjectfactory.h>
#include <corvane/shell/calibrationmanager.h>

#include <colorimeter/lampdata.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/rmatrix.h>

#include <testsupport/testregistry.h>

#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

using namespace Application;
using namespace CorvaneTesting;

namespace {

// Names run from "v1 0" to "v1 6" for prefix "v1" and count 7. The prefix must hold no %1 style
// marker, because the second arg() would fill it. Shared pointers compare by address, so a list
// equals another only if it holds the same objects in the same order.
UserCorrectionManager::MatrixList matrices(QString const &prefix, unsigned short version, int count)
{
    UserCorrectionManager::MatrixList list;
    for (int i = 0; i < count; ++i)
        list.append(QSharedPointer<Spectrane::RMatrix const>::create(
            QStringLiteral("%1 %2").arg(prefix).arg(i), version, Spectrane::RMatrix()));
    return list;
}

// Records the hook calls with what lampData() gave at that moment.
class Editor : public ContainsLampData
{
public:
    // Stores the raw address without owning it, so the test must keep its lamp data alive while it
    // compares the calls.
    void lampDataChanged(bool taken) override { calls.append(qMakePair(taken, lampData().data())); }
    QList<QPair<bool, Colorimeter::LampData *>> calls;
};

} // namespace

// Qt Test runs initTestCase() first and then the slots in the order of declaration, unless single
// slots are picked on the command line.
class tst_Libraries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerClasses(); }

    void calibrationRegistryAnswersEmpty()
    {
        CalibrationManager manager(nullptr);
        QVERIFY(!manager.editor(0));
        QVERIFY(!manager.currentEditor());
        CalibrationType type;
        QCOMPARE(type.id(), -1);
        QVERIFY(type.name().isEmpty() && type.description().isEmpty());
        QVERIFY(type.icon().isNull());
        // Declared after its parent, so it is destroyed first; in the reverse order the parent
        // would try to delete an object on the stack.
        ICalibrationEditor editor(&type);
        QCOMPARE(editor.parent(), &type);
    }

    // Nine matrices for version 0 and seven for version 1 of one model.
    void factoryMatrices()
    {
        // The two lists differ in length, version and names, so a lookup that mixes up versions
        // can't pass.
        UserCorrectionManager::MatrixList nine = matrices("v0", 0, 9);
        UserCorrectionManager::MatrixList seven = matrices("v1", 1, 7);
        UserCorrectionManager::registerFactoryMatrixCorrection("KV-410", 0, nine);
        UserCorrectionManager::registerFactoryMatrixCorrection("KV-410", 1, seven);
        UserCorrectionManager manager;
        QCOMPARE(UserCorrectionManager::matrixKey("KV-410", 1), QByteArray("KV-410_V1"));
        QCOMPARE(UserCorrectionManager::matrixKey("KV-410", 10), QByteArray("KV-410_V10"));
        // Version 0 adds no suffix, so the key is the bare model name.
        QCOMPARE(UserCorrectionManager::matrixKey("KV-410", 0), QByteArray("KV-410"));
        // The length of 7 keeps the zero byte and the text behind it in the array. The key stops
        // at that zero byte: "KV" plus "_V2".
        QCOMPARE(UserCorrectionManager::matrixKey(QByteArray("KV\0junk", 7), 2),
                 QByteArray("KV_V2"));
        QCOMPARE(manager.factoryMatrixCorrection("KV-410", 1), seven);
        QCOMPARE(manager.factoryMatrixCorrection("KV-410", 0), nine);
        // An unknown version gives an empty list and doesn't fall back to the matrices of version
        // 0.
        QVERIFY(manager.factoryMatrixCorrection("KV-410", 2).isEmpty());
        QVERIFY(manager.factoryMatrixCorrection("KV-420", 0).isEmpty());

        // Registering appends and doesn't drop duplicates: 2 + 2 gives 4. The manager made before
        // these calls sees them too, and creating another one afterwards leaves the count at 4.
        // The separate model name keeps the lists of KV-410 as they were.
        UserCorrectionManager::MatrixList twice = matrices("t", 3, 2);
        UserCorrectionManager::registerFactoryMatrixCorrection("KV-T", 3, twice);
        UserCorrectionManager::registerFactoryMatrixCorrection("KV-T", 3, twice);
        QCOMPARE(manager.factoryMatrixCorrection("KV-T", 3).size(), 4);
        UserCorrectionManager later;
        QCOMPARE(later.factoryMatrixCorrection("KV-T", 3).size(), 4);

        UserCorrectionManager::MatchList matches {
            QSharedPointer<Spectrane::MatchCorrection const>::create(QStringLiteral("LED"), 1, 1, 1)
        };
        // Match corrections are keyed by model alone, without a version.
        UserCorrectionManager::registerFactoryMatchCorrection("KV-410", matches);
        QCOMPARE(manager.factoryMatchCorrection("KV-410"), matches);
        QVERIFY(manager.factoryMatchCorrection("KV-420").isEmpty());
    }

    void userCorrectionsAreRefused()
    {
        UserCorrectionManager manager;
        QSignalSpy added(&manager, &UserCorrectionManager::matrixAdded);
        QVERIFY(!manager.addMatrix("KV-410", QSharedPointer<Spectrane::RMatrix>::create()));
        // In a full run KV-410 already has factory matrices by now; they must not show up among
        // the user corrections.
        QVERIFY(manager.matrixCorrection("KV-410").isEmpty());
        QVERIFY(!manager.removeMatrix("KV-410", 0));
        QVERIFY(!manager.addMatch("KV-410", QSharedPointer<Spectrane::MatchCorrection>::create()));
        QVERIFY(manager.matchCorrection("KV-410").isEmpty());
        QVERIFY(manager.saveState().isEmpty());
        QCOMPARE(added.count(), 0);
    }

    void colorMatchingFunctions()
    {
        ColorMatchingFunctionManager manager;
        auto const cmf = QSharedPointer<Spectrane::ColorMatchingFunction>::create();
        QSignalSpy added(&manager, &ColorMatchingFunctionManager::colorMatchingFunctionAdded);
        QSignalSpy removed(&manager, &ColorMatchingFunctionManager::colorMatchingFunctionRemoved);
        QSignalSpy reset(&manager, &ColorMatchingFunctionManager::reset);
        QVERIFY(manager.addColorMatchingFunction(cmf));
        // The same pointer is refused the second time, and so is a null one; neither adds an entry
        // or emits a signal.
        QVERIFY(!manager.addColorMatchingFunction(cmf));
        QVERIFY(!manager.addColorMatchingFunction(ColorMatchingFunctionManager::FunctionPtr()));
        QCOMPARE(manager.colorMatchingFunctions().size(), 1);
        QCOMPARE(added.count(), 1);
        // Another object built in the same way is not taken for the stored one.
        QVERIFY(!manager.removeColorMatchingFunction(
            QSharedPointer<Spectrane::ColorMatchingFunction>::create()));
        QCOMPARE(removed.count(), 0);
        QVERIFY(manager.removeColorMatchingFunction(cmf));
        QCOMPARE(removed.count(), 1);
        // The list is already empty here, yet clearing it still has to emit reset.
        manager.clear();
        QCOMPARE(reset.count(), 1);

        // The class is not registered by the framework: its own state is of
        // an unknown class then.
        QByteArray const bytes = manager.saveState();
        // Saving works without the registration, but restoring needs it. A failed restore must not
        // emit reset, so the count stays at 1 until the same bytes are accepted below.
        QVERIFY(!manager.restoreState(bytes));
        QVERIFY(!manager.restoreState(QByteArray()));
        QCOMPARE(reset.count(), 1);
        SerializableObjectFactory::registerClass<ColorMatchingFunctionManager>();
        QVERIFY(manager.restoreState(bytes));
        QCOMPARE(reset.count(), 2);
        // The table of constructors is shared by the whole process; an entry left in it would let
        // later restores of this class succeed.
        SerializableObjectFactory::constructors().remove(
            "Application::ColorMatchingFunctionManager");
    }

    void lampDataMixIn()
    {
        auto const a = QSharedPointer<Colorimeter::LampData>::create();
        auto const b = QSharedPointer<Colorimeter::LampData>::create();
        Editor editor;
        // Going from null to null is no change, so the hook stays quiet.
        editor.setLampData(QSharedPointer<Colorimeter::LampData>());
        QVERIFY(editor.calls.isEmpty());
        editor.setLampData(a);
        editor.setLampData(a);
        QCOMPARE(editor.calls.size(), 1);
        editor.calls.clear();
        // A swap calls the hook twice: with false while lampData() still gives the old object,
        // then with true once it gives the new one. Setting null afterwards makes only the first
        // of these calls.
        editor.setLampData(b);
        QCOMPARE(editor.calls.size(), 2);
        QCOMPARE(editor.calls.at(0), qMakePair(false, a.data()));
        QCOMPARE(editor.calls.at(1), qMakePair(true, b.data()));
        editor.calls.clear();
        editor.setLampData(QSharedPointer<Colorimeter::LampData>());
        QCOMPARE(editor.calls.size(), 1);
        QCOMPARE(editor.calls.at(0), qMakePair(false, b.data()));
        QVERIFY(!editor.lampData());
    }

    void applicationServices()
    {
        TestApplication application;
        QVERIFY(!application.canCapture());
        QVERIFY(application.canClose());
        application.capture();
        application.launch();
        // Blocks are counted: two calls with false and one with true leave one block, which the
        // call without an argument lifts. A surplus true isn't saved up, so a single false after
        // it blocks closing again.
        application.setAllowClosing(false);
        application.setAllowClosing(false);
        application.setAllowClosing(true);
        QVERIFY(!application.canClose());
        application.setAllowClosing();
        QVERIFY(application.canClose());
        application.setAllowClosing(true);
        application.setAllowClosing(false);
        QVERIFY(!application.canClose());

        QSignalSpy changed(&application, &IApplication::namedPathChanged);
        // Only the first of these four calls emits the signal. The second repeats the value, the
        // third sets an empty path where none was set, and the fourth has a null name and stores
        // nothing.
        application.setNamedPath(QStringLiteral("CalibrationStorage"), QStringLiteral("/data"));
        application.setNamedPath(QStringLiteral("CalibrationStorage"), QStringLiteral("/data"));
        application.setNamedPath(QStringLiteral("Other"), QString(""));
        application.setNamedPath(QString(), QStringLiteral("/x"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("CalibrationStorage"));
        QCOMPARE(application.namedPath(QStringLiteral("CalibrationStorage")),
                 QStringLiteral("/data"));
        QVERIFY(application.namedPath(QStringLiteral("Other")).isEmpty());
        QVERIFY(application.namedPath(QString()).isNull());

        TestWorkspace workspace(&application);
        QCOMPARE(workspace.application(), &application);

        // The base element writes nothing, not even an empty tag for the name it is given.
        DomElement element;
        QXmlStreamReader reader(QStringLiteral("<a/>"));
        element.read(reader);
        QString text;
        QXmlStreamWriter writer(&text);
        element.write(writer, QStringLiteral("a"));
        QVERIFY(text.isEmpty());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
VISTREL_TEST(tst_Libraries)
#include "tst_libraries.moc"
