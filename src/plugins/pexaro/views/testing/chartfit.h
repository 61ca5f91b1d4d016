#pragma once

// Whether the charts under a widget show their texts whole, as a user reads
// them: each plot title and each axis title on its line, every axis label
// inside its axis and clear of its neighbours, every marker's label (a
// wavelength on a locus) inside the chart's canvas.

#include <QStringList>

class QWidget;

namespace ViewsTesting {

// What is cut or overlaps in the charts shown under `root` (the root too),
// one line each naming the text; empty when every text shows whole. Charts
// not shown (another page of a stack, a hidden view) are not judged.
QStringList chartTextFaults(QWidget const *root);

} // namespace ViewsTesting
