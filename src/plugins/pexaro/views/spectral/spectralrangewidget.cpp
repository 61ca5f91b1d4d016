/*
 * Edits a spectral range in two copies: m_edited follows the controls, m_loaded holds a range
 * taken over from outside or handed on, and a difference between the two is what can be applied. A
 * control's signal reaches a slot that writes m_edited, brings the related controls into line and
 * refreshes the apply button. Loading a range goes the other way, from m_edited into the controls
 * with their signals blocked. The button is hidden, so for the user it is hideEvent that hands the
 * edits on.
 */
#include "spectralrangewidget.h"

#include "ui_spectralrangewidget.h"

#include <utils/fields/typedfield.h>

#include <QSignalBlocker>

namespace PEXARO_VIEWS_NAMESPACE {

SpectralRangeWidget::SpectralRangeWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new ::Ui::SpectralRangeWidget)
{
    ui->setupUi(this);
    // The items are added before the connection below, so the first one becoming current does not
    // reach interpolationMethodChanged. Their order matters, because that slot uses the index and
    // not the item data.
    ui->comboBoxInterpolate->addItem(QStringLiteral("Linear"), 0);
    ui->comboBoxInterpolate->addItem(QStringLiteral("Polynomial (Lagrange 3)"), 1);
    ui->comboBoxInterpolate->addItem(QStringLiteral("Polynomial (Lagrange 5)"), 2);

    connect(ui->horizontalSliderRange, &ctkDoubleRangeSlider::valuesChanged, this,
            &SpectralRangeWidget::rangeSliderPositionsChanged);
    auto const valueChanged = QOverload<double>::of(&QDoubleSpinBox::valueChanged);
    connect(ui->doubleSpinBoxDelta, valueChanged, this, &SpectralRangeWidget::deltaChanged);
    connect(ui->doubleSpinBoxStart, valueChanged, this, &SpectralRangeWidget::startChanged);
    connect(ui->doubleSpinBoxEnd, valueChanged, this, &SpectralRangeWidget::endChanged);
    // Unlike toggled, clicked is not emitted by setChecked, so autoRangeClicked can set the box
    // itself without being called again.
    connect(ui->checkBoxAutoRange, &QCheckBox::clicked, this,
            &SpectralRangeWidget::autoRangeClicked);
    connect(ui->comboBoxInterpolate, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SpectralRangeWidget::interpolationMethodChanged);
    connect(ui->pushButtonApply, &QPushButton::clicked, this, &SpectralRangeWidget::applyChanges);

    updateSpectralRange();
    ui->pushButtonApply->setEnabled(false);
    ui->pushButtonApply->hide();
    ui->comboBoxInterpolate->hide();
    ui->labelInterpolate->hide();
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

SpectralRangeWidget::~SpectralRangeWidget()
{
    delete ui;
}

// Replaces both copies, so pending edits are dropped. A range equal to the one being edited
// returns early and leaves the controls alone; spectralRangeChanged is not emitted either way.
void SpectralRangeWidget::setSpectralRange(Spectrane::SpectralRange const &range)
{
    if (!(range != m_edited))
        return;
    m_loaded = range;
    m_edited = range;
    updateSpectralRange();
}

void SpectralRangeWidget::updateSpectralRange()
{
    // Setting limits and values would otherwise fire the slots, which would write clamped or
    // rounded box values back into m_edited halfway through the load. The earlier blocking states
    // are restored at the end, not simply cleared.
    QList<QObject *> const blocked { ui->checkBoxAutoRange, ui->doubleSpinBoxStart,
                                     ui->doubleSpinBoxEnd, ui->doubleSpinBoxDelta,
                                     ui->horizontalSliderRange };
    QList<bool> previous;
    for (QObject *object : blocked)
        previous << object->blockSignals(true);

    autoRangeClicked(m_edited.autoRange());
    // The full limits come back before the value is set, because keepStartBelowEnd narrowed them
    // to the previous range: with 400 to 500 shown before, Start could not take 600.
    ui->doubleSpinBoxStart->setRange(m_edited.minimumRange(), m_edited.maximumRange());
    ui->doubleSpinBoxStart->setValue(m_edited.start());
    ui->doubleSpinBoxStart->setSingleStep(m_edited.delta());
    ui->doubleSpinBoxEnd->setRange(m_edited.minimumRange(), m_edited.maximumRange());
    ui->doubleSpinBoxEnd->setValue(m_edited.end());
    ui->doubleSpinBoxEnd->setSingleStep(m_edited.delta());
    ui->doubleSpinBoxDelta->setRange(m_edited.minimumDelta(), m_edited.maximumDelta());
    // The box rounds to one decimal while m_edited keeps the exact step: 0.26 would show as 0.3.
    ui->doubleSpinBoxDelta->setDecimals(1);
    ui->doubleSpinBoxDelta->setValue(m_edited.delta());
    ui->horizontalSliderRange->setRange(m_edited.minimumRange(), m_edited.maximumRange());
    ui->horizontalSliderRange->setValues(m_edited.start(), m_edited.end());
    ui->horizontalSliderRange->setSingleStep(m_edited.delta());
    keepStartBelowEnd();

    for (int i = 0; i < blocked.size(); ++i)
        blocked.at(i)->blockSignals(previous.at(i));
}

// Each box takes only what leaves the other as the user set it: an End
// typed below the Start (or a Start above the End) is refused under its box
// with the other's value as its bound, never moves the other.
void SpectralRangeWidget::keepStartBelowEnd()
{
    // A new limit can clamp a value and emit valueChanged, which would re-enter startChanged or
    // endChanged. Equal values stay possible: at 400 and 700, Start accepts up to 700 and End from
    // 400 on.
    QSignalBlocker const startBlocked(ui->doubleSpinBoxStart);
    QSignalBlocker const endBlocked(ui->doubleSpinBoxEnd);
    ui->doubleSpinBoxStart->setMaximum(
        qMin(ui->doubleSpinBoxEnd->value(), m_edited.maximumRange()));
    ui->doubleSpinBoxEnd->setMinimum(
        qMax(ui->doubleSpinBoxStart->value(), m_edited.minimumRange()));
}

void SpectralRangeWidget::updateApply()
{
    ui->pushButtonApply->setEnabled(canApply());
}

void SpectralRangeWidget::rangeSliderPositionsChanged(double, double)
{
    // The box on the side the span moves to first, so that neither is
    // ever set past the other.
    double const start = ui->horizontalSliderRange->minimumValue();
    double const end = ui->horizontalSliderRange->maximumValue();
    // Going from 400-500 to 600-700, End must take 700 first; its slot then raises Start's maximum
    // from 500 to 700, and Start can take 600. Going down, Start moves first and lowers End's
    // minimum in the same way.
    if (start > ui->doubleSpinBoxEnd->value()) {
        ui->doubleSpinBoxEnd->setValue(end);
        ui->doubleSpinBoxStart->setValue(start);
    } else {
        ui->doubleSpinBoxStart->setValue(start);
        ui->doubleSpinBoxEnd->setValue(end);
    }
}

void SpectralRangeWidget::applyChanges()
{
    // Updated before the signal, so canApply is already false while receivers run, and a hide they
    // cause does not emit a second time.
    m_loaded = m_edited;
    emit spectralRangeChanged(m_edited);
    ui->pushButtonApply->setEnabled(false);
}

// Serves both the user's click and updateSpectralRange, hence it also sets the check box.
void SpectralRangeWidget::autoRangeClicked(bool checked)
{
    m_edited.setAutoRange(checked);
    ui->checkBoxAutoRange->setChecked(checked);
    for (QWidget *control : { static_cast<QWidget *>(ui->doubleSpinBoxStart),
                              static_cast<QWidget *>(ui->doubleSpinBoxEnd),
                              static_cast<QWidget *>(ui->doubleSpinBoxDelta),
                              static_cast<QWidget *>(ui->horizontalSliderRange),
                              static_cast<QWidget *>(ui->comboBoxInterpolate) })
        control->setEnabled(!checked);
    updateApply();
}

void SpectralRangeWidget::startChanged(double start)
{
    m_edited.setStart(start);
    // The slider gets the value read back from m_edited, not the argument, so it shows what the
    // range really holds.
    ui->horizontalSliderRange->setMinimumValue(m_edited.start());
    keepStartBelowEnd();
    updateApply();
}

void SpectralRangeWidget::endChanged(double end)
{
    m_edited.setEnd(end);
    ui->horizontalSliderRange->setMaximumPosition(m_edited.end());
    keepStartBelowEnd();
    updateApply();
}

void SpectralRangeWidget::deltaChanged(double delta)
{
    m_edited.setDelta(delta);
    ui->doubleSpinBoxStart->setSingleStep(m_edited.delta());
    ui->doubleSpinBoxEnd->setSingleStep(m_edited.delta());
    ui->horizontalSliderRange->setSingleStep(m_edited.delta());
    updateApply();
}

void SpectralRangeWidget::interpolationMethodChanged(int index)
{
    // A combo box reports -1 when nothing is selected; only the three listed methods may be cast.
    if (index >= 0 && index <= 2)
        m_edited.setInterpolationMethod(static_cast<Spectrane::InterpolationMethod>(index));
    updateApply();
}

void SpectralRangeWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void SpectralRangeWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Ranges are compared by value, so moving Start from 400 to 410 and back emits nothing.
    if (canApply()) {
        m_loaded = m_edited;
        emit spectralRangeChanged(m_edited);
        ui->pushButtonApply->setEnabled(false);
    }
}

} // namespace PEXARO_VIEWS_NAMESPACE
