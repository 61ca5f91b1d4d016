/*
 * Keeps the page disabled from construction; apply() and reset() report success without touching a
 * meter.
 */
#include "kv410setup.h"

namespace Sondrel {

KV410Setup::KV410Setup(QWidget *parent)
    : Application::MeterSetupWidget(parent)
{
    setEnabled(false);
}

KV410Setup::~KV410Setup() = default;

bool KV410Setup::apply()
{
    return true;
}

bool KV410Setup::reset()
{
    return true;
}

} // namespace Sondrel
