#pragma once

#include <QLatin1Char>
#include <QWidget>

class QAbstractItemModel;
class QItemSelectionModel;
class QTableView;

namespace Visualization {

namespace Ui {
class RawPixelsDataWidget;
}

// The raw-pixel table: a frameless read-only table (HTML row titles,
// alternating row colours) that copies its selection to the clipboard and
// gives its whole content as delimited text for the export.
class RawPixelsTable : public QWidget
{
    Q_OBJECT

public:
    explicit RawPixelsTable(QWidget *parent = nullptr);
    ~RawPixelsTable() override;

    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const;
    void setSelectionModel(QItemSelectionModel *selectionModel);
    QItemSelectionModel *selectionModel() const;
    QTableView *tableView() const;

    // The selected cells: cells of a row joined by the separator, rows by
    // line feeds; with headers, each row led by its title.
    QString selectedText(QLatin1Char const &separator, bool withHeaders) const;
    // The visible table: a header line (an empty corner, then the column
    // titles), then each row's title and its cells' values. Cells are
    // quoted as RFC 4180 asks, and text a spreadsheet would take for a
    // formula is led by an apostrophe.
    QString allText(QLatin1Char const &separator, bool withHeaders) const;

public slots:
    void copy();
    void paste();
    void toggleColumnSectionVisibility(int section);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QTableView *m_table;
};

// The data page of the raw-pixel view: a bold title, a description of the
// pixel data type and the table.
class RawPixelsDataWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RawPixelsDataWidget(QWidget *parent = nullptr);
    ~RawPixelsDataWidget() override;

    RawPixelsTable *table() const;
    QString title() const;
    void setTitle(QString const &title);
    QString description() const;
    void setDescription(QString const &description);

private:
    Ui::RawPixelsDataWidget *ui;
};

} // namespace Visualization
