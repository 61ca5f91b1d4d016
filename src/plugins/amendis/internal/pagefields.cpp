#include "pagefields.h"

#include <QDoubleValidator>
#include <QFormLayout>
#include <QFrame>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <limits>

namespace Amendis {
namespace Internal {

QString shownValue(double value)
{
    return QString::number(value, 'g', 6);
}

bool sameValue(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

bool typedValue(QLineEdit const *edit, double current, double *value)
{
    QString const text = edit->text();
    if (text == shownValue(current))
        return false;
    double const typed = double(text.toFloat());
    if (sameValue(typed, current))
        return false;
    *value = typed;
    return true;
}

QDoubleValidator *factorValidator(QObject *parent, bool bounded)
{
    auto *validator = new QDoubleValidator(parent);
    if (bounded)
        validator->setRange(0.0, std::numeric_limits<double>::infinity(), 1000);
    validator->setNotation(QDoubleValidator::StandardNotation);
    return validator;
}

QIntValidator *offsetValidator(QObject *parent)
{
    return new QIntValidator(0, 65535, parent);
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
