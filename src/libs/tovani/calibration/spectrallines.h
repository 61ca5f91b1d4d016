#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

class QTextStream;

namespace Colorimeter {
class IColorimeterReading;
class IWavelengthCorrection;
} // namespace Colorimeter

namespace Meter {
class IReading;
}

namespace Tovani {

// The numeric core of the wavelength calibration: the pixels of a reading
// and where a line's known wavelength falls on a map of pixel centre
// wavelengths (where the line lies, how wide it is and where a wavelength
// falls on a map: spectrane/spectrallines.h). None of these fail;
// degenerate input gives fixed values and nothing is read outside the data.

// Light minus dark counts of a reading with the negative ones made 0; empty
// without a reading.
QVector<int> differencePixels(Colorimeter::IColorimeterReading const *reading);

// "250", "250 x 3", "250 [Auto]": the exposure in milliseconds, the average
// count when above 1, and the automatic mark.
QString exposureDescription(double exposureSeconds, int averageCount, int exposureMode);
// The exposure number a description begins with; 0 when it begins with none.
short exposureOfDescription(QString const &description);

// The ten values of a band evaluated on a reading against a map (keys are
// Colorimeter::IWavelengthCalibration::CorrectionFields); empty when the
// reading is no spectral colorimeter reading. `lineFound`, when given, tells
// whether the band's window holds a line at all: one with a width at half
// its peak. Without one the centroid and the width are no measurement (a
// flat window "centres" half a pixel before its start, and its width is -1).
QMap<int, QVariant> evaluateBand(QVector<float> const &map, int lowerPixel, int upperPixel,
                                 double peakWavelength, int range, Meter::IReading const *reading,
                                 bool *lineFound = nullptr);

// The wavelength error of one band's line on a map: dispersion times the
// centroid's distance from the known wavelength's place; 0 when the place is
// missing.
float bandWavelengthError(QVector<float> const &map, QVector<int> const &pixels, int lowerPixel,
                          int upperPixel, double peakWavelength, int range);
// The same for a line whose centroid (in pixels) is known.
float lineWavelengthError(QVector<float> const &map, double centroid, double peakWavelength);
// The largest magnitude of the errors of lines (centroids in pixels and
// their known wavelengths, pair by pair) on a map; 0 without lines. A fit
// that tries many maps finds the centroids once: they do not depend on the
// map.
float largestWavelengthError(QVector<float> const &map, QVector<double> const &centroids,
                             QVector<double> const &peakWavelengths);

// The verbose part of a wavelength report: the real-pixel and the
// virtual-pixel tables of a correction. Rows stop where a map ends.
void writeWavelengthMaps(QTextStream &out, Colorimeter::IWavelengthCorrection const &correction);

} // namespace Tovani
