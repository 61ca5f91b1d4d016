#include "capturereceiver.h"

#include "internal/receivergate.h"

#include <meter/imeter.h>

namespace Application {

CaptureReceiver::CaptureReceiver()
    : m_gate(std::make_shared<Internal::ReceiverGate>(this))
{ }

CaptureReceiver::~CaptureReceiver()
{
    stopReceiving();
}

void CaptureReceiver::stopReceiving()
{
    m_gate->close();
}

void CaptureReceiver::onCaptureCompeted() { }

void CaptureReceiver::addReading(QSharedPointer<Meter::IReading>, short) { }

void CaptureReceiver::addReadings(QList<QSharedPointer<Meter::IReading>>, short) { }

} // namespace Application
