#pragma once

#include <daq/idaq.h>

#include <QDialog>

class QComboBox;
class QItemSelection;
class QListView;
class QPushButton;
class QStandardItem;
class QStandardItemModel;

namespace Application {
class DaqManager;
}

namespace Pexaro {

// "Select DAC": adds devices of the registered models to the data-acquisition
// manager, removes them, and picks the one the DAQ logger writes to.
class DaqSelector : public QDialog
{
    Q_OBJECT

public:
    DaqSelector(QWidget *parent, Application::DaqManager *manager);
    ~DaqSelector() override;

    Daq::DaqPtr selectedDaq() const;
    void setSelectedDaq(Daq::DaqPtr const &daq);
    void updateDaqs();
    void updateDaq();
    void setItem(Daq::DaqPtr daq, QStandardItem *item);

private slots:
    void daqSelectionChanged(QItemSelection const &selected, QItemSelection const &deselected);
    void addDaq();
    void removeDaq();
    void onDaqAdded(Daq::DaqPtr daq);
    void onDaqRemoved(Daq::DaqPtr daq);
    void modelIndexChanged(int index);

private:
    void selectRow(Daq::DaqPtr const &daq);

    Application::DaqManager *m_manager;
    QStandardItemModel *m_model;
    Daq::DaqPtr m_selected;
    bool m_removing = false;
    QComboBox *m_models;
    QListView *m_list;
    QPushButton *m_add;
    QPushButton *m_remove;
};

} // namespace Pexaro
