#pragma once

#include "../viewsnamespace.h"

#include <QLatin1Char>
#include <QWidget>

class QAbstractItemModel;
class QItemSelectionModel;
class QLabel;
class QTableView;

namespace PEXARO_VIEWS_NAMESPACE {

// The Spectrum view's table: one column per measurement, one row per value
// of its spectral data. It copies the selection and gives the whole table as
// the text of the signed export; cells hold the unformatted values, quoted
// where they hold the separator, a quote or a line break.
class SpectralTable : public QWidget
{
    Q_OBJECT

public:
    explicit SpectralTable(QWidget *parent = nullptr);
    ~SpectralTable() override;

    virtual void setModel(QAbstractItemModel *model);
    virtual QAbstractItemModel *model() const;
    virtual QItemSelectionModel *selectionModel() const;
    virtual void setSelectionModel(QItemSelectionModel *selectionModel);
    virtual QTableView *tableView() const;

    QString selectedText(QLatin1Char const &separator, bool withHeaders) const;
    QString allText(QLatin1Char const &separator, bool withHeaders) const;
    void copy();
    void paste();

public slots:
    void toggleColumnSectionVisibility(int section);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_table;
};

// The Spectrum view's data page: a bold title, the description of the range
// in use and the spectral table.
class SpectralDataWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SpectralDataWidget(QWidget *parent = nullptr);
    ~SpectralDataWidget() override;

    SpectralTable *table() const { return m_table; }
    QString title() const;
    void setTitle(QString const &title);
    QString description() const;
    void setDescription(QString const &description);

private:
    QLabel *m_title;
    QLabel *m_description;
    SpectralTable *m_table;
};

} // namespace PEXARO_VIEWS_NAMESPACE
