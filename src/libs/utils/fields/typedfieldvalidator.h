#pragma once

#include <utils/utils_global.h>

#include <QLocale>
#include <QValidator>

#include <functional>

class QLineEdit;

namespace Utils {

// The one rule for a typed field: the text stays exactly as typed. Text the
// rule takes is Acceptable; anything else is Intermediate, never Invalid, so
// that no key is ever dropped (Qt's own validators drop a key they call
// Invalid: "1e39" became "139", "-3" became "3"). Why a text is not taken is
// said in words by refusal(); Utils::TypedField shows it beside the field.
class UTILS_EXPORT TypedFieldValidator : public QValidator
{
    Q_OBJECT

public:
    // Says why a text is refused; empty when it is taken.
    using Rule = std::function<QString(QString const &)>;

    // A number from bottom to top (either may be infinite: no bound on that
    // side; the number itself must always be finite). Written in the one
    // locale of typed numbers (numberLocale()) in plain digits: no exponent
    // (as in a number box, which cannot show one), no digit grouping.
    static TypedFieldValidator *number(double bottom, double top, QObject *parent);
    // A whole number from bottom to top.
    static TypedFieldValidator *integer(double bottom, double top, QObject *parent);
    // A dotted IPv4 address: four decimal numbers 0 to 255.
    static TypedFieldValidator *ipv4Address(QObject *parent);
    // A name of at most maximumLength characters (0: no limit).
    static TypedFieldValidator *name(int maximumLength, QObject *parent);
    // A rule of the caller's.
    static TypedFieldValidator *custom(Rule rule, QObject *parent);

    // Numbers: new bounds (a meter's limits once it is known).
    void setRange(double bottom, double top);
    // Numbers: at most that many digits after the decimal point (-1: any).
    void setDecimals(int decimals);
    // Numbers: the bottom itself is refused ("must be above 0").
    void setBottomExcluded(bool excluded);
    // Numbers kept as a 32-bit float (as a meter keeps them): at most the
    // largest float, and none closer to 0 than the smallest normal float.
    void setSinglePrecision(bool single);
    // An empty field is taken (an optional entry).
    void setEmptyAllowed(bool allowed);
    // Names: only characters of Latin-1, the one text encoding a meter keeps.
    void setLatin1Only(bool only);

    int maximumLength() const { return m_maximumLength; }

    State validate(QString &text, int &position) const override;

    // Why the text is refused, in a short sentence; empty when it is taken.
    QString refusal(QString const &text) const;
    // The number the text stands for (numbers and whole numbers); NaN when
    // the text is refused.
    double toNumber(QString const &text) const;
    // The number the field's rule read from its text; NaN when the rule
    // refuses it or the field has no number rule. Forms take their numbers
    // from here, so that no text is parsed a second way.
    static double numberOf(QLineEdit const *field);

    // The one locale every typed number is written and read in: the
    // system's, without digit grouping. A validator's own locale is not
    // looked at.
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

    // A text read as a number, bounds and the exponent rule aside: the
    // value, or why it is no number. `beyond` is set when a number written out is too
    // large (value infinite) or too close to 0 (value 0) for a double.
    struct Reading
    {
        QString refusal;
        double value = 0.0;
        int decimals = 0;
        bool beyond = false;
        bool exponent = false;
    };
    static Reading read(QString const &text);
    // A text the rule reads as a number, in single precision as a meter or
    // a profile keeps it, widened again; 0 when it is no number or beyond
    // a float (the forms that read so let no refused text through).
    static double singleNumber(QString const &text);

    // What a number must be.
    struct Limits
    {
        double bottom = 0.0;
        double top = 0.0;
        int decimals = -1;
        bool bottomExcluded = false;
        bool singlePrecision = false;
    };
    // Why the text is no number within the limits; empty when it is one.
    static QString numberRefusal(QString const &text, Limits const &limits);

    // The same reasons, for a spin box or a caller that checks itself
    // (decimals 0 or whole: a whole number).
    static QString numberRefusal(QString const &text, double bottom, double top, int decimals,
                                 bool whole);

private:
    enum Kind { Number, Address, Name, Custom };

    explicit TypedFieldValidator(Kind kind, QObject *parent);
    QString numberRefusal(QString const &text) const;
    QString addressRefusal(QString const &text) const;
    QString nameRefusal(QString const &text) const;

    Kind m_kind;
    Limits m_limits;
    int m_maximumLength = 0;
    bool m_emptyAllowed = false;
    bool m_latin1Only = false;
    Rule m_rule;
};

} // namespace Utils
