#pragma once

#include <numbers/typednumber.h>

#include <QString>

class QVariant;

namespace Meter {

// A number a user typed for a meter, checked before anything is written:
// it must read as a number as it stands (nothing dropped, nothing
// guessed), be finite, and fit what the meter keeps it as. The text is read
// by the one reader of typed numbers (Numbers::TypedNumber), and a
// refused entry says why in the rule's words, so that a field that writes a
// meter refuses as every other typed field does.
class ValueCheck
{
public:
    // What a value is, and so which values it takes. The meters keep each
    // as a 32-bit float but for the dark offset.
    enum Kind {
        // A value an image keeps that is none of the kinds below (a level,
        // a zone, a point of a spectral correction): above 0, a normal
        // float.
        PositiveFloat,
        // A dark offset: a 16-bit unsigned word, a whole number 0..65535.
        UnsignedWord,
        // A correction factor (the overall factor, a factor of a set, one
        // a calibration works out): from 1/factorSpan to factorSpan. A
        // factor corrects what a meter reads by a ratio near 1; one further
        // off is a slip ("1e3" typed for "1.3"), not a correction.
        Factor,
        // A reference amount of light typed for a meter, a calibration or a
        // report (a luminance, illuminance, intensity, flux or radiance, in
        // the unit the form shows): above 0 and at most largestReference,
        // far beyond what any meter measures.
        Reference,
        // A cell of a correction matrix: from -factorSpan to factorSpan (0
        // and negative cells are usual off the diagonal).
        MatrixCell
    };

    // The three decades either way of 1 in which a factor lies.
    static constexpr double factorSpan = 1000.0;
    // The largest reference: a billion in the form's unit (a luminance of
    // 1e9 cd/m2 is that of the sun's disc).
    static constexpr double largestReference = Numbers::TypedNumber::largestLuminance;

    // Reads the text as the rule does, in the one locale of typed numbers
    // (surrounding blanks ignored, digit grouping refused), and checks the
    // number.
    static ValueCheck text(QString const &text, Kind kind);
    // Checks a number given as a number.
    static ValueCheck number(double value, Kind kind);
    // Text as typed text (a table cell's edit), anything else as a number.
    static ValueCheck variant(QVariant const &value, Kind kind);

    bool isAccepted() const { return m_refusal.isEmpty(); }
    // The number taken; 0 when refused.
    double value() const { return m_value; }
    // Why the entry was refused, as a sentence; empty when accepted.
    QString refusal() const { return m_refusal; }

    // The bounds of a kind.
    static double smallest(Kind kind);
    static double largest(Kind kind);
    // The typed-number rule of a kind, for a form's field
    // (Utils::TypedFieldValidator::number(limits(kind), parent)): the same
    // limits, so that the field refuses what the check refuses, in the same
    // words.
    static Numbers::TypedNumber::Limits limits(Kind kind);

private:
    ValueCheck() = default;
    static ValueCheck refused(QString const &reason);

    double m_value = 0.0;
    QString m_refusal;
};

} // namespace Meter
