/*
 * Turns the number tables into spectra and hands out references and pointers to them. The first
 * call that needs a spectrum builds the whole set in one static object, and later calls only read
 * it. Callers own nothing they receive, and it stays valid until static objects are destroyed at
 * exit.
 */
#include "ciedata.h"

#include "spectrum.h"

#include <QVector>

namespace Spectrane {

namespace {

// Row i becomes grid point i, so start and delta must match the table's own. The 1931 observer's
// 471 rows fill 360 to 830 nm, and the points from 831 to 1100 nm stay zero.
template<int Rows, int Columns>
Spectrum column(double const (&table)[Rows][Columns], int c, double start, double delta, double end)
{
    int const n = Spectrum::length(start, end, delta);
    QVector<double> values(n, 0.0); // zero beyond the published range
    for (int i = 0; i < Rows && i < n; ++i)
        values[i] = table[i][c];
    return Spectrum(start, end, delta, values);
}

struct Tables
{
    Spectrum observers[3][3]; // 1931, 1964, Judd-Vos; x, y, z
    Spectrum scotopic;
    Spectrum daylight[3];
    Spectrum samples[14];

    Tables()
    {
        for (int c = 0; c < 3; ++c) {
            observers[0][c] = column(cie1931Observer, c, 360, 1, 1100);
            observers[1][c] = column(cie1964Observer, c, 360, 1, 1100);
            observers[2][c] = column(juddVosObserver, c, 380, 5, 825);
            daylight[c] = column(daylightComponents, c, 300, 10, 830);
        }
        scotopic = column(cie1951Scotopic, 0, 380, 1, 780);
        // Column 0 holds the wavelength, so sample i is read from column i + 1.
        for (int i = 0; i < 14; ++i)
            samples[i] = column(testColourSamples, i + 1, 360, 5, 830);
    }
};

// Built on first use; C++ guarantees the initialisation runs once even when
// several threads ask at the same time.
Tables const &tables()
{
    static Tables const t;
    return t;
}

} // namespace

BuiltInObserver observer(int type)
{
    int row = -1;
    if (type == 0)
        row = 0;
    else if (type == 1)
        row = 1;
    else if (type == 3)
        row = 2;
    // Returns before tables() is called, so a type without a table does not cause the set to be
    // built.
    if (row < 0)
        return { nullptr, nullptr, nullptr, -1 };
    Tables const &t = tables();
    return { &t.observers[row][0], &t.observers[row][1], &t.observers[row][2], row };
}

Spectrum const &scotopicSpectrum()
{
    return tables().scotopic;
}

Spectrum const &daylightComponent(int i)
{
    return tables().daylight[i];
}

Spectrum const &testColourSample(int i)
{
    return tables().samples[i];
}

} // namespace Spectrane
