/*
 * Shows an item model in a table and turns its cells into delimited text. CRITable passes model
 * and selection on to an inner table view. Its selectedText feeds the clipboard through copy,
 * while allText serves the export in CRIView. Both read cells under Qt::UserRole, not as
 * displayed, and pass each through SignedExport::cell before joining. CRIDataWidget puts the table
 * under a title and a description by extending the designer form.
 */
#include "critable.h"

#include "ui_critable.h"

#include "../common/alternatebackgroundcolordelegate.h"
#include "../common/lategeometrytable.h"
#include "../common/measurementsheader.h"
#include "../common/signedexport.h"

#include <utils/models/itemviewmodels.h>
#include <utils/views/htmlheaderview.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace PEXARO_VIEWS_NAMESPACE {

// The data panel's form: its designer file's title and description over
// the table, which the designer file cannot name (each build of the views
// has a table class of its own, in its own namespace).
struct CRIDataWidgetForm : ::Ui_CRIDataWidget
{
    CRITable *table = nullptr;

    // Hides the generated setupUi instead of overriding it, so it has to be called through this
    // type, as CRIDataWidget does. Until then table is null.
    void setupUi(QWidget *form)
    {
        ::Ui_CRIDataWidget::setupUi(form);
        // Owned by the form widget, not by this struct.
        table = new CRITable(form);
        table->setObjectName(QStringLiteral("table"));
        verticalLayout->addWidget(table);
    }
};

namespace {

// Exported text is plain: an R with a subscript 9 leaves as R9. No other tag is touched.
QString stripSubscripts(QString text)
{
    text.remove(QStringLiteral("<sub>"));
    text.remove(QStringLiteral("</sub>"));
    return text;
}

} // namespace

CRITable::CRITable(QWidget *parent)
    : QWidget(parent)
    , m_table(new Internal::LateGeometryTable(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    m_table->setFrameStyle(0);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setCornerButtonEnabled(false);
    // Row titles contain subscript tags, which the standard header would print as text.
    m_table->setVerticalHeader(new HTMLHeaderView(Qt::Vertical, m_table));
    // One column per measurement: a capture measures only its own title,
    // and out of sight the header takes the new columns when shown.
    auto *columns = new Internal::MeasurementsHeader(m_table);
    columns->setHoldsSectionsOutOfSight(true);
    m_table->setHorizontalHeader(columns);
    // The alternate colour is read from the palette once, here.
    m_table->setItemDelegate(new Internal::AlternateBackgroundColorDelegate(
        this, QColor(Qt::white), palette().color(QPalette::Active, QPalette::AlternateBase)));
}

CRITable::~CRITable() = default;

void CRITable::setModel(QAbstractItemModel *model)
{
    // The old selection models go with the old model.
    Utils::ItemViewModels::setModel(m_table, model);
}

QAbstractItemModel *CRITable::model() const
{
    return m_table->model();
}

QItemSelectionModel *CRITable::selectionModel() const
{
    return m_table->selectionModel();
}

void CRITable::setSelectionModel(QItemSelectionModel *selectionModel)
{
    // Qt refuses a selection model made for another model than the table's, so the model has to be
    // set first.
    m_table->setSelectionModel(selectionModel);
}

QTableView *CRITable::tableView() const
{
    return m_table;
}

QString CRITable::selectedText(QLatin1Char const &separator) const
{
    QItemSelectionModel *selection = m_table->selectionModel();
    if (!selection)
        return QString();
    QModelIndexList indexes = selection->selectedIndexes();
    if (indexes.isEmpty())
        return QString();
    // Selected indexes come in the order of selection. Sorting puts them by row, then column,
    // which the comparison of neighbours below depends on: cells (1,0), (0,1), (0,0) become (0,0),
    // (0,1), (1,0), giving two fields on the first line and one on the second.
    std::sort(indexes.begin(), indexes.end());
    QString text;
    for (int i = 0; i < indexes.size(); ++i) {
        text += Internal::SignedExport::cell(indexes.at(i).data(Qt::UserRole), separator);
        // Compares with the next cell to choose separator or line feed; the last cell always gets
        // a line feed. Unselected cells in between leave no gap: columns 0 and 2 become
        // neighbouring fields.
        if (i + 1 < indexes.size())
            text += indexes.at(i + 1).row() == indexes.at(i).row() ? QChar(separator)
                                                                   : QChar(QLatin1Char('\n'));
        else
            text += QLatin1Char('\n');
    }
    return text;
}

QString CRITable::allText(QLatin1Char const &separator, bool includeHeaders, bool markedOnly) const
{
    QAbstractItemModel *model = m_table->model();
    if (!model)
        return QString();
    int const rows = model->rowCount();
    int const columns = model->columnCount();
    // A title has no mark of its own, so the mark of the column's cell in row 0 decides for it.
    auto const columnTakesPart = [&](int c) {
        return !markedOnly || model->data(model->index(0, c), Qt::UserRole + 1).toBool();
    };
    auto const cellTakesPart = [&](int r, int c) {
        return !markedOnly || model->data(model->index(r, c), Qt::UserRole + 1).toBool();
    };
    QString text;
    if (includeHeaders) {
        QStringList titles;
        for (int c = 0; c < columns; ++c) {
            if (columnTakesPart(c))
                titles << Internal::SignedExport::cell(
                    model->headerData(c, Qt::Horizontal).toString(), separator);
        }
        // The leading separator keeps the column titles over the values, since each later line
        // starts with its row title: titles A and B give an empty field, A, B.
        if (!titles.isEmpty())
            text += QChar(separator) + titles.join(separator) + QLatin1Char('\n');
    }
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            if (cellTakesPart(r, c))
                cells << Internal::SignedExport::cell(model->data(model->index(r, c), Qt::UserRole),
                                                      separator);
        }
        // A row with no cell taking part is dropped together with its title.
        if (cells.isEmpty())
            continue;
        // Without headers only values remain, which is how CRIView checks whether there is
        // anything to export.
        if (includeHeaders)
            text += Internal::SignedExport::cell(
                        stripSubscripts(model->headerData(r, Qt::Vertical).toString()), separator)
                + QChar(separator);
        text += cells.join(separator) + QLatin1Char('\n');
    }
    return text;
}

void CRITable::copy()
{
    QString const text = selectedText(QLatin1Char('\t'));
    // With nothing selected the clipboard keeps what it had.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void CRITable::paste() { }

void CRITable::keyPressEvent(QKeyEvent *event)
{
    // Returns without calling the base class, which would ignore the event and let it travel on to
    // the parent widget.
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The table takes no input: the key is consumed here and changes nothing.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CRITable::contextMenuEvent(QContextMenuEvent *event)
{
    QWidget::contextMenuEvent(event);
}

CRIDataWidget::CRIDataWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new CRIDataWidgetForm)
{
    ui->setupUi(this);
}

CRIDataWidget::~CRIDataWidget()
{
    // Frees only the struct of pointers; the widgets it names are children of the panel and go
    // with it.
    delete ui;
}

CRITable *CRIDataWidget::table() const
{
    return ui->table;
}

void CRIDataWidget::setDescription(QString const &description)
{
    ui->labelDescription->setText(description);
}

QString CRIDataWidget::description() const
{
    return ui->labelDescription->text();
}

} // namespace PEXARO_VIEWS_NAMESPACE
