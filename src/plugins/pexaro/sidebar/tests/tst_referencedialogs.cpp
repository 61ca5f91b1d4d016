/*
 * Drives the dialogs for entering tristimulus, photopic and reference readings through their real
 * widgets and checks what comes back out. The tests find child widgets by object name, type or
 * click as a user would or call setters, then compare the field texts, the OK button and the
 * returned reading. Each test builds its own dialog, so no widget state passes between tests; what
 * they share is the plugin setup and default locale made once before the first of them. Dialogs
 * are shown before any visibility check, because a child of a hidden window never counts as
 * visible.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/sidebar/referencedialogs.h>

#include <colorimeter/ireadings.h>
#include <colorimeter/readings.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/temporal/temporal.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <utils/fields/typedfield.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

using namespace Pexaro;

namespace {

// Looks up a field by its object name. A name that matches no child gives null, and callers use
// the result directly, so the names here must stay in step with those in the dialogs.
QLineEdit *edit(QWidget &dialog, char const *name)
{
    return dialog.findChild<QLineEdit *>(QLatin1String(name));
}

// Types as a user would: the field's validator sees every key.
void type(QLineEdit *field, QString const &text)
{
    // Key clicks insert at the cursor, so without clearing first a second call on the same field
    // would add to the old text.
    field->clear();
    QTest::keyClicks(field, text);
}

QPushButton *ok(QWidget &dialog)
{
    // Expects the dialog to hold a button box with a standard OK button. Tests read its enabled
    // state as the dialog's verdict on all its fields together.
    return dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

} // namespace

// The dialogs that enter references and hand-entered measurements.
class TestReferenceDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        // The tests type numbers with a decimal point, so the default locale must be fixed before
        // any dialog is built; on a machine with a comma locale, "0.3127" would not read as the
        // same number.
        QLocale::setDefault(QLocale::c());
    }

    // Qt Test runs this slot to fill the table, then runs the slot of the same name without
    // "_data" once per row. The four rows describe one white: from Yxy, X = 100 * 0.3127 / 0.329 =
    // 95.05 and Z = 100 * 0.3583 / 0.329 = 108.91. The u, v row differs from the u', v' row only
    // in its last value, since v' = 1.5 v: 1.5 * 0.3122 = 0.4683.
    void entryKindsGiveTheSameWhite_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("Yxy") << "radioButtonYxy" << QStringList { "100", "0.3127", "0.329" }
                             << QStringList { "Y:", "x:", "y:" };
        QTest::newRow("uv") << "radioButtonuv" << QStringList { "100", "0.1978", "0.3122" }
                            << QStringList { "Y:", "u:", "v:" };
        QTest::newRow("u'v'") << "radioButtonupvp" << QStringList { "100", "0.1978", "0.4683" }
                              << QStringList { "Y:", "u':", "v':" };
        QTest::newRow("XYZ") << "radioButtonXYZ" << QStringList { "95.05", "100", "108.9" }
                             << QStringList { "X:", "Y:", "Z:" };
    }
    void entryKindsGiveTheSameWhite()
    {
        QFETCH(QString, radio);
        QFETCH(QStringList, typed);
        QFETCH(QStringList, labels);
        AddTristimulusDialog dialog;
        dialog.show();
        QCOMPARE(dialog.tristimulusType(), Yxy);
        // Clicked before the labels are read and the values typed, since the chosen kind decides
        // both what the labels say and how the three numbers are interpreted.
        QTest::mouseClick(dialog.findChild<QRadioButton *>(radio), Qt::LeftButton);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label%1").arg(i + 1))->text(),
                     labels.at(i));
            type(dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit%1").arg(i + 1)),
                 typed.at(i));
        }
        QVERIFY(ok(dialog)->isEnabled());
        Spectrane::Tristimulus const t = dialog.tristimulus();
        // The tolerance covers the four-decimal chromaticities: the u', v' row gives X = 100 * 9 *
        // 0.1978 / (4 * 0.4683) = 95.04, not exactly 95.05.
        QVERIFY(qAbs(t.X() - 95.05) < 0.1);
        QVERIFY(qAbs(t.Y() - 100.0) < 0.1);
        QVERIFY(qAbs(t.Z() - 108.9) < 0.1);
        Meter::IReadingPtr reading = dialog.reading();
        auto tristimulusReading = reading.dynamicCast<Colorimeter::ITristimulusReading>();
        // The cast gives null if the dialog returned another kind of reading, so this check must
        // come before the pointer is used.
        QVERIFY(tristimulusReading);
        QVERIFY(qAbs(tristimulusReading->tristimulus(Spectrane::ColorMatchingFunctionType(0)).Z()
                     - 108.9)
                < 0.11);
        QCOMPARE(dialog.name(), QStringLiteral("Tristimulus"));
        if (radio == "radioButtonYxy")
            QVERIFY(SidebarTesting::saveScreenshot(&dialog, QStringLiteral("add-tristimulus")));
    }

    // The last coordinate is the divisor when these kinds are converted to XYZ, so zero has no
    // result. The XYZ kind has no such divisor and gets no row.
    void zeroChromaticityOffersNoOk_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::newRow("y 0") << "radioButtonYxy";
        QTest::newRow("v 0") << "radioButtonuv";
        QTest::newRow("v' 0") << "radioButtonupvp";
    }
    void zeroChromaticityOffersNoOk()
    {
        QFETCH(QString, radio);
        AddTristimulusDialog dialog;
        dialog.show();
        QTest::mouseClick(dialog.findChild<QRadioButton *>(radio), Qt::LeftButton);
        type(edit(dialog, "lineEdit1"), "100");
        type(edit(dialog, "lineEdit2"), "0.3127");
        type(edit(dialog, "lineEdit3"), "0");
        QVERIFY(!ok(dialog)->isEnabled());
        // Correcting only the last field must bring OK back, which shows that the zero alone held
        // it off.
        type(edit(dialog, "lineEdit3"), "0.3");
        QVERIFY(ok(dialog)->isEnabled());
    }

    void fieldsRefuseBadInput()
    {
        AddTristimulusDialog dialog;
        dialog.show();
        // A chromaticity of 1, a fifth decimal and a negative value are not
        // taken: each stays as typed (Qt's validator cut the fifth decimal
        // and made "-1" into 1), refused under its field, and OK waits.
        type(edit(dialog, "lineEdit2"), "1");
        QVERIFY(!edit(dialog, "lineEdit2")->hasAcceptableInput());
        type(edit(dialog, "lineEdit2"), "0.31275");
        QCOMPARE(edit(dialog, "lineEdit2")->text(), QStringLiteral("0.31275"));
        QCOMPARE(Utils::TypedField::refusal(edit(dialog, "lineEdit2")),
                 QStringLiteral("At most 4 decimals."));
        type(edit(dialog, "lineEdit1"), "-1");
        QCOMPARE(edit(dialog, "lineEdit1")->text(), QStringLiteral("-1"));
        QCOMPARE(Utils::TypedField::refusal(edit(dialog, "lineEdit1")),
                 QStringLiteral("Must be 0 or more."));
        // The reason must be on screen as well as stored, and this holds only because the dialog
        // was shown first.
        QVERIFY(Utils::TypedField::of(edit(dialog, "lineEdit1"))->reasonLabel()->isVisible());
        QVERIFY(!ok(dialog)->isEnabled());

        // Switching the kind keeps the texts; they are then read in the new kind.
        type(edit(dialog, "lineEdit1"), "1");
        type(edit(dialog, "lineEdit2"), "0.5");
        type(edit(dialog, "lineEdit3"), "0.25");
        QTest::mouseClick(dialog.findChild<QRadioButton *>("radioButtonXYZ"), Qt::LeftButton);
        // The numbers tell the two kinds apart: as Yxy, 1, 0.5 and 0.25 would give Z = 1 * (1 -
        // 0.5 - 0.25) / 0.25 = 1, while as XYZ the third field is Z itself, 0.25.
        QCOMPARE(dialog.tristimulus().Z(), 0.25);
        QVERIFY(ok(dialog)->isEnabled());
        // Emptied fields are no zeros: refused, and OK waits.
        for (char const *name : { "lineEdit1", "lineEdit2", "lineEdit3" })
            edit(dialog, name)->clear();
        QCOMPARE(Utils::TypedField::refusal(edit(dialog, "lineEdit1")),
                 QStringLiteral("Enter a number."));
        QVERIFY(!ok(dialog)->isEnabled());

        // Hiding the name field must not empty the name: callers still get the default.
        dialog.setAllowName(false);
        QVERIFY(!edit(dialog, "lineEditName")->isVisible());
        QCOMPARE(dialog.name(), QStringLiteral("Tristimulus"));
    }

    void photopicIsLuminanceOnly()
    {
        AddPhotopicDialog dialog;
        dialog.show();
        type(edit(dialog, "lineEditY"), "42.5");
        dialog.setName(QStringLiteral("Photopic Reference"));
        QCOMPARE(dialog.name(), QStringLiteral("Photopic Reference"));
        auto reading = dialog.reading().dynamicCast<Colorimeter::ITristimulusReading>();
        QVERIFY(reading);
        Spectrane::Tristimulus const t
            = reading->tristimulus(Spectrane::ColorMatchingFunctionType(0));
        QCOMPARE(t.Y(), 42.5);
        // With only a luminance entered, the value has a Y but must not pass for a full
        // tristimulus.
        QVERIFY(!t.isTristimulus());
        QVERIFY(SidebarTesting::saveScreenshot(&dialog, QStringLiteral("add-photopic")));
    }

    // A reading handed to the entry dialogs is written into their fields in
    // the one form of the locale, which the fields read back as the same
    // numbers: with a German locale every decimal mark a comma (the
    // photopic dialog wrote "42.5" into a field that refused it).
    void settersWriteTheLocalesNumbers_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dialog");
        for (char const *locale : { "C", "de_DE" })
            for (char const *dialog :
                 { "Add Tristimulus Yxy", "Add Tristimulus XYZ", "Add Photopic" })
                QTest::addRow("%s, %s", locale, dialog)
                    << QString::fromLatin1(locale) << QString::fromLatin1(dialog);
    }

    void settersWriteTheLocalesNumbers()
    {
        QFETCH(QString, locale);
        QFETCH(QString, dialog);
        // Created before the dialog so that its fields are filled under the row's locale, and kept
        // in scope until the test returns.
        TestSupport::ShownLocale const shownLocale { QLocale(locale) };
        // Y 42.5, x 0.3127, y 0.329: X = Y x / y = 40.3944..., Z = Y (1 - x - y) / y
        // = 46.2850...
        Spectrane::Tristimulus const written = Spectrane::Tristimulus::fromYxy(42.5, 0.3127, 0.329);
        // Owns the dialog through the base class, so it is deleted even when a failed check
        // returns early.
        std::unique_ptr<QDialog> shown;
        if (dialog == QLatin1String("Add Photopic")) {
            auto *photopic = new AddPhotopicDialog;
            photopic->setTristimulus(written);
            shown.reset(photopic);
        } else {
            auto *tristimulus = new AddTristimulusDialog;
            // The kind is set before the values so that they are written in that kind; switching
            // by radio button keeps the texts and only changes how they are read.
            tristimulus->setTristimulusType(dialog.endsWith(QLatin1String("XYZ")) ? XYZ : Yxy);
            tristimulus->setTristimulus(written);
            shown.reset(tristimulus);
        }
        shown->show();
        QStringList texts;
        for (QLineEdit *field : shown->findChildren<QLineEdit *>()) {
            // Only the number fields in use are collected. The name is free text, where a point or
            // comma says nothing about the locale.
            if (!field->isVisible() || field->objectName() == QLatin1String("lineEditName"))
                continue;
            texts << field->text();
            QVERIFY2(Utils::TypedField::refusal(field).isEmpty(),
                     qPrintable(field->text() + QStringLiteral(": ")
                                + Utils::TypedField::refusal(field)));
        }
        // Without this, a dialog with no visible number fields would pass the loop and the decimal
        // mark check with nothing tested.
        QVERIFY(!texts.isEmpty());
        QStringList const problems = TestSupport::foreignDecimalMarks(texts);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        QVERIFY(ok(*shown)->isEnabled());

        // The static casts hold because the same string comparison chose which dialog was created
        // above.
        Meter::IReadingPtr const reading = dialog == QLatin1String("Add Photopic")
            ? static_cast<AddPhotopicDialog *>(shown.get())->reading()
            : static_cast<AddTristimulusDialog *>(shown.get())->reading();
        auto const tristimulus = reading.dynamicCast<Colorimeter::ITristimulusReading>();
        QVERIFY(tristimulus);
        Spectrane::Tristimulus const read
            = tristimulus->tristimulus(Spectrane::ColorMatchingFunctionType(0));
        QCOMPARE(read.Y(), 42.5);
        // The photopic dialog carries luminance only, so there is no X or Z to compare.
        if (dialog == QLatin1String("Add Photopic"))
            return;
        QVERIFY2(qAbs(read.X() - 40.3944) < 1e-3 && qAbs(read.Z() - 46.2850) < 1e-3,
                 qPrintable(QStringLiteral("X %1, Z %2").arg(read.X()).arg(read.Z())));
    }

    void referenceDialogShowsTheReadingAndAFactor()
    {
        AddReferenceDialog dialog;
        dialog.show();
        Meter::IReadingPtr white(new Colorimeter::TristimulusReading(
            Spectrane::Tristimulus::fromYxy(100, 0.3127, 0.329),
            Spectrane::ColorMatchingFunctionType(0), QDateTime::currentDateTime()));
        dialog.setReading(white);
        auto *content = dialog.findChild<QLabel *>(QStringLiteral("labelReadingContent"));
        QVERIFY(content->isVisible());
        // Chromaticities are shown with four decimals, so 0.329 appears as 0.3290, while the
        // luminance stays a plain 100.
        QCOMPARE(content->text(),
                 QStringLiteral("<b>Measurement:</b><p><b>Y:</b> 100 <br/><b>x:</b> "
                                "0.3127 <br/><b>y:</b> 0.3290</p>"));
        QVERIFY(SidebarTesting::saveScreenshot(&dialog, QStringLiteral("add-reference")));
        // A reading that is not a tristimulus must hide the label, so the text of the previous
        // reading does not linger.
        dialog.setReading(Meter::IReadingPtr(new Colorimeter::TemporalReading));
        QVERIFY(!content->isVisible());

        for (QString const &text :
             { QString(), QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("abc") }) {
            // setText bypasses the validator, so even "abc" reaches the field. Empty, zero,
            // negative and non-numeric texts must all fall back to the neutral factor 1.
            edit(dialog, "lineEditFactor")->setText(text);
            QCOMPARE(dialog.factor(), 1.0);
        }
        dialog.setFactor(2.5);
        QCOMPARE(dialog.factor(), 2.5);
        // The field is locked here, yet factor() still returns 2.5; setFactorEnabled(true) opens
        // it for editing again.
        QVERIFY(!edit(dialog, "lineEditFactor")->isEnabled());
        dialog.setFactorEnabled(true);
        QVERIFY(edit(dialog, "lineEditFactor")->isEnabled());
        dialog.setFactorVisible(false);
        QVERIFY(!dialog.isFactorVisible());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc code has to be included here, after the
// class definition, for the slots to be found and the file to link.
VISTREL_TEST(TestReferenceDialogs)
#include "tst_referencedialogs.moc"
