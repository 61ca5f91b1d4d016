// Readings per second through an open meter (measure, then read the values)
// against the simulated meter on loopback with no measuring delay, beside the
// same number of raw message round trips on the same channel.
#include "../benchsupport.h"

#include <kvsimulator.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/kvreading.h>

#include <meter/binarymessage.h>
#include <meter/tcpchannel.h>

#include <spectrane/tristimulus.h>

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    KVImages::Meter description;
    description.asyncMeasurement = false; // measure (29) and colour record (20): two round trips
    KVSimulator simulator(description);
    if (!simulator.listenTcp())
        return 1;

    Tovani::KVColorimeter meter("KV-510");
    Meter::IChannel::ChannelPtr channel
        = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), simulator.port());
    meter.setChannel(channel);
    if (!meter.open())
        return 2;

    double sum = 0;
    double const readingNs = Bench::nsPerCall(
        [&] {
            meter.measure();
            auto const *reading = dynamic_cast<Tovani::KVReading const *>(meter.reading().data());
            sum += reading ? reading->tristimulus(Spectrane::ColorMatchingFunctionType(0)).Y()
                           : 0.0;
        },
        1.0);
    Bench::keep(sum);

    double const rawNs = Bench::nsPerCall(
        [&] {
            Meter::BinaryMessage measure(29, 0, 2, 5000, 10);
            measure.run(channel, 1);
            Meter::BinaryMessage record(20, 0, 1280, 5000, 10);
            record.run(channel, 1);
            Bench::keep(record.readBuffer().size());
        },
        1.0);

    Bench::report("open meter: measure + reading values", readingNs, "two raw round trips (29, 20)",
                  rawNs);
    std::printf("readings per second: %.0f   raw pairs per second: %.0f\n", 1e9 / readingNs,
                1e9 / rawNs);
    meter.close();
    return 0;
}
