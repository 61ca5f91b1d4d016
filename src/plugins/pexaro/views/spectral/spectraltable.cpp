/*
 * Shows a model in an inner table, turns its cells into separated text, and places that table
 * under a title and a description. SpectralTable forwards model and selection calls to m_table and
 * catches that table's Copy and Paste keys with an event filter, so keyPressEvent handles them for
 * both widgets. selectedText serves the clipboard and allText the whole table; both read the
 * Qt::UserRole values and leave out hidden rows and columns.
 */
#include "spectraltable.h"
#include "ui_spectraldatawidget.h"

#include "../common/alternatebackgroundcolordelegate.h"
#include "../common/lategeometrytable.h"
#include "../common/measurementsheader.h"
#include "../common/signedexport.h"

#include <utils/models/itemviewmodels.h>
#include <utils/views/htmlheaderview.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace PEXARO_VIEWS_NAMESPACE {

SpectralTable::SpectralTable(QWidget *parent)
    : QWidget(parent)
    , m_table(new Internal::LateGeometryTable)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    m_table->setFrameStyle(0);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setCornerButtonEnabled(false);
    m_table->setVerticalHeader(new HTMLHeaderView(Qt::Vertical, m_table));
    // One column per measurement: a capture measures only its own title,
    // and out of sight the header takes the new columns when shown.
    auto *columns = new Internal::MeasurementsHeader(m_table);
    columns->setHoldsSectionsOutOfSight(true);
    m_table->setHorizontalHeader(columns);
    m_table->setItemDelegate(new Internal::AlternateBackgroundColorDelegate(
        this, Qt::white, palette().color(QPalette::Active, QPalette::AlternateBase)));
    m_table->installEventFilter(this);
}

SpectralTable::~SpectralTable() = default;

void SpectralTable::setModel(QAbstractItemModel *model)
{
    // The old selection models go with the old model.
    Utils::ItemViewModels::setModel(m_table, model);
}

QAbstractItemModel *SpectralTable::model() const
{
    return m_table->model();
}

QItemSelectionModel *SpectralTable::selectionModel() const
{
    return m_table->selectionModel();
}

void SpectralTable::setSelectionModel(QItemSelectionModel *selectionModel)
{
    m_table->setSelectionModel(selectionModel);
}

QTableView *SpectralTable::tableView() const
{
    return m_table;
}

QString SpectralTable::selectedText(QLatin1Char const &separator, bool) const
{
    if (!selectionModel())
        return QString();
    QModelIndexList indexes = selectionModel()->selectedIndexes();
    // A selection may span hidden sections, so their cells are dropped first and the text holds
    // what the user can see.
    indexes.erase(std::remove_if(indexes.begin(), indexes.end(),
                                 [this](QModelIndex const &index) {
                                     return m_table->isRowHidden(index.row())
                                         || m_table->isColumnHidden(index.column());
                                 }),
                  indexes.end());
    // selectedIndexes promises no order. QModelIndex sorts by row and then by column, which puts
    // the cells of a row side by side, as the look at the next index below requires.
    std::sort(indexes.begin(), indexes.end());
    QString text;
    for (int i = 0; i < indexes.size(); ++i) {
        text += Internal::SignedExport::cell(indexes.at(i).data(Qt::UserRole), separator);
        // With cells (0,1), (0,3) and (1,1) selected, a separator follows the first and a line
        // break the other two. The unselected column 2 leaves no empty field.
        bool const sameRow
            = i + 1 < indexes.size() && indexes.at(i + 1).row() == indexes.at(i).row();
        text += sameRow ? QChar(separator) : QChar(QLatin1Char('\n'));
    }
    return text;
}

QString SpectralTable::allText(QLatin1Char const &separator, bool withHeaders) const
{
    QAbstractItemModel const *m = model();
    if (!m)
        return QString();
    int const rows = m->rowCount();
    int const columns = m->columnCount();
    int const lastColumn = columns - 1;
    // A header's number as it is (the screen shows it in the locale's form),
    // else its text.
    auto header = [&](int section, Qt::Orientation orientation) {
        QVariant const number = m->headerData(section, orientation, Qt::UserRole);
        return number.isValid() ? Internal::SignedExport::cell(number, separator)
                                : Internal::SignedExport::cell(
                                    m->headerData(section, orientation).toString(), separator);
    };
    QString text;
    bool headerWritten = false;
    for (int row = 0; row < rows; ++row) {
        if (m_table->isRowHidden(row))
            continue;
        // The header line waits for the first visible row, so a table whose rows are all hidden
        // gives an empty text and not a lone header.
        if (!headerWritten) {
            headerWritten = true;
            QString line;
            for (int column = 0; column < columns; ++column) {
                if (m_table->isColumnHidden(column))
                    continue;
                // The leading separator stands for the corner above the row headers. With columns
                // A and B, a comma and headers wanted, the line is ",A,B" and a row below it reads
                // "r,1,2".
                if (line.isEmpty())
                    line += separator;
                if (withHeaders)
                    line += header(column, Qt::Horizontal);
                if (column != lastColumn)
                    line += separator;
            }
            if (!line.isEmpty())
                text += line + QLatin1Char('\n');
        }
        QString line;
        bool started = false;
        for (int column = 0; column < columns; ++column) {
            if (m_table->isColumnHidden(column))
                continue;
            // The row's header belongs before the first visible column, which need not be column
            // 0; started marks whether that column has been reached.
            if (withHeaders && !started)
                line += header(row, Qt::Vertical) + separator;
            started = true;
            line += Internal::SignedExport::cell(m->index(row, column).data(Qt::UserRole),
                                                 separator);
            if (column != lastColumn)
                line += separator;
        }
        if (!line.isEmpty())
            text += line + QLatin1Char('\n');
    }
    return text;
}

void SpectralTable::copy()
{
    QString const text = selectedText(QLatin1Char('\t'), false);
    // With nothing selected the clipboard keeps what it held.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void SpectralTable::paste() { }

void SpectralTable::toggleColumnSectionVisibility(int section)
{
    // Hiding a column also takes it out of what selectedText and allText return.
    m_table->setColumnHidden(section, !m_table->isColumnHidden(section));
}

void SpectralTable::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Paste is accepted though nothing is pasted, which keeps the key from travelling on to
        // the parent widgets.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SpectralTable::contextMenuEvent(QContextMenuEvent *event)
{
    QWidget::contextMenuEvent(event);
}

// The inner table has the focus: its Copy and Paste keys are the table's.
bool SpectralTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        // Accepting ShortcutOverride makes Qt deliver the keys as an ordinary key press instead of
        // firing a shortcut bound to them. The handler runs for that key press alone, so one
        // stroke copies once.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)) {
            event->accept();
            if (event->type() == QEvent::KeyPress)
                keyPressEvent(key);
            // Returning true stops the inner table from also handling the key in its own way.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

SpectralDataWidget::SpectralDataWidget(QWidget *parent)
    : QWidget(parent)
{
    ::Ui::SpectralDataWidget form;
    // The form object ends with this constructor, but the widgets it makes are children of this
    // one, so the label pointers kept below stay valid.
    form.setupUi(this);
    // Known by no name, as before it was a form.
    setObjectName(QString());
    m_title = form.labelTitle;
    m_description = form.labelDescription;
    // The table is made here, not by the form: the form's class is one for
    // both builds of the views, and the table's class is each build's own.
    m_table = new SpectralTable(this);
    m_table->setObjectName(QStringLiteral("spectralTable"));
    form.verticalLayout->addWidget(m_table);
}

SpectralDataWidget::~SpectralDataWidget() = default;

QString SpectralDataWidget::title() const
{
    return m_title->text();
}

void SpectralDataWidget::setTitle(QString const &title)
{
    m_title->setText(title);
}

QString SpectralDataWidget::description() const
{
    return m_description->text();
}

void SpectralDataWidget::setDescription(QString const &description)
{
    m_description->setText(description);
}

} // namespace PEXARO_VIEWS_NAMESPACE
