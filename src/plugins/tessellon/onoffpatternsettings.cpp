/*
 * Connects a form to the on/off pattern it edits. patternChanged() picks up the pattern and
 * updateSettings() copies its values into the form; edits travel the other way, from the spin
 * boxes and swatches through the slots into the pattern's setters. The slots do nothing while no
 * on/off pattern is held, and the panel is then disabled.
 */
#include "onoffpatternsettings.h"

#include "onoffpattern.h"
#include "ui_onoffpatternsettings.h"

#include <utils/dialogs/dialogseam.h>
#include <utils/fields/typedfield.h>

namespace Tessellon {

namespace {

void paintSwatch(QLabel *swatch, QColor const &color)
{
    // The brush is set for each colour group, so the swatch keeps its colour when the window is
    // inactive or the panel disabled. Without auto-fill the label would not paint its Window
    // brush.
    QPalette palette = swatch->palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setBrush(QPalette::ColorGroup(group), QPalette::Window, QBrush(color));
    swatch->setAutoFillBackground(true);
    swatch->setPalette(palette);
}

} // namespace

OnOffPatternSettings::OnOffPatternSettings(QWidget *parent)
    : PatternSettingsWidget(parent)
    , ui(new Ui_OnOffPatternSettings)
{
    ui->setupUi(this);
    // The ranges are set before the signals are connected, so a value moved into range here does
    // not reach the slots.
    ui->spinBoxOnDuration->setRange(1, 1000);
    ui->spinBoxOffDuration->setRange(1, 1000);
    // A typed duration stays as typed: "99999", "-5" or "0" is refused
    // under its box, and the pattern keeps the duration it had.
    Utils::TypedField::checkSpinBoxes(this);
    ui->labelOnColorValue->setMinimumWidth(ui->labelOnColorValue->height());
    ui->labelOffColorValue->setMinimumWidth(ui->labelOffColorValue->height());
    connect(ui->spinBoxOnDuration, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &OnOffPatternSettings::onValueChanged);
    connect(ui->spinBoxOffDuration, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &OnOffPatternSettings::offValueChanged);
    connect(ui->labelOnColorValue, &ClickableLabel::clicked, this,
            &OnOffPatternSettings::onColorClicked);
    connect(ui->labelOffColorValue, &ClickableLabel::clicked, this,
            &OnOffPatternSettings::offColorClicked);
}

OnOffPatternSettings::~OnOffPatternSettings()
{
    delete ui;
}

void OnOffPatternSettings::patternChanged(bool hasPattern)
{
    // The cast gives null for a pattern of another kind, which leaves the panel disabled just as
    // having no pattern does.
    if (hasPattern)
        m_pattern = qobject_cast<OnOffPattern *>(pattern().data());
    else
        m_pattern.clear();
    updateSettings();
}

void OnOffPatternSettings::onValueChanged(int milliseconds)
{
    if (m_pattern)
        m_pattern->setOnTimeout(milliseconds);
}

void OnOffPatternSettings::offValueChanged(int milliseconds)
{
    if (m_pattern)
        m_pattern->setOffTimeout(milliseconds);
}

void OnOffPatternSettings::onColorClicked()
{
    if (!m_pattern)
        return;
    QColor const color = Utils::chooseColor(this, m_pattern->onColor());
    // An invalid colour means none was chosen; the pattern is then left alone.
    if (!color.isValid() || color == m_pattern->onColor())
        return;
    m_pattern->setOnColor(color);
    // Nothing in this class listens to the pattern's changed(), so the swatch has to be repainted
    // from here.
    updateSettings();
}

void OnOffPatternSettings::offColorClicked()
{
    if (!m_pattern)
        return;
    QColor const color = Utils::chooseColor(this, m_pattern->offColor());
    if (!color.isValid() || color == m_pattern->offColor())
        return;
    m_pattern->setOffColor(color);
    updateSettings();
}

void OnOffPatternSettings::updateSettings()
{
    if (m_pattern) {
        // setValue() emits valueChanged, which comes back through onValueChanged() to the pattern.
        // For a duration from 1 to 1000 the pattern receives the value it already holds and emits
        // nothing.
        ui->spinBoxOnDuration->setValue(m_pattern->onTimeout());
        ui->spinBoxOffDuration->setValue(m_pattern->offTimeout());
        paintSwatch(ui->labelOnColorValue, m_pattern->onColor());
        paintSwatch(ui->labelOffColorValue, m_pattern->offColor());
    }
    setEnabled(!m_pattern.isNull());
}

} // namespace Tessellon
