// Image transfers of one family from two threads of a program at once, as a
// calibration's Finish reads an image back to check it while another part
// of the program reads the meter: the served simulator (kvsimulator-serve
// --model KV-610, a process of its own, every reply held a little) keeps
// one selected index per family, as a meter does, so each thread's select,
// reload and read (or select, write, store, reload and read) has to reach
// the meter as one run, never mixed with the other thread's.

#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>

#include <tovani/commands/kvcommandlayer.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/kvcolorimeter.h>

#include <meter/tcpchannel.h>

#include <QTest>

#include <atomic>
#include <thread>

#ifdef KVSIMULATOR_SERVE

using Tovani::KVCommandLayer;

class ImageRunsTest : public QObject
{
    Q_OBJECT

private slots:
    void twoThreadsOnOneFamily_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("read back") << false;
        QTest::newRow("written") << true;
    }

    // One thread reads wavelength correction 2 over and over; the other
    // reads (or writes) correction 1 meanwhile. Each gets the image of its
    // own index every time; a write lands on its own index only.
    void twoThreadsOnOneFamily()
    {
        QFETCH(bool, write);
        TestSupport::ServedMeter served;
        QString const address = served.start(
            QStringLiteral(KVSIMULATOR_SERVE),
            { QStringLiteral("--model"), QStringLiteral("KV-610"), QStringLiteral("--reply-delay"),
              QStringLiteral("2") });
        QVERIFY2(!address.isEmpty(), qPrintable(served.error()));
        Tovani::KVColorimeter meter("KV-610");
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
        meter.setChannel(channel);
        QVERIFY(meter.open());
        KVCommandLayer *layer = meter.commandLayer();
        auto const wavelength = KVCommandLayer::HeldImage::Wavelength;

        // Each index read alone first: the served meter holds its grating's
        // map in correction 1 and nothing (zeros) in correction 2.
        QByteArray first;
        QByteArray second;
        QVERIFY(layer->readHeldImage(wavelength, 0, first));
        QVERIFY(layer->readHeldImage(wavelength, 1, second));
        QCOMPARE(first.size(), Tovani::KVWavelengthCorrection::ImageSize);
        QCOMPARE(second, QByteArray(Tovani::KVWavelengthCorrection::ImageSize, '\0'));
        // The first pixel's wavelength a little higher.
        QByteArray edited = first;
        edited[104] = char(edited.at(104) ^ 0x01);
        Tovani::KVWavelengthCorrection const record(edited);
        QCOMPARE(record.data(), edited);

        std::atomic<bool> finished { false };
        std::atomic<int> otherRuns { 0 };
        std::atomic<int> otherWrong { 0 };
        std::thread other([&] {
            while (!finished.load()) {
                QByteArray image;
                if (!layer->readHeldImage(wavelength, 1, image) || image != second)
                    ++otherWrong;
                ++otherRuns;
            }
        });
        int wrong = 0;
        int const runs = 12;
        for (int i = 0; i < runs; ++i) {
            QByteArray image;
            bool const done = write ? layer->uploadWavelengthCorrection(0, &record)
                                    : layer->readHeldImage(wavelength, 0, image);
            if (!done || (!write && image != first))
                ++wrong;
        }
        finished.store(true);
        other.join();

        QVERIFY(otherRuns.load() > 0);
        QCOMPARE(otherWrong.load(), 0);
        QCOMPARE(wrong, 0);
        // What each index holds now, read alone.
        QByteArray now;
        QVERIFY(layer->readHeldImage(wavelength, 0, now));
        QCOMPARE(now, write ? edited : first);
        QVERIFY(layer->readHeldImage(wavelength, 1, now));
        QCOMPARE(now, second);
        meter.close();
    }
};

VISTREL_TEST(ImageRunsTest)

#endif

#include "tst_imageruns.moc"
