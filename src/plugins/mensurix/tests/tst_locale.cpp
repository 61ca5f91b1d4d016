/*
 * Checks that the texts of measurement fields do not depend on the locale of the process. One test
 * function plays two parts: the parent collects the texts itself, then starts its own executable
 * again with German locale variables and a flag in the environment. The child, seeing the flag,
 * collects the same texts and prints them as marked lines, which the parent gathers and compares
 * with its own list. Both sides use fieldTexts(), so the lists can be compared entry by entry.
 */
#include "mensurixtesting.h"

#include <mensurix/cctdatafield.h>
#include <mensurix/ciedatafield.h>
#include <mensurix/contrastfield.h>
#include <mensurix/contrastmeasurement.h>
#include <mensurix/datetimedatafield.h>
#include <mensurix/dominantwavelengthdatafield.h>
#include <mensurix/rgbdatafield.h>
#include <mensurix/standardmeasurement.h>
#include <mensurix/temporaldatafield.h>
#include <mensurix/tristimulusdatafield.h>

#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/temporal/flicker.h>

#include <testsupport/testregistry.h>

#include <QCoreApplication>
#include <QLocale>
#include <QProcess>
#include <QTest>

#include <cstdio>

using namespace Measurements;
using namespace MensurixTesting;
using Application::IMeasurementPtr;
using Application::MeasurementDataFieldFormat;

namespace {

// Its presence, not its value, selects the child's part, which also keeps the child from starting
// another process.
char const childVariable[] = "MENSURIX_LOCALE_CHILD";
// Tells the field texts apart from the test log, which Qt Test writes to the same standard output.
QString const marker = QStringLiteral("FIELD-TEXT:");

// The texts of fields whose forms a locale could change: decimal points,
// exponents, digit grouping, AM and PM, the format template.
QStringList fieldTexts()
{
    IMeasurementPtr const d65(new StandardMeasurement(tristimulus(95.047, 100.0, 108.883)));
    // Y has five integer digits, room for a grouping separator; to four significant digits it
    // reads 1.235e+04, the text the test looks for.
    IMeasurementPtr const bright(new StandardMeasurement(tristimulus(9504.7, 12345.678, 10888.3)));
    QStringList texts;
    // The style is set before the text is read, so one field can be added several times under
    // different styles. The position in the list identifies a text, so the order of the calls
    // matters.
    auto add = [&texts](Application::MeasurementDataField &field, IMeasurementPtr const &m,
                        MeasurementDataFieldFormat style) {
        field.setFormatStyle(style);
        texts << field.data(m, true).toString();
    };
    QString const plain = QStringLiteral("%1");

    TristimulusDataField y(TristimulusDataField::Y, 1, "Y", "Y", "g", 1.0, plain, true, true, true);
    add(y, bright, Application::DefaultFormat);
    add(y, bright, Application::DecimalNotationFormat);
    CIEDataField x(CIEDataField::CIEx, 2, "x", "x", "g", 1.0, plain, true, true, true);
    add(x, d65, Application::ExtendedPrecisionFormat);
    CCTDataField cct(CCTDataField::MK, 3, "mired", "mired", "g", 1.0, "%1 MK-1", true, true, true);
    add(cct, d65, Application::DefaultFormat);
    DateTimeDataField time(4, "t", "t", "g", 1.0, plain, true, true, true);
    add(time, d65, Application::TimeDateFormat);
    add(time, d65, Application::DateTimeFormat);

    ContrastField ratio(ContrastField::ContrastRatio, 5, "c", "c", "g", 1.0, plain, true, true,
                        true);
    IMeasurementPtr const contrast(
        new ContrastMeasurement(luminanceOnly(10.0), luminanceOnly(12345.6)));
    add(ratio, contrast, Application::DecimalNotationFormat);
    add(ratio, contrast, Application::ScientificNotationFormat);

    Spectrane::ColorProfile profile;
    profile.setName("linear");
    // The luminances of the three primaries add up to the white's: 21.26 + 71.52 + 7.22 = 100.
    profile.setRed(Spectrane::Tristimulus::fromYxy(21.26, 0.64, 0.33));
    profile.setGreen(Spectrane::Tristimulus::fromYxy(71.52, 0.30, 0.60));
    profile.setBlue(Spectrane::Tristimulus::fromYxy(7.22, 0.15, 0.06));
    profile.setWhite(Spectrane::Tristimulus(95.047, 100.0, 108.883));
    RGBDataField r(RGBDataField::R, 6, "R", "R", "g", 1.0, plain, true, true, true);
    r.setColorProfile(profile);
    add(r, bright, Application::DefaultFormat);
    RGBDataField hex(RGBDataField::RGB16, 7, "RGB", "RGB", "g", 0.5, plain, true, true, true);
    hex.setColorProfile(profile);
    add(hex, d65, Application::DefaultFormat);

    DominantWavelengthDataField wavelength(DominantWavelengthDataField::Wavelength, 8, "nm", "nm",
                                           "g", 1.0, plain, true, true, true);
    wavelength.setIlluminant(Spectrane::Tristimulus(95.047, 100.0, 108.883));
    // The chromaticity is x = 60/180 = 0.333, y = 30/180 = 0.167. Seen from the white it lies
    // towards the line of purples, where no single wavelength has the sample's hue.
    add(wavelength, IMeasurementPtr(new StandardMeasurement(tristimulus(60.0, 30.0, 90.0))),
        Application::DecimalNotationFormat);
    texts << wavelength.tooltipText();

    IMeasurementPtr const series(
        new StandardMeasurement(temporal(QSharedPointer<Spectrane::Temporal>(
            new Spectrane::Flicker(Spectrane::Flicker::simulate(1))))));
    // Five kinds in two styles add ten texts to the twelve before them, 22 in all.
    for (int kind : { 0, 1, 8, 10, 17 }) {
        TemporalDataField field(TemporalDataField::TemporalDataType(kind), 9, "t", "t", "g", 1.0,
                                plain, true, true, true);
        add(field, series, Application::DecimalNotationFormat);
        add(field, series, Application::ScientificNotationFormat);
    }
    return texts;
}

} // namespace

// Field texts are the same whatever the user's locale: a child run under a
// German locale (decimal comma, other AM and PM texts) writes the same
// texts as this run.
class TestLocale : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this even when a single function is named on the command line, so the child is
    // set up like the parent.
    void initTestCase() { registerAll(); }

    void fieldTextsIgnoreTheLocale()
    {
        // A failed comparison in this branch ends the function and gives the child a non-zero exit
        // code, which the parent checks.
        if (qEnvironmentVariableIsSet(childVariable)) {
            // The locale must really be German here, else the check proves
            // nothing; Qt's own default follows it too.
            QCOMPARE(QLocale::system().language(), QLocale::German);
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            QCOMPARE(QLocale().decimalPoint(), QChar(','));
            // One line per text in UTF-8, as the parent splits and decodes it. A text must
            // therefore hold no line break.
            for (QString const &text : fieldTexts())
                std::printf("%s%s\n", qPrintable(marker), text.toUtf8().constData());
            std::fflush(stdout);
            return;
        }

        QStringList const own = fieldTexts();
        // The two literal texts tie the list to known results; without them, two equally wrong
        // lists would pass.
        QVERIFY(own.contains("1.235e+04"));
        QVERIFY(own.contains("02:05:09 PM 03/02/2020"));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides LANG and the single LC_ categories, so a setting inherited from the
        // user cannot win over the German one.
        environment.insert("LC_ALL", "de_DE.UTF-8");
        environment.insert("LANG", "de_DE.UTF-8");
        environment.insert("LANGUAGE", "de");
        environment.insert(childVariable, "1");
        child.setProcessEnvironment(environment);
        // The arguments select this very function, so renaming it means changing the string here
        // too.
        child.start(QCoreApplication::applicationFilePath(),
                    { "locale", "fieldTextsIgnoreTheLocale" });
        // Also false when the process could not be started, not just after the two minutes.
        QVERIFY(child.waitForFinished(120000));
        QString const output = QString::fromUtf8(child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 qPrintable(output + QString::fromUtf8(child.readAllStandardError())));
        QStringList theirs;
        for (QString const &line : output.split('\n'))
            if (line.startsWith(marker))
                theirs << line.mid(marker.size());
        QCOMPARE(theirs, own);
    }
};

VISTREL_TEST(TestLocale)
#include "tst_locale.moc"
