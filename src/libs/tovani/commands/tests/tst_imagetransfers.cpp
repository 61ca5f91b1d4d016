/*
 * Runs the command layer against a simulated meter over a local TCP connection and checks three
 * things together: the command codes the meter received and their order, the images it ends up
 * holding, and the statuses reported to the host. Six image families share one set of tests: small
 * switch helpers map a family number to its command codes, its sample image and its accessors in
 * the layer, and a common data table supplies the rows. Tests place images in the simulator, clear
 * its command list, make one call and compare what was recorded. The later tests cover behaviour
 * outside that pattern: colour tables, system configuration, match corrections, status words and
 * the colorimeter class on top of the layer.
 */
#include <kvsimulator.h>
#include <testsupport/testregistry.h>
#include <tovani/commands/kvcommandlayer.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvcorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvaccessory.h>
#include <tovani/records/kvaperture.h>
#include <tovani/records/kvbandwidth.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvlookupdata.h>
#include <tovani/records/kvsystemconfiguration.h>

#include <colorimeter/icolorimeter.h>
#include <meter/tcpchannel.h>

#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/spectra/spectrum.h>

#include <QTest>

#include <memory>

using MeterTest::PeerAction;
using Tovani::KVCommandLayer;

namespace {

// One status signal as the tests compare it. The connection in openTcp() fills it by position, so
// the code has to stay ahead of the text.
struct ImageTransfersReport
{
    qint64 code;
    QString text;
};

// The image families as the tests address them.
enum Family { Chromaticity, Head, Reference, Wavelength, Accessory, Aperture };

// Command codes of one family. codesOf() fills them by position, so the order here must match its
// lists. The read code does double duty: the simulator also files a family's images under it,
// which is why setImage(), flashImage() and setCorruptImageRead() are given codes.read.
struct FamilyCodes
{
    short write, read, reload, store, select;
};

// A select code of 0 marks a family with a single image and no index; the tests branch on that
// value. Aperture is the default branch, so a family added to the enum without a case here would
// silently get the aperture codes.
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
    // A record built from an empty byte array supplies a full default image, so the tests need no
    // sample files. The array must be longer than 121 bytes for the two marks set at the end.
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
    // The marks go in after the record has produced its bytes, so building the record cannot
    // change them. Byte 121 keeps families apart even under the same mark: imageOf(Wavelength,
    // 'a') has 'a' at 120 and 3 at 121, while imageOf(Accessory, 'a') has 'a' and 4.
    image[120] = mark;
    image[121] = char(family);
    return image;
}

// A two-byte reply carrying a status word, for commands whose answer a test replaces. The cast
// keeps the bit pattern of negative values, so word(-1) is sent as 0xFFFF.
QByteArray word(qint16 value)
{
    QByteArray bytes(2, '\0');
    KVImages::setU16(bytes, 0, quint16(value));
    return bytes;
}

// A colour table block with a name and a flat spectrum of `level`.
QByteArray cieBlock(QByteArray const &name, double level)
{
    // The name tells which block was read, and the flat spectrum lets a test check one sample at
    // any position, as lookupDataReadsSevenBlocks() does with sample 10.
    Tovani::KVCIEData block { QByteArray() };
    block.setSpectrum(Spectrane::Spectrum(380, 780, 5, level));
    block.setSpectrumName(name);
    return block.data();
}

// Builds a configuration element from a blank record of 116 bytes: the first word holds the length
// and the last word, at 114, holds 0xABCD. The id serves as both name and identifier index. The
// returned shared pointer owns the record.
template<typename Record, typename Interface>
QSharedPointer<Interface> imageTransfersElement(short id)
{
    QByteArray bytes(116, '\0');
    KVImages::setU16(bytes, 0, 116);
    KVImages::setU16(bytes, 114, 0xABCD);
    auto *record = new Record(bytes);
    record->setName(QString::number(id));
    record->setIdentifierIndex(id);
    return QSharedPointer<Interface>(record);
}

} // namespace

// Qt Test calls only the private slots, so the helpers in the private section are free to take
// arguments or share names with layer operations. State lives in the members and is torn down
// after every row, so no row sees the cache or the reports of another.
class TestImageTransfers : public QObject
{
    Q_OBJECT

private:
    // The layer is given a plain pointer to the owner, so the owner must outlive it. Declared in
    // this order, the members are also destroyed layer first and simulator last, as in cleanup().
    std::unique_ptr<KVSimulator> m_meter;
    std::unique_ptr<Colorimeter::IColorimeter> m_owner;
    std::unique_ptr<KVCommandLayer> m_layer;
    // Statuses in order of arrival. Only openTcp() connects the signal, so tests that set up their
    // own owner or meter leave this list empty and cannot draw conclusions from it.
    QList<ImageTransfersReport> m_reports;

    // Order matters here: the simulator has to listen before its port is known, and the status
    // signal is connected before the layer opens so that a report raised while opening is caught
    // too. The command list is cleared last, so a test sees only the commands it causes itself.
    void openTcp(KVImages::Meter const &meter = KVImages::Meter())
    {
        m_meter.reset(new KVSimulator(meter));
        QVERIFY(m_meter->listenTcp());
        m_owner.reset(new Colorimeter::IColorimeter);
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_meter->port());
        m_owner->setChannel(channel);
        QObject::connect(m_owner.get(), &Meter::IMeter::status,
                         [this](Meter::MeterStatus const &status) {
                             m_reports.append({ status.code(), status.toString() });
                         });
        m_layer.reset(new KVCommandLayer(m_owner.get()));
        QVERIFY(m_layer->open());
        m_meter->clearCommands();
    }

    // The record of the family held by the layer, fetched through its accessor.
    QByteArray fetch(int family, short index)
    {
        // Goes through the same accessors a program uses, so the first call may transfer and later
        // ones show whether the record was kept. A missing record comes back as an empty array,
        // the same as a record without data. The index has no effect for the three families
        // without a select command.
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

    // Changes the record the layer holds, which upload() then sends. The indexed families go
    // through the editor accessors. The returned pointer is used directly, so a record must be
    // there: the tests call fetch() first.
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

    // For the head correction a null argument means the record the layer holds;
    // headCorrectionToAndFromAnotherRecord() passes a record of its own instead. The other
    // families are sent from the layer's own record.
    bool upload(int family, short index)
    {
        switch (family) {
        case Chromaticity:
            return m_layer->uploadChromaticityCorrection();
        case Head:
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

    // Turns a family's plain command list into the expected one by putting the select code in
    // front where there is one. For Accessory { 46, 45 } becomes { 43, 46, 45 }; for Chromaticity
    // { 23, 22 } stays as it is. The index plays no part because the simulator's list holds codes
    // only.
    QList<short> selected(int family, short index, QList<short> commands)
    {
        if (codesOf(family).select)
            commands.prepend(codesOf(family).select);
        Q_UNUSED(index)
        return commands;
    }

    // Rows shared by the tests that run over all six families. The casts are needed because Qt
    // Test checks each value against the exact column type. The indexed families use different
    // indexes above 0, so code that ignored the index would miss the image. Texts are compared
    // letter for letter: wavelength, for one, says "spectral" when writing and "wavelength" when
    // verifying.
    void families()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<short>("index");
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
    // Runs after every data row. The layer goes before the owner it points to, and the simulator
    // goes last so that the connection still has its other end while the layer closes. Reports are
    // cleared at the end, which also drops those raised during the teardown.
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

        // The first access must transfer, the second must not. For the accessory row, index 5
        // holds mark 'a' and index 6 mark 'b', and the expected commands are 43, 46, 45: select,
        // reload, read. A wrong or missing select would return other bytes.
        QCOMPARE(fetch(family, index), image);
        QCOMPARE(m_meter->commands(), selected(family, index, { codes.reload, codes.read }));
        m_meter->clearCommands();
        QCOMPARE(fetch(family, index), image);
        QVERIFY(m_meter->commands().isEmpty());
        QVERIFY(m_reports.isEmpty());
        QVERIFY(!m_owner->isBusy());

        // Closing forgets every record; the next access transfers again.
        QVERIFY(m_layer->close());
        QVERIFY(m_layer->open());
        // Whatever opening the layer sends is dropped here, so the list compared below holds only
        // the renewed transfer.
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
        // The fetch makes the layer hold a record: uploads send the held record, and replace()
        // needs one to change.
        QVERIFY(!fetch(family, index).isEmpty());
        QByteArray const edited = imageOf(family, 'e');
        QVERIFY(replace(family, index, edited));
        m_meter->clearCommands();

        // A full upload for aperture 3 is 38, 39, 42, 40... in the order select, write, store,
        // reload, read, with the codes taken from codesOf(). Storing comes before the reload, so
        // the comparison is made with what the meter kept and not just with what it received.
        QVERIFY(upload(family, index));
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
        // Set only after the first fetch, so the held record is unaltered and the difference can
        // arise only in the read-back. The upload then fails with exactly one report, -105 and the
        // verify text, while a failed write gives -104.
        m_meter->setCorruptImageRead(codes.read, true);

        QVERIFY(!upload(family, index));
        QCOMPARE(m_reports.size(), 1);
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
        // A status word of 0 is a refusal for the store command. The write before it still
        // succeeds, so this separates the meter's working copy from its stored image: the stored
        // one must still carry mark 'a'.
        m_meter->setCommandStatus(codes.store, 0);
        m_meter->clearCommands();

        // A store the meter refused is a failed upload, not a kept one.
        QVERIFY(!upload(family, index));
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first().code, qint64(-104));
        QCOMPARE(m_reports.first().text, writeText);
        QCOMPARE(m_meter->flashImage(codes.read, index), original);
        // The run ends at the refused store. There is no reload and no read, so for wavelength the
        // meter sees just 3, 54, 57.
        QCOMPARE(m_meter->commands(), selected(family, index, { codes.write, codes.store }));
    }

    // Only the indexed families appear, since the expected command list in the test consists of a
    // select code.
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
        QVERIFY(!upload(family, 4));
        // The select is sent before the layer finds that it holds no record for index 4, so one
        // command reaches the meter although there is nothing to write. For accessory that is 43
        // alone, followed by a single -104 report.
        QCOMPARE(m_meter->commands(), QList<short> { codesOf(family).select });
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first().code, qint64(-104));
        QCOMPARE(m_reports.first().text, text);
    }

    // The whole lists follow the configuration's elements by position.
    void wholeListsFollowTheConfiguration()
    {
        // Starts from a complete configuration and replaces only the three lists under test. The
        // element ids (5, 6, 11 to 14 and 7) differ from the positions, so a list keyed by id
        // instead of position would be noticed.
        Tovani::KVConfiguration configuration(KVImages::configuration(KVImages::Meter()));
        configuration.setBandwidths(
            { imageTransfersElement<Tovani::KVBandwidth, Colorimeter::IBandwidth>(5),
              imageTransfersElement<Tovani::KVBandwidth, Colorimeter::IBandwidth>(6) });
        configuration.setAccessories(
            { imageTransfersElement<Tovani::KVAccessory, Colorimeter::IAccessory>(11),
              imageTransfersElement<Tovani::KVAccessory, Colorimeter::IAccessory>(12),
              imageTransfersElement<Tovani::KVAccessory, Colorimeter::IAccessory>(13),
              imageTransfersElement<Tovani::KVAccessory, Colorimeter::IAccessory>(14) });
        configuration.setApertures(
            { imageTransfersElement<Tovani::KVAperture, Colorimeter::IAperture>(7) });
        // Set up by hand because the edited configuration has to be in the simulator before the
        // layer opens, which openTcp() has no way to do.
        m_meter.reset(new KVSimulator);
        m_meter->setConfiguration(configuration.data());
        QVERIFY(m_meter->listenTcp());
        m_owner.reset(new Colorimeter::IColorimeter);
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_meter->port());
        m_owner->setChannel(channel);
        m_layer.reset(new KVCommandLayer(m_owner.get()));
        QVERIFY(m_layer->open());
        for (short i = 0; i < 4; ++i)
            m_meter->setImage(45, i, imageOf(Accessory, char('0' + i)));
        m_meter->clearCommands();

        auto const &accessories = m_layer->accessoryCorrections();
        // Four accessories with ids 11 to 14 give the keys 0 to 3, and the entry at 3 is the image
        // stored at index 3. Each one needs its own select, hence four times command 43.
        // Wavelength corrections follow the bandwidths, so there are two, and one aperture gives
        // one aperture correction.
        QCOMPARE(accessories.keys(), (QList<short> { 0, 1, 2, 3 }));
        QCOMPARE(accessories.value(3)->data(), imageOf(Accessory, '3'));
        QCOMPARE(m_meter->count(43), 4);
        QCOMPARE(m_layer->wavelengthCorrections().size(), 2);
        QCOMPARE(m_layer->apertureCorrections().size(), 1);
        m_meter->clearCommands();
        QCOMPARE(m_layer->accessoryCorrections().size(), 4);
        QVERIFY(m_meter->commands().isEmpty());
    }

    void refusedReloadStillReads()
    {
        openTcp();
        QByteArray const image = imageOf(Chromaticity, 'a');
        m_meter->setImage(22, 0, image);
        // A refused reload is reported as -103, yet the read goes ahead and the download counts as
        // done. Match corrections and colour tables differ: there a refused reload makes the call
        // fail.
        m_meter->setCommandStatus(23, 0);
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
        // Spoils three exchanges of the read command, enough for the first access to give null.
        // The layer keeps an empty record afterwards, so the second access returns that record
        // without asking the meter again, and callers have to check isEmpty() as well as the
        // pointer.
        m_meter->misbehave(45, PeerAction::wrongHandshake(QByteArray()), 3);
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
        // Neither the download into `target` nor the upload from `other` filled the layer's own
        // record, so this first access still has to reload and read (17, 16). It then finds what
        // the upload stored.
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
        // The first call reads the configuration with 0x2140; later calls return the same pointer,
        // so changes made through it are the ones the layer uploads.
        Tovani::KVSystemConfiguration *record = m_layer->systemConfiguration();
        QVERIFY(record);
        QCOMPARE(record->staticIPv4Address(), 0x0A000005u);
        QCOMPARE(m_meter->commands(), QList<short> { 0x2140 });
        QCOMPARE(m_layer->systemConfiguration(), record);

        // Nothing changed: nothing is sent.
        m_meter->clearCommands();
        short status = -1;
        QVERIFY(m_layer->uploadControlUnitConfig(&status));
        QVERIFY(m_meter->commands().isEmpty());

        // The setter alone marks the configuration as modified, and a successful upload clears the
        // mark. Note the status word: here 0 accompanies success, while for the image store
        // commands 0 is a refusal.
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
        m_meter->misbehave(0x2040, PeerAction::wrongHandshake(QByteArray()), 3);
        // The status pointer may be null. After a failed exchange the modified mark must stay, or
        // the next upload would find nothing to send and the change would never reach the meter.
        QVERIFY(!m_layer->uploadControlUnitConfig(nullptr));
        QVERIFY(m_layer->isSystemConfigurationModified());
    }

    void closedLayerTransfersNothing()
    {
        m_meter.reset(new KVSimulator);
        QVERIFY(m_meter->listenTcp());
        m_owner.reset(new Colorimeter::IColorimeter);
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_meter->port());
        m_owner->setChannel(channel);
        m_layer.reset(new KVCommandLayer(m_owner.get()));
        // The layer is built but never opened. Accessors that need a transfer give null without
        // sending anything, while correction() still returns an object because it needs no
        // exchange with the meter.
        QVERIFY(!m_layer->systemConfiguration());
        QVERIFY(!m_layer->referenceData());
        QVERIFY(!m_layer->headCorrection());
        QVERIFY(!m_layer->chromaticityCorrection());
        QVERIFY(m_layer->correction());
        QVERIFY(m_meter->commands().isEmpty());
    }

    void colourTablesNeedFirmware_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("runs");
        // The check is not a plain "at least 1.11": version 2.0 is turned down as well. Within
        // major version 1, minor 10 fails while 11 and 40 pass.
        QTest::newRow("1.10") << 1 << 10 << false;
        QTest::newRow("2.0") << 2 << 0 << false;
        QTest::newRow("1.11") << 1 << 11 << true;
        QTest::newRow("1.40") << 1 << 40 << true;
    }
    void colourTablesNeedFirmware()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, runs);
        KVImages::Meter meter;
        meter.majorVersion = quint16(major);
        meter.minorVersion = quint16(minor);
        openTcp(meter);
        // Colour tables count from 0 in the layer and from 1 in the meter, so table 0 is image 1.
        // On firmware that does not qualify, the calls fail without a command or a report.
        m_meter->setImage(0x2540, 1, cieBlock("CIEx2Deg", 0.5));
        Tovani::KVCIEData block { QByteArray() };
        QCOMPARE(m_layer->downloadCIEData(0, block), runs);
        QCOMPARE(m_meter->commands().isEmpty(), !runs);
        QCOMPARE(m_layer->readCIEDataFromFlash(), runs);
        QVERIFY(m_reports.isEmpty());
        QCOMPARE(m_layer->lookupData() != nullptr, runs);
        QCOMPARE(m_meter->commands().isEmpty(), !runs);
    }

    void lookupDataReadsSevenBlocks()
    {
        openTcp();
        // Block 6 alone can be read: the reloads of the others are refused.
        m_meter->setImage(0x2540, 7, cieBlock("CIEz10Deg", 0.25));
        // The six refusals use up blocks 0 to 5, leaving block 6, stored as image 7, to be read.
        // That gives 6 + 2 = 8 selects, 2 reads and 6 reports. The lookup data is still returned
        // and kept, even though most of its blocks failed.
        m_meter->misbehave(short(0x2640), PeerAction::reply(word(0)), 6);
        Tovani::KVLookupData *lookup = m_layer->lookupData();
        QVERIFY(lookup);
        QCOMPARE(lookup->serialNumber(), m_layer->config()->serialNumber());
        QCOMPARE(lookup->model(), m_layer->config()->model());
        // Block 6 is read twice, two reads that agree proving it.
        QCOMPARE(m_meter->count(short(0x2840)), 8);
        QCOMPARE(m_meter->count(short(0x2540)), 2);
        QVERIFY(lookup->spectrumName(Tovani::CIEz10Deg).startsWith("CIEz10Deg"));
        QCOMPARE(lookup->spectrum(Tovani::CIEz10Deg).data().value(10), 0.25);
        QCOMPARE(m_reports.size(), 6);
        QCOMPARE(m_reports.first().text, QString("Error reading color tables."));
        m_meter->clearCommands();
        QCOMPARE(m_layer->lookupData(), lookup);
        QVERIFY(m_meter->commands().isEmpty());

        // A reload answered with 0xFFFF fails quietly; with 2 it goes on.
        m_reports.clear();
        m_meter->misbehave(short(0x2640), PeerAction::reply(word(-1)));
        QVERIFY(!m_layer->readCIEDataFromFlash());
        m_meter->misbehave(short(0x2640), PeerAction::reply(word(2)));
        QVERIFY(m_layer->readCIEDataFromFlash());
        QVERIFY(m_reports.isEmpty());
    }

    void colourTableUploads()
    {
        openTcp();
        Tovani::KVCIEData empty { QByteArray() };
        // An empty block is turned away before anything is sent. Table 3 appears as 4 in the text,
        // matching its image index in the meter.
        QVERIFY(!m_layer->uploadCIEData(3, empty));
        QVERIFY(m_meter->commands().isEmpty());
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first().code, qint64(-104));
        QCOMPARE(m_reports.first().text, QString("Invalid reference table 4."));

        m_reports.clear();
        Tovani::KVCIEData block(cieBlock("Mine", 0.75));
        QVERIFY(m_layer->uploadCIEData(3, block));
        QCOMPARE(m_meter->commands(), (QList<short> { 0x2840, 0x2440, 0x2740, 0x2640, 0x2540 }));
        QCOMPARE(m_meter->flashImage(0x2540, 4), block.data());

        m_meter->setCorruptImageRead(0x2540, true);
        QVERIFY(!m_layer->uploadCIEData(3, block));
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first().code, qint64(-105));
        QCOMPARE(m_reports.first().text, QString("Error verifying reference table 4."));

        m_reports.clear();
        // The altered read-back is switched off again so that the refused store is the only thing
        // left to fail. This text names the tables as a group, without the number the other two
        // carry.
        m_meter->setCorruptImageRead(0x2540, false);
        m_meter->setCommandStatus(0x2740, 0);
        QVERIFY(!m_layer->uploadCIEData(3, block));
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first().text, QString("Error writing reference tables."));
    }

    void userColourMatchingFunctions()
    {
        openTcp();
        m_meter->setImage(0x2540, 11, cieBlock("Observer X", 0.1));
        m_meter->setImage(0x2540, 12, cieBlock("Observer", 0.2));
        m_meter->setImage(0x2540, 13, cieBlock("Observer Z", 0.3));
        // Three functions exist, so 3 and -1 are both out of range and give null without any
        // command.
        QCOMPARE(m_layer->maxUserColorMatchingFunctions(), 3);
        QVERIFY(!m_layer->userColorMatchingFunction(3));
        QVERIFY(!m_layer->userColorMatchingFunction(-1));
        QVERIFY(m_meter->commands().isEmpty());

        // A function is made of three blocks, one read each; images 11 to 13 belong to function 1.
        // The expected name is the one stored in the middle block, image 12.
        auto const function = m_layer->userColorMatchingFunction(1);
        QVERIFY(function);
        QCOMPARE(function->name(), QString("Observer"));
        QCOMPARE(m_meter->count(short(0x2540)), 3);
        m_meter->clearCommands();
        QCOMPARE(m_layer->userColorMatchingFunction(1), function);
        QVERIFY(m_meter->commands().isEmpty());
        // Writing a function here sends nothing and changes nothing.
        QSharedPointer<Spectrane::ColorMatchingFunction> replacement(
            new Spectrane::ColorMatchingFunction(*function));
        QVERIFY(!m_layer->setUserColorMatchingFunction(1, replacement));
        QVERIFY(m_meter->commands().isEmpty());

        // A block that cannot be read gives nothing and keeps nothing.
        m_meter->misbehave(short(0x2640), PeerAction::reply(word(0)));
        QVERIFY(!m_layer->userColorMatchingFunction(0));
        m_meter->clearCommands();
        QVERIFY(m_layer->userColorMatchingFunction(0));
        QCOMPARE(m_meter->count(short(0x2540)), 3);
    }

    void spectralMatchCorrections()
    {
        openTcp();
        m_meter->setImage(45, 19, imageOf(Accessory, 's'));
        m_meter->setImage(45, 17, imageOf(Accessory, 'u'));
        // Match corrections occupy accessory images counted downwards from 19: number 0 is image
        // 19, number 1 is 18 and number 2 is 17. They use the accessory commands, so a select with
        // 43 comes first here as well.
        auto const first = m_layer->matchCorrection(0);
        QVERIFY(first);
        QCOMPARE(first->data(), imageOf(Accessory, 's'));
        QCOMPARE(m_meter->commands(), (QList<short> { 43, 46, 45 }));
        QCOMPARE(m_meter->workingImage(45, 19), first->data());

        // A refused reload fails quietly and is tried again on the next call.
        m_meter->misbehave(46, PeerAction::reply(word(0)));
        QVERIFY(!m_layer->matchCorrection(2));
        QVERIFY(m_layer->matchCorrection(2));
        QCOMPARE(m_layer->matchCorrection(2)->data(), imageOf(Accessory, 'u'));
        QVERIFY(m_reports.isEmpty());
        QCOMPARE(m_layer->matchCorrections().size(), 3);

        QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> edited(
            new Tovani::KVAccessoryRadiometricCorrection(imageOf(Accessory, 'v')));
        m_meter->clearCommands();
        QVERIFY(m_layer->setMatchCorrection(1, edited));
        QCOMPARE(m_meter->commands(), (QList<short> { 43, 44, 47, 46, 45 }));
        QCOMPARE(m_meter->flashImage(45, 18), edited->data());
        // Compares the pointers, not the contents: after a successful upload the layer keeps the
        // very object it was given.
        QCOMPARE(m_layer->matchCorrection(1), edited);

        // One the meter refuses is not kept: the cache holds what the meter has.
        QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection> refused(
            new Tovani::KVAccessoryRadiometricCorrection(imageOf(Accessory, 'w')));
        m_meter->setCommandStatus(47, 0);
        QVERIFY(!m_layer->setMatchCorrection(1, refused));
        QCOMPARE(m_layer->matchCorrection(1), edited);
        QCOMPARE(m_meter->flashImage(45, 18), edited->data());

        m_meter->clearCommands();
        QVERIFY(!m_layer->uploadSpectralMatchCorrection(18, {}));
        QCOMPARE(m_meter->commands(), QList<short> { 43 });
        QCOMPARE(m_reports.last().text, QString("No accessory calibration available for upload."));
    }

    void eepromAndZeroDoneWords()
    {
        openTcp();
        short status = -7;
        QVERIFY(m_layer->initHeadCorrectionEeprom());
        m_meter->setCommandStatus(short(0x1440), 1);
        // Without a status pointer the call judges the word itself, and 1 makes it fail. With a
        // pointer it succeeds once the exchange is done and hands the word over, so the caller has
        // to judge it.
        QVERIFY(!m_layer->initHeadCorrectionEeprom());
        QVERIFY(m_layer->initHeadCorrectionEeprom(&status));
        QCOMPARE(status, short(1));
        m_meter->setCommandStatus(short(0x1340), 5);
        QVERIFY(m_layer->writeHeadCorrectionToEeprom(&status));
        QCOMPARE(status, short(5));
        QVERIFY(m_layer->readBandwidthCorrectionFromFlash());
        m_meter->setCommandStatus(60, 3);
        // A word of 3 is reported, but the call still returns true. The single report also shows
        // that the EEPROM calls and the bandwidth read above raised none.
        QVERIFY(m_layer->readLevelCorrectionFromFlash());
        QCOMPARE(m_reports.size(), 1);
        QCOMPARE(m_reports.first().text, QString("Error reading level correction."));
        QVERIFY(m_layer->uploadLevelCorrection());
        QCOMPARE(m_meter->workingImage(59, 0).size(), 18636);
    }

    void meterFront()
    {
        m_meter.reset(new KVSimulator);
        QVERIFY(m_meter->listenTcp());
        // Uses the colorimeter class itself in place of a bare owner and layer, to show that its
        // calls reach the same cached records. Before open() it has no system configuration to
        // give.
        Tovani::KVColorimeter meter("KV-510");
        Meter::IChannel::ChannelPtr channel
            = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), m_meter->port());
        meter.setChannel(channel);
        QVERIFY(!meter.systemConfiguration());
        m_meter->setImage(22, 0, imageOf(Chromaticity, 'c'));
        QVERIFY(meter.open());
        m_meter->setImage(55, 1, imageOf(Wavelength, 'w'));
        m_meter->setImage(0x2140, 0, Tovani::KVSystemConfiguration().data());
        m_meter->clearCommands();

        Colorimeter::IColorimeterCorrection *correction = meter.correction();
        QVERIFY(correction);
        QCOMPARE(meter.correction(), correction);
        QVERIFY(m_meter->commands().isEmpty());

        auto const wavelength = meter.wavelengthCorrection(1);
        QVERIFY(wavelength);
        QCOMPARE(wavelength->data(), imageOf(Wavelength, 'w'));
        QCOMPARE(meter.wavelengthCorrection(1), wavelength);

        QVERIFY(meter.commandLayer()->chromaticityCorrection());
        QByteArray const edited = imageOf(Chromaticity, 'd');
        QVERIFY(meter.commandLayer()->chromaticityCorrection()->setData(edited));
        m_meter->clearCommands();
        // Only the chromaticity record was edited. Wavelength correction 1 was fetched too, but
        // none of its commands appear, so an unchanged record is not sent.
        meter.saveCorrection();
        // Read again first (reload, read): the meter must still hold what
        // the host read; then written, stored, reloaded and read back.
        QCOMPARE(m_meter->commands(), (QList<short> { 23, 22, 21, 24, 23, 22 }));
        QCOMPARE(m_meter->flashImage(22, 0), edited);

        // The meter returns an interface pointer, and the router setter is reached through the
        // concrete record type, hence the cast and the check on its result.
        auto *configuration
            = dynamic_cast<Tovani::KVSystemConfiguration *>(meter.systemConfiguration());
        QVERIFY(configuration);
        QVERIFY(meter.saveSystemConfiguration());
        configuration->setStaticRouter(0x0A000001);
        m_meter->clearCommands();
        QVERIFY(meter.saveSystemConfiguration());
        QCOMPARE(m_meter->commands(), QList<short> { 0x2040 });
        QVERIFY(meter.close());
    }
};

VISTREL_TEST(TestImageTransfers)
#include "tst_imagetransfers.moc"
