#pragma once

#include <amperon/ollamp.h>
#include <amperon/simulator/simulatedlamp.h>

#include <QObject>
#include <QSharedPointer>
#include <QTest>

#include <memory>

// A simulated OL-400 installed behind QHidApi, with the lamp's pauses cut
// short so that tests run in milliseconds. Every test checks at its end
// that the driver sent no report the device would reject.
struct LampFixture
{
    static AMPERON::OLTimings fastTimings()
    {
        AMPERON::OLTimings timings;
        timings.exchangeSleepMs = 0;
        timings.replyTimeoutMs = 10;
        timings.pollReadMs = 5;
        timings.pollSleepMs = 1;
        timings.drainReadMs = 5;
        timings.pageSleepMs = 0;
        timings.settleTimeoutMs = 3000;
        return timings;
    }

    explicit LampFixture(QByteArray const &model = QByteArrayLiteral("OL-400CS"),
                         QList<quint16> products = { 16 })
        : device(new AMPERON::SimulatedLamp)
    {
        device->setProductIds(products);
        device->setSerialNumber(4242);
        device->setFirmwareVersion(1.25f);
        device->setSetupValue(6, 4500);
        AMPERON::SimulatedLamp::install(device);
        AMPERON::OLLamp::setDefaultTimings(fastTimings());
        lamp.reset(new AMPERON::OLLamp(model));
    }

    ~LampFixture()
    {
        lamp.reset();
        AMPERON::SimulatedLamp::uninstall();
        AMPERON::OLLamp::setDefaultTimings(AMPERON::OLTimings());
    }

    // The output reports with this id, oldest first.
    QList<QByteArray> sent(int id) const
    {
        QList<QByteArray> result;
        for (QByteArray const &report : device->outputReports()) {
            if (!report.isEmpty() && uchar(report.at(0)) == id)
                result.append(report);
        }
        return result;
    }

    bool clean() const { return device->violations().isEmpty(); }

    QSharedPointer<AMPERON::SimulatedLamp> device;
    std::unique_ptr<AMPERON::OLLamp> lamp;
};

#define VERIFY_CLEAN_TRAFFIC(fixture)                                                              \
    QVERIFY2((fixture).clean(), qPrintable((fixture).device->violations().join(QLatin1Char('\n'))))

inline QByteArray hexBytes(char const *text)
{
    return QByteArray::fromHex(QByteArray(text));
}
