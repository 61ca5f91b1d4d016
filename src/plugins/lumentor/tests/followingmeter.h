#pragma once

// Shared with the calibration program's lamp launcher (src/app): a meter
// that sees the simulated lamp.

#include <amperon/simulator/simulatedlamp.h>
#include <colorimeter/virtualcolorimeter.h>

#include <QSemaphore>
#include <QSharedPointer>

#include <atomic>
#include <functional>

// A KV-900 whose colour temperature follows the simulated lamp's current.
class FollowingMeter : public Colorimeter::VirtualColorimeter
{
public:
    explicit FollowingMeter(QSharedPointer<AMPERON::SimulatedLamp> device)
        : Colorimeter::VirtualColorimeter("KV-900")
        , m_device(std::move(device))
    {
        setMeasurementDelay(0);
        setMode(Spectral);
        open();
    }

    // Kelvin for a lamp current in amperes; called on the measuring thread.
    std::function<double(double)> cctOf = [](double amperes) { return 1900 + (amperes - 3) * 400; };
    // When set, measure() waits for it.
    QSemaphore *gate = nullptr;
    std::atomic<int> measures { 0 };

    bool measure() override
    {
        if (gate)
            gate->acquire();
        ++measures;
        setCCT(cctOf(m_device->lampCurrentMilliamperes() / 1000.0));
        return Colorimeter::VirtualColorimeter::measure();
    }

private:
    QSharedPointer<AMPERON::SimulatedLamp> m_device;
};
