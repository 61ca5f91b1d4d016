// The calibration editors' forms as they are laid out: each editor bound to
// a served simulated meter, shown at a fixed size, and its picture (every
// widget with its texts, geometry, visibility, size hints and layouts, then
// each page of its stack shown in turn) compared with the stored one in
// forms/. A form rebuilt another way (from a designer file) must give the
// same picture: what a user sees, and the room the Calibrate page asks for,
// stay as they were.
#include "referenceeditortesting.h"

#include <testsupport/formpicture.h>

#include <mendora/editors/absolutecalibrationeditor.h>
#include <mendora/editors/darkcalibrationeditor.h>
#include <mendora/editors/exposurelinearitycalibrationeditor.h>
#include <mendora/editors/offsetcalibrationeditor.h>
#include <mendora/editors/radiometriccalibrationeditor.h>
#include <mendora/editors/rangecalibrationeditor.h>
#include <mendora/editors/responsivitycalibrationeditor.h>
#include <mendora/editors/straylightcalibrationeditor.h>
#include <mendora/editors/wavelengthcalibrationeditor.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QStackedWidget>

#include <functional>

using namespace MendoraTest;

using EditorMaker
    = std::function<Calibrator::ICalibrationEditor *(Calibrator::CalibrationApplication *)>;
Q_DECLARE_METATYPE(EditorMaker)

class EditorFormsTest : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    template<typename Editor> static EditorMaker maker()
    {
        return [](Calibrator::CalibrationApplication *application) {
            return new Editor(application, nullptr);
        };
    }

private slots:
    void pictureStaysAsStored_data()
    {
        QTest::addColumn<EditorMaker>("make");
        QTest::addColumn<bool>("ranges");
        QTest::addColumn<QString>("file");
        QTest::newRow("dark") << maker<Calibrator::DarkCalibrationEditor>() << false
                              << QStringLiteral("dark.txt");
        QTest::newRow("responsivity") << maker<Calibrator::ResponsivityCalibrationEditor>() << false
                                      << QStringLiteral("responsivity.txt");
        QTest::newRow("offset") << maker<Calibrator::OffsetCalibrationEditor>() << false
                                << QStringLiteral("offset.txt");
        QTest::newRow("stray light") << maker<Calibrator::StraylightCalibrationEditor>() << false
                                     << QStringLiteral("straylight.txt");
        QTest::newRow("wavelength") << maker<Calibrator::WavelengthCalibrationEditor>() << false
                                    << QStringLiteral("wavelength.txt");
        QTest::newRow("range") << maker<Calibrator::RangeCalibrationEditor>() << true
                               << QStringLiteral("range.txt");
        QTest::newRow("radiometric") << maker<Calibrator::RadiometricCalibrationEditor>() << false
                                     << QStringLiteral("radiometric.txt");
        QTest::newRow("absolute") << maker<Calibrator::AbsoluteCalibrationEditor>() << false
                                  << QStringLiteral("absolute.txt");
        QTest::newRow("exposure linearity")
            << maker<Calibrator::ExposureLinearityCalibrationEditor>() << false
            << QStringLiteral("exposurelinearity.txt");
    }

    // The editor as it opens, then each page of its stack brought to the
    // front: the picture of each equals the stored one.
    void pictureStaysAsStored()
    {
        QFETCH(EditorMaker, make);
        QFETCH(bool, ranges);
        QFETCH(QString, file);
        IsolatedHome home;
        QTemporaryDir storage;
        Calibrator::CalibrationApplication application;
        {
            // A KV-410 with four ranges for the range editor, else a KV-610
            // with an objective.
            KVImages::CalibrationElements elements;
            if (ranges)
                elements.ranges = { { "A", 0 }, { "B", 1 }, { "C", 2 }, { "D", 3 } };
            else
                elements.accessories = { { "Objective", 0, 0, 0 } };
            ReferenceBench bench(ranges ? KVImages::kv410("12345") : KVImages::kv610("12345"),
                                 elements);
            QVERIFY(bench.listening);
            QVERIFY(bench.meter->open());
            std::unique_ptr<Calibrator::ICalibrationEditor> editor(make(&application));
            editor->setStorageLocation(storage.path());
            editor->ContainsMeter::setMeter(bench.meter);
            editor->resize(1100, 760);
            editor->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
            QString picture = TestSupport::FormPicture::of(editor.get());
            auto *stack = editor->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
            QVERIFY(stack);
            for (int page = 0; page < stack->count(); ++page) {
                stack->setCurrentIndex(page);
                picture += QStringLiteral("page %1 in front:\n").arg(page)
                    + TestSupport::FormPicture::of(stack->widget(page));
            }
            QString difference;
            QVERIFY2(TestSupport::FormPicture::matches(
                         picture, QStringLiteral(TEST_SOURCE_DIR "/editors/tests/forms/") + file,
                         &difference),
                     qPrintable(difference));
            editor.reset();
        }
    }
};

VISTREL_TEST(EditorFormsTest)
#include "tst_editorforms.moc"
