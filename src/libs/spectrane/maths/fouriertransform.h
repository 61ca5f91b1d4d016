#pragma once

#include <QVector>

namespace Spectrane {

// Single-sided amplitude spectrum of a real record by a forward, unscaled
// discrete Fourier transform (X[k] = sum x[j] exp(-2 pi i j k / n)).
class FourierTransform
{
public:
    // Whether the transform accepts a record of this length: a power of two
    // from 2 to 32768.
    static bool isSupportedLength(int n);

    // Where the largest and the smallest sample first occur, as
    // firstExtremePlacesOf() finds them.
    struct SampleExtremes
    {
        int largestIndex = 0;
        int smallestIndex = 0;
    };

    // The largest and the smallest of spectrum elements 1 .. n / 2 - 1, the
    // first element at which each occurs and their sum, as extremePlacesOf()
    // gives them from element 1.
    struct BinExtremes
    {
        double largest = 0.0;
        int largestBin = 0;
        double smallest = 0.0;
        int smallestBin = 0;
        double total = 0.0;
    };

    // Element 0 is the mean of the samples; element k (1 .. n - 1) is
    // 2 |X[k]| / n, so elements k and n - k are equal. Empty when the length
    // is not supported, a sample is not finite or the transform cannot be
    // set up. With extremes given, the samples' extremes are found in the
    // pass that converts them for the transform, and also when the transform
    // refuses the record (they are left as they are when it has no samples).
    // With bins given and a spectrum of at least 4 elements, its extremes
    // are found while the elements are worked out.
    static QVector<double> amplitudeSpectrum(QVector<double> const &samples,
                                             SampleExtremes *extremes = nullptr,
                                             BinExtremes *bins = nullptr);
};

} // namespace Spectrane
