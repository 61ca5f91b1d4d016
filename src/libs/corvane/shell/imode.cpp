/*
 * Stores a mode's name, icon, number and application pointer, and supplies defaults for its
 * operations. Unless overridden, a mode refuses to open, save or capture, but lets itself be
 * closed.
 */
#include "imode.h"

namespace Application {

IMode::IMode(IApplication *application)
    : m_application(application)
{ }

IMode::~IMode() = default;

IApplication *IMode::application()
{
    return m_application;
}

int IMode::number() const
{
    return m_number;
}

QString IMode::name() const
{
    return m_name;
}

void IMode::setName(QString const &name)
{
    m_name = name;
}

QIcon IMode::icon() const
{
    return m_icon;
}

void IMode::setIcon(QIcon const &icon)
{
    m_icon = icon;
}

void IMode::reset() { }

// Returns false without writing an error text, so callers cannot rely on one.
bool IMode::open(QString const &, QString *, bool)
{
    return false;
}

bool IMode::save(QString const &, QString *)
{
    return false;
}

void IMode::close() { }

bool IMode::canClose() const
{
    return true;
}

bool IMode::canCapture() const
{
    return false;
}

void IMode::capture() { }

void IMode::meterSetup() { }

void IMode::setNumber(int number)
{
    m_number = number;
}

} // namespace Application
