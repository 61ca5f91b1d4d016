#include "kv550setup.h"

namespace Sondrel {

KV550Setup::KV550Setup(QWidget *parent)
    : Application::MeterSetupWidget(parent)
{
    setEnabled(false);
}

KV550Setup::~KV550Setup() = default;

bool KV550Setup::apply()
{
    return true;
}

bool KV550Setup::reset()
{
    return true;
}

} // namespace Sondrel
