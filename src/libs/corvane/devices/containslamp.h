#pragma once

#include <QSharedPointer>

namespace Lamp {
class ILamp;
}

// A mix-in for classes that work on one current lamp: it holds it as a shared
// pointer and calls lampChanged() with false before the old one goes (still held
// during the call) and with true after a new non-null one arrived.
class ContainsLamp
{
public:
    ContainsLamp();
    virtual ~ContainsLamp();

    virtual QSharedPointer<Lamp::ILamp> lamp() const;
    virtual void setLamp(QSharedPointer<Lamp::ILamp> value);
    virtual void lampChanged(bool taken);

private:
    QSharedPointer<Lamp::ILamp> m_held;
};
