#include "imeterconfiguration.h"

namespace Meter {
namespace Internal {

IMeterConfigurationEditor::IMeterConfigurationEditor()
    : QObject(nullptr)
{ }

IMeterConfigurationEditor::~IMeterConfigurationEditor() = default;

} // namespace Internal
} // namespace Meter
