#pragma once

// Whether the charts under a widget show their texts whole, as a user reads
// them: each plot title and each axis title on its line, every axis label
// inside its axis (a round chart's inside the chart) and clear of its
// neighbours, every marker's label (a wavelength on a locus) inside the
// chart's canvas; and what was judged, so that a chart that lost its title
// or an axis does not pass for one that shows them whole.

#include <QList>
#include <QStringList>

class QWidget;

namespace ViewsTesting {

// A chart as judged: the title it shows and the axes it shows, each named
// by its title or, without one, by its side.
struct JudgedChart
{
    QString title;
    QStringList axes;
};

struct ChartTexts
{
    // The charts shown under the root, the root too.
    QList<JudgedChart> charts;
    // What is cut or overlaps, one line each naming the text; empty when
    // every text shows whole.
    QStringList faults;

    // The charts that show no title or fewer than two axes, one line each;
    // empty when every chart judged shows both.
    QStringList incomplete() const;
};

// Judges the charts shown under `root` and every axis or chart title shown
// there. Charts not shown (another page of a stack, a hidden view) are not
// judged.
ChartTexts chartTexts(QWidget const *root);

} // namespace ViewsTesting
