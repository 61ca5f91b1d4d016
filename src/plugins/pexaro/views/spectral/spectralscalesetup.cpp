/*
 * Edits a chart scale with two check boxes and a spin box. The controls write into m_edited alone,
 * while m_loaded keeps the settings last given or handed on. When the widget is hidden, a
 * difference between the two is emitted as spectralScaleChanged.
 */
#include "spectralscalesetup.h"

#include "ui_spectralscalesetup.h"

#include <utils/fields/typedfield.h>

namespace PEXARO_VIEWS_NAMESPACE {

SpectralScaleSetup::SpectralScaleSetup(QWidget *parent)
    : QWidget(parent)
    , ui(new ::Ui::SpectralScaleSetup)
{
    ui->setupUi(this);
    // clicked is emitted for the user's clicks and not for setChecked, so updateSpectralScale can
    // fill the boxes without running these slots.
    connect(ui->checkBoxLogScale, &QCheckBox::clicked, this, &SpectralScaleSetup::logScaleClicked);
    connect(ui->checkBoxNormalScale, &QCheckBox::clicked, this,
            &SpectralScaleSetup::normalScaleClicked);
    connect(ui->doubleSpinBoxNormalLevel, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            this, &SpectralScaleSetup::normalLevelChanged);
    updateSpectralScale();
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

SpectralScaleSetup::~SpectralScaleSetup()
{
    delete ui;
}

void SpectralScaleSetup::setScaleSettings(SpectralScaleSettings const &settings)
{
    // The test is against the present edit, so settings equal to it leave m_loaded alone and the
    // edit still waits to be applied.
    if (settings == m_edited)
        return;
    m_loaded = settings;
    m_edited = settings;
    updateSpectralScale();
}

void SpectralScaleSetup::updateSpectralScale()
{
    ui->checkBoxLogScale->setChecked(m_edited.logScale());
    ui->checkBoxNormalScale->setChecked(m_edited.normalScale());
    // setValue emits valueChanged too; unblocked, a value rounded by the box would be written back
    // into m_edited.
    bool const blocked = ui->doubleSpinBoxNormalLevel->blockSignals(true);
    ui->doubleSpinBoxNormalLevel->setValue(m_edited.normalLevel());
    ui->doubleSpinBoxNormalLevel->blockSignals(blocked);
    ui->doubleSpinBoxNormalLevel->setEnabled(m_edited.normalScale());
}

void SpectralScaleSetup::applyChanges()
{
    m_loaded = m_edited;
    emit spectralScaleChanged(m_edited);
}

void SpectralScaleSetup::normalLevelChanged(double level)
{
    m_edited.setNormalLevel(level);
}

void SpectralScaleSetup::logScaleClicked(bool checked)
{
    m_edited.setLogScale(checked);
}

void SpectralScaleSetup::normalScaleClicked(bool checked)
{
    m_edited.setNormalScale(checked);
    ui->doubleSpinBoxNormalLevel->setEnabled(checked);
}

void SpectralScaleSetup::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void SpectralScaleSetup::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (canApply()) {
        // m_loaded is brought level before the signal, so a further hide does not emit the same
        // edit again.
        m_loaded = m_edited;
        emit spectralScaleChanged(m_edited);
    }
}

} // namespace PEXARO_VIEWS_NAMESPACE
