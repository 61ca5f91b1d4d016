// The Inspect editor's form as it is laid out: bound to a served simulated
// KV-610, shown at a fixed size, and its picture (every widget with its
// texts, geometry, visibility, size hints and layouts) compared with the
// stored one in forms/. A form rebuilt another way (from a designer file)
// must give the same picture.
#include "inspecttesting.h"

#include <testsupport/formpicture.h>
#include <testsupport/shownnumbers.h>

#include <mendora/base/calibrationapplication.h>
#include <mendora/inspect/colorimeterinspecteditor.h>

#include <testsupport/testregistry.h>

using namespace MendoraTest;

class InspectFormTest : public QObject
{
    Q_OBJECT

private slots:
    void pictureStaysAsStored()
    {
        // The stored picture's numbers are written with a point.
        TestSupport::ShownLocale const shown(QLocale::c());
        IsolatedHome home;
        Calibrator::CalibrationApplication application;
        {
            auto kv = heliumKV610(259.0);
            QVERIFY(kv->meter->open());
            Calibrator::ColorimeterInspectEditor editor(&application);
            editor.setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30)); });
            editor.setMeter(kv->meter);
            editor.resize(1100, 760);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            QString difference;
            QVERIFY2(TestSupport::FormPicture::asStored(
                         &editor,
                         QStringLiteral(TEST_SOURCE_DIR "/inspect/tests/forms/inspect.txt"),
                         &difference),
                     qPrintable(difference));
        }
    }
};

VISTREL_TEST(InspectFormTest)
#include "tst_inspectform.moc"
