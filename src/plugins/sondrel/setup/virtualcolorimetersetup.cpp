/*
 * A setup page that edits a simulated colorimeter live: a change made in a control is written
 * straight into the meter, with no store step at the end. meterUpdate() is the way in. It takes
 * the held meter if it is a virtual one, and when it is open records its settings in m_found and
 * shows them; reset() writes that record back. Showing values can set off the same slots as a
 * user's edit, so the code blocks signals or maps values so that they survive the round trip. The
 * slots write through m_meter, which is null while no virtual colorimeter is attached.
 */
#include "virtualcolorimetersetup.h"

#include "ui_virtualcolorimetersetup.h"

#include <colorimeter/virtualcolorimeter.h>
#include <utils/fields/typedfield.h>

namespace Sondrel {

VirtualColorimeterSetup::VirtualColorimeterSetup(QWidget *parent)
    : Application::MeterSetupWidget(parent)
    , ui(new Ui_VirtualColorimeterSetup)
{
    // The page stays disabled until meterUpdate() finds an open virtual colorimeter.
    setEnabled(false);
    ui->setupUi(this);
    Utils::TypedField::checkSpinBoxes(this);
    ui->comboBoxPhotometricType->hide();
    ui->labelPhotometricType->hide();
    // The lists are filled before the signals are connected, because adding the first entry to an
    // empty combo box changes its current index and would call the slot.
    ui->comboBoxPhotometricType->addItems(
        { QStringLiteral("None"), QStringLiteral("Luminance"), QStringLiteral("Illuminance"),
          QStringLiteral("LuminousIntensity"), QStringLiteral("LuminousFlux") });
    ui->comboBoxTemporalSimulationType->addItems(
        { QStringLiteral("ICDM Flicker"), QStringLiteral("Sine"), QStringLiteral("Cosine"),
          QStringLiteral("Square"), QStringLiteral("Triangle") });

    // The ids are the meter's own mode numbers: modeClicked() casts them to Mode, and updateMode()
    // compares them with 2 and 3. Changing one here means changing those places and
    // showSimulation() too.
    ui->buttonGroupMode->setExclusive(true);
    ui->buttonGroupMode->setId(ui->radioButtonPhotometer, 0);
    ui->buttonGroupMode->setId(ui->radioButtonSpectrum, 2);
    ui->buttonGroupMode->setId(ui->radioButtonTemporal, 3);
    ui->buttonGroupMode->setId(ui->radioButtonTristimulus, 1);
    ui->buttonGroupSpectralSimulationType->setExclusive(true);
    ui->buttonGroupSpectralSimulationType->setId(ui->radioButtonBlackbody, 0);
    ui->buttonGroupSpectralSimulationType->setId(ui->radioButtonDaylight, 1);

    connect(ui->buttonGroupMode, &QButtonGroup::idClicked, this,
            &VirtualColorimeterSetup::modeClicked);
    connect(ui->doubleSpinBoxCCT, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &VirtualColorimeterSetup::cctChanged);
    connect(ui->comboBoxPhotometricType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VirtualColorimeterSetup::photometricTypeChanged);
    connect(ui->comboBoxTemporalSimulationType, QOverload<int>::of(&QComboBox::currentIndexChanged),
            this, &VirtualColorimeterSetup::temporalSimulationTypeChanged);
    connect(ui->buttonGroupSpectralSimulationType, &QButtonGroup::idClicked, this,
            &VirtualColorimeterSetup::spectralSimulationTypeChanged);
    connect(ui->doubleSpinBoxNormalYLevel, QOverload<double>::of(&QDoubleSpinBox::valueChanged),
            this, &VirtualColorimeterSetup::normalYLevelChanged);
    connect(ui->checkBoxNormalizeY, &QCheckBox::toggled, this,
            &VirtualColorimeterSetup::normalizeYClicked);
    meterUpdate();
}

VirtualColorimeterSetup::~VirtualColorimeterSetup()
{
    delete ui;
}

// Nothing is left to store, since the slots have already written each edit into the meter.
bool VirtualColorimeterSetup::apply()
{
    return true;
}

// Puts back the settings recorded by the last meterUpdate(), that is, when the meter was attached
// or opened, or at the previous reset. With a closed meter or no record it does nothing and still
// returns true. The closing meterUpdate() brings the controls into line with the meter again.
bool VirtualColorimeterSetup::reset()
{
    if (!m_meter || !m_meter->isOpen() || !m_hasFound)
        return true;
    Settings const found = m_found;
    m_meter->setMode(found.mode);
    m_meter->setCCT(found.cct);
    m_meter->setAccessoryPhotometricMode(0, found.photometric);
    m_meter->setTemporalSimulationType(found.temporal);
    m_meter->setSpectralSimulationType(found.spectral);
    m_meter->setNormalizeY(found.normalizeY);
    m_meter->setNormalYLevel(found.normalYLevel);
    meterUpdate();
    return true;
}

// On release, meter() must still return the outgoing meter, as its signals are disconnected
// through it.
void VirtualColorimeterSetup::meterChanged(bool attached)
{
    Meter::MeterPtr const held = meter();
    if (attached) {
        if (held) {
            connect(held.data(), &Meter::IMeter::opened, this,
                    &VirtualColorimeterSetup::meterUpdate);
            connect(held.data(), &Meter::IMeter::closed, this,
                    &VirtualColorimeterSetup::meterUpdate);
        }
        meterUpdate();
        return;
    }
    if (held)
        disconnect(held.data(), nullptr, this, nullptr);
    // The meter is on its way out: nothing on the page may write into it
    // any more, whether a new one follows or not.
    m_meter = nullptr;
    m_hasFound = false;
    setEnabled(false);
}

void VirtualColorimeterSetup::meterUpdate()
{
    bool usable = false;
    Meter::MeterPtr const held = meter();
    // A meter of another kind gives null here and leaves the page disabled. A closed virtual one
    // keeps m_meter set, so it is the disabled page that holds back the user's edits.
    m_meter = held ? qobject_cast<Colorimeter::VirtualColorimeter *>(held.data()) : nullptr;
    if (m_meter && m_meter->isOpen()) {
        usable = true;
        Colorimeter::VirtualColorimeter *const meter = m_meter;
        // Recorded before showSimulation(), whose changes to the combo boxes and the check box can
        // write to the meter.
        m_found = { meter->mode(),
                    meter->CCT(),
                    meter->accessoryPhotometricMode(0),
                    meter->temporalSimulationType(),
                    meter->spectralSimulationType(),
                    meter->normalizeY(),
                    meter->normalYLevel() };
        m_hasFound = true;
        showSimulation(*meter);
        // Checking a radio button from code does not emit idClicked, so modeClicked() does not run
        // and the controls have to be adapted here.
        updateMode(meter->mode());
    }
    setEnabled(usable);
}

void VirtualColorimeterSetup::showSimulation(Colorimeter::VirtualColorimeter &meter)
{
    int const mode = meter.mode();
    // Tristimulus stands for mode 1 and for any number not tested below.
    QAbstractButton *button = ui->radioButtonTristimulus;
    if (mode == 0)
        button = ui->radioButtonPhotometer;
    else if (mode == 2)
        button = ui->radioButtonSpectrum;
    else if (mode == 3)
        button = ui->radioButtonTemporal;
    button->setChecked(true);

    double const cct = meter.CCT();
    int const minimum = int(meter.minimumCCT(Colorimeter::BlackbodySimulation));
    int const maximum = int(meter.maximumCCT(Colorimeter::BlackbodySimulation));
    {
        // Without the blocker, a new range could clamp the old value and send it to the meter, and
        // so could the whole number shown: a CCT of 6503.7 appears as 6503 while the meter keeps
        // 6503.7.
        QSignalBlocker blocker(ui->doubleSpinBoxCCT);
        ui->doubleSpinBoxCCT->setMinimum(minimum);
        ui->doubleSpinBoxCCT->setMaximum(maximum);
        ui->doubleSpinBoxCCT->setToolTip(
            tr("Range: %1 to %2 %3K").arg(minimum).arg(maximum).arg(QChar(0x00B0)));
        ui->doubleSpinBoxCCT->setValue(int(cct));
    }

    int const photometric = meter.accessoryPhotometricMode(0);
    // The list starts with "None", so modes 0 to 3 sit at entries 1 to 4 and any other value shows
    // entry 0. photometricTypeChanged() reverses this: mode 2 selects entry 3, which writes 2
    // back.
    ui->comboBoxPhotometricType->setCurrentIndex(
        photometric >= 0 && photometric <= 3 ? photometric + 1 : 0);
    int const temporal = meter.temporalSimulationType();
    // Types 1 to 4 equal their entry numbers; any other value, such as 6, shows entry 0.
    ui->comboBoxTemporalSimulationType->setCurrentIndex(temporal >= 1 && temporal <= 4 ? temporal
                                                                                       : 0);
    if (meter.spectralSimulationType() == Colorimeter::DaylightSimulation)
        ui->radioButtonDaylight->setChecked(true);
    else
        ui->radioButtonBlackbody->setChecked(true);

    ui->checkBoxNormalizeY->setChecked(meter.normalizeY());
    {
        // Blocked for the same reason as the CCT: setting the limits must not overwrite the level
        // before it is read below.
        QSignalBlocker blocker(ui->doubleSpinBoxNormalYLevel);
        ui->doubleSpinBoxNormalYLevel->setMinimum(1.0);
        ui->doubleSpinBoxNormalYLevel->setMaximum(10000.0);
        ui->doubleSpinBoxNormalYLevel->setToolTip(tr("Range: %1 to %2").arg(1).arg(10000));
        ui->doubleSpinBoxNormalYLevel->setValue(meter.normalYLevel());
    }
    ui->doubleSpinBoxNormalYLevel->setVisible(meter.normalizeY());
}

// Mode 3 swaps the blackbody and daylight buttons for the waveform list and disables CCT and
// normalisation. In modes 0 and 1 the two buttons remain visible but disabled; mode 2 enables
// them. Whether the Y level is visible depends on normalizeY and is set elsewhere.
void VirtualColorimeterSetup::updateMode(int mode)
{
    bool const temporal = mode == 3;
    ui->comboBoxTemporalSimulationType->setVisible(temporal);
    ui->comboBoxTemporalSimulationType->setEnabled(temporal);
    ui->radioButtonBlackbody->setVisible(!temporal);
    ui->radioButtonDaylight->setVisible(!temporal);
    ui->radioButtonBlackbody->setEnabled(mode == 2);
    ui->radioButtonDaylight->setEnabled(mode == 2);
    ui->doubleSpinBoxCCT->setEnabled(!temporal);
    ui->checkBoxNormalizeY->setEnabled(!temporal);
    ui->doubleSpinBoxNormalYLevel->setEnabled(!temporal);
}

void VirtualColorimeterSetup::modeClicked(int id)
{
    updateMode(id);
    if (m_meter)
        m_meter->setMode(Colorimeter::VirtualColorimeter::Mode(id));
}

void VirtualColorimeterSetup::cctChanged(double value)
{
    if (m_meter)
        m_meter->setCCT(value);
}

void VirtualColorimeterSetup::photometricTypeChanged(int index)
{
    // Entry 0, or -1 for no selection, becomes -1; entry 4 becomes mode 3.
    if (m_meter)
        m_meter->setAccessoryPhotometricMode(0, index >= 1 && index <= 4 ? index - 1 : -1);
}

void VirtualColorimeterSetup::temporalSimulationTypeChanged(int index)
{
    if (m_meter)
        m_meter->setTemporalSimulationType(index >= 1 && index <= 4 ? index : 0);
}

void VirtualColorimeterSetup::spectralSimulationTypeChanged(int id)
{
    if (m_meter)
        m_meter->setSpectralSimulationType(id == 1 ? Colorimeter::DaylightSimulation
                                                   : Colorimeter::BlackbodySimulation);
}

void VirtualColorimeterSetup::normalYLevelChanged(double value)
{
    if (m_meter)
        m_meter->setNormalYLevel(value);
}

// Connected to toggled, so it also runs when showSimulation() changes the check box; it then
// writes back the value just read from the meter.
void VirtualColorimeterSetup::normalizeYClicked(bool)
{
    if (!m_meter)
        return;
    m_meter->setNormalizeY(ui->checkBoxNormalizeY->isChecked());
    // The level field follows what the meter reports after the write, as it does in
    // showSimulation().
    ui->doubleSpinBoxNormalYLevel->setVisible(m_meter->normalizeY());
}

} // namespace Sondrel
