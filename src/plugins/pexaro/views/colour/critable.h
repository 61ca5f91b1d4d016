#pragma once

#include "../viewsnamespace.h"

#include <QLatin1Char>
#include <QWidget>

class QAbstractItemModel;
class QItemSelectionModel;
class QTableView;

namespace PEXARO_VIEWS_NAMESPACE {

// The data panel's form, in the build's namespace like the panel: both
// builds of the views may share a process.
struct CRIDataWidgetForm;

// A table of an item model whose row titles draw HTML, with alternating row
// colours where the model gives none, that turns its selection (for the
// clipboard) or its whole content (for the export) into delimited text.
class CRITable : public QWidget
{
    Q_OBJECT

public:
    explicit CRITable(QWidget *parent = nullptr);
    ~CRITable() override;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;
    virtual QItemSelectionModel *selectionModel() const;
    virtual void setSelectionModel(QItemSelectionModel *selectionModel);
    virtual QTableView *tableView() const;

    // The selected cells' unrounded values: cells of a row joined by the
    // separator, rows by line feeds.
    QString selectedText(QLatin1Char const &separator) const;
    // The whole table: a header line of the column titles after an empty
    // corner, then each row's title and values. Fields holding the
    // separator, a quote or a line break are quoted; text that a
    // spreadsheet would take for a formula is prefixed with an apostrophe.
    QString allText(QLatin1Char const &separator, bool includeHeaders, bool markedOnly) const;

public slots:
    void copy();
    void paste();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QTableView *m_table;
};

// The CRI view's data panel: a bold title, a one-line description and the
// table.
class CRIDataWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CRIDataWidget(QWidget *parent = nullptr);
    ~CRIDataWidget() override;

    CRITable *table() const;
    void setDescription(QString const &description);
    QString description() const;

private:
    CRIDataWidgetForm *ui;
};

} // namespace PEXARO_VIEWS_NAMESPACE
