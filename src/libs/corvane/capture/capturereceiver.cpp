#include "capturereceiver.h"

#include <meter/imeter.h>

namespace Application {

CaptureReceiver::~CaptureReceiver() = default;

void CaptureReceiver::onCaptureCompeted() { }

void CaptureReceiver::addReading(QSharedPointer<Meter::IReading>, short) { }

void CaptureReceiver::addReadings(QList<QSharedPointer<Meter::IReading>>, short) { }

} // namespace Application
