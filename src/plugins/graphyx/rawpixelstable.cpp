/*
 * Wraps a QTableView in a widget that shows raw pixels read-only and turns its cells into
 * delimited text. Two text builders share the same cell formatting and read Qt::UserRole: one
 * walks the selection and feeds the clipboard, the other walks the visible rows and columns and
 * feeds the export. Model and selection model are passed straight on to the inner table, which
 * holds them. The data page puts this table from a generated form together with a title and a
 * description label.
 */
#include "rawpixelstable.h"

#include "ui_rawpixelsdatawidget.h"

#include <pexaro/views/common/alternatebackgroundcolordelegate.h>
#include <pexaro/views/common/measurementsheader.h>
#include <pexaro/views/common/signedexport.h>

#include <utils/models/itemviewmodels.h>
#include <utils/views/htmlheaderview.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace Visualization {

RawPixelsTable::RawPixelsTable(QWidget *parent)
    : QWidget(parent)
    , m_table(new QTableView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    m_table->setFrameStyle(0);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The corner button would otherwise select the whole table on a click.
    m_table->setCornerButtonEnabled(false);
    m_table->setVerticalHeader(new HTMLHeaderView(Qt::Vertical, m_table));
    // One column per measurement: a capture measures only its own title,
    // and out of sight the header takes the new columns when shown.
    auto *columns = new Internal::MeasurementsHeader(m_table);
    columns->setHoldsSectionsOutOfSight(true);
    m_table->setHorizontalHeader(columns);
    m_table->setItemDelegate(new Internal::AlternateBackgroundColorDelegate(
        this, QColor(Qt::white), palette().color(QPalette::Active, QPalette::AlternateBase)));
}

RawPixelsTable::~RawPixelsTable() = default;

void RawPixelsTable::setModel(QAbstractItemModel *model)
{
    // The old selection models go with the old model.
    Utils::ItemViewModels::setModel(m_table, model);
}

QAbstractItemModel *RawPixelsTable::model() const
{
    return m_table->model();
}

// Qt accepts a selection model only if it works on the model the table already has, so setModel
// comes first.
void RawPixelsTable::setSelectionModel(QItemSelectionModel *selectionModel)
{
    m_table->setSelectionModel(selectionModel);
}

// Null until a model is set, which is why selectedText checks it before use.
QItemSelectionModel *RawPixelsTable::selectionModel() const
{
    return m_table->selectionModel();
}

QTableView *RawPixelsTable::tableView() const
{
    return m_table;
}

QString RawPixelsTable::selectedText(QLatin1Char const &separator, bool withHeaders) const
{
    QItemSelectionModel *selection = m_table->selectionModel();
    if (!selection)
        return QString();
    QModelIndexList indexes = selection->selectedIndexes();
    if (indexes.isEmpty())
        return QString();
    // QModelIndex orders by row and then by column, while a selection comes in the order it was
    // made. The loop below relies on the sort: it finds row ends by comparing neighbours. Cells
    // picked as (1,0), (0,1), (0,0) come out as (0,0), (0,1), (1,0), that is two cells on the
    // first line and one on the second.
    std::sort(indexes.begin(), indexes.end());
    QAbstractItemModel const *m = m_table->model();
    QString text;
    for (int i = 0; i < indexes.size(); ++i) {
        // The first cell of each row is the place for the row title; column titles are not part of
        // this text.
        bool const rowStarts = i == 0 || indexes.at(i - 1).row() != indexes.at(i).row();
        if (withHeaders && rowStarts)
            text += Internal::SignedExport::cell(
                        m->headerData(indexes.at(i).row(), Qt::Vertical).toString(), separator)
                + QChar(separator);
        text += Internal::SignedExport::cell(indexes.at(i).data(Qt::UserRole), separator);
        // A separator follows only if the next cell is in the same row; otherwise the line ends,
        // so the last row has its line feed too.
        if (i + 1 < indexes.size() && indexes.at(i + 1).row() == indexes.at(i).row())
            text += QChar(separator);
        else
            text += QLatin1Char('\n');
    }
    return text;
}

// Builds the text from what the table shows, skipping hidden rows and columns. With headers, ';'
// as separator, columns A and B and one row titled 0 holding 5 and 7, the result is ";A;B", then
// "0;5;7", each closed by a line feed. Without a model the text is empty.
QString RawPixelsTable::allText(QLatin1Char const &separator, bool withHeaders) const
{
    QAbstractItemModel const *m = m_table->model();
    if (!m)
        return QString();
    int const rows = m->rowCount();
    int const columns = m->columnCount();
    int const lastColumn = columns - 1;
    auto header = [&](int section, Qt::Orientation orientation) {
        return Internal::SignedExport::cell(m->headerData(section, orientation).toString(),
                                            separator);
    };
    QString text;
    // The header line waits for the first visible row, so a table without visible rows gives an
    // empty text and not a lone header.
    bool headerWritten = false;
    for (int row = 0; row < rows; ++row) {
        if (m_table->isRowHidden(row))
            continue;
        if (withHeaders && !headerWritten) {
            headerWritten = true;
            text += QChar(separator);
            for (int column = 0; column < columns; ++column) {
                if (m_table->isColumnHidden(column))
                    continue;
                text += header(column, Qt::Horizontal);
                if (column != lastColumn)
                    text += QChar(separator);
            }
            text += QLatin1Char('\n');
        }
        if (withHeaders)
            text += header(row, Qt::Vertical) + QChar(separator);
        for (int column = 0; column < columns; ++column) {
            if (m_table->isColumnHidden(column))
                continue;
            text += Internal::SignedExport::cell(m->index(row, column).data(Qt::UserRole),
                                                 separator);
            if (column != lastColumn)
                text += QChar(separator);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void RawPixelsTable::copy()
{
    QString const text = selectedText(QLatin1Char('\t'), false);
    // With nothing selected the clipboard keeps what it had.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void RawPixelsTable::paste() { }

// The section is the model's column number. A column hidden here also drops out of allText.
void RawPixelsTable::toggleColumnSectionVisibility(int section)
{
    m_table->setColumnHidden(section, !m_table->isColumnHidden(section));
}

// Copy and paste keys end here. Other keys go to the base class, which ignores them so that Qt
// offers them to the parent widget.
void RawPixelsTable::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// The base class ignores the event, so it goes on to the parent widget.
void RawPixelsTable::contextMenuEvent(QContextMenuEvent *event)
{
    QWidget::contextMenuEvent(event);
}

RawPixelsDataWidget::RawPixelsDataWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::RawPixelsDataWidget)
{
    ui->setupUi(this);
}

// Frees only the struct of pointers that the form generator made; the widgets themselves are
// children of this page and go with it.
RawPixelsDataWidget::~RawPixelsDataWidget()
{
    delete ui;
}

RawPixelsTable *RawPixelsDataWidget::table() const
{
    return ui->table;
}

QString RawPixelsDataWidget::title() const
{
    return ui->titleLabel->text();
}

void RawPixelsDataWidget::setTitle(QString const &title)
{
    ui->titleLabel->setText(title);
}

QString RawPixelsDataWidget::description() const
{
    return ui->descriptionLabel->text();
}

void RawPixelsDataWidget::setDescription(QString const &description)
{
    ui->descriptionLabel->setText(description);
}

} // namespace Visualization
