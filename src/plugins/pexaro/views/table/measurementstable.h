#pragma once

#include "../viewsnamespace.h"

#include <QFont>
#include <QHash>
#include <QLatin1Char>
#include <QList>
#include <QString>
#include <QWidget>

class QAbstractItemModel;
class QItemSelectionModel;
class QTableView;

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {
class MeasurementsGrid;
}

// The Data view's grid: one table view over the model it is given (fields
// as rows, measurements as columns), turned into delimited text for the
// export and the clipboard. The text holds each cell's unformatted value;
// hidden rows and columns are left out. Cells holding the separator, a quote
// or a line break are quoted, and text a spreadsheet would take for a
// formula is led by an apostrophe.
class MeasurementsTable : public QWidget
{
    Q_OBJECT

public:
    explicit MeasurementsTable(QWidget *parent = nullptr);
    ~MeasurementsTable() override;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;
    virtual QItemSelectionModel *selectionModel() const;
    virtual void setSelectionModel(QItemSelectionModel *selectionModel);
    virtual QTableView *tableView() const;

    // The whole visible table, as shown or transposed. `markedOnly` keeps
    // only the measurements marked for export.
    QString allText(QLatin1Char const &separator, bool withHeaders, bool transposed,
                    bool markedOnly) const;
    QString allTextNormal(QLatin1Char const &separator, bool withHeaders, bool markedOnly) const;
    QString allTextInverted(QLatin1Char const &separator, bool withHeaders, bool markedOnly) const;
    // Whether allText() holds any cell: a measurement and a field shown.
    bool showsCells(bool markedOnly) const;
    // The bounding range of the selection, unselected cells empty.
    QString selectedTextNormal(QLatin1Char const &separator, bool withHeaders) const;

public slots:
    void copy();
    void paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool rowShown(int row) const;
    bool columnShown(int column, bool markedOnly) const;
    // The rows and columns an export of all text holds; false when either
    // list is empty (or there is no model).
    bool shownCells(bool markedOnly, QList<int> *rows, QList<int> *columns) const;
    QString cellText(int row, int column, QLatin1Char separator) const;
    QString headerText(int section, Qt::Orientation orientation, QLatin1Char separator) const;
    // Widens the columns to their texts (a date and time among them), up to
    // a limit past which a cell is shortened with its text in the tool tip.
    void fitColumns(int first, int last);
    // The most the texts of a column can need, from the advances of their
    // characters one by one and the delegate's padding; -1 when that cannot
    // be told without measuring the cells.
    int widthBound(int column);
    void learnPadding(int column);
    // The measures of the table's font, taken afresh when the font changed.
    void followFont();

    Internal::MeasurementsGrid *m_table;
    // The font the measures below were taken in.
    QFont m_measuredFont;
    // Its average character's width: asking the font for it on every
    // capture cost as much as adding up the column's texts.
    int m_averageChar = 0;
    // Advances of the characters met, in the table's font.
    QHash<ushort, int> m_advances;
    // What the delegate adds to a cell's text; -1 until a fit measured it.
    int m_padding = -1;
    // The width the last measured column got: a column whose texts can need
    // no more gets it without being measured.
    int m_fittedWidth = 0;
};

} // namespace PEXARO_VIEWS_NAMESPACE
