#pragma once

// A textual picture of a form, to compare a form before and after it is
// rebuilt another way (by hand or from a designer file): every widget under
// the top one with its class, object name, text or title, geometry in the
// top widget's coordinates, whether it is shown and enabled, its tool tip
// and its size hints, the top widget's size hints, and the order in which
// the Tab key walks the form.

#include <QString>

class QWidget;

namespace ViewsTesting {

// The picture of the form as it stands (the caller shows it at a fixed size
// first). Siblings are listed in the order of their names, classes and
// texts, so that a form which makes its widgets in another order shows the
// same picture; the order of creation shows in the Tab order instead.
QString formPicture(QWidget *top);

// Compares the picture with the file <folder>/<name>.picture. When they
// differ, the picture is written beside the build's screenshots as
// <name>.picture and the difference's first line is given in `why`.
bool pictureMatches(QString const &picture, QString const &folder, QString const &name,
                    QString *why);

} // namespace ViewsTesting
