/*
 * Builds a disabled page whose apply() and reset() return true and change nothing.
 */
#include "kv420setup.h"

namespace Sondrel {

KV420Setup::KV420Setup(QWidget *parent)
    : Application::MeterSetupWidget(parent)
{
    setEnabled(false);
}

KV420Setup::~KV420Setup() = default;

bool KV420Setup::apply()
{
    return true;
}

bool KV420Setup::reset()
{
    return true;
}

} // namespace Sondrel
