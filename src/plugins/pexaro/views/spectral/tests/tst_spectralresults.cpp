/*
 * Feeds measurements and ranges to the spectral results panel and reads back the texts of its
 * labels. Each measurement carries a small synthetic spectrum with a known peak, so the expected
 * peak and centroid can be worked out by hand. Child widgets are looked up by object name, which
 * ties these tests to the names used in the panel. A default locale held for the life of the test
 * object keeps the decimal point in the compared texts.
 */
#include <pexaro/views/spectral/spectralresults.h>

#include <colorimeter/readings.h>
#include <corvane/model/measurement.h>
#include <spectrane/spectra/spectrum.h>

#include <testsupport/shownnumbers.h>
#include <testsupport/testregistry.h>

#include <QDateTime>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <optional>

using namespace Pexaro;

namespace {

// Returns the concrete type rather than the interface pointer, so a test can keep the measurement
// and rename it while the panel shows it.
QSharedPointer<Application::Measurement> measured(QString const &name,
                                                  Spectrane::Spectrum const &spectrum)
{
    QSharedPointer<Application::Measurement> measurement(new Application::Measurement);
    measurement->setName(name);
    measurement->setCount(1);
    measurement->setReadings({ Meter::IReadingPtr(
        new Colorimeter::SpectralReading(spectrum, QDateTime::currentDateTime())) });
    return measurement;
}

// The name must be that of an existing QLabel in the panel, because the result of the lookup is
// used directly.
QString text(SpectralResults const &panel, char const *name)
{
    return panel.findChild<QLabel *>(QLatin1String(name))->text();
}

} // namespace

// The SPECTRAL RESULTS panel: peak, range text and the centroid around the
// user's reference wavelength.
class TestSpectralResults : public QObject
{
    Q_OBJECT

    // The texts and numbers below are the C locale's, whatever the machine's.
    TestSupport::DefaultLocale const m_cLocale { QLocale::c() };

private slots:

    void nothingToShow()
    {
        SpectralResults panel;
        QCOMPARE(panel.title(), QStringLiteral("SPECTRAL RESULTS"));
        for (char const *name : { "labelNameValue", "labelSpectralRangeValue", "labelPeakValue",
                                  "labelUnitsValue", "labelCentroidResultValue" })
            QCOMPARE(text(panel, name), QStringLiteral("NA"));
        // The centroid window can be edited only once a spectrum is there to work on; peakAndRange
        // checks the enabled state.
        QVERIFY(!panel.findChild<QSpinBox *>("spinBoxWindow")->isEnabled());

        // A measurement without a spectral reading: its name, nothing else.
        QSharedPointer<Application::Measurement> plain(new Application::Measurement);
        plain->setName(QStringLiteral("Tristimulus only"));
        panel.setMeasurement(plain);
        QCOMPARE(text(panel, "labelNameValue"), QStringLiteral("Tristimulus only"));
        QCOMPARE(text(panel, "labelPeakValue"), QStringLiteral("NA"));
        // The caption keeps its neutral wording here; with a spectral reading it names the
        // quantity instead, as in "Radiometric Power:".
        QCOMPARE(text(panel, "labelUnits"), QStringLiteral("Units:"));
    }

    void peakAndRange()
    {
        // 380 to 780 by 2 makes 201 points, all flat at 0.1.
        QVector<double> amplitudes(201, 0.1);
        // Index (556 - 380) / 2 = 88 is the sample at 556 nm, the only one above the floor and so
        // the peak.
        amplitudes[(556 - 380) / 2] = 3.0;
        SpectralResults panel;
        panel.setMeasurement(measured("Lamp", Spectrane::Spectrum(380, 780, 2, amplitudes)));
        QCOMPARE(text(panel, "labelPeakValue"), QStringLiteral("556.00"));
        QCOMPARE(text(panel, "labelSpectralRangeValue"),
                 QStringLiteral("380 to 780 nm. every 2 nm."));
        QCOMPARE(text(panel, "labelUnitsValue"), QStringLiteral("NA"));
        QCOMPARE(text(panel, "labelUnits"), QStringLiteral("Radiometric Power:"));
        QVERIFY(panel.findChild<QSpinBox *>("spinBoxWindow")->isEnabled());

        Spectrane::SpectralRange fixed;
        fixed.setAutoRange(false);
        // 556 nm is also on this grid, 78 steps of 2 above 400, so the peak must stay at 556.00
        // while the range text gains its interpolation note.
        fixed.setRange(400, 700, 2);
        panel.setSpectralRange(fixed);
        QCOMPARE(text(panel, "labelSpectralRangeValue"),
                 QStringLiteral("400 to 700 nm. every 2 nm.<br/><i>[Interpolated]</i>"));
        QCOMPARE(text(panel, "labelPeakValue"), QStringLiteral("556.00"));
    }

    // Renaming the measurement shown, as the property editor does, shows
    // the new name; another measurement's rename leaves the panel as it is.
    void renameOfTheShownMeasurement()
    {
        QVector<double> amplitudes(201, 0.1);
        amplitudes[(556 - 380) / 2] = 3.0;
        SpectralResults panel;
        QSharedPointer<Application::Measurement> const shown
            = measured("M4", Spectrane::Spectrum(380, 780, 2, amplitudes));
        // Both spectra are identical, so only the name can show which measurement the panel
        // follows.
        QSharedPointer<Application::Measurement> const other
            = measured("M3", Spectrane::Spectrum(380, 780, 2, amplitudes));
        panel.setMeasurement(shown);
        QCOMPARE(text(panel, "labelNameValue"), QStringLiteral("M4"));

        // This measurement was never given to the panel, so its new name must not appear there.
        other->setName(QStringLiteral("Other lamp"));
        QCOMPARE(text(panel, "labelNameValue"), QStringLiteral("M4"));
        shown->setName(QStringLiteral("Lamp X"));
        // The label may be updated later through the event loop, so the comparison is retried
        // until it holds or times out.
        QTRY_COMPARE(text(panel, "labelNameValue"), QStringLiteral("Lamp X"));
        QCOMPARE(text(panel, "labelPeakValue"), QStringLiteral("556.00"));
    }

    void centroidAroundTheReference()
    {
        SpectralResults panel;
        panel.setMeasurement(
            measured("Line", Spectrane::Spectrum(380, 384, 1, QVector<double> { 0, 1, 2, 1, 0 })));
        // Two nanometres to either side of the 382 nm reference set below reach 380 and 384, the
        // whole five-point spectrum.
        panel.findChild<QSpinBox *>("spinBoxWindow")->setValue(2);
        panel.setReferencePeak(382.0);
        // 380 nm + 1.988 samples of 1 nm.
        QCOMPARE(text(panel, "labelCentroidResultValue"), QStringLiteral("381.99"));
        // The same five samples passed straight to the centroid routine. Its result counts in
        // samples from the first, so 380 + 1.988 = 381.988, which the label rounds to 381.99.
        QCOMPARE(Spectrane::Spectrum::centroid(QVector<double> { 0, 1, 2, 1, 0 }, 0, 4, 4), 1.988);

        // The reference starts at the spectrum's start once it is known.
        SpectralResults fresh;
        fresh.setMeasurement(
            measured("Line", Spectrane::Spectrum(380, 384, 1, QVector<double> { 0, 1, 2, 1, 0 })));
        // No reference was set on this panel, so the value comes from the first wavelength of the
        // measurement.
        QCOMPARE(fresh.referencePeak(), 380.0);
    }
};

VISTREL_TEST(TestSpectralResults)
#include "tst_spectralresults.moc"
