#pragma once

// What the Inspect tests share: readings with a chosen spectrum and pixels,
// a light source, a KV-910-like virtual meter of a chosen radiometric type,
// and the simulated KV-610 with a rising centre map and helium records.

#include "mendoratesting.h"

#include <colorimeter/lampdata.h>
#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <corvane/testing/jobssettled.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTest>

#include <atomic>
#include <cmath>

namespace MendoraTest {

// A spectral colorimeter reading whose spectrum and light-minus-dark
// pixels the test gives; it counts how often its spectrum is asked for.
class InspectReading : public Colorimeter::SpectroradiometerReading
{
public:
    InspectReading(QSharedPointer<Spectrane::Spectrum> spectrum, QVector<int> difference)
        : m_spectrum(std::move(spectrum))
        , m_difference(std::move(difference))
    { }

    QSharedPointer<Spectrane::Spectrum> spectrum() const override
    {
        ++spectrumCalls;
        return m_spectrum;
    }
    Spectrane::Tristimulus tristimulus(Spectrane::ColorMatchingFunctionType type) const override
    {
        return m_spectrum ? m_spectrum->tristimulus(type) : Spectrane::Tristimulus();
    }
    Spectrane::Tristimulus
    tristimulus(QSharedPointer<Spectrane::ColorMatchingFunction> cmf) const override
    {
        return m_spectrum ? m_spectrum->tristimulus(cmf) : Spectrane::Tristimulus();
    }
    QVector<int> pixels(Colorimeter::PixelDataType type) const override
    {
        return int(type) == 2 ? m_difference : QVector<int>();
    }
    int peakRawPixel(Colorimeter::PixelDataType, int *index) const override
    {
        if (index)
            *index = -1;
        return 0;
    }

    mutable std::atomic<int> spectrumCalls { 0 };

private:
    QSharedPointer<Spectrane::Spectrum> m_spectrum;
    QVector<int> m_difference;
};

// Whether what the page asked of its meter off the window's thread (a
// KV-610's wavelength correction, read once the page has the meter) has
// come back.
inline bool meterAnswered()
{
    return CorvaneTesting::jobsSettled();
}

// 380..780 nm in 1 nm steps: `base` everywhere and `peak` at 587 nm, the
// sample nearest the helium line.
inline QSharedPointer<Spectrane::Spectrum> heliumSpectrum(double base, double peak)
{
    QVector<double> amplitudes(401, base);
    amplitudes[207] = peak;
    return QSharedPointer<Spectrane::Spectrum>::create(380.0, 780.0, 1.0, amplitudes);
}

// 512 pixels with one count of 100 at `pixel`.
inline QVector<int> spikeAt(int pixel)
{
    QVector<int> pixels(512, 0);
    if (pixel >= 0 && pixel < pixels.size())
        pixels[pixel] = 100;
    return pixels;
}

inline bool showsIcon(QLabel const *label, QString const &name)
{
    // Compared premultiplied, as a pixmap keeps the icon's soft edges.
    QPixmap const shown = label->pixmap(Qt::ReturnByValue);
    QImage const expected = QImage(QStringLiteral(":/colorimeter/icons/images/") + name)
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return !shown.isNull() && !expected.isNull()
        && shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected;
}

// The virtual meter opened, with the primary accessory of a chosen
// radiometric type.
class RadiometricMeter : public Colorimeter::VirtualColorimeter
{
public:
    explicit RadiometricMeter(int radiometricType)
        : m_type(radiometricType)
    { }
    Spectrane::RadiometricType primaryAccessoryRadiometricType(short) const override
    {
        return Spectrane::RadiometricType(m_type);
    }

private:
    int m_type;
};

// A light source with a flat spectrum (illuminant E: x = y = 1/3).
inline Colorimeter::LampDataPtr flatLightSource(QString const &name)
{
    return Colorimeter::LampDataPtr::create(name, Spectrane::RadiometricType(0),
                                            Spectrane::Spectrum(380.0, 780.0, 5.0, 1.0));
}

// The simulated KV-610 of the inspection: type 102, a rising centre map,
// every measurement a helium record with the line at `linePixel`.
inline std::unique_ptr<SimulatedMeter> heliumKV610(double linePixel,
                                                   QByteArray const &serial = "12345",
                                                   QByteArray const &model = "KV-610")
{
    KVImages::Meter description = KVImages::kv610(serial);
    description.model = model;
    std::unique_ptr<SimulatedMeter> kv(new SimulatedMeter(description));
    kv->simulator->setImage(55, 0, KVImages::risingWavelengthCorrection("KV-610"));
    QByteArray const record = KVImages::heliumRecord(description, linePixel);
    kv->simulator->setRecordScript([record](int, short command, QByteArray const &) {
        return command == 12 ? record : QByteArray();
    });
    return kv;
}

} // namespace MendoraTest

Q_DECLARE_METATYPE(QSharedPointer<Spectrane::Spectrum>)
