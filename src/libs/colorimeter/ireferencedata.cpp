/*
 * Supplies the neutral behaviour of the CIE data base class. The class has no fields, so the
 * setters drop their argument and the getters return fixed or default-constructed values.
 */
#include "ireferencedata.h"

#include <spectrane/spectra/spectrum.h>

namespace Colorimeter {

ICIEData::ICIEData() = default;

ICIEData::~ICIEData() = default;

bool ICIEData::isEmpty() const
{
    return true;
}

bool ICIEData::setData(QByteArray const &)
{
    // False tells the caller that the bytes were not taken.
    return false;
}

QByteArray ICIEData::data() const
{
    return QByteArray();
}

short ICIEData::identifier() const
{
    return -1;
}

void ICIEData::setIdentifier(short) { }

void ICIEData::setSpectrumName(QByteArray const &) { }

QByteArray ICIEData::spectrumName() const
{
    return QByteArray();
}

void ICIEData::setSpectrum(Spectrane::Spectrum const &) { }

Spectrane::Spectrum ICIEData::spectrum() const
{
    return Spectrane::Spectrum();
}

} // namespace Colorimeter
