// The table the Calibrate mode makes its editors from: a maker is kept for
// each calibration process from dark to absolute, under the process type's
// number the meter stores, and refused for any other type.
#include "mendoratesting.h"

#include <mendora/base/calibrationeditortypes.h>

#include <testsupport/testregistry.h>

#include <QScopeGuard>

class EditorTypesTest : public QObject
{
    Q_OBJECT

private slots:
    void kept_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("kept");
        // The process numbers as the meter stores them.
        QTest::newRow("none") << -1 << false;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("dark") << 1 << true;
        QTest::newRow("wavelength") << 5 << true;
        QTest::newRow("absolute") << 9 << true;
        QTest::newRow("level") << 10 << false;
    }

    void kept()
    {
        QFETCH(int, stored);
        QFETCH(bool, kept);
        auto const type = Colorimeter::CalibrationType(stored);
        int made = 0;
        auto const unregister = qScopeGuard(
            [type] { Calibrator::CalibrationEditorTypes::registerEditor(type, nullptr); });
        QCOMPARE(Calibrator::CalibrationEditorTypes::registerEditor(
                     type,
                     [&made](Application::IApplication *, QWidget *) {
                         ++made;
                         return nullptr;
                     }),
                 kept);
        QCOMPARE(Calibrator::CalibrationEditorTypes::hasEditor(type), kept);
        QVERIFY(!Calibrator::CalibrationEditorTypes::createEditor(type, nullptr, nullptr));
        QCOMPARE(made, kept ? 1 : 0);

        // An empty maker takes the type out again.
        QCOMPARE(Calibrator::CalibrationEditorTypes::registerEditor(type, nullptr), kept);
        QVERIFY(!Calibrator::CalibrationEditorTypes::hasEditor(type));
    }
};

VISTREL_TEST(EditorTypesTest)
#include "tst_editortypes.moc"
