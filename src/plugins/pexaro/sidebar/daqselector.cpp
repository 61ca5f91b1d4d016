/*
 * Runs a dialog whose list mirrors the devices held by the manager, with m_selected as the current
 * pick. Adding goes through the manager, whose daqAdded signal rebuilds the list; removing takes
 * the row out first and then tells the manager. A rebuild restores the highlight from m_selected,
 * so the pick survives it. While m_removing is set, selection changes coming from the view are
 * ignored and cannot replace the pick.
 */
#include "daqselector.h"
#include "ui_daqselector.h"

#include <corvane/devices/daqmanager.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>

namespace Pexaro {

namespace {

enum { DaqRole = Qt::UserRole + 5 };

// A model name is kept in a fixed field: the text ends at the first zero byte.
QString modelText(QByteArray const &model)
{
    int const end = model.indexOf('\0');
    return QString::fromLatin1(end < 0 ? model : model.left(end));
}

} // namespace

DaqSelector::DaqSelector(QWidget *parent, Application::DaqManager *manager)
    : QDialog(parent)
    , m_manager(manager)
    , m_model(new QStandardItemModel(0, 1, this))
{
    qRegisterMetaType<Daq::DaqPtr>("Daq::DaqPtr");
    ::Ui::DaqSelector form;
    form.setupUi(this);
    m_models = form.comboBoxDaqModel;
    m_add = form.pushButtonAdd;
    m_list = form.listViewDaqs;
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_list->setModel(m_model);
    m_remove = form.pushButtonRemove;
    connect(form.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(form.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The label may be cut short, but the item data keeps the whole byte array, which addDaq()
    // passes to the manager.
    for (QByteArray const &model : Application::DaqManager::supportedModels())
        m_models->addItem(modelText(model), model);
    // The first model became current before the signal is connected below, so the button's first
    // state is set by hand; with no models the index is -1 and Add is disabled.
    modelIndexChanged(m_models->currentIndex());

    connect(m_add, &QPushButton::pressed, this, &DaqSelector::addDaq);
    connect(m_remove, &QPushButton::pressed, this, &DaqSelector::removeDaq);
    connect(m_models, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DaqSelector::modelIndexChanged);
    if (m_manager) {
        connect(m_manager, &Application::DaqManager::daqAdded, this, &DaqSelector::onDaqAdded);
        connect(m_manager, &Application::DaqManager::daqRemoved, this, &DaqSelector::onDaqRemoved);
    }
    // The view got this selection model from setModel() above, so the connection has to come after
    // that call.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DaqSelector::daqSelectionChanged);
    updateDaqs();
}

DaqSelector::~DaqSelector() = default;

Daq::DaqPtr DaqSelector::selectedDaq() const
{
    return m_selected;
}

// The pick is held even when no row shows it yet; updateDaqs() highlights it once the manager
// lists it. A null pointer clears the highlight.
void DaqSelector::setSelectedDaq(Daq::DaqPtr const &daq)
{
    if (daq == m_selected)
        return;
    m_selected = daq;
    selectRow(daq);
}

void DaqSelector::selectRow(Daq::DaqPtr const &daq)
{
    if (!daq) {
        m_list->selectionModel()->clearSelection();
        return;
    }
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->item(row)->data(DaqRole).value<Daq::DaqPtr>() == daq) {
            m_list->selectionModel()->select(m_model->index(row, 0),
                                             QItemSelectionModel::ClearAndSelect
                                                 | QItemSelectionModel::Rows);
            return;
        }
}

void DaqSelector::updateDaqs()
{
    m_model->clear();
    m_model->setColumnCount(1);
    if (m_manager)
        for (Daq::DaqPtr const &daq : m_manager->daqs()) {
            auto *item = new QStandardItem;
            setItem(daq, item);
            m_model->appendRow(item);
        }
    if (m_selected)
        selectRow(m_selected);
}

void DaqSelector::updateDaq() { }

void DaqSelector::setItem(Daq::DaqPtr daq, QStandardItem *item)
{
    item->setText(daq ? modelText(daq->model()) : QString());
    item->setEditable(false);
    item->setData(QVariant::fromValue(daq), DaqRole);
}

void DaqSelector::daqSelectionChanged(QItemSelection const &selected, QItemSelection const &)
{
    // The view moves its current row off a removed one; that is no pick.
    if (m_removing)
        return;
    // A change that only deselects brings an empty list, so m_selected keeps its value.
    for (QModelIndex const &index : selected.indexes()) {
        Daq::DaqPtr const daq = index.data(DaqRole).value<Daq::DaqPtr>();
        if (daq) {
            m_selected = daq;
            return;
        }
    }
}

void DaqSelector::addDaq()
{
    if (m_manager && !m_models->currentText().isEmpty())
        m_manager->addDaq(m_models->currentData().toByteArray());
}

void DaqSelector::removeDaq()
{
    if (!m_selected || !m_manager)
        return;
    // The copy is needed because m_selected is cleared before the rows are compared and the
    // manager is called.
    Daq::DaqPtr const daq = m_selected;
    // The removed device is no longer the selected one, and no other row
    // becomes selected in its place.
    m_removing = true;
    m_selected.clear();
    // Going from the last row up keeps the remaining row numbers valid after a removal.
    for (int row = m_model->rowCount() - 1; row >= 0; --row)
        if (m_model->item(row)->data(DaqRole).value<Daq::DaqPtr>() == daq)
            m_model->removeRow(row);
    m_manager->removeDaq(daq);
    m_list->selectionModel()->clearSelection();
    m_removing = false;
}

void DaqSelector::onDaqAdded(Daq::DaqPtr)
{
    updateDaqs();
}

void DaqSelector::onDaqRemoved(Daq::DaqPtr daq)
{
    // The flag may already be set when this slot runs inside removeDaq()'s call to the manager;
    // putting back the old value, not false, keeps the guard up until removeDaq() finishes.
    bool const wasRemoving = m_removing;
    m_removing = true;
    if (daq == m_selected)
        m_selected.clear();
    updateDaqs();
    if (!m_selected)
        m_list->selectionModel()->clearSelection();
    m_removing = wasRemoving;
}

void DaqSelector::modelIndexChanged(int index)
{
    m_add->setEnabled(index >= 0);
}

} // namespace Pexaro
