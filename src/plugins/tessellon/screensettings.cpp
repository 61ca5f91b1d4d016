/*
 * Shows the pattern manager's full-screen choices and writes edits back to it at once. Both
 * controls are connected to slots that pass the new value on, while showEvent() goes the other way
 * and refills the controls from the manager and the screens present. A null manager is allowed:
 * the slots then do nothing.
 */
#include "screensettings.h"

#include "patternmanager.h"
#include "ui_screensettings.h"

#include <QGuiApplication>
#include <QScreen>

namespace Tessellon {

ScreenSettings::ScreenSettings(PatternManager *manager, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_ScreenSettings)
    , m_manager(manager)
{
    ui->setupUi(this);
    connect(ui->checkBoxFullScreen, &QCheckBox::toggled, this, &ScreenSettings::setAllowFullScreen);
    connect(ui->comboBoxScreens, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ScreenSettings::setCurrentScreen);
}

ScreenSettings::~ScreenSettings()
{
    delete ui;
}

void ScreenSettings::setAllowFullScreen(bool allow)
{
    if (m_manager)
        m_manager->setAllowFullScreen(allow);
}

void ScreenSettings::setCurrentScreen(int screen)
{
    if (m_manager)
        m_manager->setCurrentScreen(screen);
}

void ScreenSettings::showEvent(QShowEvent *event)
{
    // Read before the list is touched: clear() and the first addItem() move the current index, and
    // the connected slot writes each move to the manager. With the second of two screens chosen, a
    // repeated show passes on -1, 0 and then 1.
    int chosen = 0;
    bool allow = ui->checkBoxFullScreen->isChecked();
    if (m_manager) {
        allow = m_manager->allowFullScreen();
        chosen = m_manager->currentScreen();
    }
    ui->comboBoxScreens->clear();
    if (m_manager)
        ui->checkBoxFullScreen->setChecked(allow);
    QList<QScreen *> const screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        // The label counts from 1, the index given to the manager from 0.
        ui->comboBoxScreens->addItem(QStringLiteral("Screen %1").arg(i + 1));
        if (i == chosen)
            ui->comboBoxScreens->setCurrentIndex(i);
    }
    ui->comboBoxScreens->setEnabled(!screens.isEmpty());
    QWidget::showEvent(event);
}

void ScreenSettings::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

} // namespace Tessellon
