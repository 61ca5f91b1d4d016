#pragma once

#include <numbers/typednumber.h>
#include <utils/utils_global.h>

#include <QValidator>

#include <functional>
#include <limits>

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
    // What a number must be (Numbers::TypedNumber::Limits names the rules
    // typed numbers share).
    using Limits = Numbers::TypedNumber::Limits;

    // A number from bottom to top (either may be infinite: no bound on that
    // side; the number itself must always be finite). Written in the one
    // locale of typed numbers (Numbers::TypedNumber::numberLocale()) in
    // plain digits: no exponent (as in a number box, which cannot show
    // one), no digit grouping.
    static TypedFieldValidator *number(double bottom, double top, QObject *parent);
    // A number within the limits (a rule by its name, such as
    // Limits::chromaticity(), or a meter value's).
    static TypedFieldValidator *number(Limits const &limits, QObject *parent);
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
    // The number the text stands for (numbers and whole numbers), exactly
    // as written; NaN when the text is refused.
    double toNumber(QString const &text) const;
    // The number the field's rule takes from its text, as the field keeps
    // it (a rule of single precision keeps a float, widened again); under
    // a rule of the caller's (custom()), the number a text it takes reads
    // as. `refused` when the rule refuses the text, the text it takes is
    // no number, or the field has no number rule nor one of the caller's.
    // The one way a form takes a field's number, so that no text is parsed
    // a second way.
    static double numberOf(QLineEdit const *field,
                           double refused = std::numeric_limits<double>::quiet_NaN());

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
