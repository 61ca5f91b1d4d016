// The calibration matrix wizard, the matrix test wizard and the reference
// meter page, driven by clicks and typed fields: the page flow with and
// without reference meters, captures with the simulated KV-410 (type 101)
// and a simulated spectroradiometer (type 102) as reference, the matrix the
// final page shows and Finish hands out, points without a solution, failed
// captures, the deviation table, and a capture cut short by the user.

#include "fakecolorimeter.h"
#include "sondreltesting.h"

#include <kvimages.h>
#include <kvsimulator.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <sondrel/correction/fourcolormatrixwizard.h>
#include <sondrel/correction/matrixreferencemeterpage.h>
#include <sondrel/correction/matrixtestwizard.h>
#include <sondrel/correction/matrixwizardpages.h>
#include <sondrel/toolvaneapplication.h>

#include <colorimeter/icolorimeter.h>
#include <colorimeter/ireadings.h>
#include <spectrane/corrections/fourcolormatrix.h>

#include <utils/fields/typedfield.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cmath>

using SondrelTesting::child;
using SondrelTesting::FakeColorimeter;
using SondrelTesting::SimulatedKV;
using SondrelTesting::typeInto;

namespace {

// Describes the simulated colorimeter. The type code 1 is what the opened meter reports as
// meterType() 101, and a colour record built from this description must go to a simulator started
// with the same one.
KVImages::Meter wizardKV410()
{
    KVImages::Meter meter;
    meter.model = "KV-410";
    meter.modelNumber = 410;
    meter.serialNumber = "SIM00410";
    meter.meterTypeCode = 1;
    meter.accessories = { { "Lens", 1, 0 } };
    meter.ranges = { { "Low", 10 }, { "High", 11 } };
    return meter;
}

// The same for the spectroradiometer: code 2 comes back as meterType() 102. Model and serial
// number matter here, because the wizard joins them into the text "KV-610 (1234)" that the tests
// compare.
KVImages::Meter wizardKV610()
{
    KVImages::Meter meter;
    meter.model = "KV-610";
    meter.modelNumber = 610;
    meter.serialNumber = "1234";
    meter.meterTypeCode = 2;
    meter.accessories = { { "Lens", 1, 0 } };
    meter.ranges = { { "Normal", 10 } };
    return meter;
}

// A colour record whose CIE 1931 value has the chromaticity x, y and the
// luminance Y.
QByteArray wizardColourRecord(KVImages::Meter const &meter, double x, double y, double Y)
{
    // The inverse of the chromaticity formula: X = x * Y / y and Z = (1 - x - y) * Y / y, so y
    // must not be 0. For red (0.64, 0.33) at Y = 20, X is 38.79 and Z is 1.82; the sum is 60.61,
    // and 38.79 / 60.61 gives 0.64 back.
    QByteArray record = KVImages::colorRecord(meter, float(Y));
    float const X = float(x * Y / y);
    float const Z = float((1.0 - x - y) * Y / y);
    // The same four floats are written at both offsets, so the record holds one consistent colour
    // in either place. Changing only one of them would leave the value of the default record in
    // the other.
    for (int offset : { 812, 944 }) {
        KVImages::setF32(record, offset, X);
        KVImages::setF32(record, offset + 4, float(Y));
        KVImages::setF32(record, offset + 8, Z);
        KVImages::setF32(record, offset + 12, 0.0f);
    }
    return record;
}

// Gives a plain pointer that takes no share in the meter: it is valid only while some MeterPtr
// still holds the object, and null if the meter is no colorimeter.
Colorimeter::IColorimeter *wizardColorimeter(Meter::MeterPtr const &meter)
{
    return qobject_cast<Colorimeter::IColorimeter *>(meter.data());
}

// Reads what the meter last measured, not what was scripted. A reading that is missing or not
// tristimulus gives (0, 0), which no patch used here has, so a comparison with a patch fails
// instead of crashing.
QPointF wizardReadingXY(Meter::MeterPtr const &meter)
{
    auto reading = meter->reading().dynamicCast<Colorimeter::ITristimulusReading>();
    return reading ? reading->tristimulus(Spectrane::CIE1931_2Degree).CIExy() : QPointF();
}

// A failed QVERIFY in a helper records the failure but returns only from the helper; the calling
// test runs on. The tests therefore check currentId() after the steps that matter, to see that the
// page really changed.
void wizardNext(QWizard &wizard)
{
    QAbstractButton *next = wizard.button(QWizard::NextButton);
    QVERIFY(next->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
}

void wizardBack(QWizard &wizard)
{
    QTest::mouseClick(wizard.button(QWizard::BackButton), Qt::LeftButton);
}

// Searches the current page only, because the four colour pages use the same object names. The
// pointer stays tied to the page that was current at the call, so it has to be fetched again after
// Next or Back.
QLineEdit *wizardEdit(QWizard &wizard, char const *name)
{
    return child<QLineEdit>(wizard.currentPage(), name);
}

QPushButton *wizardButton(QWizard &wizard, char const *name)
{
    return child<QPushButton>(wizard.currentPage(), name);
}

// Presses a capture button of the wizard: the meter measures off the
// window's thread, and the capture has ended when this returns.
template<typename Wizard> void wizardCapture(Wizard &wizard, QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!wizard.isCapturing(), 20000);
}

// Types into a field and leaves it with Tab (Enter would press the
// wizard's default button).
void wizardType(QLineEdit *field, QString const &text)
{
    // The text is entered without the final Enter; the Tab that follows moves the focus on, so the
    // field sees its editing finished.
    typeInto(field, text, false);
    QTest::keyClick(field, Qt::Key_Tab);
}

// Types the reference point of the current colour page.
void wizardTypeReference(QWizard &wizard, QString const &x, QString const &y,
                         QString const &Y = QString())
{
    wizardType(wizardEdit(wizard, "lineEditReferenceCIEx"), x);
    wizardType(wizardEdit(wizard, "lineEditReferenceCIEy"), y);
    if (!Y.isEmpty())
        wizardType(wizardEdit(wizard, "lineEditReferenceY"), Y);
}

// A chromaticity without a luminance; each test picks the luminance that suits it when it scripts
// the meter.
struct WizardPatch
{
    double x, y;
};

// sRGB primaries and D65 (published chromaticities).
WizardPatch const wizardRed { 0.64, 0.33 };
WizardPatch const wizardGreen { 0.30, 0.60 };
WizardPatch const wizardBlue { 0.15, 0.06 };
WizardPatch const wizardWhite { 0.3127, 0.3290 };

// Keeps trailing zeros, so 0.329 becomes "0.3290" as the wizard's fields show it. It follows the
// default locale, which the test class sets to C; elsewhere the decimal sign could be a comma.
QString wizardFixed4(double value)
{
    return QLocale().toString(value, 'f', 4);
}

} // namespace

// The tests rely on fixed page numbers shared by both wizards: 0 is the information page, 1 the
// reference meter page, 2 to 5 are red, green, blue and white, and 6 is the final page. Values
// that a user cannot type are set through wizard fields named "m", the colour and the coordinate,
// such as "mRedCIEx". Meters are either simulated ones with a driver or scripted test
// colorimeters.
class TestCorrectionWizards : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void initTestCase() { SondrelTesting::initialize(); }

    // Without reference meters the information page leads to the red page;
    // the reference group is titled "Reference", its button hidden and its
    // fields typed.
    void withoutReferenceMeters()
    {
        Sondrel::FourColorMatrixWizard wizard;
        wizard.show();
        QCOMPARE(wizard.currentId(), 0);
        QAbstractButton *next = wizard.button(QWizard::NextButton);
        // The name is required: Next is off while it is empty and comes on as soon as one is
        // typed.
        QVERIFY(!next->isEnabled());
        wizardType(wizardEdit(wizard, "lineEditName"), QStringLiteral("Lab A"));
        QVERIFY(next->isEnabled());
        SondrelTesting::screenshot(&wizard, QStringLiteral("correction-wizard-information"));
        wizardNext(wizard);
        // Page 1 is skipped, not shown empty, because no reference meters were offered.
        QCOMPARE(wizard.currentId(), 2);
        QCOMPARE(child<QGroupBox>(wizard.currentPage(), "groupBoxReference")->title(),
                 QStringLiteral("Reference"));
        // isHidden() is true only for a widget hidden itself, so it shows that the page took the
        // button away and not merely that some parent is out of sight.
        QVERIFY(wizardButton(wizard, "pushButtonReference")->isHidden());
        QVERIFY(!wizardEdit(wizard, "lineEditReferenceCIEx")->isReadOnly());
        // The measured point is the meter's to fill: its fields look it,
        // drawn on the window's colour, not the white of the fields that
        // take typing (they looked editable and ignored what was typed).
        QColor const window = wizard.currentPage()->palette().color(QPalette::Window);
        for (char const *measured :
             { "lineEditMeasurementCIEx", "lineEditMeasurementCIEy", "lineEditMeasurementY" }) {
            QLineEdit *field = wizardEdit(wizard, measured);
            QVERIFY(field->isReadOnly());
            QCOMPARE(field->palette().color(QPalette::Base), window);
        }
        // The counterpart of the loop above: without it a theme that draws every field in the
        // window's colour would pass.
        QVERIFY(wizardEdit(wizard, "lineEditReferenceCIEx")->palette().color(QPalette::Base)
                != window);
        // No measuring meter: the red page cannot be completed.
        QVERIFY(!wizardButton(wizard, "pushButtonMeasurement")->isEnabled());
        // A complete reference is not enough on its own. The measured half is still empty, and
        // Next needs both halves.
        wizardTypeReference(wizard, QStringLiteral("0.64"), QStringLiteral("0.33"));
        QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
    }

    // The chromaticity fields keep what is typed and refuse, with the
    // reason under the field, what is above 0.9999, has a fifth decimal or
    // is no number (Qt's validator cut "0.12345" to "0.1234" and dropped
    // letters, "-" and the exponent).
    void referenceValidation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QString const range = QStringLiteral("Must be from 0 to 0.9999.");
        // An empty refusal stands for accepted text; this row shows that the upper limit itself is
        // allowed.
        QTest::newRow("largest") << QStringLiteral("0.9999") << QString();
        QTest::newRow("fifth decimal")
            << QStringLiteral("0.12345") << QStringLiteral("At most 4 decimals.");
        QTest::newRow("letters") << QStringLiteral("ab") << QStringLiteral("Not a number.");
        // A negative number parses well, so it gets the range message and not the one for text
        // that is no number.
        QTest::newRow("-3") << QStringLiteral("-3") << range;
        // Far above the range too, but the exponent is named as the reason, which tells the user
        // what to change in the typing.
        QTest::newRow("1e39") << QStringLiteral(
            "1e39") << QStringLiteral("Type the number in plain digits, without an exponent.");
    }
    void referenceValidation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        Sondrel::FourColorMatrixWizard wizard;
        // The wizard has to be on screen: isVisible() is false for a child of a window that is not
        // shown, and the check of the reason label would fail for the refused rows.
        wizard.show();
        wizardType(wizardEdit(wizard, "lineEditName"), QStringLiteral("A"));
        wizardNext(wizard);
        QLineEdit *x = wizardEdit(wizard, "lineEditReferenceCIEx");
        wizardType(x, typed);
        // Refused text must still stand in the field exactly as typed; the refusal is reported
        // beside it and never by changing the text.
        QCOMPARE(x->text(), typed);
        QCOMPARE(Utils::TypedField::refusal(x), refusal);
        QCOMPARE(Utils::TypedField::of(x)->reasonLabel()->isVisible(), !refusal.isEmpty());
    }

    // A KV-410 on the simulated meter measures the four patches; the
    // reference is typed. Reference equal to the measurement with twice the
    // white luminance gives 2 on the diagonal; Finish hands out that matrix
    // under the name cut to the meter's 26 characters and the supported
    // version.
    void wizardOnSimulatedMeter()
    {
        KVImages::Meter const description = wizardKV410();
        SimulatedKV kv(description, "KV-410");
        QVERIFY(kv.isListening());
        QVERIFY(kv.meter->open());
        QCOMPARE(kv.meter->meterType(), short(101));
        Colorimeter::IColorimeter *meter = wizardColorimeter(kv.meter);
        QCOMPARE(meter->maximumMatrixNameLength(), short(26));

        Sondrel::FourColorMatrixWizard wizard;
        // The meter has to be set before the name is typed, because the limit of 26 characters
        // that the refusal quotes is the meter's own.
        wizard.setMeasurementMeterShared(kv.meter);
        wizard.setSupportedMatrixVersion(1);
        wizard.show();
        QString const longName = QStringLiteral("A name of thirty characters..");
        // The text has 29 characters; the "!" added below makes it 30, the count that the refusal
        // must name.
        QCOMPARE(longName.size(), 30 - 1);
        // Longer than the meter keeps: refused whole with the limit, never
        // cut; the one that fits goes on.
        QLineEdit *name = wizardEdit(wizard, "lineEditName");
        wizardType(name, longName + QLatin1Char('!'));
        QCOMPARE(name->text(), longName + QLatin1Char('!'));
        QCOMPARE(Utils::TypedField::refusal(name),
                 QStringLiteral("At most 26 characters, not 30."));
        QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
        // The first 26 characters end in "character", without the "s" and the two dots. That is
        // the name expected on the finished matrix.
        wizardType(name, longName.left(26));
        wizardNext(wizard);

        struct Step
        {
            WizardPatch patch;
            char const *name;
        };
        Step const steps[] = { { wizardRed, "red" },
                               { wizardGreen, "green" },
                               { wizardBlue, "blue" },
                               { wizardWhite, "white" } };
        for (Step const &step : steps) {
            // Page 5 is white. It is measured at Y = 50 and its reference typed as 100, which is
            // where the factor 2 comes from; the primaries are measured at 20 and get no typed
            // luminance.
            bool const white = wizard.currentId() == 5;
            kv.simulator->setColorRecord(
                wizardColourRecord(description, step.patch.x, step.patch.y, white ? 50.0 : 20.0));
            QPushButton *capture = wizardButton(wizard, "pushButtonMeasurement");
            QVERIFY(capture->isEnabled());
            wizardCapture(wizard, capture);
            // The reference is typed from the value read back and not from the patch, since the
            // record stores 32-bit floats. Both halves of the page then hold the same four
            // decimals, and the matrix has nothing but the luminance to correct.
            QPointF const xy = wizardReadingXY(kv.meter);
            QVERIFY(std::fabs(xy.x() - step.patch.x) < 1e-4);
            QCOMPARE(wizardEdit(wizard, "lineEditMeasurementCIEx")->text(), wizardFixed4(xy.x()));
            QCOMPARE(wizardEdit(wizard, "lineEditMeasurementCIEy")->text(), wizardFixed4(xy.y()));
            // Checked between the capture and the typing: a measurement without a reference must
            // not let the user go on.
            QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
            wizardTypeReference(wizard, wizardFixed4(xy.x()), wizardFixed4(xy.y()),
                                white ? QStringLiteral("100") : QString());
            if (white)
                QCOMPARE(wizardEdit(wizard, "lineEditMeasurementY")->text(), QStringLiteral("50"));
            SondrelTesting::screenshot(
                &wizard, QStringLiteral("correction-wizard-") + QLatin1String(step.name));
            wizardNext(wizard);
        }
        QCOMPARE(wizard.currentId(), 6);
        QWizardPage *final = wizard.currentPage();
        SondrelTesting::screenshot(&wizard, QStringLiteral("correction-wizard-final"));
        // The labels run row by row, so indices 0, 4 and 8 are the diagonal. With equal
        // chromaticities the reference XYZ is twice the measured one, for white about (95.0, 100,
        // 108.9) against (47.5, 50, 54.5), which gives 2 times the identity.
        for (int i = 0; i < 9; ++i) {
            QString const name = QStringLiteral("labelRMatrix%1").arg(i);
            QLabel *label = final->findChild<QLabel *>(name);
            QVERIFY(label);
            // QCOMPARE on doubles allows only a relative error, so next to 0 it allows none: the
            // labels off the diagonal must read as exactly zero.
            QCOMPARE(QLocale().toDouble(label->text()), i % 4 == 0 ? 2.0 : 0.0);
        }
        QAbstractButton *finish = wizard.button(QWizard::FinishButton);
        QVERIFY(finish->isEnabled());
        QTest::mouseClick(finish, Qt::LeftButton);
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QSharedPointer<Spectrane::RMatrix> const made = wizard.matrix();
        QVERIFY(made);
        // The matrix is handed out through its base type but must still be a four-colour one
        // underneath.
        QVERIFY(made.dynamicCast<Spectrane::FourColorMatrix>());
        QCOMPARE(made->name(), QStringLiteral("A name of thirty character"));
        QCOMPARE(made->version(), (unsigned short)1);
        for (unsigned r = 0; r < 3; ++r) {
            // The stored coefficients are compared with a tolerance, as they come out of a matrix
            // inversion in floating point.
            for (unsigned c = 0; c < 3; ++c)
                QVERIFY(std::fabs((*made)(r, c) - (r == c ? 2.0 : 0.0)) < 1e-4);
        }
        kv.meter->close();
    }

    // With test colorimeters: the measuring one (type 101) and an open
    // type-102 "KV-610" with serial "1234" as reference, each capturing the
    // four patches. The same points give the identity; measured primaries
    // on one line give no matrix and Finish stays off.
    void wizardOverTestColorimeters_data()
    {
        QTest::addColumn<bool>("collinear");
        QTest::newRow("same points") << false;
        QTest::newRow("collinear measured primaries") << true;
    }
    void wizardOverTestColorimeters()
    {
        QFETCH(bool, collinear);
        auto *measuring = new FakeColorimeter(101, "KV-410", "F0001");
        auto *reference = new FakeColorimeter(102, "KV-610", "1234");
        // The shared pointers own the two meters; the raw ones are kept only to script and count.
        // They are declared before the wizard, so the meters outlive it.
        Meter::MeterPtr measuringMeter(measuring), referenceMeter(reference);
        WizardPatch const patches[] = { wizardRed, wizardGreen, wizardBlue, wizardWhite };
        // Each script() call queues one reading, and the captures use them up in this order. The
        // list must therefore follow the order of the pages: red, green, blue, white.
        for (WizardPatch const &patch : patches) {
            // Compares addresses to find green and blue. In the collinear case both get red's y,
            // so the measured primaries are (0.64, 0.33), (0.30, 0.33) and (0.15, 0.33): one line
            // and no triangle, hence nothing to invert. The reference keeps the true points.
            bool const onLine = collinear && (&patch == &patches[1] || &patch == &patches[2]);
            measuring->script(QPointF(patch.x, onLine ? wizardRed.y : patch.y),
                              &patch == &patches[3] ? 80.0 : 1.0);
            reference->script(QPointF(patch.x, patch.y), &patch == &patches[3] ? 80.0 : 1.0);
        }
        Sondrel::FourColorMatrixWizard wizard;
        wizard.setReferenceMeters({ referenceMeter });
        wizard.setMeasurementMeterShared(measuringMeter);
        wizard.setSupportedMatrixVersion(1);
        wizard.show();
        wizardType(wizardEdit(wizard, "lineEditName"), QStringLiteral("Lab A"));
        wizardNext(wizard);
        auto *combo = child<QComboBox>(wizard.currentPage(), "comboBoxMeter");
        QCOMPARE(combo->itemText(1), QStringLiteral("KV-610 (1234)"));
        combo->setFocus();
        // One step down from "No reference meter" selects the only meter offered.
        QTest::keyClick(combo, Qt::Key_Down);
        wizardNext(wizard);
        // Both halves are filled by capturing, with no typing at all. The check of the id at the
        // top catches a Next that did not move on.
        for (int id = 2; id <= 5; ++id) {
            QCOMPARE(wizard.currentId(), id);
            QCOMPARE(child<QGroupBox>(wizard.currentPage(), "groupBoxReference")->title(),
                     QStringLiteral("Reference using KV-610 (1234)"));
            wizardCapture(wizard, wizardButton(wizard, "pushButtonMeasurement"));
            wizardCapture(wizard, wizardButton(wizard, "pushButtonReference"));
            if (id == 5) {
                QCOMPARE(wizardEdit(wizard, "lineEditMeasurementCIEx")->text(),
                         QStringLiteral("0.3127"));
                QCOMPARE(wizardEdit(wizard, "lineEditMeasurementCIEy")->text(),
                         QStringLiteral("0.3290"));
                QCOMPARE(wizardEdit(wizard, "lineEditReferenceY")->text(), QStringLiteral("80"));
            }
            wizardNext(wizard);
        }
        // One measurement for each press, on each meter. A count above 4 would mean that a page
        // also measures when it is entered or left.
        QCOMPARE(measuring->count(QStringLiteral("measure")), 4);
        QCOMPARE(reference->count(QStringLiteral("measure")), 4);
        QCOMPARE(wizard.currentId(), 6);
        QAbstractButton *finish = wizard.button(QWizard::FinishButton);
        // The colour pages accept the collinear points one by one; only the final page, which has
        // all of them, finds that no matrix exists.
        if (collinear) {
            QVERIFY(!finish->isEnabled());
            QVERIFY(!wizard.matrix());
            return;
        }
        QVERIFY(finish->isEnabled());
        for (int i = 0; i < 9; ++i) {
            QString const text
                = child<QLabel>(wizard.currentPage(),
                                QStringLiteral("labelRMatrix%1").arg(i).toLatin1().constData())
                      ->text();
            // The same points at the same luminance on both sides leave nothing to correct, so the
            // result is the identity.
            QVERIFY(std::fabs(QLocale().toDouble(text) - (i % 4 == 0 ? 1.0 : 0.0)) < 1e-6);
        }
        QTest::mouseClick(finish, Qt::LeftButton);
        QSharedPointer<Spectrane::RMatrix> const made = wizard.matrix();
        QVERIFY(made);
        QCOMPARE(made->name(), QStringLiteral("Lab A"));
        QVERIFY(std::fabs((*made)(2, 2) - 1.0) < 1e-6);
    }

    // Points that give no matrix: the final page says so and Finish stays
    // off; the wizard hands out no matrix.
    void pointsWithoutSolution_data()
    {
        QTest::addColumn<QStringList>("measured");
        QTest::addColumn<QStringList>("reference");
        // The layout is x and y for red, green, blue and white, and then the luminance of white at
        // index 8. Indices 3 and 5 are thus the y of green and of blue.
        QStringList const good = { "0.6400", "0.3300", "0.3000", "0.6000", "0.1500",
                                   "0.0600", "0.3127", "0.3290", "100" };
        QStringList collinear = good;
        collinear[3] = "0.3300";
        collinear[5] = "0.3300";
        QStringList whiteOnEdge = good;
        // Halfway between red and green.
        whiteOnEdge[6] = "0.4700";
        whiteOnEdge[7] = "0.4650";
        QTest::newRow("collinear measured primaries") << collinear << good;
        QTest::newRow("collinear reference primaries") << good << collinear;
        QTest::newRow("reference white on an edge") << good << whiteOnEdge;
    }
    void pointsWithoutSolution()
    {
        QFETCH(QStringList, measured);
        QFETCH(QStringList, reference);
        Sondrel::FourColorMatrixWizard wizard;
        wizard.show();
        wizardType(wizardEdit(wizard, "lineEditName"), QStringLiteral("Flat"));
        wizardNext(wizard);
        // Measured fields cannot be typed: they are set as a capture sets
        // them, through the wizard's fields.
        char const *colours[] = { "Red", "Green", "Blue", "White" };
        // Colour i has its x at 2 * i and its y at 2 * i + 1; for blue, i = 2, these are 4 and 5.
        // The luminance is set for white only.
        for (int i = 0; i < 4; ++i) {
            QString const c = QLatin1String(colours[i]);
            wizard.setField(QStringLiteral("m") + c + QStringLiteral("CIEx"), measured[2 * i]);
            wizard.setField(QStringLiteral("m") + c + QStringLiteral("CIEy"), measured[2 * i + 1]);
            wizardTypeReference(wizard, reference[2 * i], reference[2 * i + 1],
                                i == 3 ? reference[8] : QString());
            if (i == 3)
                wizard.setField(QStringLiteral("mWhiteY"), measured[8]);
            // Next must be enabled even for these points, as each one is a valid chromaticity by
            // itself. That they do not work together shows only on page 6.
            wizardNext(wizard);
        }
        QCOMPARE(wizard.currentId(), 6);
        QLabel *notice = child<QLabel>(wizard.currentPage(), "labelSolution");
        QVERIFY(notice->isVisible());
        QVERIFY(notice->text().contains(QStringLiteral("no matrix")));
        // A dash stands in place of a coefficient, so the page shows no numbers that could be
        // taken for a result.
        QCOMPARE(child<QLabel>(wizard.currentPage(), "labelRMatrix0")->text(), QStringLiteral("-"));
        QVERIFY(!wizard.button(QWizard::FinishButton)->isEnabled());
        QVERIFY(!wizard.matrix());
        if (QTest::currentDataTag() == QByteArray("collinear measured primaries"))
            SondrelTesting::screenshot(&wizard,
                                       QStringLiteral("correction-wizard-final-nosolution"));
    }

    // The reference-meter page lists "No reference meter" and each offered
    // meter as "model (serial)"; picking an open type-102 meter makes the
    // colour pages capture the reference with it; "No reference meter"
    // takes the choice back.
    void referenceMeterPage()
    {
        KVImages::Meter const referenceDescription = wizardKV610();
        SimulatedKV reference(referenceDescription, "KV-610");
        QVERIFY(reference.meter->open());
        QCOMPARE(reference.meter->meterType(), short(102));
        SimulatedKV measuring(wizardKV410(), "KV-410");
        QVERIFY(measuring.meter->open());

        Sondrel::FourColorMatrixWizard wizard;
        // Offering a meter is what brings up page 1; the choice itself starts at "No reference
        // meter" and is left to the user.
        wizard.setReferenceMeters({ reference.meter });
        wizard.setMeasurementMeterShared(measuring.meter);
        wizard.show();
        wizardType(wizardEdit(wizard, "lineEditName"), QStringLiteral("With reference"));
        wizardNext(wizard);
        QCOMPARE(wizard.currentId(), 1);
        auto *combo = child<QComboBox>(wizard.currentPage(), "comboBoxMeter");
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("No reference meter"));
        QCOMPARE(combo->itemText(1), QStringLiteral("KV-610 (1234)"));
        QCOMPARE(combo->currentIndex(), 0);
        QVERIFY(!wizard.referenceMeter());
        SondrelTesting::screenshot(&wizard, QStringLiteral("correction-wizard-reference-meter"));

        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentIndex(), 1);
        // The choice takes effect as soon as the combo box changes, before Next is pressed, and
        // moving back up clears it just as directly.
        QCOMPARE(wizard.referenceMeter(), wizardColorimeter(reference.meter));
        QTest::keyClick(combo, Qt::Key_Up);
        QVERIFY(!wizard.referenceMeter());
        QTest::keyClick(combo, Qt::Key_Down);
        wizardNext(wizard);
        QCOMPARE(wizard.currentId(), 2);
        QCOMPARE(child<QGroupBox>(wizard.currentPage(), "groupBoxReference")->title(),
                 QStringLiteral("Reference using KV-610 (1234)"));
        // With a reference meter the roles turn round: the fields are filled by the capture and
        // refuse typing, and the button appears.
        QVERIFY(wizardEdit(wizard, "lineEditReferenceCIEx")->isReadOnly());
        QPushButton *captureReference = wizardButton(wizard, "pushButtonReference");
        QVERIFY(captureReference->isVisible());
        QVERIFY(captureReference->isEnabled());
        // X = Y = Z: equal-energy white, x = y = 1/3.
        QByteArray record = KVImages::spectralRecord(referenceDescription, 1.0f);
        // With X = Y = Z = 10 the chromaticity is 10 / 30 in both coordinates, shown as "0.3333".
        // It differs from the reading of an unchanged record being taken for it only if these
        // three floats are really the ones used.
        for (int offset : { 960, 964, 968 })
            KVImages::setF32(record, offset, 10.0f);
        KVImages::setF32(record, 972, 0.0f);
        reference.simulator->setSpectralRecord(record);
        wizardCapture(wizard, captureReference);
        QCOMPARE(wizardEdit(wizard, "lineEditReferenceCIEx")->text(), QStringLiteral("0.3333"));
        QCOMPARE(wizardEdit(wizard, "lineEditReferenceCIEy")->text(), QStringLiteral("0.3333"));
        SondrelTesting::screenshot(&wizard,
                                   QStringLiteral("correction-wizard-red-reference-meter"));

        // A closed reference meter counts as none: the values are typed.
        reference.meter->close();
        // Back leads to the reference meter page and Next returns to red, so the page is entered
        // anew with the meter now closed. The meter is still the one chosen in the combo box;
        // being closed is enough to make the page fall back to typed values.
        wizardBack(wizard);
        wizardNext(wizard);
        QCOMPARE(child<QGroupBox>(wizard.currentPage(), "groupBoxReference")->title(),
                 QStringLiteral("Reference"));
        QVERIFY(!wizardEdit(wizard, "lineEditReferenceCIEx")->isReadOnly());
        QVERIFY(wizardButton(wizard, "pushButtonReference")->isHidden());
        measuring.meter->close();
    }

    // A failed capture changes no field and shows the meter's reason, for
    // the measuring and for the reference meter.
    void failedCapture_data()
    {
        QTest::addColumn<bool>("reference");
        QTest::newRow("measuring meter") << false;
        QTest::newRow("reference meter") << true;
    }
    void failedCapture()
    {
        // Has to be in place before a capture can open its message box, as nobody is there to
        // press the button of a modal one.
        TestSupport::MessageBoxAnswers boxes;
        QFETCH(bool, reference);
        KVImages::Meter const description = wizardKV410();
        SimulatedKV measuring(description, "KV-410");
        SimulatedKV referenceKV(wizardKV610(), "KV-610");
        QVERIFY(measuring.meter->open());
        QVERIFY(referenceKV.meter->open());
        Sondrel::FourColorMatrixWizard wizard;
        wizard.setMeasurementMeterShared(measuring.meter);
        // Hands the reference meter over directly instead of offering a list, so there is nothing
        // to choose and page 1 is skipped.
        wizard.setReferenceMeterShared(referenceKV.meter);
        wizard.show();
        wizardType(wizardEdit(wizard, "lineEditName"), QStringLiteral("Fails"));
        wizardNext(wizard);
        QCOMPARE(wizard.currentId(), 2);
        measuring.simulator->setColorRecord(wizardColourRecord(description, 0.64, 0.33, 20));
        // Both meters first measure successfully. A failed capture can be shown to leave a field
        // alone only if the field holds something beforehand.
        wizardCapture(wizard, wizardButton(wizard, "pushButtonMeasurement"));
        wizardCapture(wizard, wizardButton(wizard, "pushButtonReference"));
        QLineEdit *x
            = wizardEdit(wizard, reference ? "lineEditReferenceCIEx" : "lineEditMeasurementCIEx");
        QString const before = x->text();
        QVERIFY(!before.isEmpty());

        // From here on only the meter under test fails; the other stays in order, so the reason
        // shown can come from one meter only.
        SimulatedKV &failing = reference ? referenceKV : measuring;
        failing.simulator->setMeasurementCode(7);
        QString shown;
        // The answer is queued before the click because the box opens while wizardCapture() is
        // still waiting. The text of the box ends up in shown.
        boxes.answerNext(QMessageBox::Ok, &shown);
        wizardCapture(
            wizard,
            wizardButton(wizard, reference ? "pushButtonReference" : "pushButtonMeasurement"));
        QVERIFY(!shown.isEmpty());
        // The expected text is taken from the meter's own last status, so the test holds for
        // whatever wording the driver uses.
        QCOMPARE(shown, wizardColorimeter(failing.meter)->lastStatus().toString());
        QCOMPARE(x->text(), before);
        // The button must come back after a failure, or the user could not try again.
        QVERIFY(wizardButton(wizard, reference ? "pushButtonReference" : "pushButtonMeasurement")
                    ->isEnabled());
        measuring.meter->close();
        referenceKV.meter->close();
    }

    // The test wizard shows the matrix's reference points read-only, never
    // the reference-meter page, and the deviations measured - reference,
    // refilled after Back and a new capture.
    void testWizard_data()
    {
        QTest::addColumn<bool>("simulated");
        QTest::newRow("test colorimeter") << false;
        QTest::newRow("simulated KV-410") << true;
    }
    void testWizard()
    {
        QFETCH(bool, simulated);
        KVImages::Meter const description = wizardKV410();
        // Stays null in the row with the test colorimeter, and the end of the test uses that to
        // decide whether there is a meter to close.
        std::unique_ptr<SimulatedKV> kv;
        Meter::MeterPtr meter;
        FakeColorimeter *fake = nullptr;
        if (simulated) {
            kv.reset(new SimulatedKV(description, "KV-410"));
            QVERIFY(kv->meter->open());
            meter = kv->meter;
        } else {
            fake = new FakeColorimeter;
            meter = Meter::MeterPtr(fake);
        }
        // Lets one test body drive both kinds of meter. The simulator's record is replaced by each
        // call, while the test colorimeter queues its readings, so the calls are made one at a
        // time, each right before its capture.
        auto script = [&](double x, double y, double Y) {
            if (simulated)
                kv->simulator->setColorRecord(wizardColourRecord(description, x, y, Y));
            else
                fake->script(QPointF(x, y), Y);
        };
        // Offered on purpose: the step from page 0 straight to page 2 below proves that this
        // wizard leaves out the reference meter page even when there is a meter to choose.
        Meter::MeterPtr referenceMeter(new FakeColorimeter(102, "KV-610", "1234"));

        QSharedPointer<Spectrane::FourColorMatrix> tested(new Spectrane::FourColorMatrix);
        tested->setName(QStringLiteral("Panel 1"));
        // After the name come x, y and Y for red, green, blue and white in turn. The luminance 100
        // of white is the one that the deviation page shows as reference.
        Spectrane::ColorProfile const srgb(QStringLiteral("Reference"), wizardRed.x, wizardRed.y,
                                           1.0, wizardGreen.x, wizardGreen.y, 1.0, wizardBlue.x,
                                           wizardBlue.y, 1.0, wizardWhite.x, wizardWhite.y, 100.0);
        tested->setReference(srgb);
        tested->setMeasurement(srgb);

        Sondrel::MatrixTestWizard wizard;
        wizard.setReferenceMeters({ referenceMeter });
        wizard.setMeasurementMeterShared(meter);
        wizard.setMatrix(tested);
        // Compares the pointers, not the contents: the wizard works on the very matrix it was
        // given. The cast is there because QCOMPARE needs the same type on both sides.
        QCOMPARE(wizard.matrix(), tested.staticCast<Spectrane::RMatrix>());
        wizard.show();
        QCOMPARE(wizard.windowTitle(), QStringLiteral("Matrix Test Wizard"));
        QCOMPARE(wizardEdit(wizard, "lineEditName")->text(), QStringLiteral("Panel 1"));
        QVERIFY(wizardEdit(wizard, "lineEditName")->isReadOnly());
        if (simulated)
            SondrelTesting::screenshot(&wizard,
                                       QStringLiteral("correction-testwizard-information"));
        wizardNext(wizard);
        QCOMPARE(wizard.currentId(), 2);
        QCOMPARE(wizardEdit(wizard, "lineEditReferenceCIEx")->text(), QStringLiteral("0.6400"));
        QCOMPARE(wizardEdit(wizard, "lineEditReferenceCIEy")->text(), QStringLiteral("0.3300"));
        QVERIFY(wizardEdit(wizard, "lineEditReferenceCIEx")->isReadOnly());
        QVERIFY(wizardButton(wizard, "pushButtonReference")->isHidden());

        // Red measured 0.002 low in x.
        script(0.638, 0.33, 20);
        wizardCapture(wizard, wizardButton(wizard, "pushButtonMeasurement"));
        QCOMPARE(wizardEdit(wizard, "lineEditMeasurementCIEx")->text(), QStringLiteral("0.6380"));
        if (simulated)
            SondrelTesting::screenshot(&wizard, QStringLiteral("correction-testwizard-red"));
        wizardNext(wizard);
        WizardPatch const rest[] = { wizardGreen, wizardBlue, wizardWhite };
        // These three are measured exactly on their reference, so red is the only colour with a
        // deviation and a mixed-up row in the table would show.
        for (WizardPatch const &patch : rest) {
            script(patch.x, patch.y, 100);
            wizardCapture(wizard, wizardButton(wizard, "pushButtonMeasurement"));
            wizardNext(wizard);
        }
        QCOMPARE(wizard.currentId(), 6);
        QWizardPage *deltas = wizard.currentPage();
        QCOMPARE(child<QLabel>(deltas, "labelReferenceRedx")->text(), QStringLiteral("0.6400"));
        QCOMPARE(child<QLabel>(deltas, "labelMeasurementRedx")->text(), QStringLiteral("0.6380"));
        // Measured minus reference: 0.6380 - 0.6400 = -0.0020. The sign is part of the check, as
        // swapping the two would give 0.0020.
        QCOMPARE(child<QLabel>(deltas, "labelDeltaRedx")->text(), QStringLiteral("-0.0020"));
        QCOMPARE(child<QLabel>(deltas, "labelDeltaGreeny")->text(), QStringLiteral("0.0000"));
        QCOMPARE(child<QLabel>(deltas, "labelReferenceWhiteY")->text(), QStringLiteral("100"));
        if (simulated)
            SondrelTesting::screenshot(&wizard, QStringLiteral("correction-testwizard-deviations"));

        // Back to red, a new capture 0.003 high: the table follows.
        for (int i = 0; i < 4; ++i)
            wizardBack(wizard);
        QCOMPARE(wizard.currentId(), 2);
        script(0.643, 0.33, 20);
        wizardCapture(wizard, wizardButton(wizard, "pushButtonMeasurement"));
        for (int i = 0; i < 4; ++i)
            wizardNext(wizard);
        QCOMPARE(wizard.currentId(), 6);
        // 0.6430 - 0.6400 = 0.0030. The old value -0.0020 here would mean that the table is filled
        // only on the first visit.
        QCOMPARE(child<QLabel>(wizard.currentPage(), "labelDeltaRedx")->text(),
                 QStringLiteral("0.0030"));
        QAbstractButton *finish = wizard.button(QWizard::FinishButton);
        QVERIFY(finish->isEnabled());
        QTest::mouseClick(finish, Qt::LeftButton);
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        // Four first captures and the repeated one for red make 5; moving through the pages adds
        // none.
        if (fake)
            QCOMPARE(fake->count(QStringLiteral("measure")), 5);
        if (kv)
            kv->meter->close();
    }

    // A plain R-Matrix under test fills nothing: the reference shows 0 and
    // the deviation equals the measurement.
    void testWizardPlainMatrix()
    {
        Sondrel::MatrixTestWizard wizard;
        // A plain matrix carries coefficients but no name set here and no reference points, so the
        // wizard has nothing to prefill.
        wizard.setMatrix(QSharedPointer<Spectrane::RMatrix>(new Spectrane::RMatrix));
        wizard.show();
        QVERIFY(wizardEdit(wizard, "lineEditName")->text().isEmpty());
        // The wizard's fields can be set from any page, so red is filled in while the information
        // page is still the current one. No meter is needed for this test.
        wizard.setField(QStringLiteral("mRedCIEx"), QStringLiteral("0.5000"));
        wizard.setField(QStringLiteral("mRedCIEy"), QStringLiteral("0.3000"));
        wizardNext(wizard);
        QCOMPARE(wizard.currentId(), 2);
        QVERIFY(wizardEdit(wizard, "lineEditReferenceCIEx")->text().isEmpty());
        // The other three colours only have to be present for Next to be enabled; their values are
        // not checked.
        for (int id = 3; id <= 5; ++id) {
            QString const c = id == 3 ? "Green" : id == 4 ? "Blue" : "White";
            wizard.setField(QStringLiteral("m") + c + QStringLiteral("CIEx"),
                            QStringLiteral("0.3"));
            wizard.setField(QStringLiteral("m") + c + QStringLiteral("CIEy"),
                            QStringLiteral("0.3"));
        }
        wizard.setField(QStringLiteral("mWhiteY"), QStringLiteral("10"));
        for (int i = 0; i < 4; ++i)
            wizardNext(wizard);
        QCOMPARE(wizard.currentId(), 6);
        // The reference field on the red page is empty, yet the table shows it as "0.0000": empty
        // text counts as 0, and the deviation is 0.5000 - 0 = 0.5000.
        QCOMPARE(child<QLabel>(wizard.currentPage(), "labelReferenceRedx")->text(),
                 QStringLiteral("0.0000"));
        QCOMPARE(child<QLabel>(wizard.currentPage(), "labelDeltaRedx")->text(),
                 QStringLiteral("0.5000"));
    }

    // Capture pressed twice while the meter measures, the meter closed and
    // taken from the wizard meanwhile, the test's own pointer dropped: one
    // measurement, the wizard cannot be closed while it runs, the closing
    // lock is held and given back, nothing changes and the reason shows.
    void captureCutShort()
    {
        TestSupport::MessageBoxAnswers boxes;
        KVImages::Meter const description = wizardKV410();
        SimulatedKV kv(description, "KV-410");
        QVERIFY(kv.meter->open());
        // Atomic, so the count stays correct whichever thread the record script is called on.
        std::atomic<int> records { 0 };
        kv.simulator->setRecordScript([&records](int, short command, QByteArray const &) {
            if (command == 20)
                ++records;
            return QByteArray();
        });
        // The measurement has to last clearly longer than the 100 ms after which the timer below
        // fires; with a shorter delay the interruption would come after the capture had ended.
        kv.simulator->setMeasureDelay(400);
        Sondrel::ToolvaneApplication application;
        QVERIFY(application.canClose());

        Sondrel::FourColorMatrixWizard wizard;
        wizard.setApplication(&application);
        wizard.setMeasurementMeterShared(kv.meter);
        wizard.show();
        wizardType(wizardEdit(wizard, "lineEditName"), QStringLiteral("Cut short"));
        wizardNext(wizard);
        QPushButton *capture = wizardButton(wizard, "pushButtonMeasurement");
        // Watches the meter without keeping it alive, to see at the end that nobody holds it any
        // more.
        QWeakPointer<Meter::IMeter> watch = kv.meter;

        // These start as false and are set only inside the timer, so the test also fails if the
        // interruption never runs.
        bool duringDisabled = false, duringLocked = false, duringCapturing = false,
             stayedOpen = false;
        QString shown;
        // Runs from the event loop while the meter is measuring. The states are read first, before
        // the second press and the closing can change them. The lambda refers to locals of the
        // test, so the test must not end before it has run.
        QTimer::singleShot(100, [&]() {
            duringDisabled = !capture->isEnabled();
            duringLocked = !application.canClose();
            duringCapturing = wizard.isCapturing();
            QTest::mouseClick(capture, Qt::LeftButton);
            // Must have no effect during a capture; the window staying visible is the proof.
            wizard.reject();
            stayedOpen = wizard.isVisible();
            kv.meter->close();
            // After this line and the next, neither the wizard's setting nor the test holds the
            // meter. What keeps it alive until the measurement is over is the running capture's
            // own pointer.
            wizard.setMeasurementMeterShared(Meter::MeterPtr());
            kv.meter.clear();
            boxes.answerNext(QMessageBox::Ok, &shown);
        });
        QTest::mouseClick(capture, Qt::LeftButton);
        // Measured off the window's thread: the wizard answers meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
        QVERIFY(duringDisabled);
        QVERIFY(duringLocked);
        QVERIFY(duringCapturing);
        QVERIFY(stayedOpen);
        // The second press must not start another measurement. None at all is accepted too, since
        // the meter is closed while the first is under way.
        QVERIFY(records.load() <= 1);
        QVERIFY(!shown.isEmpty());
        QVERIFY(application.canClose());
        QVERIFY(!wizard.isCapturing());
        QVERIFY(wizardEdit(wizard, "lineEditMeasurementCIEx")->text().isEmpty());
        // Unlike after an ordinary failure the button stays off, because the wizard no longer has
        // a meter to measure with.
        QVERIFY(!capture->isEnabled());
        // The capture's hold was the last one.
        QTRY_VERIFY(watch.isNull());
        // The same call that was ignored during the capture now closes the wizard, so the block
        // has been lifted.
        wizard.reject();
        QVERIFY(!wizard.isVisible());
    }
};

// Registers the class with the test program. As the class with Q_OBJECT is defined in a .cpp file,
// the moc output has to be included after it, or its meta-object would be missing at link time.
VISTREL_TEST(TestCorrectionWizards)
#include "tst_correctionwizards.moc"
