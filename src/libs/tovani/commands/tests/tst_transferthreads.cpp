// Two threads of a program transfer images of one meter at once, as a job
// of a page and a calibration's step do: the served KV-610
// (kvsimulator-serve, a process of its own) and one meter of the driver on
// its address. An image transfer is several exchanges (select, reload,
// read; select, write, store, reload, read); another thread's selection
// between them would hand over, or overwrite, the image of another slot.
// Every transfer reads or writes the slot it names.

#include <testsupport/servedmeter.h>
#include <testsupport/testregistry.h>

#include <tovani/commands/kvmeterparts.h>
#include <tovani/corrections/kvradiometriccorrection.h>

#include <colorimeter/icolorimeter.h>
#include <meter/tcpchannel.h>

#include <QTest>

#include <atomic>
#include <future>
#include <memory>

#ifdef KVSIMULATOR_SERVE

namespace {

using Tovani::KVMeterParts;

// The served KV-610's accessory slots 0 and 1 hold the corrections of its
// two accessories, named after them.
QString const LensName = QStringLiteral("Lens");
QString const DiffuserName = QStringLiteral("Diffuser");
constexpr int Rounds = 25;

QString accessoryName(QByteArray const &image)
{
    return Tovani::KVAccessoryRadiometricCorrection(image).name();
}

} // namespace

class TransferThreadsTest : public QObject
{
    Q_OBJECT

    TestSupport::ServedMeter m_served;
    std::unique_ptr<Colorimeter::IColorimeter> m_owner;
    std::unique_ptr<KVMeterParts> m_layer;

    QByteArray heldAccessory(short slot)
    {
        QByteArray image;
        if (!m_layer->transfers().readHeldImage(KVImageTransfers::HeldImage::Accessory, slot,
                                                image))
            return {};
        return image;
    }

private slots:
    void init()
    {
        QString const address
            = m_served.start(QStringLiteral(KVSIMULATOR_SERVE),
                             { QStringLiteral("--model"), QStringLiteral("KV-610") });
        QVERIFY2(!address.isEmpty(), qPrintable(m_served.error()));
        m_owner = std::make_unique<Colorimeter::IColorimeter>();
        Meter::IChannel::ChannelPtr channel = Meter::TcpChannel::create(address);
        m_owner->setChannel(channel);
        m_layer = std::make_unique<KVMeterParts>(m_owner.get());
        QVERIFY(m_layer->open());
    }

    void cleanup()
    {
        m_layer.reset();
        m_owner.reset();
        m_served.kill();
    }

    // While one thread reads the lens's slot again and again, or writes it
    // back as it is (each write read back and compared by the driver),
    // another reads the diffuser's slot. Each read gives the slot named,
    // each write succeeds, and afterwards both slots hold what they held.
    void eachTransferKeepsItsSlot_data()
    {
        QTest::addColumn<bool>("writes");
        QTest::newRow("read beside a read") << false;
        QTest::newRow("write beside a read") << true;
    }

    void eachTransferKeepsItsSlot()
    {
        QFETCH(bool, writes);
        QByteArray const lens = heldAccessory(0);
        QByteArray const diffuser = heldAccessory(1);
        QCOMPARE(accessoryName(lens), LensName);
        QCOMPARE(accessoryName(diffuser), DiffuserName);

        KVMeterParts *const layer = m_layer.get();
        std::atomic<bool> started { false };
        auto first = std::async(std::launch::async, [layer, lens, writes, &started] {
            QStringList faults;
            Tovani::KVAccessoryRadiometricCorrection const record(lens);
            for (int round = 0; round < Rounds; ++round) {
                started = true;
                if (writes) {
                    if (!layer->elements().uploadAccessoryCorrection(0, &record))
                        faults << QStringLiteral("round %1: the lens's slot was not written: %2")
                                      .arg(round)
                                      .arg(layer->exchange().lastExchangeFailure());
                    continue;
                }
                QByteArray image;
                layer->transfers().readHeldImage(KVImageTransfers::HeldImage::Accessory, 0, image);
                if (image != lens)
                    faults << QStringLiteral("round %1: the lens's slot gave \"%2\"")
                                  .arg(round)
                                  .arg(accessoryName(image));
            }
            return faults;
        });
        auto second = std::async(std::launch::async, [layer, diffuser, &started] {
            QStringList faults;
            while (!started)
                std::this_thread::yield();
            for (int round = 0; round < Rounds; ++round) {
                QByteArray image;
                layer->transfers().readHeldImage(KVImageTransfers::HeldImage::Accessory, 1, image);
                if (image != diffuser)
                    faults << QStringLiteral("round %1: the diffuser's slot gave \"%2\"")
                                  .arg(round)
                                  .arg(accessoryName(image));
            }
            return faults;
        });
        QStringList const faults = first.get() + second.get();
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("%1 wrong transfers:\n").arg(faults.size())
                            + faults.join(QLatin1Char('\n'))));
        QCOMPARE(accessoryName(heldAccessory(0)), LensName);
        QCOMPARE(heldAccessory(0), lens);
        QCOMPARE(heldAccessory(1), diffuser);
    }
};

VISTREL_TEST(TransferThreadsTest)
#include "tst_transferthreads.moc"

#endif
