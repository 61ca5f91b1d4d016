#pragma once

#include <QSharedPointer>

namespace Meter {
class IMeter;
}

// A mix-in for classes that work on one current meter: it holds it as a shared
// pointer and calls meterChanged() with false before the old one goes (still held
// during the call) and with true after a new non-null one arrived.
class ContainsMeter
{
public:
    ContainsMeter();
    virtual ~ContainsMeter();

    virtual QSharedPointer<Meter::IMeter> meter() const;
    virtual void setMeter(QSharedPointer<Meter::IMeter> value);
    virtual void meterChanged(bool taken);

private:
    QSharedPointer<Meter::IMeter> m_held;
};
