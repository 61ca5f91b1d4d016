#pragma once

#include <QString>

class QVariant;

namespace Meter {

// A number a user typed for a meter, checked before anything is written:
// it must read as a number as it stands (nothing dropped, nothing
// guessed), be finite, and fit what the meter keeps it as. The text is read
// by the one rule of typed numbers (Utils::TypedFieldValidator), and a
// refused entry says why in the rule's words, so that a field that writes a
// meter refuses as every other typed field does.
class ValueCheck
{
public:
    // How the maker's meters keep a value in their images.
    enum Kind {
        // A correction factor, the overall factor or a reference value: a
        // 32-bit float that multiplies or scales readings, so above 0, and a
        // normal float, between the smallest and the largest such number.
        PositiveFloat,
        // A dark offset: a 16-bit unsigned word, a whole number 0..65535.
        UnsignedWord
    };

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

    // The bounds of a kind, and the same as shown in a refusal.
    static double smallest(Kind kind);
    static double largest(Kind kind);
    static QString boundText(double bound, Kind kind);

private:
    ValueCheck() = default;
    static ValueCheck refused(QString const &reason);

    double m_value = 0.0;
    QString m_refusal;
};

} // namespace Meter
