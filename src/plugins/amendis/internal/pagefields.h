#pragma once

#include <QString>

class QFormLayout;
class QFrame;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;

namespace Utils {
class TypedFieldValidator;
}

namespace Amendis {
namespace Internal {

// How the correction pages show a number: six significant digits, the
// shortest form.
QString shownValue(double value);

// Two values the image would store alike: equal, or both not a number.
bool sameValue(double a, double b);

// The value the user finished typing into `edit`, read as a float and
// widened, into *value; false when the edit still shows `current` as the
// page wrote it (a pass through the field changes nothing, so a value with
// more digits than are shown is never rounded by it) or when the typed
// value equals `current`.
bool typedValue(QLineEdit const *edit, double current, double *value);

// The rules of the pages' typed fields (Utils::TypedField::check puts one
// on a field): numbers of 0 or more (or of any sign, `bounded` false) that
// a float holds, and whole numbers from 0 to 65535, written as the pages
// show them. A text outside the rule stays as typed, refused under its
// field, and is never written.
Utils::TypedFieldValidator *factorValidator(QObject *parent, bool bounded = true);
Utils::TypedFieldValidator *offsetValidator(QObject *parent);

// A label and a line edit named after the form's fields, children of
// `parent`, added as a row of `layout`.
QLineEdit *addFieldRow(QWidget *parent, QFormLayout *layout, QLabel **label,
                       QString const &labelName, QString const &labelText, QString const &editName);

// Cuts every connection from the page's children to the page: a field that
// loses the focus while the page is being destroyed must not reach the
// page's slots once its own members are gone.
void disconnectFields(QWidget *page);

QFrame *sunkenLine(QWidget *parent, QString const &name, bool vertical = false);

} // namespace Internal
} // namespace Amendis
