/*
 * Lists data fields as tickable rows behind a text filter and edits the flags and format of the
 * selected one, writing each change straight into the shared field object. The fields are stored
 * first and become rows in updateFields, which runs whenever the widget is shown; each row carries
 * its field under Qt::UserRole, and that is how the slots get back from a row to a field.
 * Selecting a row makes its field current through setCurrentField, and the check boxes and format
 * box then act on that field. A visibility change also hides or shows a section of the attached
 * view, numbered by the field's place in m_fields, so that list and the view must keep the same
 * order.
 */
#include "measurementdatafieldswidget.h"
#include "ui_measurementdatafieldswidget.h"

#include <utils/views/htmlstyleditemdelegate.h>

#include <utils/fields/typedfield.h>

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelection>
#include <QLineEdit>
#include <QListView>
#include <QRegExp>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

namespace {

// Reads back the field that updateFields stored in the item. A null item, or one without a stored
// field, gives a null pointer, so callers test only the result.
Application::MeasurementDataFieldPtr fieldOf(QStandardItem const *item)
{
    return item ? item->data(Qt::UserRole).value<Application::MeasurementDataFieldPtr>()
                : Application::MeasurementDataFieldPtr();
}

} // namespace

MeasurementDataFieldFilterModel::MeasurementDataFieldFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

// The filter text is taken as plain text (a wildcard "*" matches only an
// asterisk), inside the field's name or group.
bool MeasurementDataFieldFilterModel::filterAcceptsRow(int sourceRow,
                                                       QModelIndex const &sourceParent) const
{
    // The filter's regular expression is never run as one: it only carries the typed text and the
    // case rule here from textFilterChanged. With "lum" typed, a field named "Luminance" passes
    // because the comparison ignores case.
    QString const pattern = filterRegExp().pattern();
    if (pattern.isEmpty())
        return true;
    // Rows are looked up as items, so with a filter text set, a source model of another kind shows
    // no rows.
    auto *model = qobject_cast<QStandardItemModel *>(sourceModel());
    if (!model)
        return false;
    QStandardItem const *item = model->itemFromIndex(model->index(sourceRow, 0, sourceParent));
    Application::MeasurementDataFieldPtr const field = fieldOf(item);
    // A row without a field is listed only while the filter is empty, since it has no name or
    // group to search.
    if (!field)
        return false;
    Qt::CaseSensitivity const cs = filterRegExp().caseSensitivity();
    return field->name().contains(pattern, cs) || field->group().contains(pattern, cs);
}

} // namespace Internal

using Internal::MeasurementDataFieldFilterModel;

MeasurementDataFieldsWidget::MeasurementDataFieldsWidget(QWidget *parent)
    : QWidget(parent)
#ifndef PEXARO_VIEWS_SECOND_BUILD
    // The second build marks no colour-matching-function fields.
    , m_fieldIcon(QStringLiteral(":/pexaro/images/cmf_8x8.png"))
#endif
    , m_model(new QStandardItemModel(this))
    , m_filter(new MeasurementDataFieldFilterModel(this))
{
    ::Ui::MeasurementDataFieldsWidget form;
    // The form object is a local that only hands out pointers. The widgets themselves become
    // children of this widget and live as long as it does, so the pointers copied below stay valid
    // after the form is gone.
    form.setupUi(this);
    m_lineEditFilter = form.lineEditFilter;
    m_columnListView = form.columnListView;
    m_widgetSettings = form.widgetSettings;
    m_textEditName = form.textEditName;
    m_lineEdit = form.lineEdit;
    m_checkBoxVisible = form.checkBoxVisible;
    m_checkBoxShowInMenu = form.checkBoxShowInMenu;
    m_checkBoxAutoVisible = form.checkBoxAutoVisible;
    m_labelPosition = form.labelPosition;
    m_spinBoxPosition = form.spinBoxPosition;
    m_labelFormat = form.labelFormat;
    m_comboBoxFormat = form.comboBoxFormat;
    m_pushButton = form.pushButton;
    // The name reads as one line, as high as the field under it.
    m_textEditName->setFixedHeight(m_lineEdit->sizeHint().height());

    m_columnListView->setWindowTitle(tr("Columns"));
    m_columnListView->setAlternatingRowColors(false);
    m_columnListView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_columnListView->setFocusPolicy(Qt::WheelFocus);
    m_columnListView->setItemDelegate(new HTMLStyledItemDelegate(this));
    m_columnListView->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The view looks at the filter, not at the item model. Indexes that come from the list are
    // therefore filter indexes, and their rows can differ from those in m_model and m_fields.
    m_filter->setSourceModel(m_model);
    m_columnListView->setModel(m_filter);
    m_labelPosition->hide();
    m_spinBoxPosition->hide();
    m_lineEdit->hide();
    m_pushButton->hide();
    // Gives the format box its first entries and leaves it disabled until a field is selected. It
    // runs before the connections below are made.
    displayFormatStyles(Application::MeasurementDataFieldType(0), false,
                        Application::MeasurementDataFieldFormat(0));
    m_labelFormat->show();
    m_comboBoxFormat->show();
    m_lineEditFilter->show();

    connect(m_model, &QStandardItemModel::itemChanged, this,
            &MeasurementDataFieldsWidget::fieldChanged);
    // The selection model comes into being with setModel, so this connection has to follow it.
    // Setting another model on the list later would bring a new selection model and need a new
    // connection.
    connect(m_columnListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &MeasurementDataFieldsWidget::fieldSelectionChanged);
    connect(m_columnListView, &QListView::clicked, this,
            &MeasurementDataFieldsWidget::fieldClicked);
    // The three check boxes report clicked, which Qt emits for the user's action but not for
    // setChecked. setCurrentField can thus fill them without writing the values back into the
    // field.
    connect(m_checkBoxAutoVisible, &QCheckBox::clicked, this,
            &MeasurementDataFieldsWidget::autoVisibleClicked);
    connect(m_checkBoxVisible, &QCheckBox::clicked, this,
            &MeasurementDataFieldsWidget::visibleClicked);
    connect(m_checkBoxShowInMenu, &QCheckBox::clicked, this,
            &MeasurementDataFieldsWidget::showInMenuClicked);
    // Unlike clicked, currentIndexChanged is also emitted when code changes the box, which is why
    // displayFormatStyles blocks the box's signals while it fills it.
    connect(m_comboBoxFormat, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MeasurementDataFieldsWidget::formatChanged);
    connect(m_lineEditFilter, &QLineEdit::textChanged, this,
            &MeasurementDataFieldsWidget::textFilterChanged);
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

MeasurementDataFieldsWidget::~MeasurementDataFieldsWidget() = default;

// Stores the list only. The rows keep showing the earlier fields until updateFields runs, either
// by a direct call or at the next show.
void MeasurementDataFieldsWidget::setFields(
    QList<Application::MeasurementDataFieldPtr> const &fields)
{
    if (fields == m_fields)
        return;
    m_fields = fields;
}

QList<Application::MeasurementDataFieldPtr> MeasurementDataFieldsWidget::fields() const
{
    return m_fields;
}

// The view is not owned. showInView goes through this pointer on visibility changes, so set
// another view or null before the view is destroyed; with null, the fields still change but no
// section is hidden or shown.
void MeasurementDataFieldsWidget::setView(QAbstractItemView *view)
{
    m_view = view;
}

QAbstractItemView *MeasurementDataFieldsWidget::view() const
{
    return m_view;
}

void MeasurementDataFieldsWidget::setShowInMenuEnable(bool enable)
{
    m_checkBoxShowInMenu->setVisible(enable);
}

bool MeasurementDataFieldsWidget::showInMenuEnabled() const
{
    return m_checkBoxShowInMenu->isVisible();
}

void MeasurementDataFieldsWidget::setAutoVisibleEnable(bool enable)
{
    m_checkBoxAutoVisible->setVisible(enable);
}

bool MeasurementDataFieldsWidget::autoVisibleEnabled() const
{
    return m_checkBoxAutoVisible->isVisible();
}

// Read only while updateFields builds the rows, so a change shows up at the next rebuild.
void MeasurementDataFieldsWidget::setShowColorMatchingFunctionEnable(bool enable)
{
    m_showColorMatchingFunction = enable;
}

bool MeasurementDataFieldsWidget::showColorMatchingFunctionEnabled() const
{
    return m_showColorMatchingFunction;
}

void MeasurementDataFieldsWidget::showFormatFields(bool show)
{
    m_labelFormat->setVisible(show);
    m_comboBoxFormat->setVisible(show);
}

// Offers the formats that suit the field type and selects the given one. It changes only the box,
// never a field.
void MeasurementDataFieldsWidget::displayFormatStyles(
    Application::MeasurementDataFieldType type, bool enabled,
    Application::MeasurementDataFieldFormat format)
{
    // Without the blocker, clearing and refilling the box would reach formatChanged and overwrite
    // the current field's format with whichever entry happened to be selected on the way.
    QSignalBlocker const blocker(m_comboBoxFormat);
    // The entries depend on the type alone, so they are rebuilt only when it differs from the last
    // one; -1 means the box has not been filled yet. Moving between two numeric fields keeps the
    // entries and just selects another.
    if (m_lastFormatType == -1 || int(type) != m_lastFormatType) {
        m_comboBoxFormat->clear();
        m_comboBoxFormat->addItem(tr("Default"), Application::DefaultFormat);
        switch (type) {
        case Application::NumericDataField:
            m_comboBoxFormat->addItem(tr("Decimal Notation"), Application::DecimalNotationFormat);
            m_comboBoxFormat->addItem(tr("Scientific Notation"),
                                      Application::ScientificNotationFormat);
            break;
        case Application::DateTimeDataField:
            m_comboBoxFormat->addItem(tr("Date/Time"), Application::DateTimeFormat);
            m_comboBoxFormat->addItem(tr("Time/Date"), Application::TimeDateFormat);
            m_comboBoxFormat->addItem(tr("Date"), Application::DateFormat);
            m_comboBoxFormat->addItem(tr("Time"), Application::TimeFormat);
            break;
        case Application::PrecisionDataField:
            m_comboBoxFormat->addItem(tr("Standard Precision"),
                                      Application::StandardPrecisionFormat);
            m_comboBoxFormat->addItem(tr("Extended Precision"),
                                      Application::ExtendedPrecisionFormat);
            break;
        // Other types get just the "Default" entry added above.
        default:
            break;
        }
        m_lastFormatType = int(type);
    }
    int const index = m_comboBoxFormat->findData(int(format), Qt::UserRole, Qt::MatchExactly);
    // A format that the type does not offer gives index -1 and shows as "Default" at index 0. A
    // date field holding the scientific format is one such case; its stored format stays as it is,
    // because signals are blocked.
    m_comboBoxFormat->setCurrentIndex(index < 0 ? 0 : index);
#ifdef PEXARO_VIEWS_SECOND_BUILD
    // The second build's editor leaves the chromaticity precisions fixed.
    m_comboBoxFormat->setEnabled(
        enabled
        && (type == Application::NumericDataField || type == Application::DateTimeDataField));
#else
    // The box can be used only for types that have more than the "Default" entry, and only if the
    // caller allows it.
    m_comboBoxFormat->setEnabled(enabled
                                 && (type == Application::NumericDataField
                                     || type == Application::DateTimeDataField
                                     || type == Application::PrecisionDataField));
#endif
}

// Rebuilds all rows from m_fields, in the same order, and selects the first row that passes the
// filter.
void MeasurementDataFieldsWidget::updateFields()
{
    m_model->clear();
    for (Application::MeasurementDataFieldPtr const &field : qAsConst(m_fields)) {
        // A null field still gets a row, with a blank name and no tick, so that row numbers keep
        // matching positions in m_fields.
        auto *item = new QStandardItem(field ? field->name() : QString());
        item->setEditable(false);
        item->setCheckable(true);
        item->setCheckState(field && field->isVisible() ? Qt::Checked : Qt::Unchecked);
        item->setData(QVariant::fromValue(field), Qt::UserRole);
        if (m_showColorMatchingFunction && field && field->supportsColorMatchingFunction())
            item->setIcon(m_fieldIcon);
        // The item is appended only when complete. While it belongs to no model, setting its tick
        // or data emits no itemChanged, so building the list does not run fieldChanged for each
        // row.
        m_model->appendRow(item);
    }
    // Asks the filter for its first row, which need not be the first field. Making it current
    // selects it, and fieldSelectionChanged then fills the settings; if no row passes, the
    // settings are disabled directly.
    QModelIndex const first = m_filter->index(0, 0);
    if (first.isValid())
        m_columnListView->setCurrentIndex(first);
    else
        setCurrentField(Application::MeasurementDataFieldPtr());
}

// Searches the unfiltered model, so a field hidden by the filter text is found too. If a field is
// listed twice, the first row is returned.
QStandardItem *
MeasurementDataFieldsWidget::itemOf(Application::MeasurementDataFieldPtr const &field) const
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem *item = m_model->item(row);
        if (item && item->data(Qt::UserRole).value<Application::MeasurementDataFieldPtr>() == field)
            return item;
    }
    return nullptr;
}

// The position is an index into m_fields, not a row of the filtered list. A negative one, as
// indexOf gives for an unknown field, is ignored, as is a view that is neither a table nor a tree.
void MeasurementDataFieldsWidget::showInView(int position, bool visible)
{
    if (position < 0)
        return;
    if (auto *table = qobject_cast<QTableView *>(m_view))
        table->setRowHidden(position, !visible);
    else if (auto *tree = qobject_cast<QTreeView *>(m_view))
        tree->setColumnHidden(position, !visible);
}

// Brings the view, the row's tick and, for the current field, the settings into line with the
// field's present state. A field outside m_fields has no section or row to update, but its
// settings are still refreshed if it is current.
void MeasurementDataFieldsWidget::updateField(Application::MeasurementDataFieldPtr field)
{
    int const position = field ? m_fields.indexOf(field) : -1;
    if (position >= 0) {
        showInView(position, field->isVisible());
        // Changing the tick emits itemChanged and so enters fieldChanged and this method again.
        // That ends by itself, because setting an item to the check state it already has emits
        // nothing.
        if (QStandardItem *item = itemOf(field))
            item->setCheckState(field->isVisible() ? Qt::Checked : Qt::Unchecked);
    }
    if (field == m_current)
        setCurrentField(field);
}

// Makes the field the target of the check box and format slots and shows its values. A null field
// disables the settings and leaves their last contents standing, and the slots then do nothing.
void MeasurementDataFieldsWidget::setCurrentField(Application::MeasurementDataFieldPtr field)
{
    m_current = field;
    if (field) {
        m_textEditName->setText(field->name());
        m_checkBoxVisible->setChecked(field->isVisible());
        m_checkBoxAutoVisible->setChecked(field->autoShow());
        m_checkBoxShowInMenu->setChecked(field->showInMenu());
        displayFormatStyles(field->type(), field->supportsUserFormatting(), field->formatStyle());
        m_pushButton->hide();
    }
    m_widgetSettings->setEnabled(!field.isNull());
}

QAbstractItemModel *MeasurementDataFieldsWidget::filterModel() const
{
    return m_filter;
}

// Runs for any change to an item, whether the user ticks it or code does, and takes the tick as
// the field's visibility.
void MeasurementDataFieldsWidget::fieldChanged(QStandardItem *item)
{
    Application::MeasurementDataFieldPtr const field = item
        ? item->data(Qt::UserRole).value<Application::MeasurementDataFieldPtr>()
        : Application::MeasurementDataFieldPtr();
    if (!field)
        return;
    field->setVisible(item->checkState() == Qt::Checked);
    updateField(field);
}

// The selection holds only what was newly selected. When that is nothing, the null field goes on
// to setCurrentField and disables the settings. The field is read through the filter index, which
// passes the data on from the item.
void MeasurementDataFieldsWidget::fieldSelectionChanged(QItemSelection const &selected,
                                                        QItemSelection const &)
{
    Application::MeasurementDataFieldPtr field;
    if (!selected.indexes().isEmpty())
        field = selected.indexes()
                    .first()
                    .data(Qt::UserRole)
                    .value<Application::MeasurementDataFieldPtr>();
    setCurrentField(field);
}

// A click needs no work of its own: a new selection arrives in fieldSelectionChanged and a tick in
// fieldChanged.
void MeasurementDataFieldsWidget::fieldClicked(QModelIndex const &) { }

void MeasurementDataFieldsWidget::autoVisibleClicked(bool checked)
{
    if (m_current)
        m_current->setAutoShow(checked);
}

// The check box counterpart of ticking a row. The current field may have been set from outside and
// not be in m_fields; then nothing is changed.
void MeasurementDataFieldsWidget::visibleClicked(bool checked)
{
    if (!m_current || !m_fields.contains(m_current))
        return;
    m_current->setVisible(checked);
    // Visibility is read back from the field instead of using the argument, so the view and the
    // tick show what the field actually holds.
    showInView(m_fields.indexOf(m_current), m_current->isVisible());
    if (QStandardItem *item = itemOf(m_current))
        item->setCheckState(m_current->isVisible() ? Qt::Checked : Qt::Unchecked);
}

void MeasurementDataFieldsWidget::showInMenuClicked(bool checked)
{
    if (m_current)
        m_current->setShowInMenu(checked);
}

// Qt reports index -1 when the box has no selection, and that must not become a format. Each entry
// keeps its format value as item data, so the order of entries can change freely.
void MeasurementDataFieldsWidget::formatChanged(int index)
{
    if (index < 0 || !m_current)
        return;
    m_current->setFormatStyle(
        Application::MeasurementDataFieldFormat(m_comboBoxFormat->itemData(index).toInt()));
}

void MeasurementDataFieldsWidget::textFilterChanged()
{
    m_filter->setFilterRegExp(
        QRegExp(m_lineEditFilter->text(), Qt::CaseInsensitive, QRegExp::Wildcard));
}

// Rebuilding at each show picks up fields set or changed while the widget was hidden. It also
// moves the selection back to the first listed row.
void MeasurementDataFieldsWidget::showEvent(QShowEvent *event)
{
    updateFields();
    QWidget::showEvent(event);
}

void MeasurementDataFieldsWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

DataFieldSettingsWidget::DataFieldSettingsWidget(QWidget *parent)
    : QWidget(parent)
{ }

} // namespace PEXARO_VIEWS_NAMESPACE
