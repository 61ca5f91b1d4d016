/*
 * Defines the configuration editor's parentless construction, and its destruction.
 */
#include "imeterconfiguration.h"

namespace Meter {

IMeterConfigurationEditor::IMeterConfigurationEditor()
    : QObject(nullptr)
{ }

IMeterConfigurationEditor::~IMeterConfigurationEditor() = default;

} // namespace Meter
