/*
 * Ties a gate to the receiver's lifetime and gives the notifications empty bodies, so that a
 * subclass overrides just the ones it uses.
 */
#include "capturereceiver.h"

#include <corvane/activities/ownergate.h>
#include <meter/imeter.h>

namespace Application {

CaptureReceiver::CaptureReceiver()
    : m_gate(OwnerGate::create())
{ }

CaptureReceiver::~CaptureReceiver()
{
    m_gate->close();
}

void CaptureReceiver::onCaptureCompeted() { }

void CaptureReceiver::addReading(QSharedPointer<Meter::IReading>, short) { }

void CaptureReceiver::addReadings(QList<QSharedPointer<Meter::IReading>>, short) { }

} // namespace Application
