/*
 * Styles tool bars, places pop-ups, and turns the list's rows and their series into clipboard data
 * and export text. hasSamples() and samplesTable() both walk the rows in the list's order, map
 * each to its source row and ask the callback for its series. The table is turned on its side: a
 * measurement fills a column of the text, and a list column fills a line. The functions keep no
 * state between calls.
 */
#include "temporalviewparts.h"

#include "../common/measurementslistview.h"
#include "../common/signedexport.h"

#include <corvane/model/measurementproxymodel.h>
#include <spectrane/temporal/temporal.h>
#include <utils/widgets/popupwidget.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

QString sampleText(double value)
{
    // Infinities become empty cells as well as NaN. With six digits, 0.123456789 gives 0.123457
    // and 1234567 gives 1.23457e+06.
    return std::isfinite(value) ? QString::number(value, 'g', 6) : QString();
}

// Appended piece by piece: a concatenation added in one go would size the
// text exactly each time and copy it whole on every line.
void appendLine(QString &text, QStringList const &cells, QString const &separator)
{
    text.append(cells.join(separator));
    text.append(QLatin1Char('\n'));
}

} // namespace

void styleToolBar(QToolBar *toolBar)
{
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setStyleSheet(QStringLiteral("QToolBar { border: 0px }"));
    toolBar->setContentsMargins(0, 0, 0, 0);
    toolBar->setFixedHeight(24);
}

PopupWidget *createPopup(QWidget *view)
{
    auto *popup = new PopupWidget(view);
    // Closing deletes the pop-up along with its content, so each opening needs a new one and no
    // pointer to it may be kept past the close.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowOpacity(0.9);
    return popup;
}

void showPopup(PopupWidget *popup, QWidget *content, QWidget *view, QToolBar *toolBar,
               ToolBarEnd end)
{
    // A widget takes only one layout, so a pop-up should come here once and without a layout of
    // its own.
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // The size must be fixed before the move, because placing at the right end subtracts
    // popup->width().
    popup->setFixedSize(content->sizeHint());
    if (end == ToolBarEnd::Right) {
        // Assumes the bar sits at the view's top left corner. For a bar of 800 by 24 and a pop-up
        // 300 wide, the corner is (799, 23) and the pop-up starts at x = 499, overlapping the
        // bar's last pixel row.
        QPoint const corner
            = view->mapToGlobal(QPoint(toolBar->width() - 1, toolBar->height() - 1));
        popup->move(corner - QPoint(popup->width(), 0));
    } else {
        popup->move(view->mapToGlobal(QPoint(0, toolBar->height() - 1)));
    }
    popup->show();
}

void copyToClipboard(MeasurementsListView *list, QImage const &chart)
{
    auto *mime = new QMimeData;
    QString const text = list->selectedText(QLatin1Char('\t'));
    if (!text.isEmpty())
        mime->setText(text);
    if (!chart.isNull())
        mime->setImageData(chart);
    // The clipboard takes ownership of the mime data. With no selected text and no picture, its
    // former content is still replaced, by empty data.
    QApplication::clipboard()->setMimeData(mime);
}

bool hasSamples(
    Application::MeasurementProxyModel const *list,
    std::function<QSharedPointer<Spectrane::Temporal>(QModelIndex const &sourceRow)> const &series)
{
    // A null list or one without a source model counts as having no rows, so the answer is false.
    int const rows = list && list->sourceModel() ? list->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        QSharedPointer<Spectrane::Temporal> const temporal
            = series(list->mapToSource(list->index(row, 0)));
        if (temporal && !temporal->timeAmplitudes().isEmpty())
            return true;
    }
    return false;
}

QString samplesTable(
    Application::MeasurementProxyModel const *list,
    std::function<QSharedPointer<Spectrane::Temporal>(QModelIndex const &sourceRow)> const &series,
    QLatin1Char separator)
{
    QString const sep(separator);
    QString text;
    int const rows = list->sourceModel() ? list->rowCount() : 0;
    int const columns = list->columnCount();
    // A row without a series keeps an empty sample vector and the interval 0, so it still fills
    // its column of the table.
    QVector<QVector<double>> samples(rows);
    QVector<double> intervals(rows, 0.0);
    int longest = 0;
    for (int row = 0; row < rows; ++row) {
        QSharedPointer<Spectrane::Temporal> const temporal
            = series(list->mapToSource(list->index(row, 0)));
        if (temporal) {
            samples[row] = temporal->timeAmplitudes();
            intervals[row] = temporal->samplingInterval();
        }
        longest = std::max(longest, samples[row].size());
    }

    // Two measurements in a list of three columns give three lines here, each with the title and
    // two values.
    for (int column = 0; column < columns; ++column) {
        QStringList cells;
        if (rows > 0) {
            cells << SignedExport::cell(
                list->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(), separator);
            for (int row = 0; row < rows; ++row)
                cells << SignedExport::cell(list->data(list->index(row, column), Qt::UserRole),
                                            separator);
        }
        appendLine(text, cells, sep);
    }
    {
        QStringList cells;
        if (rows > 0) {
            cells << QStringLiteral("Sampling Interval (secs)");
            for (double interval : qAsConst(intervals))
                cells << sampleText(interval);
        }
        appendLine(text, cells, sep);
    }
    for (int i = 0; i < longest; ++i) {
        QStringList cells;
        cells << QString::number(i + 1);
        // Shorter series are padded with empty cells to keep the columns aligned: with series of 3
        // and 2 samples, the third line holds 3, the first series' sample and an empty cell.
        for (int row = 0; row < rows; ++row)
            cells << (i < samples[row].size() ? sampleText(samples[row][i]) : QString());
        appendLine(text, cells, sep);
    }
    return text;
}

} // namespace Internal
} // namespace PEXARO_VIEWS_NAMESPACE
