#pragma once

#include <QLocale>
#include <QString>

namespace Numbers {

// The one reader of a typed number, below every widget so that the device
// layer checks a value for a meter by the same rule a form's field does: a
// number is written and read in one locale (numberLocale(): the system's,
// without digit grouping) in plain digits, taken as exactly what it reads
// whole, or refused with the reason in a short sentence.
class TypedNumber
{
public:
    // What a number must be.
    struct Limits
    {
        double bottom = 0.0;
        double top = 0.0;
        int decimals = -1;
        bool bottomExcluded = false;
        bool singlePrecision = false;

        // The rules typed numbers share, by what they hold.
        // A chromaticity coordinate: 0 to 0.9999, at most 4 decimals.
        static Limits chromaticity();
        // A luminance (a tristimulus value, a reference of light): 0 to
        // largestLuminance.
        static Limits luminance();
        // A factor that scales a value: above 0, with no top.
        static Limits factor();
    };

    // The largest luminance typed: a billion in the form's unit (a
    // luminance of 1e9 cd/m2 is that of the sun's disc).
    static constexpr double largestLuminance = 1e9;

    // A text read as a number, bounds and the exponent rule aside: the
    // value, or why it is no number. `beyond` is set when a number written
    // out is too large (value infinite) or too close to 0 (value 0) for a
    // double.
    struct Reading
    {
        QString refusal;
        double value = 0.0;
        int decimals = 0;
        bool beyond = false;
        bool exponent = false;
    };
    static Reading read(QString const &text);

    // Why the text is no number within the limits; empty when it is one.
    static QString refusal(QString const &text, Limits const &limits);
    // The number the text stands for, exactly as written; NaN when the
    // limits refuse the text.
    static double number(QString const &text, Limits const &limits);

    // The one locale every typed number is written and read in: the
    // system's, without digit grouping.
    static QLocale numberLocale();
    // Makes numberLocale() the default locale, so that every number written
    // with the default locale (a chart's scale, a number box) shows as a
    // typed one: the programs call it as they start.
    static void showNumbersAsTyped();
    // A number as a typed field shows it, and as every number a person
    // reads on the screen is written: in numberLocale(), format and
    // precision as QLocale::toString(), but the general format ('g') in
    // plain digits (no exponent), so that what is shown can be typed back.
    static QString numberText(double value, char format = 'g', int precision = 6);
    // A text whose numbers are written with a decimal point (as files,
    // exports and a measurement's stored texts keep them) as the screen
    // shows numbers: each point between two digits becomes the decimal mark
    // of numberLocale(), so that a number read there can be typed back.
    static QString shownNumbers(QString const &written);
};

} // namespace Numbers
