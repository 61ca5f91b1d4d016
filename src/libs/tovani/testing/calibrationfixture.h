#pragma once

// A maker's meter on a simulated instrument over TCP, set up for the
// calibration tests: the models the processes tell apart, their optical
// elements, sensor limits and correction images, a fixed calibration clock,
// a folder for the saved files and the helpers that build expected files.

#include <kvcalibrationimages.h>
#include <kvsimulator.h>
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/commit/calibrationsupport.h>
#include <tovani/kvcolorimeter.h>

#include <meter/tcpchannel.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTimeZone>

#include <atomic>
#include <functional>
#include <memory>

namespace CalibrationTest {

// The read commands of the image families the calibrations use.
constexpr short HeadRead = 16;
constexpr short ChromaticityRead = 22;
constexpr short WavelengthRead = 55;
constexpr short AccessoryRead = 45;
constexpr short ApertureRead = 40;

inline QDateTime fixedNow()
{
    return QDateTime(QDate(2024, 3, 14), QTime(15, 9, 26), Qt::UTC);
}

// The models of the tests, their elements and images: the simulator side
// of the bench, shared with the calibration plug-in's tests.
using KVImages::kv410;
using KVImages::kv610;
using Elements = KVImages::CalibrationElements;

inline KVImages::Meter description(QByteArray const &model, quint16 number, qint16 typeCode,
                                   QByteArray const &serial)
{
    return KVImages::calibrationMeter(model, number, typeCode, serial);
}

inline QByteArray configurationImage(KVImages::Meter meter, Elements const &elements)
{
    return KVImages::calibrationConfiguration(meter, elements);
}

// Runs `work` on the global thread pool, as the calibration program's
// capture does, while this thread keeps turning its event loop.
inline bool onPool(std::function<bool()> const &work, int timeout = 30000)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<std::atomic<bool>>(false);
    QThreadPool::globalInstance()->start([work, done, result] {
        *result = work();
        *done = true;
    });
    if (!QTest::qWaitFor([&] { return done->load(); }, timeout))
        return false;
    // What the work posted to this thread (queued signals, such as the
    // meter's opened() reaching its processes) is posted before it ends:
    // deliver it now, so that it does not land in the checks that follow.
    QCoreApplication::sendPostedEvents();
    return result->load();
}

inline QByteArray fileBytes(QString const &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Expected images are patched from the image as the meter held it.
inline void putI32(QByteArray &image, int offset, qint32 value)
{
    KVImages::setU32(image, offset, quint32(value));
}

// The frame every report has: a rule, the title, a rule; the closing text.
inline QString header(QString const &title)
{
    QString const rule = QString(79, QLatin1Char('-')) + QLatin1Char('\n');
    return rule + QStringLiteral("| ") + QString(title).replace(QLatin1Char('\n'), "\n| ")
        + QLatin1Char('\n') + rule;
}

inline QString footer(QString const &text)
{
    return QLatin1Char('\n') + text + QStringLiteral("\n\n****\n\n");
}

// fixedNow() as the reports write it whatever the locale: Qt's text date
// layout, the C locale's names.
inline QString reportTime()
{
    return QStringLiteral("Thu Mar 14 15:09:26 2024 GMT");
}

class Bench
{
public:
    Bench() { Tovani::CalibrationClock::setFixedTime(fixedNow()); }
    ~Bench()
    {
        meter.reset();
        simulator.reset();
        Tovani::CalibrationClock::setFixedTime(QDateTime());
    }

    // Starts the simulated meter with the given images and connects a meter
    // object to it; `open` also opens it.
    bool start(KVImages::Meter const &description, Elements const &elements = Elements(),
               bool open = true)
    {
        images = description;
        simulator.reset(new KVSimulator(description));
        KVImages::loadCalibrationImages(*simulator, description, elements);
        if (!simulator->listenTcp())
            return false;
        meter.reset(new Tovani::KVColorimeter(description.model));
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), simulator->port());
        meter->setChannel(channel);
        return !open || meter->open();
    }

    Tovani::KVCommandLayer *layer() const { return meter->commandLayer(); }

    qint64 lastCode() const { return meter->lastStatus().code(); }
    QString lastText() const { return meter->lastStatus().toString(); }

    QString path(QString const &name) const { return folder.filePath(name); }

    KVImages::Meter images;
    std::unique_ptr<KVSimulator> simulator;
    std::unique_ptr<Tovani::KVColorimeter> meter;
    QTemporaryDir folder;
};

} // namespace CalibrationTest
