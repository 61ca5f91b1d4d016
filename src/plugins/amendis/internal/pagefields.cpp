/*
 * Gives the correction pages shared helpers for number fields: showing a value, deciding whether a
 * typed one differs, and building validators, rows and lines. The change test relies on shownValue
 * being the text the page wrote into the field.
 */
#include "pagefields.h"

#include <numbers/typednumber.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <limits>

namespace Amendis {
namespace Internal {

QString shownValue(double value)
{
    return Numbers::TypedNumber::numberText(value, 'g', 6);
}

bool sameValue(double a, double b)
{
    // NaN never equals itself, so without the second test a stored NaN would count as changed at
    // each comparison.
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool typedValue(QLineEdit const *edit, double current, double *value)
{
    QString const text = edit->text();
    // With current at 0.12345678 the field shows 0.123457; leaving that text alone returns here,
    // before the rounded number is read back.
    if (text == shownValue(current))
        return false;
    double const typed = Utils::TypedFieldValidator::numberOf(edit);
    // Catches another spelling of the same number, such as 1.0 typed over 1; *value stays
    // untouched.
    if (sameValue(typed, current))
        return false;
    *value = typed;
    return true;
}

Utils::TypedFieldValidator *factorValidator(QObject *parent, bool bounded)
{
    double const infinity = std::numeric_limits<double>::infinity();
    auto *validator
        = Utils::TypedFieldValidator::number(bounded ? 0.0 : -infinity, infinity, parent);
    validator->setSinglePrecision(true);
    return validator;
}

Utils::TypedFieldValidator *offsetValidator(QObject *parent)
{
    return Utils::TypedFieldValidator::integer(0, 65535, parent);
}

QLineEdit *addFieldRow(QWidget *parent, QFormLayout *layout, QLabel **label,
                       QString const &labelName, QString const &labelText, QString const &editName)
{
    auto *caption = new QLabel(labelText, parent);
    caption->setObjectName(labelName);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(editName);
    layout->addRow(caption, edit);
    if (label)
        *label = caption;
    return edit;
}

void disconnectFields(QWidget *page)
{
    // The search is recursive, so fields nested in group boxes are cut off too.
    for (QObject *child : page->findChildren<QObject *>())
        QObject::disconnect(child, nullptr, page, nullptr);
}

QFrame *sunkenLine(QWidget *parent, QString const &name, bool vertical)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace Internal
} // namespace Amendis
