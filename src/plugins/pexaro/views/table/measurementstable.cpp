#include "measurementstable.h"

#include "measurementsgrid.h"

#include "../common/signedexport.h"
#include "measurementcelldelegate.h"

#include <utils/models/itemviewmodels.h>
#include <utils/views/htmlheaderview.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

namespace PEXARO_VIEWS_NAMESPACE {

namespace {

bool isCopyOrPaste(QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste);
}

} // namespace

MeasurementsTable::MeasurementsTable(QWidget *parent)
    : QWidget(parent)
    , m_table(new Internal::MeasurementsGrid(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);

    m_table->setFrameStyle(0);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setCornerButtonEnabled(false);
    m_table->setVerticalHeader(new HTMLHeaderView(Qt::Vertical, m_table));
    m_table->setItemDelegate(new Internal::MeasurementCellDelegate(
        m_table, Qt::white, palette().brush(QPalette::Active, QPalette::AlternateBase).color()));
    m_table->installEventFilter(this);
    // A measurement's cells are read whole: its column is as wide as its
    // texts when it comes (the date and time of a capture was always cut).
    // The grid fits the new columns while it moves the drawn cells.
    m_table->setColumnFitter([this](int first, int last) { fitColumns(first, last); });
}

MeasurementsTable::~MeasurementsTable() = default;

void MeasurementsTable::setModel(QAbstractItemModel *model)
{
    if (QAbstractItemModel *old = m_table->model())
        disconnect(old, nullptr, this, nullptr);
    // The old selection models go with the old model.
    Utils::ItemViewModels::setModel(m_table, model);
    if (!model)
        return;
    m_advances.clear();
    m_padding = -1;
    m_averageChar = 0;
    m_fittedWidth = 0;
    connect(model, &QAbstractItemModel::modelReset, this,
            [this] { fitColumns(0, m_table->model()->columnCount() - 1); });
    fitColumns(0, model->columnCount() - 1);
}

// A capture adds a column: measuring its cells (the delegate lays out and
// shapes every text) cost more than the rest of the capture. A column whose
// texts can need no more than the last measured one got that width without
// being measured; one whose texts may be wider is measured.
void MeasurementsTable::fitColumns(int first, int last)
{
    // Past a few hundred columns the cost of measuring each is felt.
    if (!m_table->model() || last - first > 500)
        return;
    followFont();
    QHeaderView *header = m_table->horizontalHeader();
    QAbstractItemView const *view = m_table;
    int const narrowest = header->defaultSectionSize();
    int const widest = 3 * narrowest;
    for (int column = first; column <= last; ++column) {
        int bound = widthBound(column);
        if (bound >= 0 && m_fittedWidth > 0 && bound <= m_fittedWidth) {
            if (header->sectionSize(column) != m_fittedWidth)
                header->resizeSection(column, m_fittedWidth);
            continue;
        }
        int const hint = view->sizeHintForColumn(column);
        if (m_padding < 0) {
            learnPadding(column);
            bound = widthBound(column);
        }
        // As wide as the bound and a character more: the next columns of
        // texts like these (the next second's time, the next value) then fit
        // without being measured.
        int const width = qBound(narrowest, qMax(hint, bound + m_averageChar), widest);
        header->resizeSection(column, width);
        m_fittedWidth = width;
    }
}

void MeasurementsTable::followFont()
{
    QFont const font = m_table->font();
    if (m_averageChar > 0 && font == m_measuredFont)
        return;
    m_measuredFont = font;
    m_averageChar = QFontMetrics(font).averageCharWidth();
    m_advances.clear();
    m_padding = -1;
}

// What the delegate adds to a text: its hint of a cell beside the text's own
// advance.
void MeasurementsTable::learnPadding(int column)
{
    QModelIndex const cell = m_table->model()->index(0, column);
    if (!cell.isValid())
        return;
    QStyleOptionViewItem option;
    option.initFrom(m_table);
    option.font = m_table->font();
    option.fontMetrics = m_table->fontMetrics();
    int const hint = m_table->itemDelegate(cell)->sizeHint(option, cell).width();
    QString const text = cell.data(Qt::DisplayRole).toString();
    if (hint > 0)
        m_padding = qMax(0, hint - m_table->fontMetrics().horizontalAdvance(text));
}

int MeasurementsTable::widthBound(int column)
{
    QAbstractItemModel const *model = m_table->model();
    QFontMetrics const metrics = m_table->fontMetrics();
    if (m_padding < 0)
        return -1;
    int widestText = 0;
    for (int row = 0, rows = model->rowCount(); row < rows; ++row) {
        if (m_table->isRowHidden(row))
            continue;
        // The measurement model's cells are plain texts, without an icon
        // or a font of their own.
        QString const text = model->index(row, column).data(Qt::DisplayRole).toString();
        int advance = 0;
        for (QChar const c : text) {
            // Beyond Latin-1, characters may combine or take another font.
            if (c.unicode() > 0xFF || c.category() == QChar::Other_Control)
                return -1;
            int each = m_advances.value(c.unicode(), -1);
            if (each < 0) {
                each = metrics.horizontalAdvance(c);
                m_advances.insert(c.unicode(), each);
            }
            advance += each;
        }
        widestText = qMax(widestText, advance);
    }
    // Kerning may move the characters of a text by a little: an average
    // character's width covers it.
    return widestText + m_averageChar + m_padding;
}

QAbstractItemModel *MeasurementsTable::model() const
{
    return m_table->model();
}

QItemSelectionModel *MeasurementsTable::selectionModel() const
{
    return m_table->selectionModel();
}

void MeasurementsTable::setSelectionModel(QItemSelectionModel *selectionModel)
{
    m_table->setSelectionModel(selectionModel);
}

QTableView *MeasurementsTable::tableView() const
{
    return m_table;
}

bool MeasurementsTable::rowShown(int row) const
{
    return !m_table->isRowHidden(row);
}

bool MeasurementsTable::columnShown(int column, bool markedOnly) const
{
    if (m_table->isColumnHidden(column))
        return false;
    // Over the measurement model, Qt::UserRole + 1 is a measurement's export
    // mark.
    return !markedOnly || model()->index(0, column).data(Qt::UserRole + 1).toBool();
}

QString MeasurementsTable::cellText(int row, int column, QLatin1Char separator) const
{
    return Internal::SignedExport::cell(model()->index(row, column).data(Qt::UserRole), separator);
}

QString MeasurementsTable::headerText(int section, Qt::Orientation orientation,
                                      QLatin1Char separator) const
{
    return Internal::SignedExport::cell(
        model()->headerData(section, orientation, Qt::DisplayRole).toString(), separator);
}

QString MeasurementsTable::allText(QLatin1Char const &separator, bool withHeaders, bool transposed,
                                   bool markedOnly) const
{
    return transposed ? allTextInverted(separator, withHeaders, markedOnly)
                      : allTextNormal(separator, withHeaders, markedOnly);
}

bool MeasurementsTable::showsCells(bool markedOnly) const
{
    QList<int> rows;
    QList<int> columns;
    return shownCells(markedOnly, &rows, &columns);
}

bool MeasurementsTable::shownCells(bool markedOnly, QList<int> *rows, QList<int> *columns) const
{
    QAbstractItemModel const *m = model();
    if (!m)
        return false;
    for (int r = 0; r < m->rowCount(); ++r)
        if (rowShown(r))
            *rows << r;
    for (int c = 0; c < m->columnCount(); ++c)
        if (columnShown(c, markedOnly))
            *columns << c;
    return !rows->isEmpty() && !columns->isEmpty();
}

QString MeasurementsTable::allTextNormal(QLatin1Char const &separator, bool withHeaders,
                                         bool markedOnly) const
{
    QList<int> rows;
    QList<int> columns;
    if (!shownCells(markedOnly, &rows, &columns))
        return QString();

    QString text;
    if (withHeaders) {
        text += separator;
        for (int i = 0; i < columns.size(); ++i) {
            if (i > 0)
                text += separator;
            text += headerText(columns.at(i), Qt::Horizontal, separator);
        }
        text += QLatin1Char('\n');
    }
    for (int row : rows) {
        if (withHeaders)
            text += headerText(row, Qt::Vertical, separator) + separator;
        for (int i = 0; i < columns.size(); ++i) {
            if (i > 0)
                text += separator;
            text += cellText(row, columns.at(i), separator);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString MeasurementsTable::allTextInverted(QLatin1Char const &separator, bool withHeaders,
                                           bool markedOnly) const
{
    QList<int> rows;
    QList<int> columns;
    if (!shownCells(markedOnly, &rows, &columns))
        return QString();

    // Every line ends with a separator when the model's last row is hidden,
    // so that all lines keep the same number of cells.
    int const lastRow = model()->rowCount() - 1;
    QString text;
    if (withHeaders) {
        text += separator;
        for (int row : rows) {
            text += headerText(row, Qt::Vertical, separator);
            if (row != lastRow)
                text += separator;
        }
        text += QLatin1Char('\n');
    }
    for (int column : columns) {
        if (withHeaders)
            text += headerText(column, Qt::Horizontal, separator) + separator;
        for (int row : rows) {
            text += cellText(row, column, separator);
            if (row != lastRow)
                text += separator;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

QString MeasurementsTable::selectedTextNormal(QLatin1Char const &separator, bool withHeaders) const
{
    QItemSelectionModel const *selection = selectionModel();
    if (!model() || !selection)
        return QString();
    QModelIndexList const selected = selection->selectedIndexes();
    if (selected.isEmpty())
        return QString();
    int top = selected.first().row();
    int bottom = top;
    int left = selected.first().column();
    int right = left;
    for (QModelIndex const &index : selected) {
        top = qMin(top, index.row());
        bottom = qMax(bottom, index.row());
        left = qMin(left, index.column());
        right = qMax(right, index.column());
    }
    QList<int> rows;
    QList<int> columns;
    for (int r = top; r <= bottom; ++r)
        if (rowShown(r))
            rows << r;
    for (int c = left; c <= right; ++c)
        if (!m_table->isColumnHidden(c))
            columns << c;
    if (rows.isEmpty() || columns.isEmpty())
        return QString();

    auto isSelected
        = [&](int row, int column) { return selection->isSelected(model()->index(row, column)); };
    QString text;
    if (withHeaders) {
        text += separator;
        for (int column : columns) {
            if (isSelected(rows.first(), column))
                text += headerText(column, Qt::Horizontal, separator);
            if (column != right)
                text += separator;
        }
        text += QLatin1Char('\n');
    }
    for (int row : rows) {
        if (withHeaders)
            text += headerText(row, Qt::Vertical, separator) + separator;
        for (int column : columns) {
            if (isSelected(row, column))
                text += cellText(row, column, separator);
            if (column != right)
                text += separator;
        }
        text += QLatin1Char('\n');
    }
    return text;
}

void MeasurementsTable::copy()
{
    QString const text = selectedTextNormal(QLatin1Char('\t'), true);
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void MeasurementsTable::paste() { }

void MeasurementsTable::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MeasurementsTable::contextMenuEvent(QContextMenuEvent *event)
{
    QWidget::contextMenuEvent(event);
}

// The inner table has the focus: its Copy and Paste keys are the grid's.
bool MeasurementsTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && isCopyOrPaste(event)) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace PEXARO_VIEWS_NAMESPACE
