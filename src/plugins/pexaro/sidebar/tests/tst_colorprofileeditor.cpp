/*
 * Fills in the colour profile dialog by key presses and compares the profile it returns, its chart
 * and the state of its OK button with four reference colours. The static helpers find widgets by
 * object name, and typeProfile() builds on them to enter a name and the twelve colour numbers. The
 * notation has to be picked before typing, because the same entry stands for a different
 * coordinate in each notation. The last test instead checks the notation that successive dialogs
 * share through QSettings.
 */
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/sidebar/addcolorprofiledialog.h>
#include <pexaro/views/colour/cieplot.h>

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <cmath>

using namespace Pexaro;

namespace {

// These words are parts of object names as well as failure messages: "lineEdit" + "Red" + "X".
// Their order of red, green, blue, white is also that of reference and of the arrays compared with
// it.
QString const rows[4] = { QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue"),
                          QStringLiteral("White") };

// The primaries and white of sRGB as x, y with Y = 1 (white Y = 100).
Spectrane::Tristimulus const reference[4] = {
    Spectrane::Tristimulus::fromYxy(1.0, 0.64, 0.33),
    Spectrane::Tristimulus::fromYxy(1.0, 0.30, 0.60),
    Spectrane::Tristimulus::fromYxy(1.0, 0.15, 0.06),
    Spectrane::Tristimulus::fromYxy(100.0, 0.3127, 0.3290),
};

// The tolerance is relative to b, the expected value, but turns absolute once b is below 1. With
// 1e-3, an expected 100 allows 0.1, while an expected 0.06 allows 0.001 rather than 0.00006.
bool near(double a, double b, double relative)
{
    return std::fabs(a - b) <= relative * std::max(1.0, std::fabs(b));
}

// The colours are typed with rounded digits, so exact equality can't be asked of them. Blue, for
// example, has Z = 0.79 / 0.06 = 13.167, which may be off by about 0.013.
bool sameColor(Spectrane::Tristimulus const &a, Spectrane::Tristimulus const &b)
{
    return near(a.X(), b.X(), 1e-3) && near(a.Y(), b.Y(), 1e-3) && near(a.Z(), b.Z(), 1e-3);
}

} // namespace

// The colour-profile editor, typed into as a user does.
class TestColorProfileEditor : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

    // The tests don't call into the fixture, and the dialogs are built without it; here it only
    // has to exist while a test runs.
    std::unique_ptr<PexaroTesting::Fixture> fixture;

    // The letter gives the entry's position, not its coordinate, and i runs from 0 to 2. Row 1
    // with i = 2 is "lineEditGreenZ", which holds Z in XYZ but y in Yxy and v in Yuv.
    static QLineEdit *entry(AddColorProfileDialog &dialog, int row, int i)
    {
        return dialog.findChild<QLineEdit *>(QStringLiteral("lineEdit") + rows[row]
                                             + QString(QChar("XYZ"[i])));
    }
    static QLineEdit *edit(AddColorProfileDialog &dialog, QString const &name)
    {
        return dialog.findChild<QLineEdit *>(name);
    }
    static QComboBox *combo(AddColorProfileDialog &dialog, QString const &name)
    {
        return dialog.findChild<QComboBox *>(name);
    }
    // The button is reached by its standard role in the button box, so its caption doesn't matter.
    static QPushButton *ok(AddColorProfileDialog &dialog)
    {
        return dialog.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))
            ->button(QDialogButtonBox::Ok);
    }
    static CIEPlot *chart(AddColorProfileDialog &dialog)
    {
        return dialog.findChild<CIEPlot *>(QStringLiteral("ciePlot"));
    }
    // Replaces an entry's text by typing, as the user does.
    static void type(QLineEdit *e, QString const &text)
    {
        // Backspace on the selection empties the field even when text is empty, where typing
        // nothing would leave the old content. Key presses also pass the field's validator and
        // emit textEdited(), which setText() does not.
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        if (!text.isEmpty())
            QTest::keyClicks(e, text);
    }
    static void pickNotation(AddColorProfileDialog &dialog, int notation)
    {
        QComboBox *box = combo(dialog, QStringLiteral("comboBoxDataType"));
        // The lookup goes by item data, so the order of the entries in the box is free to change.
        box->setCurrentIndex(box->findData(notation));
    }
    // The three entries of a colour in a notation, as typed.
    static QStringList typed(Spectrane::Tristimulus const &c, int notation)
    {
        // A default-constructed QLocale follows the default locale, which m_cLocale sets to C; the
        // decimal sign is therefore a point.
        QLocale const locale;
        if (notation == AddColorProfileDialog::XYZ)
            return { locale.toString(c.X(), 'f', 4), locale.toString(c.Y(), 'f', 4),
                     locale.toString(c.Z(), 'f', 4) };
        // XYZ has already returned above, so the last branch is left for Yxy.
        QPointF const pair = notation == AddColorProfileDialog::Yuv ? c.CIEuv()
            : notation == AddColorProfileDialog::Yupvp              ? c.CIEupvp()
                                                                    : c.CIExy();
        // Y comes first, with up to six significant digits and no trailing zeros, and the pair
        // follows with four decimals. The white in Yxy becomes "100", "0.3127", "0.3290".
        return { locale.toString(c.Y(), 'g', 6), locale.toString(pair.x(), 'f', 4),
                 locale.toString(pair.y(), 'f', 4) };
    }
    // Expects the dialog to be in the given notation already; the numbers are typed as they are
    // and would be read as other coordinates if it were not.
    static void typeProfile(AddColorProfileDialog &dialog, int notation)
    {
        type(edit(dialog, QStringLiteral("lineEditName")), QStringLiteral("Panel"));
        for (int row = 0; row < 4; ++row) {
            QStringList const texts = typed(reference[row], notation);
            for (int i = 0; i < 3; ++i)
                type(entry(dialog, row, i), texts.at(i));
        }
    }

private slots:
    void init() { fixture.reset(new PexaroTesting::Fixture); }
    void cleanup() { fixture.reset(); }

    void opensEmptyInYxy()
    {
        AddColorProfileDialog dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Color Profile"));
        QCOMPARE(dialog.dataType(), AddColorProfileDialog::Yxy);
        QCOMPARE(combo(dialog, QStringLiteral("comboBoxDataType"))->currentText(),
                 QStringLiteral("Yxy"));
        QLineEdit *name = edit(dialog, QStringLiteral("lineEditName"));
        QVERIFY(name->text().isEmpty());
        QCOMPARE(name->placeholderText(), QStringLiteral("Enter a name"));
        for (int row = 0; row < 4; ++row) {
            // Zero appears in the two formats that typed() also uses: "0" for Y and "0.0000" for
            // the coordinate pair.
            QCOMPARE(entry(dialog, row, 0)->text(), QStringLiteral("0"));
            QCOMPARE(entry(dialog, row, 1)->text(), QStringLiteral("0.0000"));
            QCOMPARE(entry(dialog, row, 2)->text(), QStringLiteral("0.0000"));
            QCOMPARE(entry(dialog, row, 0)->placeholderText(), QStringLiteral("1.00"));
            QCOMPARE(entry(dialog, row, 1)->placeholderText(), QStringLiteral("0.0000"));
            // The label named after Y belongs to the second entry, which is x in this notation.
            QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label") + rows[row] + "Y")->text(),
                     QStringLiteral("x:"));
        }
        QCOMPARE(combo(dialog, QStringLiteral("comboBoxCompanding"))->currentText(),
                 QStringLiteral("None"));
        QCOMPARE(combo(dialog, QStringLiteral("comboBoxCompanding"))->count(), 3);
        // The dialog is shown by now, so a false isVisible() means the field itself is hidden and
        // not just its window.
        QVERIFY(!edit(dialog, QStringLiteral("lineEditGamma"))->isVisible());
        // The name is empty and every y is 0, and either is enough to keep OK disabled.
        QVERIFY(!ok(dialog)->isEnabled());
        QVERIFY(SidebarTesting::saveScreenshot(&dialog, QStringLiteral("color-profile-editor")));
    }

    // The same profile typed in each notation gives the same colours, the
    // chart follows, and switching the notation converts what is shown.
    void typedProfileGivesTheColors_data()
    {
        QTest::addColumn<int>("notation");
        // The number expected from the chart's CIESpace(). XYZ has no chromaticity pair of its own
        // and shares 0 with Yxy.
        QTest::addColumn<int>("space");
        QTest::newRow("XYZ") << int(AddColorProfileDialog::XYZ) << 0;
        QTest::newRow("Yxy") << int(AddColorProfileDialog::Yxy) << 0;
        QTest::newRow("Yuv") << int(AddColorProfileDialog::Yuv) << 1;
        QTest::newRow("Yu'v'") << int(AddColorProfileDialog::Yupvp) << 2;
    }
    void typedProfileGivesTheColors()
    {
        QFETCH(int, notation);
        QFETCH(int, space);
        AddColorProfileDialog dialog;
        dialog.show();
        pickNotation(dialog, notation);
        QCOMPARE(int(dialog.dataType()), notation);
        QCOMPARE(int(chart(dialog)->CIESpace()), space);
        typeProfile(dialog, notation);
        QVERIFY(ok(dialog)->isEnabled());
        Spectrane::ColorProfile const profile = dialog.colorProfile();
        QCOMPARE(profile.name(), QStringLiteral("Panel"));
        // The order has to follow rows, since one index is used for got, reference and the
        // message.
        Spectrane::Tristimulus const got[4]
            = { profile.red(), profile.green(), profile.blue(), profile.white() };
        for (int row = 0; row < 4; ++row)
            QVERIFY2(sameColor(got[row], reference[row]), qPrintable(rows[row]));
        // The chart shows the gamut of the typed primaries and the white.
        QCOMPARE(chart(dialog)->colorProfile().red(), profile.red());
        // These comparisons are exact, unlike those with the reference: the chart has to hold the
        // very colours the dialog returns.
        QCOMPARE(chart(dialog)->colorProfile().blue(), profile.blue());
        QVERIFY(chart(dialog)->isTristimulusMarkerVisible());
        if (notation == AddColorProfileDialog::Yxy)
            QVERIFY(SidebarTesting::saveScreenshot(&dialog,
                                                   QStringLiteral("color-profile-editor-typed")));

        // XYZ switches to Yu'v' and the other three switch to XYZ, so each row converts between
        // XYZ and a chromaticity notation.
        int const other = notation == AddColorProfileDialog::XYZ ? AddColorProfileDialog::Yupvp
                                                                 : AddColorProfileDialog::XYZ;
        pickNotation(dialog, other);
        QCOMPARE(int(chart(dialog)->CIESpace()), other == AddColorProfileDialog::XYZ ? 0 : 2);
        for (int row = 0; row < 4; ++row) {
            // The expected texts come from got and not from reference, because got already carries
            // the rounding of what was typed. They are then compared as numbers, so a difference
            // in the last digit does not fail the test.
            QStringList const shown = typed(got[row], other);
            for (int i = 0; i < 3; ++i) {
                double const value = QLocale().toDouble(entry(dialog, row, i)->text());
                double const expected = QLocale().toDouble(shown.at(i));
                QVERIFY2(near(value, expected, 1e-3), qPrintable(rows[row]));
            }
        }
        // The entries now show rounded values in another notation. The profile must still compare
        // equal to the one read before the switch, so that changing the view doesn't alter the
        // colours.
        QVERIFY(!(dialog.colorProfile() != profile));
    }

    // Entries that make no real colour, a blank name or a power law without
    // an exponent keep OK disabled.
    void unusableInputDisablesOk_data()
    {
        QTest::addColumn<int>("notation");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // The third entry is y in Yxy. X is x * Y / y, so a y of 0 gives no finite colour.
        QTest::newRow("y of 0") << int(AddColorProfileDialog::Yxy) << "lineEditGreenZ"
                                << "0";
        QTest::newRow("empty y") << int(AddColorProfileDialog::Yxy) << "lineEditRedZ"
                                 << "";
        QTest::newRow("white y of 0") << int(AddColorProfileDialog::Yxy) << "lineEditWhiteZ"
                                      << "0.0000";
        QTest::newRow("v of 0") << int(AddColorProfileDialog::Yuv) << "lineEditBlueZ"
                                << "0";
        QTest::newRow("v' of 0") << int(AddColorProfileDialog::Yupvp) << "lineEditRedZ"
                                 << "0";
        // u 0, v 0.5: the conversion's denominator is zero.
        QTest::newRow("uv off the diagram") << int(AddColorProfileDialog::Yuv) << "lineEditGreenY"
                                            << "0";
        // The first entry is Y in Yxy; here the chromaticity stays valid and only the luminance is
        // missing.
        QTest::newRow("white Y of 0") << int(AddColorProfileDialog::Yxy) << "lineEditWhiteX"
                                      << "0";
        QTest::newRow("XYZ all zero") << int(AddColorProfileDialog::XYZ) << "lineEditBlueY"
                                      << "";
        // 1 followed by 40 zeros is 1e40. It fits a double but is above the largest float, about
        // 3.4e38.
        QString const huge = QStringLiteral("1") + QString(40, QLatin1Char('0'));
        QTest::newRow("X beyond single precision")
            << int(AddColorProfileDialog::XYZ) << "lineEditRedX" << huge;
        QTest::newRow("Y beyond single precision")
            << int(AddColorProfileDialog::Yxy) << "lineEditWhiteX" << huge;
        // Three spaces are not an empty string, so this row needs the name judged without its
        // surrounding blanks.
        QTest::newRow("blank name") << int(AddColorProfileDialog::Yxy) << "lineEditName"
                                    << "   ";
        QTest::newRow("empty name") << int(AddColorProfileDialog::Yxy) << "lineEditName"
                                    << "";
    }
    void unusableInputDisablesOk()
    {
        QFETCH(int, notation);
        QFETCH(QString, field);
        QFETCH(QString, text);
        AddColorProfileDialog dialog;
        dialog.show();
        pickNotation(dialog, notation);
        typeProfile(dialog, notation);
        // OK has to be enabled with the complete profile first; only then can its later state be
        // put down to the field under test.
        QVERIFY(ok(dialog)->isEnabled());
        // A row names a single field, but this case needs two. v becomes 0.5 here and the row then
        // sets u to 0, which makes 2u - 8v + 4 equal to 0 - 4 + 4 = 0.
        if (QTest::currentDataTag() == QByteArray("uv off the diagram"))
            type(edit(dialog, QStringLiteral("lineEditGreenZ")), QStringLiteral("0.5"));
        // Two of blue's entries are emptied here and the row empties the third. One entry alone
        // would leave a colour that isn't all zero.
        if (QTest::currentDataTag() == QByteArray("XYZ all zero")) {
            type(edit(dialog, QStringLiteral("lineEditBlueX")), QString());
            type(edit(dialog, QStringLiteral("lineEditBlueZ")), QString());
        }
        type(edit(dialog, field), text);
        // Shows that the field took the text as typed. If a validator had dropped keys, the check
        // of OK would be about some other input.
        QCOMPARE(edit(dialog, field)->text(), text);
        QVERIFY(!ok(dialog)->isEnabled());
    }

    void toneCorrection()
    {
        AddColorProfileDialog dialog;
        dialog.show();
        typeProfile(dialog, AddColorProfileDialog::Yxy);
        QComboBox *tone = combo(dialog, QStringLiteral("comboBoxCompanding"));
        QLineEdit *gamma = edit(dialog, QStringLiteral("lineEditGamma"));
        QCOMPARE(gamma->placeholderText(), QStringLiteral("1"));
        // Entries are picked by caption, while the profile is checked by number: None is 0, Gamma
        // is 1 and sRGB is 2.
        tone->setCurrentIndex(tone->findText(QStringLiteral("Gamma")));
        QVERIFY(gamma->isVisible());
        QCOMPARE(int(dialog.colorProfile().companding()), 1);
        // No exponent has been typed yet, so the one the dialog starts with must already be
        // acceptable.
        QVERIFY(ok(dialog)->isEnabled());
        type(gamma, QStringLiteral("2.2"));
        // Both sides are compared as float, since 2.2 has no exact binary form and its float and
        // double values differ.
        QCOMPARE(float(dialog.colorProfile().gamma()), 2.2f);
        QVERIFY(ok(dialog)->isEnabled());
        // An emptied exponent reads as 0: no power law to accept.
        type(gamma, QString());
        QVERIFY(!ok(dialog)->isEnabled());
        type(gamma, QStringLiteral("2.4"));
        QVERIFY(ok(dialog)->isEnabled());
        // Leaving Gamma hides the exponent but does not discard it: the profile still reports 2.4
        // under sRGB.
        tone->setCurrentIndex(tone->findText(QStringLiteral("sRGB")));
        QVERIFY(!gamma->isVisible());
        QCOMPARE(int(dialog.colorProfile().companding()), 2);
        QCOMPARE(float(dialog.colorProfile().gamma()), 2.4f);
        tone->setCurrentIndex(tone->findText(QStringLiteral("None")));
        QVERIFY(!gamma->isVisible());
        QCOMPARE(int(dialog.colorProfile().companding()), 0);
    }

    void loadsAProfileForCopying()
    {
        Spectrane::ColorProfile given(QStringLiteral("Studio(Copy)"), reference[0], reference[1],
                                      reference[2], reference[3]);
        given.setGamma(2.2);
        // 7 is none of the three entries in the box, which stands for a profile with a companding
        // the editor cannot show.
        given.setCompanding(Spectrane::ColorProfile::Companding(7));
        AddColorProfileDialog dialog;
        dialog.show();
        dialog.setColorProfile(given);
        QCOMPARE(edit(dialog, QStringLiteral("lineEditName"))->text(),
                 QStringLiteral("Studio(Copy)"));
        // The box falls back to "None", but that is display only; the profile keeps 7 instead of
        // taking the 0 that "None" would give.
        QCOMPARE(combo(dialog, QStringLiteral("comboBoxCompanding"))->currentText(),
                 QStringLiteral("None"));
        QCOMPARE(int(dialog.colorProfile().companding()), 7);
        QCOMPARE(edit(dialog, QStringLiteral("lineEditGamma"))->text(), QStringLiteral("2.2"));
        // The entries show the loaded colours in Yxy, the notation expected when no other has been
        // stored.
        QCOMPARE(entry(dialog, 0, 1)->text(), QStringLiteral("0.6400"));
        QCOMPARE(entry(dialog, 3, 0)->text(), QStringLiteral("100"));
        QCOMPARE(entry(dialog, 3, 2)->text(), QStringLiteral("0.3290"));
        QVERIFY(ok(dialog)->isEnabled());
        QVERIFY(chart(dialog)->colorProfile() == given);
        // Only what the user edits changes.
        type(edit(dialog, QStringLiteral("lineEditName")), QStringLiteral("Studio 2"));
        // Editing the name must not pull the other fields back in: the companding stays 7, and red
        // stays equal to the given colour rather than to its rounded text.
        QCOMPARE(dialog.colorProfile().name(), QStringLiteral("Studio 2"));
        QCOMPARE(int(dialog.colorProfile().companding()), 7);
        QCOMPARE(dialog.colorProfile().red(), given.red());
    }

    void notationIsRemembered_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("opensIn");
        QTest::addColumn<QString>("shown");
        // An invalid QVariant means that the key is left unwritten, and the dialog then opens in
        // Yxy, which is 1.
        QTest::newRow("nothing stored") << QVariant() << 1 << "Yxy";
        QTest::newRow("XYZ") << QVariant(0) << 0 << "XYZ";
        QTest::newRow("Yu'v'") << QVariant(3) << 3 << "Yu'v'";
        // A stored number that matches no notation opens XYZ, not the Yxy used when the key is
        // absent.
        QTest::newRow("outside the notations") << QVariant(7) << 0 << "XYZ";
    }
    void notationIsRemembered()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, opensIn);
        QFETCH(QString, shown);
        // The setting has to be in place before the dialog is constructed, because the checks
        // below read the notation straight after that, without showing the dialog.
        if (stored.isValid())
            QSettings().setValue(QStringLiteral("ColorProfiles/EditorDataType"), stored);
        {
            AddColorProfileDialog dialog;
            QCOMPARE(int(dialog.dataType()), opensIn);
            QCOMPARE(combo(dialog, QStringLiteral("comboBoxDataType"))->currentText(), shown);
            QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("labelRedX"))->text(),
                     opensIn == 0 ? QStringLiteral("X:") : QStringLiteral("Y:"));
        }
        // The dialog above is destroyed by now, so this reads what it left behind. An absent key
        // would read as 0, so the first row's 1 shows that the opening notation is written even if
        // nobody picks it, and the stored 7 has to have become 0.
        QCOMPARE(QSettings().value(QStringLiteral("ColorProfiles/EditorDataType")).toInt(),
                 opensIn);
        {
            AddColorProfileDialog dialog;
            // The dialog is neither accepted nor shown; picking a notation is enough for the next
            // one to open in it.
            pickNotation(dialog, AddColorProfileDialog::Yuv);
        }
        AddColorProfileDialog next;
        QCOMPARE(next.dataType(), AddColorProfileDialog::Yuv);
    }
};

VISTREL_TEST(TestColorProfileEditor)
#include "tst_colorprofileeditor.moc"
