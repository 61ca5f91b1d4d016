/*
 * Implements the labelled option and its editor around one heap-allocated private object, which
 * the constructor creates, the destructor frees and the editor's setters write to.
 */
#include "icolorimeterconfiguration.h"

namespace Colorimeter {
namespace Internal {

// Defined here and not in the header, so fields can be added without changing the size of
// ConfigurationOption or recompiling its users.
class ConfigurationOptionPrivate
{
public:
    QString label;
    unsigned int value = 0;
    bool isDefault = false;
};

} // namespace Internal

IColorimeterConfigurationEditor::IColorimeterConfigurationEditor() = default;

IColorimeterConfigurationEditor::~IColorimeterConfigurationEditor() = default;

void ConfigurationOptionEditor::setValue(unsigned int value)
{
    d->value = value;
}

void ConfigurationOptionEditor::setLabel(QString const &label)
{
    d->label = label;
}

void ConfigurationOptionEditor::setIsDefault(bool isDefault)
{
    d->isDefault = isDefault;
}

ConfigurationOption::ConfigurationOption()
    : d(new Internal::ConfigurationOptionPrivate)
{ }

ConfigurationOption::~ConfigurationOption()
{
    delete d;
}

QString ConfigurationOption::label() const
{
    return d->label;
}

unsigned int ConfigurationOption::value() const
{
    return d->value;
}

bool ConfigurationOption::isDefault() const
{
    return d->isDefault;
}

} // namespace Colorimeter
