// Verilab's numbers as a person reads them and types them, in one form per
// locale, as the companion programs' locale table has them (Toolvane's
// Connection pane beside): with an English (C) locale every decimal mark a
// page shows is a point, with a German one a comma, on a calibration's page
// (its reading table, the served KV-610 measured for the responsivity
// calibration's verification) and on the Inspect page (the measured values
// beside the reference fields, the wavelength page's reference line). The
// pages wrote their numbers with points beside fields that take commas. A
// chromaticity read there, typed into the Inspect page's reference x, is
// taken as that number.
#include "verilabservedtest.h"

#include <mendora/inspect/colorimeterinspecteditor.h>
#include <mendora/inspect/inspectmode.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>
#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

class TestVerilabNumbers : public VerilabServedTest
{
    Q_OBJECT

    static Calibrator::ColorimeterInspectEditor *inspectEditor(CalibrationMainWindow &window)
    {
        auto *inspect = mode<Calibrator::InspectMode>(window);
        return inspect ? inspect->editor() : nullptr;
    }

    // The texts every visible label and table cell under the widget shows.
    static QStringList shownTexts(QWidget *root)
    {
        QStringList texts;
        for (QLabel *label : root->findChildren<QLabel *>())
            if (label->isVisible())
                texts << label->text();
        for (QTableWidget *table : root->findChildren<QTableWidget *>())
            for (int row = 0; row < table->rowCount(); ++row)
                for (int column = 0; column < table->columnCount(); ++column)
                    if (QTableWidgetItem *item = table->item(row, column))
                        texts << item->text();
        return texts;
    }

private slots:
    void oneFormPerLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("place");
        for (char const *locale : { "C", "de_DE" })
            for (char const *place : { "calibration page", "Inspect page" })
                QTest::addRow("%s, Verilab %s", locale, place)
                    << QString::fromLatin1(locale) << QString::fromLatin1(place);
    }

    void oneFormPerLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, place);
        TestSupport::ShownLocale const shownLocale { QLocale(locale) };
        CalibrationMainWindow window(s_services.forWindow());
        openMeter(window);
        if (QTest::currentTestFailed())
            return;

        QStringList shown;
        if (place == QLatin1String("calibration page")) {
            Calibrator::ICalibrationEditor *editor = nullptr;
            openVerification(window, QStringLiteral("Responsivity Calibration"), &editor);
            if (!editor)
                return;
            QTRY_VERIFY(command("Varnelle.Meter.Read")->isEnabled());
            command("Varnelle.Meter.Read")->trigger();
            QVERIFY(settle());
            auto *table = editor->findChild<QTableWidget *>(QStringLiteral("tableWidgetReading"));
            QVERIFY(table);
            QTRY_VERIFY(table->item(4, 0) && !table->item(4, 0)->text().isEmpty());
            shown = shownTexts(editor);
        } else {
            command("Calibration.Mode.Inspect")->trigger();
            Calibrator::ColorimeterInspectEditor *editor = inspectEditor(window);
            QVERIFY(editor);
            QVERIFY(settle());
            QTest::mouseClick(editor->form()->toolButtonSelectChromaticity, Qt::LeftButton);
            QTRY_VERIFY(command("Varnelle.Meter.Read")->isEnabled());
            command("Varnelle.Meter.Read")->trigger();
            QVERIFY(settle());
            QTRY_VERIFY(editor->reading(Calibrator::Chromaticity));
            shown = shownTexts(editor);
        }

        // One decimal mark, the locale's, and a chromaticity to type.
        QStringList const problems = TestSupport::foreignDecimalMarks(shown);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QString const read = TestSupport::decimalNumberIn(
            shown, [](double value) { return value > 0 && value < 1; });
        QVERIFY2(!read.isEmpty(), qPrintable(shown.join(QLatin1Char('|'))));

        // Read there, typed into the Inspect page's reference x: taken.
        command("Calibration.Mode.Inspect")->trigger();
        QLineEdit *field = inspectEditor(window)->form()->lineEditReferenceCIEx;
        QTRY_VERIFY(field->isVisible() && field->isEnabled());
        TestSupport::typeInto(field, read);
        QVERIFY2(Utils::TypedField::refusal(field).isEmpty(),
                 qPrintable(read + QStringLiteral(": ") + Utils::TypedField::refusal(field)));
        QCOMPARE(Utils::TypedFieldValidator::numberOf(field), TestSupport::shownValue(read));
        m_meter->close();
        QVERIFY(settle());
    }
};

VISTREL_TEST(TestVerilabNumbers)
#include "tst_verilabnumbers.moc"
