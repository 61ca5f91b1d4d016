#pragma once

// The column header of a view's table of one column per measurement after
// many captures, one column each, beside the same view built afresh over the
// same measurements and beside Qt's own header over the same model: the
// tallest of the first and last hundred shown titles sets its height, so a
// tall title counts while it is among those, and a renamed or removed one,
// or a changed font, by the next capture.

#include <functional>

class QTableView;
class QWidget;

namespace ViewsTesting {

struct TableOfMeasurements
{
    // A new workspace view over no model, its table in front.
    std::function<QWidget *()> make;
    // The view's table of one column per measurement.
    std::function<QTableView *(QWidget *)> table;
};

// The cases, as the test's data: the titles captured ("names"), what follows
// the captures ("then": "", "rename", "remove" or "font") and whether the
// header ends taller than one of one-line titles ("tall").
void headerAfterCapturesCases();
// Runs the current case on the table.
void checkHeaderAfterCaptures(TableOfMeasurements const &table);

} // namespace ViewsTesting
