/*
 * Checks how corrections, reference data and the system configuration travel between
 * KVColorimeterPrivate and a simulated meter over local TCP. A test plants an image in the
 * simulator under the family's read code, drives the layer, then compares returned bytes, the
 * exact order of command codes and the collected status reports. The six image families share
 * data-driven tests: one table supplies family, index and error texts, and small switch helpers
 * map a family to its codes and layer calls. Command lists are compared whole, so the log must be
 * cleared after setup and before the step under test.
 */
#include <kvsimulator.h>
#include <testregistry.h>
#include <tovani/internal/kvcolorimeterprivate.h>
#include <tovani/kvchromaticitycorrection.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/kvcorrection.h>
#include <tovani/kvradiometriccorrection.h>
#include <tovani/kvreferencedata.h>
#include <tovani/kvsystemconfiguration.h>
#include <tovani/kvsystemcorrection.h>
#include <tovani/kvwavelengthcorrection.h>

#include <colorimeter/icolorimeter.h>
#include <meter/tcpchannel.h>

#include <QtTest>

#include <memory>

using MeterTest::PeerAction;
using Tovani::Internal::KVColorimeterPrivate;

namespace {

struct Report
{
    // Kept as qint64 because QCOMPARE needs the same type on both sides; the expected codes are
    // written as qint64(-105) and so on for that reason.
    qint64 code;
    QString text;
};

// The image families as the tests address them.
enum Family { Chromaticity, Head, Reference, Wavelength, Accessory, Aperture };

// Filled by position in codesOf(), so the order of the fields must not change. A select of 0 means
// the family has a single image and sends no select command.
struct FamilyCodes
{
    short write, read, reload, store, select;
};

// Takes an int because the test tables carry the family in an int column. The default branch
// serves Aperture. For Wavelength the result is write 54, read 55, reload 56, store 57 and select
// 3.
FamilyCodes codesOf(int family)
{
    switch (family) {
    case Chromaticity:
        return { 21, 22, 23, 24, 0 };
    case Head:
        return { 15, 16, 17, 18, 0 };
    case Reference:
        return { 48, 49, 50, 51, 0 };
    case Wavelength:
        return { 54, 55, 56, 57, 3 };
    case Accessory:
        return { 44, 45, 46, 47, 43 };
    default:
        return { 39, 40, 41, 42, 38 };
    }
}

// A valid image of the family, told apart from others by `mark`.
QByteArray imageOf(int family, char mark)
{
    // The result must depend on the two arguments alone: meterFront() builds the same image twice
    // and expects equal bytes.
    QByteArray image;
    switch (family) {
    case Chromaticity:
        image = Tovani::KVChromaticityCorrection(QByteArray()).data();
        break;
    case Head:
        // Loading an image fills in the meter-emulation defaults; start from
        // one that has them.
        image = Tovani::KVSystemCorrection(Tovani::KVSystemCorrection(QByteArray()).data()).data();
        break;
    case Reference:
        image = Tovani::KVReferenceData(QByteArray()).data();
        break;
    case Wavelength:
        image = Tovani::KVWavelengthCorrection(QByteArray()).data();
        break;
    case Accessory:
        image = Tovani::KVAccessoryRadiometricCorrection(QByteArray()).data();
        break;
    default:
        image = Tovani::KVApertureRadiometricCorrection(QByteArray()).data();
        break;
    }
    // The mark separates images within a family, and the next byte separates families, so a
    // transfer that used another family's code would fail the comparison even when the marks are
    // equal.
    image[120] = mark;
    image[121] = char(family);
    return image;
}

} // namespace

class TestImageTransfers : public QObject
{
    Q_OBJECT

private:
    // The layer is built on a raw pointer to the owner, and the owner talks to the simulator.
    // Declaring them in this order makes implicit destruction run layer, owner, simulator, the
    // same order cleanup() uses.
    std::unique_ptr<KVSimulator> m_meter;
    std::unique_ptr<Colorimeter::IColorimeter> m_owner;
    std::unique_ptr<KVColorimeterPrivate> m_layer;
    QList<Report> m_reports;

    // Builds simulator, owner and layer, and opens the layer. Tests that need a layer that is not
    // open, or the public meter class, do their own setup instead.
    void openTcp()
    {
        m_meter.reset(new KVSimulator);
        QVERIFY(m_meter->listenTcp());
        m_owner.reset(new Colorimeter::IColorimeter);
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_meter->port());
        m_owner->setChannel(channel);
        // Connected before the layer opens, so a status raised while opening would also land in
        // m_reports and break the tests that expect an empty list or exactly one report.
        QObject::connect(m_owner.get(), &Meter::IMeter::status,
                         [this](Meter::MeterStatus const &status) {
                             m_reports.append({ status.code(), status.toString() });
                         });
        m_layer.reset(new KVColorimeterPrivate(m_owner.get()));
        QVERIFY(m_layer->open());
        // Drops whatever opening the layer sent, so a test can compare the log with its own
        // commands only.
        m_meter->clearCommands();
    }

    // The record of the family held by the layer, fetched through its accessor.
    QByteArray fetch(int family, short index)
    {
        switch (family) {
        case Chromaticity: {
            auto record = m_layer->chromaticityCorrection();
            return record ? record->data() : QByteArray();
        }
        case Head: {
            auto record = m_layer->headCorrection();
            return record ? record->data() : QByteArray();
        }
        case Reference: {
            auto *record = m_layer->referenceData();
            return record ? record->data() : QByteArray();
        }
        case Wavelength: {
            auto record = m_layer->wavelengthCorrection(index);
            return record ? record->data() : QByteArray();
        }
        case Accessory: {
            auto record = m_layer->accessoryCorrection(index);
            return record ? record->data() : QByteArray();
        }
        default: {
            auto record = m_layer->apertureCorrection(index);
            return record ? record->data() : QByteArray();
        }
        }
    }

    // Changes the host record only; nothing reaches the simulator's flash image until upload().
    // The accessor's result is dereferenced directly, so fetch() must have succeeded for the same
    // family and index first. Indexed families are changed through their separate editor
    // accessors.
    bool replace(int family, short index, QByteArray const &image)
    {
        switch (family) {
        case Chromaticity:
            return m_layer->chromaticityCorrection()->setData(image);
        case Head:
            return m_layer->headCorrection()->setData(image);
        case Reference:
            return m_layer->referenceData()->setData(image);
        case Wavelength:
            return m_layer->wavelengthCorrectionEditor(index)->setData(image);
        case Accessory:
            return m_layer->accessoryCorrectionEditor(index)->setData(image);
        default:
            return m_layer->apertureCorrectionEditor(index)->setData(image);
        }
    }

    bool upload(int family, short index)
    {
        switch (family) {
        case Chromaticity:
            return m_layer->uploadChromaticityCorrection();
        case Head:
            // With a null argument the layer uploads its own cached head correction, the one
            // replace() edited. Passing a record uploads that record instead, as
            // headCorrectionToAndFromAnotherRecord() does.
            return m_layer->uploadHeadCorrection(nullptr);
        case Reference:
            return m_layer->uploadReferenceData();
        case Wavelength:
            return m_layer->uploadWavelengthCorrection(index);
        case Accessory:
            return m_layer->uploadAccessoryCorrection(index);
        default:
            return m_layer->uploadApertureCorrection(index);
        }
    }

    // Builds the expected command log. For Wavelength { 56, 55 } becomes { 3, 56, 55 }, while for
    // Head { 17, 16 } stays as it is. The log holds codes without operands, so the right index is
    // proved by comparing images, not here.
    QList<short> selected(int family, short index, QList<short> commands)
    {
        if (codesOf(family).select)
            commands.prepend(codesOf(family).select);
        Q_UNUSED(index)
        return commands;
    }

    // The shared table for the four tests that run over all families. The casts matter because
    // QTest checks that each value has its column's type. Indexed families use a nonzero index, so
    // a transfer that fell back to instance 0 would show.
    void families()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<short>("index");
        // Both texts are compared character for character with the reported status, so a row has
        // to repeat the layer's wording exactly.
        QTest::addColumn<QString>("writeText");
        QTest::addColumn<QString>("verifyText");
        QTest::newRow("chromaticity")
            << int(Chromaticity) << short(0) << "Error writing chromaticity correction."
            << "Error verifying chromaticity correction.";
        QTest::newRow("head") << int(Head) << short(0) << "Error writing system correction."
                              << "Error verifying system correction.";
        QTest::newRow("reference") << int(Reference) << short(0) << "Error writing reference data."
                                   << "Error verifying reference data.";
        QTest::newRow("wavelength")
            << int(Wavelength) << short(2) << "Error writing spectral correction."
            << "Error verifying wavelength correction.";
        QTest::newRow("accessory")
            << int(Accessory) << short(5) << "Error writing accessory correction."
            << "Error verifying accessorry correction.";
        QTest::newRow("aperture") << int(Aperture) << short(3)
                                  << "Error writing aperture correction."
                                  << "Error verifying aperture correction.";
    }

private slots:
    // QtTest calls this after each test function and data row. The layer goes first because it was
    // given a pointer to the owner. The reports are cleared last, since a status raised during
    // teardown would still be appended.
    void cleanup()
    {
        m_layer.reset();
        m_owner.reset();
        m_meter.reset();
        m_reports.clear();
    }

    void downloadOnceThenCached_data() { families(); }
    void downloadOnceThenCached()
    {
        QFETCH(int, family);
        QFETCH(short, index);
        openTcp();
        FamilyCodes const codes = codesOf(family);
        QByteArray const image = imageOf(family, 'a');
        m_meter->setImage(codes.read, index, image);
        // Another instance of an indexed family must not be the one read.
        if (codes.select)
            m_meter->setImage(codes.read, short(index + 1), imageOf(family, 'b'));

        QCOMPARE(fetch(family, index), image);
        // A download sends reload before read, after the select if there is one: 3, 56, 55 for
        // wavelength, 23, 22 for chromaticity.
        QCOMPARE(m_meter->commands(), selected(family, index, { codes.reload, codes.read }));
        m_meter->clearCommands();
        QCOMPARE(fetch(family, index), image);
        QVERIFY(m_meter->commands().isEmpty());
        QVERIFY(m_reports.isEmpty());
        QVERIFY(!m_owner->isBusy());

        // Closing forgets every record; the next access transfers again.
        QVERIFY(m_layer->close());
        QVERIFY(m_layer->open());
        m_meter->clearCommands();
        QCOMPARE(fetch(family, index), image);
        QCOMPARE(m_meter->commands(), selected(family, index, { codes.reload, codes.read }));
    }

    void uploadStoresReloadsAndCompares_data() { families(); }
    void uploadStoresReloadsAndCompares()
    {
        QFETCH(int, family);
        QFETCH(short, index);
        openTcp();
        FamilyCodes const codes = codesOf(family);
        m_meter->setImage(codes.read, index, imageOf(family, 'a'));
        // The download creates the host record that the next steps edit and send; without it an
        // indexed upload would end as in uploadWithoutRecord().
        QVERIFY(!fetch(family, index).isEmpty());
        QByteArray const edited = imageOf(family, 'e');
        QVERIFY(replace(family, index, edited));
        m_meter->clearCommands();

        QVERIFY(upload(family, index));
        // One select at the front serves the whole upload. For accessory the log is 43, 44, 47,
        // 46, 45: select, write, store, then reload and read for the comparison.
        QCOMPARE(m_meter->commands(),
                 selected(family, index, { codes.write, codes.store, codes.reload, codes.read }));
        QCOMPARE(m_meter->flashImage(codes.read, index), edited);
        QVERIFY(m_reports.isEmpty());
        // The host record is what was sent.
        QCOMPARE(fetch(family, index), edited);
    }

    void uploadReadBackDiffers_data() { families(); }
    void uploadReadBackDiffers()
    {
        QFETCH(int, family);
        QFETCH(short, index);
        QFETCH(QString, verifyText);
        openTcp();
        FamilyCodes const codes = codesOf(family);
        m_meter->setImage(codes.read, index, imageOf(family, 'a'));
        QVERIFY(!fetch(family, index).isEmpty());
        // Switched on only after the first download, so the record is loaded unaltered and just
        // the read-back of the upload differs. The record is not edited here: an unchanged
        // correction is still sent, unlike an unchanged system configuration.
        m_meter->setCorruptImageRead(codes.read, true);

        QVERIFY(!upload(family, index));
        QCOMPARE(m_reports.size(), 1);
        // A failed comparison reports -105, while a failed write or store reports -104 and a
        // failed reload -103.
        QCOMPARE(m_reports.first().code, qint64(-105));
        QCOMPARE(m_reports.first().text, verifyText);
    }

    void uploadStoreRefused_data() { families(); }
    void uploadStoreRefused()
    {
        QFETCH(int, family);
        QFETCH(short, index);
        QFETCH(QString, writeText);
        openTcp();
        FamilyCodes const codes = codesOf(family);
        QByteArray const original = imageOf(family, 'a');
        m_meter->setImage(codes.read, index, original);
        QVERIFY(!fetch(family, index).isEmpty());
        QVERIFY(replace(family, index, imageOf(family, 'e')));
        // Status 0 makes the simulator refuse the store, although the write before it goes
        // through.
        m_meter->setCommandStatus(codes.store, 0);
        m_meter->clearCommands();

        // A store the meter refused is a failed upload, not a kept one.
        QVERIFY(!upload(family, index));
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first().code, qint64(-104));
        QCOMPARE(m_reports.first().text, writeText);
        // The write alone must not touch the flash image; only an accepted store replaces it.
        QCOMPARE(m_meter->flashImage(codes.read, index), original);
        // The upload stops at the refusal: chromaticity sends 21 and 24, but neither 23 nor 22.
        QCOMPARE(m_meter->commands(), selected(family, index, { codes.write, codes.store }));
    }

    // Only the indexed families have rows, since the expected log in the test consists of their
    // select command.
    void uploadWithoutRecord_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<QString>("text");
        QTest::newRow("wavelength")
            << int(Wavelength) << "No wavelength correction available for upload.";
        QTest::newRow("accessory")
            << int(Accessory) << "No accessory calibration available for upload.";
        QTest::newRow("aperture") << int(Aperture)
                                  << "No aperture correction available for upload.";
    }
    void uploadWithoutRecord()
    {
        QFETCH(int, family);
        QFETCH(QString, text);
        openTcp();
        // Index 4 was never fetched, so the layer holds no record for it. The select still goes
        // out before the upload gives up, and the failure carries the same code as a write error,
        // -104, told apart by its text.
        QVERIFY(!upload(family, 4));
        QCOMPARE(m_meter->commands(), QList<short> { codesOf(family).select });
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first().code, qint64(-104));
        QCOMPARE(m_reports.first().text, text);
    }

    void refusedReloadStillReads()
    {
        openTcp();
        QByteArray const image = imageOf(Chromaticity, 'a');
        m_meter->setImage(22, 0, image);
        m_meter->setCommandStatus(23, 0);
        // A refused reload does not fail the download: it returns true with the image read, yet
        // leaves one -103 report. The return value alone therefore does not tell whether an error
        // was reported.
        QVERIFY(m_layer->downloadChromaticityCorrection());
        QCOMPARE(m_meter->commands(), (QList<short> { 23, 22 }));
        QCOMPARE(m_layer->chromaticityCorrection()->data(), image);
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first().code, qint64(-103));
        QCOMPARE(m_reports.first().text, QString("Error reading chromaticity correction."));
    }

    void failedIndexedDownloadKeepsEmptyRecord()
    {
        openTcp();
        m_meter->setImage(45, 2, imageOf(Accessory, 'a'));
        m_meter->misbehave(45, PeerAction::silent(), 3);
        // The access that runs into the failed transfer returns null. The next one returns an
        // empty record without sending anything, so callers have to check isEmpty() as well as
        // null.
        QVERIFY(!m_layer->accessoryCorrection(2));
        m_meter->clearCommands();
        auto const record = m_layer->accessoryCorrection(2);
        QVERIFY(record);
        QVERIFY(record->isEmpty());
        QVERIFY(m_meter->commands().isEmpty());
        QVERIFY(m_layer->accessoryCorrectionEditor(2));
    }

    void headCorrectionToAndFromAnotherRecord()
    {
        openTcp();
        QByteArray const image = imageOf(Head, 'h');
        m_meter->setImage(16, 0, image);
        Tovani::KVSystemCorrection target { QByteArray() };
        QVERIFY(m_layer->downloadHeadCorrection(&target));
        QCOMPARE(target.data(), image);
        // A download into another record leaves the cache alone.
        m_meter->setCommandStatus(17, 1);
        Tovani::KVSystemCorrection other(imageOf(Head, 'o'));
        QVERIFY(m_layer->uploadHeadCorrection(&other));
        QCOMPARE(m_meter->flashImage(16, 0), other.data());
        m_meter->clearCommands();
        // The cache was never filled in this test, so the accessor must download now. Seeing 17
        // and 16 in the log proves that neither the download into target nor the upload from other
        // stored its record in the layer.
        QCOMPARE(m_layer->headCorrection()->data(), other.data());
        QCOMPARE(m_meter->commands(), (QList<short> { 17, 16 }));
    }

    void systemConfigurationFollowsChanges()
    {
        openTcp();
        Tovani::KVSystemConfiguration seed;
        seed.setStaticIPv4Address(0x0A000005);
        m_meter->setImage(0x2140, 0, seed.data());
        m_meter->clearCommands();
        Tovani::KVSystemConfiguration *record = m_layer->systemConfiguration();
        QVERIFY(record);
        QCOMPARE(record->staticIPv4Address(), 0x0A000005u);
        // The configuration is read in one exchange, with no reload, and written with one as well,
        // 0x2040, with no store. That is why the check further down looks at the working image
        // instead of the flash image.
        QCOMPARE(m_meter->commands(), QList<short> { 0x2140 });
        QCOMPARE(m_layer->systemConfiguration(), record);

        // Nothing changed: nothing is sent.
        m_meter->clearCommands();
        // Starts at -1 so that the 0 checked after the second upload must have been written by an
        // upload.
        short status = -1;
        QVERIFY(m_layer->uploadControlUnitConfig(&status));
        QVERIFY(m_meter->commands().isEmpty());

        record->setStaticIPv4Address(0x0A000009);
        QVERIFY(m_layer->isSystemConfigurationModified());
        QVERIFY(m_layer->uploadControlUnitConfig(&status));
        QCOMPARE(status, short(0));
        QCOMPARE(m_meter->commands(), QList<short> { 0x2040 });
        QVERIFY(!m_layer->isSystemConfigurationModified());
        QCOMPARE(
            Tovani::KVSystemConfiguration(m_meter->workingImage(0x2140, 0)).staticIPv4Address(),
            0x0A000009u);

        // A failed exchange keeps the change for the next attempt.
        record->setStaticIPv4Address(0x0A00000A);
        m_meter->misbehave(0x2040, PeerAction::silent(), 3);
        QVERIFY(!m_layer->uploadControlUnitConfig(nullptr));
        // The modified state is cleared only by a successful upload; after a failure it has to
        // stay set, or the next call would take the nothing-changed path and send nothing.
        QVERIFY(m_layer->isSystemConfigurationModified());
    }

    // Repeats the setup of openTcp() but never opens the layer. The four accessors that need a
    // transfer return null without sending a command, while correction() still yields an object.
    void closedLayerTransfersNothing()
    {
        m_meter.reset(new KVSimulator);
        QVERIFY(m_meter->listenTcp());
        m_owner.reset(new Colorimeter::IColorimeter);
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_meter->port());
        m_owner->setChannel(channel);
        m_layer.reset(new KVColorimeterPrivate(m_owner.get()));
        QVERIFY(!m_layer->systemConfiguration());
        QVERIFY(!m_layer->referenceData());
        QVERIFY(!m_layer->headCorrection());
        QVERIFY(!m_layer->chromaticityCorrection());
        QVERIFY(m_layer->correction());
        QVERIFY(m_meter->commands().isEmpty());
    }

    void meterFront()
    {
        m_meter.reset(new KVSimulator);
        QVERIFY(m_meter->listenTcp());
        Tovani::KVColorimeter meter("KV-510");
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_meter->port());
        meter.setChannel(channel);
        // Null before opening must not be remembered: the same call has to deliver the
        // configuration later in this test, once the meter is open.
        QVERIFY(!meter.systemConfiguration());
        QVERIFY(meter.open());
        m_meter->setImage(55, 1, imageOf(Wavelength, 'w'));
        m_meter->setImage(22, 0, imageOf(Chromaticity, 'c'));
        m_meter->setImage(0x2140, 0, Tovani::KVSystemConfiguration().data());
        m_meter->clearCommands();

        Colorimeter::IColorimeterCorrection *correction = meter.correction();
        QVERIFY(correction);
        QCOMPARE(meter.correction(), correction);
        // Asking for the correction object transfers nothing; the images are fetched when they are
        // first needed.
        QVERIFY(m_meter->commands().isEmpty());

        auto const wavelength = meter.wavelengthCorrection(1);
        QVERIFY(wavelength);
        QCOMPARE(wavelength->data(), imageOf(Wavelength, 'w'));
        QCOMPARE(meter.wavelengthCorrection(1), wavelength);

        QVERIFY(meter.commandLayer()->chromaticityCorrection());
        QByteArray const edited = imageOf(Chromaticity, 'd');
        QVERIFY(meter.commandLayer()->chromaticityCorrection()->setData(edited));
        m_meter->clearCommands();
        meter.saveCorrection();
        // Saving sends just the chromaticity sequence, although a wavelength correction was loaded
        // too.
        QCOMPARE(m_meter->commands(), (QList<short> { 21, 24, 23, 22 }));
        QCOMPARE(m_meter->flashImage(22, 0), edited);

        auto *configuration
            = dynamic_cast<Tovani::KVSystemConfiguration *>(meter.systemConfiguration());
        QVERIFY(configuration);
        // Saving an unchanged configuration counts as success. Only after the router is changed
        // does the save send 0x2040.
        QVERIFY(meter.saveSystemConfiguration());
        configuration->setStaticRouter(0x0A000001);
        m_meter->clearCommands();
        QVERIFY(meter.saveSystemConfiguration());
        QCOMPARE(m_meter->commands(), QList<short> { 0x2040 });
        QVERIFY(meter.close());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
VISTREL_TEST(TestImageTransfers)
#include "tst_imagetransfers.moc"
