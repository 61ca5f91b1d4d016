#include "daqselector.h"

#include <corvane/devices/daqmanager.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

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
    setObjectName(QStringLiteral("DaqSelector"));
    setWindowTitle(tr("Select DAC"));
    resize(400, 300);

    auto *label = new QLabel(tr("DACs:"), this);
    label->setObjectName(QStringLiteral("labelDaq"));
    m_models = new QComboBox(this);
    m_models->setObjectName(QStringLiteral("comboBoxDaqModel"));
    m_add = new QPushButton(tr("Add"), this);
    m_add->setObjectName(QStringLiteral("pushButtonAdd"));
    auto *top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_models);
    top->addStretch();
    top->addWidget(m_add);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("listViewDaqs"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_list->setModel(m_model);

    m_remove = new QPushButton(tr("Remove"), this);
    m_remove->setObjectName(QStringLiteral("pushButtonRemove"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_remove);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list);
    layout->addLayout(bottom);
    layout->addWidget(buttons);

    for (QByteArray const &model : Application::DaqManager::supportedModels())
        m_models->addItem(modelText(model), model);
    modelIndexChanged(m_models->currentIndex());

    connect(m_add, &QPushButton::pressed, this, &DaqSelector::addDaq);
    connect(m_remove, &QPushButton::pressed, this, &DaqSelector::removeDaq);
    connect(m_models, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DaqSelector::modelIndexChanged);
    if (m_manager) {
        connect(m_manager, &Application::DaqManager::daqAdded, this, &DaqSelector::onDaqAdded);
        connect(m_manager, &Application::DaqManager::daqRemoved, this, &DaqSelector::onDaqRemoved);
    }
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &DaqSelector::daqSelectionChanged);
    updateDaqs();
}

DaqSelector::~DaqSelector() = default;

Daq::DaqPtr DaqSelector::selectedDaq() const
{
    return m_selected;
}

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
    Daq::DaqPtr const daq = m_selected;
    // The removed device is no longer the selected one, and no other row
    // becomes selected in its place.
    m_removing = true;
    m_selected.clear();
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
