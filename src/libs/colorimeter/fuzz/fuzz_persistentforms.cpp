// Reads outside bytes as the persistent forms are stored in files: a data
// stream (version 12, as the state files write it) holding one variant,
// read by the form's own stream operator into a reading (spectral,
// tristimulus, temporal), a reference lamp record, the virtual
// colorimeter's settings and an analog output's scaling. The bytes are
// first checked as every reader of outside bytes checks them, since Qt's
// data stream reserves room for as many elements as a damaged count
// announces. Whatever checked bytes hold, a form either reads or leaves an
// error on the stream. What a form read it writes back; read from those
// bytes into a new form and written once more, it gives the same bytes:
// nothing read is lost or changed by a round trip.

#include <colorimeter/lampdata.h>
#include <colorimeter/readings.h>
#include <colorimeter/virtualcolorimeter.h>
#include <corvane/serialization/variantcheck.h>
#include <daq/daqunits.h>
#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/spectra/spectrum.h>
#include <spectrane/temporal/temporal.h>

#include <QByteArray>
#include <QDataStream>
#include <QDateTime>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace FuzzPersistentForms {

template<typename T> QByteArray written(T const &value, int version)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(version);
    out << value;
    return bytes;
}

// Reads a new form from the bytes; false when the stream reports an error.
template<typename T> bool readInto(T &value, QByteArray const &bytes, int version)
{
    QDataStream in(bytes);
    in.setVersion(version);
    in >> value;
    return in.status() == QDataStream::Ok;
}

// The form read from the input, written, read into a new form and written
// again: the same bytes both times.
template<typename T> void checkRoundTrip(T const &value, int version)
{
    QByteArray const first = written(value, version);
    T copy;
    if (!readInto(copy, first, version) || written(copy, version) != first)
        std::abort();
}

template<typename T> bool readForm(T &value, QByteArray const &bytes, int version)
{
    if (!readInto(value, bytes, version))
        return false;
    checkRoundTrip(value, version);
    return true;
}

} // namespace FuzzPersistentForms

extern "C" int LLVMFuzzerTestOneInput(uint8_t const *data, size_t size)
{
    using namespace FuzzPersistentForms;
    if (size > 1 << 16)
        return 0;
    int const version = QDataStream::Qt_4_8;
    QByteArray const bytes(reinterpret_cast<char const *>(data), int(size));
    if (!Application::isReadableVariant(bytes))
        return 0;

    Colorimeter::SpectralReading spectral;
    if (readForm(spectral, bytes, version)) {
        spectral.isEmpty();
        spectral.tristimulus(Spectrane::CIE1931_2Degree);
        spectral.tristimulus(Spectrane::CIE1964_10Degree);
    }
    // A reading that held a spectrum before takes the stream over it.
    Colorimeter::SpectralReading merged(
        Spectrane::Spectrum(380.0, 780.0, 5.0, QVector<double>(81, 1.0)), QDateTime());
    if (readForm(merged, bytes, version))
        merged.tristimulus(Spectrane::CIE1931_2Degree);

    Colorimeter::TristimulusReading tristimulus;
    if (readForm(tristimulus, bytes, version))
        tristimulus.isEmpty();

    Colorimeter::TemporalReading temporal;
    if (readForm(temporal, bytes, version))
        temporal.isEmpty();

    Colorimeter::LampData lamp;
    if (readForm(lamp, bytes, version))
        lamp.isEmpty();

    Colorimeter::VirtualColorimeter meter;
    if (readForm(meter, bytes, version))
        meter.setupParameters();

    Daq::DaqUnits units;
    if (readForm(units, bytes, version)) {
        double input = 0.0;
        std::memcpy(&input, bytes.constData(), size_t(qMin(bytes.size(), int(sizeof input))));
        double output = 0.0;
        units.scale(input, output);
    }
    return 0;
}
