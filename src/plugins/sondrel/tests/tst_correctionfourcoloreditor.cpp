// The four-colour matrix editor as a user meets it: a matrix loaded into
// it, points typed and captured with the test colorimeter and with the
// simulated KV-410, the R-Matrix it shows, points without a solution, a
// failed capture and a capture cut short, and the read-only preview.

#include "fakecolorimeter.h"
#include "sondreltesting.h"

#include <kvimages.h>
#include <kvsimulator.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <testsupport/typedfieldwalk.h>

#include <sondrel/correction/fourcolormatrixeditorwidget.h>
#include <sondrel/correction/matrixcorrectionsetup.h>
#include <sondrel/toolvaneapplication.h>

#include <colorimeter/icolorimeter.h>
#include <spectrane/corrections/fourcolormatrix.h>
#include <utils/fields/typedfield.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

using SondrelTesting::child;
using SondrelTesting::FakeColorimeter;
using SondrelTesting::SimulatedKV;
using SondrelTesting::typeInto;

namespace {

// sRGB primaries and D65 (published chromaticities) with the given white
// luminance.
Spectrane::ColorProfile editorSRGB(QString const &name, double whiteY)
{
    return Spectrane::ColorProfile(name, 0.64, 0.33, 1.0, 0.30, 0.60, 1.0, 0.15, 0.06, 1.0, 0.3127,
                                   0.3290, whiteY);
}

// Reference and measurement alike but for the white luminance: the matrix
// is the ratio of the two luminances on the diagonal.
QSharedPointer<Spectrane::FourColorMatrix> editorMatrix(double referenceY, double measuredY)
{
    QSharedPointer<Spectrane::FourColorMatrix> matrix(new Spectrane::FourColorMatrix);
    matrix->setName(QStringLiteral("Lab A"));
    matrix->setReference(editorSRGB(QStringLiteral("Spectro"), referenceY));
    matrix->setMeasurement(editorSRGB(QStringLiteral("Panel"), measuredY));
    return matrix;
}

QString editorLabel(QWidget *editor, int i)
{
    return child<QLabel>(editor, QStringLiteral("labelRMatrix%1").arg(i).toLatin1().constData())
        ->text();
}

// Types into a field and confirms it with Enter.
// Replaces the field's text by typing (an empty text empties it) and
// confirms it with Enter.
void editorType(QLineEdit *field, QString const &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    typeInto(field, text, true);
}

KVImages::Meter editorKV410()
{
    KVImages::Meter meter;
    meter.model = "KV-410";
    meter.modelNumber = 410;
    meter.serialNumber = "SIM00410";
    meter.meterTypeCode = 1;
    meter.accessories = { { "Lens", 1, 0 } };
    meter.ranges = { { "Low", 10 } };
    return meter;
}

QByteArray editorColourRecord(KVImages::Meter const &meter, double x, double y, double Y)
{
    QByteArray record = KVImages::colorRecord(meter, float(Y));
    for (int offset : { 812, 944 }) {
        KVImages::setF32(record, offset, float(x * Y / y));
        KVImages::setF32(record, offset + 4, float(Y));
        KVImages::setF32(record, offset + 8, float((1.0 - x - y) * Y / y));
        KVImages::setF32(record, offset + 12, 0.0f);
    }
    return record;
}

// What moved or resized between two records, one line each (a widget that
// went out of sight, as the sentence of no solution does, moved nothing).
QStringList editorMoved(QMap<QWidget *, QRect> const &before, QMap<QWidget *, QRect> const &after,
                        QString const &when)
{
    QStringList moved;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            continue;
        QRect const now = after.value(it.key());
        if (now != it.value())
            moved << QStringLiteral("after \"%1\": %2 went from %3,%4 %5x%6 to %7,%8 %9x%10")
                         .arg(when.left(20),
                              it.key()->objectName().isEmpty()
                                  ? QString::fromLatin1(it.key()->metaObject()->className())
                                  : it.key()->objectName())
                         .arg(it.value().x())
                         .arg(it.value().y())
                         .arg(it.value().width())
                         .arg(it.value().height())
                         .arg(now.x())
                         .arg(now.y())
                         .arg(now.width())
                         .arg(now.height());
    }
    return moved;
}

// Whether all four sides of the rectangle are drawn in the reason's red:
// the whole box shows, none of it cut by the window's edge.
bool editorWholeBorder(QImage const &image, QRect const &box)
{
    for (int x = box.left(); x <= box.right(); ++x)
        if (image.pixel(x, box.top()) != qRgb(196, 0, 0)
            || image.pixel(x, box.bottom()) != qRgb(196, 0, 0))
            return false;
    for (int y = box.top(); y <= box.bottom(); ++y)
        if (image.pixel(box.left(), y) != qRgb(196, 0, 0)
            || image.pixel(box.right(), y) != qRgb(196, 0, 0))
            return false;
    return true;
}

} // namespace

class TestCorrectionFourColorEditor : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:
    void initTestCase() { SondrelTesting::initialize(); }
    void init() { SondrelTesting::answerDialogs(); }
    void cleanup() { SondrelTesting::stopAnsweringDialogs(); }

    // A loaded matrix: its name, both point sets with six significant
    // digits, its version plus one, and the nine elements: twice the
    // reference white's luminance gives 2 on the diagonal.
    void loadedMatrix()
    {
        Sondrel::FourColorMatrixEditorWidget editor(true);
        QVERIFY(!editor.isEnabled());
        QSharedPointer<Spectrane::FourColorMatrix> matrix = editorMatrix(100.0, 50.0);
        editor.setMatrix(matrix);
        editor.show();
        QVERIFY(editor.isEnabled());
        QCOMPARE(child<QLineEdit>(&editor, "lineEditName")->text(), QStringLiteral("Lab A"));
        QCOMPARE(child<QLineEdit>(&editor, "lineEditReference")->text(), QStringLiteral("Spectro"));
        QCOMPARE(child<QLineEdit>(&editor, "lineEditMeasurement")->text(), QStringLiteral("Panel"));
        QCOMPARE(child<QLineEdit>(&editor, "lineEditReferenceRedCIEx")->text(),
                 QStringLiteral("0.64"));
        QCOMPARE(child<QLineEdit>(&editor, "lineEditReferenceWhiteCIEy")->text(),
                 QStringLiteral("0.329"));
        QCOMPARE(child<QLineEdit>(&editor, "lineEditReferenceWhiteY")->text(),
                 QStringLiteral("100"));
        QCOMPARE(child<QLineEdit>(&editor, "lineEditMeasurementWhiteY")->text(),
                 QStringLiteral("50"));
        QCOMPARE(child<QLabel>(&editor, "labelRMatrixVersion")->text(), QStringLiteral("(Ver. 1)"));
        for (int i = 0; i < 9; ++i)
            QCOMPARE(QLocale().toDouble(editorLabel(&editor, i)), i % 4 == 0 ? 2.0 : 0.0);
        QVERIFY(child<QLabel>(&editor, "labelSolution")->isHidden());
        QVERIFY(child<QDialogButtonBox>(&editor, "buttonBox")
                    ->button(QDialogButtonBox::Ok)
                    ->isEnabled());
        SondrelTesting::screenshot(&editor, QStringLiteral("correction-fourcolor-editor"));
    }

    // A plain R-Matrix leaves the editor disabled and the fields as they
    // were; replacing one matrix by another shows the new one; null
    // disables and keeps the texts.
    void heldMatrixChanges()
    {
        Sondrel::FourColorMatrixEditorWidget editor(true);
        editor.setMatrix(QSharedPointer<Spectrane::RMatrix>(new Spectrane::RMatrix));
        QVERIFY(!editor.isEnabled());
        QVERIFY(child<QLineEdit>(&editor, "lineEditReferenceRedCIEx")->text().isEmpty());
        editor.setMatrix(editorMatrix(100.0, 50.0));
        QSharedPointer<Spectrane::FourColorMatrix> other = editorMatrix(30.0, 60.0);
        other->setName(QStringLiteral("Other"));
        editor.setMatrix(other);
        QVERIFY(editor.isEnabled());
        QCOMPARE(child<QLineEdit>(&editor, "lineEditName")->text(), QStringLiteral("Other"));
        QCOMPARE(QLocale().toDouble(editorLabel(&editor, 0)), 0.5);
        editor.setMatrix(QSharedPointer<Spectrane::RMatrix>());
        QVERIFY(!editor.isEnabled());
        QCOMPARE(child<QLineEdit>(&editor, "lineEditName")->text(), QStringLiteral("Other"));
    }

    // Typed points reach the matrix when the field is left, in single
    // precision, and stamp the supported version. A text the field refuses
    // stays as typed with its reason under it, changes nothing and keeps
    // OK off (a white Y of 1e39 was written as infinity, and an emptied
    // cell as 0, after which the meter kept refusing the matrices).
    void typedPoint_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        // What the refused field is put right with: its own value.
        QTest::addColumn<QString>("fix");
        QTest::newRow("measured white Y 25")
            << QByteArray("lineEditMeasurementWhiteY") << "25" << QString() << QString();
        QTest::newRow("reference white Y 50")
            << QByteArray("lineEditReferenceWhiteY") << "50" << QString() << QString();
        QTest::newRow("x above 0.9999") << QByteArray("lineEditMeasurementRedCIEx") << "1.2"
                                        << "Must be from 0 to 0.9999."
                                        << "0.64";
        QTest::newRow("fifth decimal") << QByteArray("lineEditReferenceRedCIEx") << "0.64001"
                                       << "At most 4 decimals."
                                       << "0.64";
        // A luminance, bounded as every reference of light is.
        QTest::newRow("white Y 10 to the 39")
            << QByteArray("lineEditReferenceWhiteY")
            << QStringLiteral("1") + QString(39, QLatin1Char('0')) << "Must be at most 1000000000."
            << "100";
        QTest::newRow("white Y 1e39") << QByteArray("lineEditReferenceWhiteY") << "1e39"
                                      << "Type the number in plain digits, without an exponent."
                                      << "100";
        QTest::newRow("x -3") << QByteArray("lineEditMeasurementRedCIEx") << "-3"
                              << "Must be from 0 to 0.9999."
                              << "0.64";
        QTest::newRow("emptied") << QByteArray("lineEditMeasurementGreenCIEy") << ""
                                 << "Enter a number."
                                 << "0.6";
    }
    void typedPoint()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, fix);
        bool const applied = refusal.isEmpty();
        Sondrel::FourColorMatrixEditorWidget editor(true);
        editor.setSupportedMatrixVersion(2);
        QSharedPointer<Spectrane::FourColorMatrix> matrix = editorMatrix(100.0, 50.0);
        editor.setMatrix(matrix);
        editor.show();
        QPushButton *ok
            = child<QDialogButtonBox>(&editor, "buttonBox")->button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());
        QLineEdit *edit = child<QLineEdit>(&editor, field.constData());
        editorType(edit, typed);
        QCOMPARE(edit->text(), typed);
        QCOMPARE(Utils::TypedField::refusal(edit), refusal);
        QCOMPARE(Utils::TypedField::of(edit)->reasonLabel()->isVisible(), !applied);
        QCOMPARE(ok->isEnabled(), applied);
        QCOMPARE(matrix->version(), (unsigned short)(applied ? 2 : 0));
        QCOMPARE(child<QLabel>(&editor, "labelRMatrixVersion")->text(),
                 applied ? QStringLiteral("(Ver. 3)") : QStringLiteral("(Ver. 1)"));
        if (QTest::currentDataTag() == QByteArray("measured white Y 25")) {
            QCOMPARE(matrix->measurement().white().Y(), 25.0);
            // 100 / 25 on the diagonal.
            QVERIFY(std::fabs((*matrix)(1, 1) - 4.0) < 1e-5);
            QCOMPARE(QLocale().toDouble(editorLabel(&editor, 4)), 4.0);
        } else if (QTest::currentDataTag() == QByteArray("reference white Y 50")) {
            QVERIFY(std::fabs((*matrix)(0, 0) - 1.0) < 1e-5);
        } else if (!applied) {
            QCOMPARE(matrix->measurement().red().CIExy().x(), 0.64);
            QCOMPARE(matrix->reference().white().Y(), 100.0);
            // A good point typed beside the refused one waits with its set:
            // the refused text is never read as a number.
            QLineEdit *other = child<QLineEdit>(&editor,
                                                field.startsWith("lineEditReference")
                                                    ? "lineEditReferenceBlueCIEx"
                                                    : "lineEditMeasurementBlueCIEx");
            editorType(other, QStringLiteral("0.1600"));
            QCOMPARE(matrix->version(), (unsigned short)0);
            QVERIFY(!ok->isEnabled());
            // Put right, the set goes in whole.
            editorType(edit, QLocale().toString(fix.toDouble()));
            QVERIFY(ok->isEnabled());
            QCOMPARE(matrix->version(), (unsigned short)2);
            Spectrane::ColorProfile const points = field.startsWith("lineEditReference")
                ? matrix->reference()
                : matrix->measurement();
            QVERIFY(std::fabs(points.blue().CIExy().x() - 0.16) < 1e-6);
        }
    }

    // A cell typed into as a user does, key by key on the way to 1e-3 and
    // then 300 characters, in the dialog the matrix page opens to edit a
    // matrix whose measured primaries lie on one line (no solution, said in
    // three lines under the matrix): nothing in the window moves or resizes
    // at any key, not even when 1e-3 gives a solution and the sentence goes
    // (the grid and buttons jumped), a refusal's reason shows whole inside
    // the window, and the window's picture shows the reason's box whole and
    // clear of the buttons.
    void typingMovesNothing_data()
    {
        QTest::addColumn<QByteArray>("cell");
        QTest::newRow("measured red x") << QByteArray("lineEditMeasurementRedCIEx");
        QTest::newRow("reference white Y") << QByteArray("lineEditReferenceWhiteY");
        QTest::newRow("measured blue y, the lowest cell")
            << QByteArray("lineEditMeasurementBlueCIEy");
    }
    void typingMovesNothing()
    {
        QFETCH(QByteArray, cell);
        QSharedPointer<FakeColorimeter> fake(new FakeColorimeter);
        QSharedPointer<Spectrane::FourColorMatrix> matrix = editorMatrix(100.0, 50.0);
        matrix->setMeasurement(Spectrane::ColorProfile(QStringLiteral("Panel"), 0.64, 0.33, 1.0,
                                                       0.30, 0.33, 1.0, 0.15, 0.33, 1.0, 0.3127,
                                                       0.3290, 50.0));
        fake->matrices = { matrix };
        Meter::MeterPtr held = fake;
        Sondrel::MatrixCorrectionSetup page(nullptr);
        page.setMeter(held);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(SondrelTesting::settled());
        auto *list = child<QListView>(&page, "listViewMatrices");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
        QPushButton *edit = nullptr;
        for (QAbstractButton *button : child<QDialogButtonBox>(&page, "buttonBox")->buttons())
            if (button->text() == QStringLiteral("Edit"))
                edit = qobject_cast<QPushButton *>(button);
        QVERIFY(edit && edit->isVisible() && edit->isEnabled());
        QStringList problems;
        bool opened = false;
        SondrelTesting::actOnNextDialog([&](QWidget *modal) {
            opened = true;
            if (!QTest::qWaitForWindowExposed(modal))
                problems << QStringLiteral("the dialog did not show");
            modal->activateWindow();
            QApplication::setActiveWindow(modal);
            auto *field = child<QLineEdit>(modal, cell.constData());
            auto const before = TestSupport::widgetPlaces(modal);
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QStringList const steps = {
                QStringLiteral("1"), QStringLiteral("e"),     QStringLiteral("-"),
                QStringLiteral("3"), QStringLiteral("0.001"), QStringLiteral("N/").repeated(150)
            };
            for (QString const &step : steps) {
                if (step.size() > 1) {
                    field->selectAll();
                    QTest::keyClick(field, Qt::Key_Delete);
                }
                QTest::keyClicks(field, step);
                QString const typed = field->text();
                problems << editorMoved(before, TestSupport::widgetPlaces(modal), typed);
                // "1e-3" is refused (no number field takes an exponent);
                // the same number in plain digits is taken.
                if (typed == QStringLiteral("0.001")) {
                    // The user leaves the cell with Tab and comes back: the
                    // point goes in. The blue point off the line of the
                    // other two gives a solution: the sentence under the
                    // matrix goes.
                    QTest::keyClick(field, Qt::Key_Tab);
                    problems << editorMoved(before, TestSupport::widgetPlaces(modal),
                                            QStringLiteral("Tab"));
                    auto *editor = modal->findChild<Sondrel::FourColorMatrixEditorWidget *>();
                    if (editor->isSolvable() != (cell == QByteArray("lineEditMeasurementBlueCIEy")))
                        problems << QStringLiteral("0.001 left the solution as it was");
                    field->setFocus();
                }
                QString const refusal = Utils::TypedField::refusal(field);
                if (refusal.isEmpty())
                    continue;
                QLabel *reason = Utils::TypedField::of(field)->reasonLabel();
                QRect const place(reason->mapTo(modal, QPoint()), reason->size());
                if (!reason->isVisible() || !reason->text().endsWith(refusal))
                    problems << QStringLiteral("\"%1\" refused without its reason shown")
                                    .arg(typed.left(20));
                else if (!modal->rect().contains(place)
                         || reason->heightForWidth(reason->width()) > reason->height())
                    problems << QStringLiteral("the reason of \"%1\" is not whole in the window")
                                    .arg(typed.left(20));
            }
            {
                QImage const image = modal->grab().toImage().convertToFormat(QImage::Format_RGB32);
                SondrelTesting::screenshot(
                    modal, QStringLiteral("correction-fourcolor-refused-%1").arg(QString(cell)));
                // The reason's box where the line lies, drawn whole, and the
                // refused field framed in the same red.
                QLabel *reason = Utils::TypedField::of(field)->reasonLabel();
                QRect const box(reason->mapTo(modal, QPoint()), reason->size());
                if (box.width() < 10 || box.height() < 10 || !editorWholeBorder(image, box))
                    problems << QStringLiteral("no whole reason box in the picture (%1,%2 %3x%4)")
                                    .arg(box.x())
                                    .arg(box.y())
                                    .arg(box.width())
                                    .arg(box.height());
                QRect const framed(field->mapTo(modal, QPoint()), field->size());
                if (!editorWholeBorder(image, framed))
                    problems << QStringLiteral("the refused field is not framed in the picture");
                auto *buttons = child<QDialogButtonBox>(modal, "buttonBox");
                for (QAbstractButton *button : buttons->buttons()) {
                    QRect const shown(button->mapTo(modal, QPoint()), button->size());
                    if (button->isVisible() && shown.intersects(box))
                        problems
                            << QStringLiteral("the reason's box covers %1").arg(button->text());
                }
            }
            qobject_cast<QDialog *>(modal)->reject();
        });
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(opened);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }

    // The reference name alone re-applies the reference and stamps the
    // version; the matrix labels keep their text.
    void referenceNameOnly()
    {
        Sondrel::FourColorMatrixEditorWidget editor(true);
        editor.setSupportedMatrixVersion(2);
        QSharedPointer<Spectrane::FourColorMatrix> matrix = editorMatrix(100.0, 50.0);
        editor.setMatrix(matrix);
        editor.show();
        editorType(child<QLineEdit>(&editor, "lineEditReference"), QStringLiteral("CS-2000"));
        QCOMPARE(matrix->reference().name(), QStringLiteral("CS-2000"));
        QCOMPARE(matrix->version(), (unsigned short)2);
        QCOMPARE(child<QLabel>(&editor, "labelRMatrixVersion")->text(), QStringLiteral("(Ver. 1)"));
    }

    // A long name is never cut: the field keeps it whole and refuses it
    // with the limit (20 characters by default, the meter's length when
    // set), the matrix keeps its name, and OK waits for a shorter one.
    void longName_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("kept");
        QTest::newRow("default") << 0 << 20;
        QTest::newRow("meter's 26") << 26 << 26;
    }
    void longName()
    {
        QFETCH(int, maximum);
        QFETCH(int, kept);
        Sondrel::FourColorMatrixEditorWidget editor(true);
        if (maximum > 0)
            editor.setMaximumNameLength(maximum);
        QSignalSpy named(&editor, &Sondrel::FourColorMatrixEditorWidget::nameChanged);
        QSharedPointer<Spectrane::FourColorMatrix> matrix = editorMatrix(100.0, 50.0);
        QString const thirty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123");
        matrix->setName(thirty);
        editor.setMatrix(matrix);
        editor.show();
        QLineEdit *name = child<QLineEdit>(&editor, "lineEditName");
        QCOMPARE(matrix->name(), thirty);
        QCOMPARE(name->text(), thirty);
        QCOMPARE(Utils::TypedField::refusal(name),
                 QStringLiteral("At most %1 characters, not 30.").arg(kept));
        QCOMPARE(name->toolTip(), QStringLiteral("At most %1 characters.").arg(kept));
        QPushButton *ok
            = child<QDialogButtonBox>(&editor, "buttonBox")->button(QDialogButtonBox::Ok);
        QVERIFY(!ok->isEnabled());
        int const before = named.count();
        editorType(name, thirty.left(kept));
        QCOMPARE(matrix->name(), thirty.left(kept));
        QVERIFY(ok->isEnabled());
        QVERIFY(named.count() > before);
    }

    // The read-only preview shows the matrix with no buttons and takes no
    // input.
    void readOnlyPreview()
    {
        Sondrel::FourColorMatrixEditorWidget editor(false);
        QSharedPointer<Spectrane::FourColorMatrix> matrix = editorMatrix(100.0, 50.0);
        editor.setMatrix(matrix);
        editor.show();
        QVERIFY(editor.isEnabled());
        QVERIFY(child<QDialogButtonBox>(&editor, "buttonBox")->isHidden());
        QVERIFY(child<QPushButton>(&editor, "pushButtonMeasurementWhite")->isHidden());
        QVERIFY(child<QPushButton>(&editor, "pushButtonReferenceRed")->isHidden());
        QLineEdit *x = child<QLineEdit>(&editor, "lineEditMeasurementRedCIEx");
        QVERIFY(x->isReadOnly());
        QVERIFY(child<QLineEdit>(&editor, "lineEditName")->isReadOnly());
        editorType(x, QStringLiteral("0.5"));
        QCOMPARE(x->text(), QStringLiteral("0.64"));
        QCOMPARE(matrix->measurement().red().CIExy().x(), 0.64);
        SondrelTesting::screenshot(&editor, QStringLiteral("correction-fourcolor-preview"));
    }

    // Capturing white with the test colorimeter and with the simulated
    // KV-410 writes x and y with four decimals and Y with six significant
    // digits into the measurement set and recomputes the matrix; capturing
    // red touches only the measured red; the reference stays.
    void capture_data()
    {
        QTest::addColumn<bool>("simulated");
        QTest::newRow("test colorimeter") << false;
        QTest::newRow("simulated KV-410") << true;
    }
    void capture()
    {
        QFETCH(bool, simulated);
        KVImages::Meter const description = editorKV410();
        std::unique_ptr<SimulatedKV> kv;
        Meter::MeterPtr meter;
        FakeColorimeter *fake = nullptr;
        auto script = [&](double x, double y, double Y) {
            if (simulated)
                kv->simulator->setColorRecord(editorColourRecord(description, x, y, Y));
            else
                fake->script(QPointF(x, y), Y);
        };
        if (simulated) {
            kv.reset(new SimulatedKV(description, "KV-410"));
            QVERIFY(kv->meter->open());
            meter = kv->meter;
        } else {
            fake = new FakeColorimeter;
            meter = Meter::MeterPtr(fake);
        }
        Sondrel::FourColorMatrixEditorWidget editor(true);
        editor.setSupportedMatrixVersion(1);
        QSharedPointer<Spectrane::FourColorMatrix> matrix(new Spectrane::FourColorMatrix);
        matrix->setReference(editorSRGB(QStringLiteral("Reference"), 100.0));
        editor.setMatrix(matrix);
        editor.setMeter(meter);
        editor.show();
        QVERIFY(!child<QPushButton>(&editor, "pushButtonReferenceWhite")->isEnabled());

        struct Step
        {
            char const *button;
            double x, y, Y;
            char const *fieldX;
            char const *fieldY;
            char const *shownX;
            char const *shownY;
        };
        Step const steps[] = {
            { "pushButtonMeasurementWhite", 0.3127, 0.3290, 50.0, "lineEditMeasurementWhiteCIEx",
              "lineEditMeasurementWhiteCIEy", "0.3127", "0.3290" },
            { "pushButtonMeasurementRed", 0.64, 0.33, 1.0, "lineEditMeasurementRedCIEx",
              "lineEditMeasurementRedCIEy", "0.6400", "0.3300" },
            { "pushButtonMeasurementGreen", 0.30, 0.60, 1.0, "lineEditMeasurementGreenCIEx",
              "lineEditMeasurementGreenCIEy", "0.3000", "0.6000" },
            { "pushButtonMeasurementBlue", 0.15, 0.06, 1.0, "lineEditMeasurementBlueCIEx",
              "lineEditMeasurementBlueCIEy", "0.1500", "0.0600" },
        };
        for (Step const &step : steps) {
            script(step.x, step.y, step.Y);
            QPushButton *button = child<QPushButton>(&editor, step.button);
            QVERIFY(button->isVisible());
            QVERIFY(!button->icon().pixmap(QSize(24, 24)).isNull());
            QVERIFY(button->text().isEmpty());
            QTest::mouseClick(button, Qt::LeftButton);
            // Measured off the window's thread; the editor is back after it.
            QTRY_VERIFY_WITH_TIMEOUT(editor.isEnabled(), 20000);
            QCOMPARE(child<QLineEdit>(&editor, step.fieldX)->text(),
                     QString::fromLatin1(step.shownX));
            QCOMPARE(child<QLineEdit>(&editor, step.fieldY)->text(),
                     QString::fromLatin1(step.shownY));
            QCOMPARE(child<QLineEdit>(&editor, "lineEditReferenceRedCIEx")->text(),
                     QStringLiteral("0.64"));
        }
        QCOMPARE(child<QLineEdit>(&editor, "lineEditMeasurementWhiteY")->text(),
                 QStringLiteral("50"));
        QCOMPARE(matrix->measurement().white().Y(), 50.0);
        QCOMPARE(matrix->version(), (unsigned short)1);
        // Measured like the reference at half its luminance.
        for (unsigned r = 0; r < 3; ++r) {
            for (unsigned c = 0; c < 3; ++c)
                QVERIFY2(std::fabs((*matrix)(r, c) - (r == c ? 2.0 : 0.0)) < 1e-3,
                         qPrintable(QString::number((*matrix)(r, c))));
        }
        QCOMPARE(child<QLabel>(&editor, "labelRMatrixVersion")->text(), QStringLiteral("(Ver. 2)"));
        QVERIFY(editor.isEnabled());
        if (!simulated) {
            QCOMPARE(fake->count(QStringLiteral("measure")), 4);
            SondrelTesting::screenshot(&editor,
                                       QStringLiteral("correction-fourcolor-editor-captured"));
        } else {
            kv->meter->close();
        }
    }

    // A failed capture shows the meter's reason and changes no field and
    // not the matrix.
    void failedCapture()
    {
        TestSupport::MessageBoxAnswers boxes;
        auto *fake = new FakeColorimeter;
        Meter::MeterPtr meter(fake);
        Sondrel::FourColorMatrixEditorWidget editor(true);
        QSharedPointer<Spectrane::FourColorMatrix> matrix = editorMatrix(100.0, 50.0);
        editor.setMatrix(matrix);
        editor.setMeter(meter);
        editor.show();
        fake->scriptFailure(QStringLiteral("Lamp <b>off</b>"));
        QString shown;
        boxes.answerNext(QMessageBox::Ok, &shown);
        QTest::mouseClick(child<QPushButton>(&editor, "pushButtonMeasurementRed"), Qt::LeftButton);
        QTRY_COMPARE(shown, QStringLiteral("Lamp <b>off</b>"));
        QCOMPARE(child<QLineEdit>(&editor, "lineEditMeasurementRedCIEx")->text(),
                 QStringLiteral("0.64"));
        QCOMPARE(matrix->measurement().red().CIExy().x(), 0.64);
        QCOMPARE(QLocale().toDouble(editorLabel(&editor, 0)), 2.0);
        QVERIFY(editor.isEnabled());
    }

    // Points whose primaries lie on one line give no matrix: the editor
    // says so, shows no elements and OK is off until the points are
    // mended.
    void pointsWithoutSolution()
    {
        Sondrel::FourColorMatrixEditorWidget editor(true);
        QSharedPointer<Spectrane::FourColorMatrix> matrix = editorMatrix(100.0, 50.0);
        editor.setMatrix(matrix);
        editor.show();
        QPushButton *ok
            = child<QDialogButtonBox>(&editor, "buttonBox")->button(QDialogButtonBox::Ok);
        QLineEdit *greenY = child<QLineEdit>(&editor, "lineEditMeasurementGreenCIEy");
        QLineEdit *blueY = child<QLineEdit>(&editor, "lineEditMeasurementBlueCIEy");
        editorType(greenY, QStringLiteral("0.33"));
        editorType(blueY, QStringLiteral("0.33"));
        QVERIFY(!editor.isSolvable());
        QVERIFY(child<QLabel>(&editor, "labelSolution")->isVisible());
        QCOMPARE(editorLabel(&editor, 0), QStringLiteral("-"));
        QVERIFY(!ok->isEnabled());
        SondrelTesting::screenshot(&editor,
                                   QStringLiteral("correction-fourcolor-editor-nosolution"));
        editorType(greenY, QStringLiteral("0.6"));
        editorType(blueY, QStringLiteral("0.06"));
        QVERIFY(editor.isSolvable());
        QVERIFY(ok->isEnabled());
        QSignalSpy applied(&editor, &Sondrel::FourColorMatrixEditorWidget::apply);
        QSignalSpy reset(&editor, &Sondrel::FourColorMatrixEditorWidget::reset);
        QTest::mouseClick(ok, Qt::LeftButton);
        QTest::mouseClick(
            child<QDialogButtonBox>(&editor, "buttonBox")->button(QDialogButtonBox::Cancel),
            Qt::LeftButton);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(reset.count(), 1);
    }

    // Capture pressed twice while the meter measures; meanwhile the meter
    // is closed and the editor handed a null meter (and, in one row, the
    // test lets go of it too): one measurement, the closing lock held
    // while it runs and given back, nothing changed, the reason shown.
    void captureCutShort_data()
    {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("meter kept by the test") << false;
        QTest::newRow("meter dropped by the test") << true;
    }
    void captureCutShort()
    {
        TestSupport::MessageBoxAnswers boxes;
        QFETCH(bool, dropped);
        auto *fake = new FakeColorimeter;
        Meter::MeterPtr meter(fake);
        QWeakPointer<Meter::IMeter> watch = meter;
        fake->measureDelayMs = 300;
        fake->script(QPointF(0.5, 0.4), 1.0);
        Sondrel::ToolvaneApplication application;
        Sondrel::FourColorMatrixEditorWidget editor(true);
        editor.setApplication(&application);
        QSharedPointer<Spectrane::FourColorMatrix> matrix = editorMatrix(100.0, 50.0);
        editor.setMatrix(matrix);
        editor.setMeter(meter);
        editor.show();
        QPushButton *capture = child<QPushButton>(&editor, "pushButtonMeasurementRed");
        bool disabledDuring = false, lockedDuring = false;
        QString shown;
        QTimer::singleShot(100, [&]() {
            disabledDuring = !editor.isEnabled() && !capture->isEnabled();
            lockedDuring = !application.canClose();
            QTest::mouseClick(capture, Qt::LeftButton);
            meter->close();
            editor.setMeter(Meter::MeterPtr());
            if (dropped) {
                fake = nullptr;
                meter.clear();
            }
            boxes.answerNext(QMessageBox::Ok, &shown);
        });
        QTest::mouseClick(capture, Qt::LeftButton);
        // Measured off the window's thread: the editor answers meanwhile.
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 20000);
        QVERIFY(disabledDuring);
        QVERIFY(lockedDuring);
        QVERIFY(application.canClose());
        QVERIFY(!shown.isEmpty());
        QCOMPARE(child<QLineEdit>(&editor, "lineEditMeasurementRedCIEx")->text(),
                 QStringLiteral("0.64"));
        QCOMPARE(matrix->measurement().red().CIExy().x(), 0.64);
        QVERIFY(editor.isEnabled());
        if (dropped) {
            QTRY_VERIFY(watch.isNull());
        } else {
            QCOMPARE(fake->count(QStringLiteral("measure")), 1);
            QCOMPARE(fake->mostMeasuring, 1);
        }
        // Without a meter a capture does nothing.
        QTest::mouseClick(capture, Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(&editor, "lineEditMeasurementRedCIEx")->text(),
                 QStringLiteral("0.64"));
    }

    // The numbers follow the system locale: run again in a German child,
    // where "0,5" is shown and read as 0.5.
    void germanLocale()
    {
        if (qEnvironmentVariableIsSet("SONDREL_GERMAN_CHILD"))
            QSKIP("this is the child");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
        environment.insert(QStringLiteral("SONDREL_GERMAN_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            { QStringLiteral("correctionfourcoloreditor"), QStringLiteral("germanNumbers") });
        QVERIFY(child.waitForFinished(120000));
        QByteArray const output = child.readAll();
        QVERIFY2(child.exitCode() == 0, output.constData());
        QVERIFY2(output.contains("PASS   : TestCorrectionFourColorEditor::germanNumbers()"),
                 output.constData());
    }

    void germanNumbers()
    {
        if (!qEnvironmentVariableIsSet("SONDREL_GERMAN_CHILD"))
            QSKIP("runs in the German child of germanLocale");
        QCOMPARE(QLocale::system().decimalPoint(), QChar(QLatin1Char(',')));
        // As in a program started there: the system's locale the default.
        TestSupport::DefaultLocale const german { QLocale::system() };
        auto *fake = new FakeColorimeter;
        Meter::MeterPtr meter(fake);
        Sondrel::FourColorMatrixEditorWidget editor(true);
        QSharedPointer<Spectrane::FourColorMatrix> matrix = editorMatrix(100.0, 50.0);
        editor.setMatrix(matrix);
        editor.setMeter(meter);
        editor.show();
        QCOMPARE(child<QLineEdit>(&editor, "lineEditReferenceRedCIEx")->text(),
                 QStringLiteral("0,64"));
        fake->script(QPointF(0.3127, 0.3290), 12.5);
        QTest::mouseClick(child<QPushButton>(&editor, "pushButtonMeasurementWhite"),
                          Qt::LeftButton);
        QTRY_COMPARE(child<QLineEdit>(&editor, "lineEditMeasurementWhiteY")->text(),
                     QStringLiteral("12,5"));
        QCOMPARE(child<QLineEdit>(&editor, "lineEditMeasurementWhiteCIEx")->text(),
                 QStringLiteral("0,3127"));
        QCOMPARE(matrix->measurement().white().Y(), 12.5);
        editorType(child<QLineEdit>(&editor, "lineEditMeasurementRedCIEx"), QStringLiteral("0,5"));
        QCOMPARE(matrix->measurement().red().CIExy().x(), double(0.5f));

        // A luminance of a thousand or more is written without digit
        // grouping, which the field would refuse: German groups with ".",
        // and "1.500" is no number of the field.
        fake->script(QPointF(0.3127, 0.3290), 1500.0);
        QTest::mouseClick(child<QPushButton>(&editor, "pushButtonMeasurementWhite"),
                          Qt::LeftButton);
        auto *whiteY = child<QLineEdit>(&editor, "lineEditMeasurementWhiteY");
        QTRY_COMPARE(whiteY->text(), QStringLiteral("1500"));
        QCOMPARE(Utils::TypedField::refusal(whiteY), QString());
        QCOMPARE(matrix->measurement().white().Y(), 1500.0);
    }
};

VISTREL_TEST(TestCorrectionFourColorEditor)
#include "tst_correctionfourcoloreditor.moc"
