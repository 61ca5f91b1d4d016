/*
 * Gives the settings panel base its constructor and destructor, with no controls.
 */
#include "patternsettingswidget.h"

namespace Tessellon {

PatternSettingsWidget::PatternSettingsWidget(QWidget *parent)
    : QWidget(parent)
{ }

PatternSettingsWidget::~PatternSettingsWidget() = default;

} // namespace Tessellon
