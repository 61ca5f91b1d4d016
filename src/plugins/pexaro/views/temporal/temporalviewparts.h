#pragma once

#include "../viewsnamespace.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

#include <functional>

class PopupWidget;
class QImage;
class QModelIndex;
class QToolBar;
class QWidget;

namespace Application {
class MeasurementProxyModel;
}

namespace Spectrane {
class Temporal;
}

namespace PEXARO_VIEWS_NAMESPACE {

class MeasurementsListView;

namespace Internal {

// What the flicker and response-time views build alike.

// The views' tool bar: 16-pixel icons only, no border, 24 pixels high.
void styleToolBar(QToolBar *toolBar);

// A pop-up panel over the view: see-through at 0.9, deleted when closed.
PopupWidget *createPopup(QWidget *view);
// Shows `content` (a child of the popup) in the pop-up, just below the
// view's tool bar: from the bar's left end, or up to its right end.
enum class ToolBarEnd { Left, Right };
void showPopup(PopupWidget *popup, QWidget *content, QWidget *view, QToolBar *toolBar,
               ToolBarEnd end);

// To the clipboard: the rows selected in the list as tab-separated text,
// when any, and the chart's picture, when there is one.
void copyToClipboard(MeasurementsListView *list, QImage const &chart);

// The samples table of an export, one line a row of text: a line per
// column of the list (its title and each row's unformatted value), the
// sampling interval of each row's series, then one line per sample index
// (1 on) with each row's sample there. Numbers are written as %g with six
// significant digits, a value that is not a number as an empty cell; a list
// without rows gives empty lines for its columns and the interval.
QString samplesTable(
    Application::MeasurementProxyModel const *list,
    std::function<QSharedPointer<Spectrane::Temporal>(QModelIndex const &sourceRow)> const &series,
    QLatin1Char separator);
// Whether a row of the list has a sample to export.
bool hasSamples(
    Application::MeasurementProxyModel const *list,
    std::function<QSharedPointer<Spectrane::Temporal>(QModelIndex const &sourceRow)> const &series);

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
