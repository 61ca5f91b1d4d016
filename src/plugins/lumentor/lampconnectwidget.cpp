/*
 * Offers a list of lamp models and ties the chosen one to the held lamp or, through apply(), to
 * the lamp manager. The constructor fills the list from the supported models; later, lampChanged()
 * and the lamp's opened and closed signals run updateLamp(), which rebuilds it. The user's pick
 * travels the other way, through modelActivated() to the lamp.
 */
#include "lampconnectwidget.h"

#include "ui_lampconnectwidget.h"

#include <corvane/devices/lampmanager.h>
#include <corvane/shell/iapplication.h>
#include <lamp/ilamp.h>

namespace Lumentor {

// With a null application there is no manager: apply() does nothing, and a refresh without a lamp
// leaves the list empty.
LampConnectWidget::LampConnectWidget(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_LampConnectWidget)
    , m_lampManager(application ? application->lampManager() : nullptr)
{
    ui->setupUi(this);
    for (QByteArray const &model : Application::LampManager::supportedModels())
        ui->comboBoxModel->addItem(QString::fromLatin1(model), model);
    modelActivated(ui->comboBoxModel->currentIndex());
    // The activated signal comes only from the user's pick, so the clear(), addItem() and
    // setCurrentIndex() calls in updateLamp() do not write a model to the lamp.
    connect(ui->comboBoxModel, QOverload<int>::of(&QComboBox::activated), this,
            &LampConnectWidget::modelActivated);
    m_modelSelectionEnabled = true;
}

LampConnectWidget::~LampConnectWidget()
{
    delete ui;
}

bool LampConnectWidget::isModelSelectionEnabled() const
{
    return m_modelSelectionEnabled;
}

void LampConnectWidget::setModelSelectionEnabled(bool enabled)
{
    m_modelSelectionEnabled = enabled;
    ui->comboBoxModel->setEnabled(enabled && ui->comboBoxModel->isEnabled());
}

bool LampConnectWidget::canApply()
{
    return m_canApply;
}

void LampConnectWidget::setCanApply(bool canApply)
{
    if (m_canApply == canApply)
        return;
    m_canApply = canApply;
    emit canApplyChanged(canApply);
}

void LampConnectWidget::apply()
{
    if (m_lampManager)
        m_lampManager->addLamp(ui->comboBoxModel->currentData().toByteArray());
}

void LampConnectWidget::reset() { }

// The disconnect works only while lamp() still returns the lamp being left, so a call with false
// has to come before that lamp is let go.
void LampConnectWidget::lampChanged(bool hasLamp)
{
    if (Lamp::LampPtr const held = lamp()) {
        if (hasLamp) {
            connect(held.data(), &Lamp::ILamp::opened, this, &LampConnectWidget::updateLamp);
            connect(held.data(), &Lamp::ILamp::closed, this, &LampConnectWidget::updateLamp);
        } else {
            disconnect(held.data(), nullptr, this, nullptr);
        }
    }
    updateLamp();
}

void LampConnectWidget::modelActivated(int index)
{
    QByteArray const model = ui->comboBoxModel->itemData(index).toByteArray();
    if (Lamp::LampPtr const held = lamp())
        held->setModel(model);
}

// Emptying and disabling come first, so an open lamp or a lack of models leaves the list that way.
void LampConnectWidget::updateLamp()
{
    QComboBox *const list = ui->comboBoxModel;
    list->clear();
    list->setEnabled(false);
    QList<QByteArray> models;
    if (Lamp::LampPtr const held = lamp()) {
        if (held->isOpen())
            return;
        models = held->availableModels();
        for (QByteArray const &model : models) {
            list->addItem(QString::fromLatin1(model), model);
            // Without a match the first entry stays current, since Qt selects the first item added
            // to an empty combo box.
            if (model == held->model())
                list->setCurrentIndex(list->count() - 1);
        }
    } else if (m_lampManager) {
        for (QByteArray const &model : m_lampManager->availableModels())
            list->addItem(QString::fromLatin1(model), model);
    }
    if (list->count() > 0)
        list->setEnabled(m_modelSelectionEnabled);
}

} // namespace Lumentor
