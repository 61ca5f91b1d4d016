/*
 * Presents one KV meter to the application and forwards the work to the parts behind it: the
 * exchange for the link, the session for configuration and setup, and others for records,
 * elements, readings and colour tables. Settings are changed in the setup record and sent by
 * saveSetup(). Edited images go through writeEdited(), which hands the bytes from before and after
 * the edit to EditedImages. Whether the meter counts as open depends on an announced flag as well
 * as on the link, and opening, closing, dropping and losing the link all keep that flag in step
 * with the signals.
 */
#include "kvcolorimeter.h"

#include <tovani/archive/kvarchive.h>
#include <tovani/commands/kvcolourtables.h>
#include <tovani/commands/kvmeterparts.h>
#include <tovani/commit/editedcorrections.h>
#include <tovani/commit/editedimages.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvcorrection.h>
#include <tovani/corrections/kvradiometriccorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/firmware/kvupgrade.h>
#include <tovani/images/codetables.h>
#include <tovani/records/kvciedata.h>
#include <tovani/records/kvconfiguration.h>
#include <tovani/records/kvidentification.h>
#include <tovani/records/kvsetup.h>
#include <tovani/records/kvsystemconfiguration.h>

#include <meter/busyhelper.h>

#include <numbers/typednumber.h>
#include <spectrane/colorimetry/colormatchingfunction.h>
#include <spectrane/corrections/matchcorrection.h>
#include <spectrane/corrections/rmatrix.h>
#include <spectrane/corrections/spectralmatchcorrection.h>

namespace Tovani {

// The parts come first, because the edits take a pointer to them and the corrections take
// references to both; the members must be declared in this order. The meter type is passed as a
// function, not as a value, since no meter is open yet and the type has to be asked for when it is
// needed.
KVColorimeter::KVColorimeter()
    : m_parts(std::make_unique<KVMeterParts>(this))
    , m_edits(std::make_unique<EditedImages>(m_parts.get()))
    , m_corrections(std::make_unique<EditedCorrections>(
          *m_parts, *m_edits,
          [this](int kind, short index, QByteArray const &before, QByteArray const &after,
                 std::function<bool(QByteArray const &)> upload) {
              return writeEdited(kind, index, before, after, std::move(upload));
          },
          [this] { return meterType(); }))
{
    // Both base classes get their pointer here in the body, since bases are constructed before the
    // members and the parts did not exist at that time.
    KVCalibrationBundle::setMeter(m_parts.get());
    KVTools::setMeter(&m_parts->factory());
    // Queued, so the slot runs later from this object's event loop and not inside the exchange
    // that noticed the loss. The meter may have been closed or opened again in between, which is
    // why announceLinkLost() tests the state anew.
    connect(&m_parts->exchange(), &KVExchange::linkLost, this, &KVColorimeter::announceLinkLost,
            Qt::QueuedConnection);
}

// Takes the model as given, whereas setModel() accepts only one that availableModels() lists.
KVColorimeter::KVColorimeter(QByteArray const &model)
    : KVColorimeter()
{
    m_parts->session().setModel(model);
}

// The members are destroyed before the base classes, so without these two calls the bases would be
// left holding pointers to parts that are gone.
KVColorimeter::~KVColorimeter()
{
    KVTools::setMeter(nullptr);
    KVCalibrationBundle::setMeter(nullptr);
}

// Longer than the list of the same name in KVCalibrationBundle: KV-420, KV-430, KV-520 and KV-580
// appear only here.
QList<QByteArray> KVColorimeter::supportedModels()
{
    return { "KV-410", "KV-420", "KV-430", "KV-510", "KV-520", "KV-550", "KV-580", "KV-610" };
}

// Only component 0 has an identification record. Another component, or a record not there yet,
// gives an empty text here and 0 in the two number getters below.
QString KVColorimeter::version(int component) const
{
    KVIdentification *record = component == 0 ? m_parts->session().idData() : nullptr;
    return record ? record->version() : QString();
}

int KVColorimeter::majorVersion(int component) const
{
    KVIdentification *record = component == 0 ? m_parts->session().idData() : nullptr;
    return record ? record->majorVersion() : 0;
}

int KVColorimeter::minorVersion(int component) const
{
    KVIdentification *record = component == 0 ? m_parts->session().idData() : nullptr;
    return record ? record->minorVersion() : 0;
}

// Components other than 0 fail the check whatever version is asked for.
bool KVColorimeter::checkVersion(int major, int minor, int component) const
{
    return component == 0 && m_parts->session().checkVersion(major, minor);
}

QByteArray KVColorimeter::serialNumber() const
{
    return m_parts->session().serialNumber();
}
QByteArray KVColorimeter::model() const
{
    return m_parts->session().model();
}
int KVColorimeter::modelNumber() const
{
    return m_parts->session().modelNumber();
}
QString KVColorimeter::provider() const
{
    return QStringLiteral("Brenvale, Inc.");
}

// A model that is not in the list is ignored, and the session keeps the one it had.
void KVColorimeter::setModel(QByteArray const &model)
{
    if (availableModels().contains(model))
        m_parts->session().setModel(model);
}

QString KVColorimeter::alias() const
{
    return m_parts->session().setup()->alias();
}

// Returns true only when the name really changed, and only then emits the signal. Just the record
// is changed here; saveSetup() sends it to the meter.
bool KVColorimeter::setAlias(QString const &alias)
{
    KVSetup *setup = m_parts->session().setup();
    if (!setup || setup->alias() == alias)
        return false;
    setup->setAlias(alias);
    emit friendlyNameChanged();
    return true;
}

Meter::IMeter::ModelList KVColorimeter::availableModels() const
{
    return supportedModels();
}
// Answers -1 while the link is closed, so the comparisons with 101 and 102 in this class fail
// without a meter. It asks the exchange and not isOpen(), which lets it give the type during
// open(), before the opening is announced.
short KVColorimeter::meterType() const
{
    return m_parts->exchange().isOpen() ? m_parts->session().config()->meterType() : -1;
}
// Needs both conditions. During open() the link may already stand while the flag is still down,
// and after a loss the link is gone although announceLinkLost() may not have run yet; both cases
// answer false.
bool KVColorimeter::isOpen() const
{
    return m_announcedOpen.load() && m_parts->exchange().isOpen();
}

// Opens the link, lets the bundle read the meter and only then announces the meter as open. A
// failure at one of these steps returns false with the announced flag down.
bool KVColorimeter::open()
{
    // Lives until the function returns, so the meter is marked busy throughout the opening, and
    // also while the handlers of opened() run that are called directly.
    Meter::BusyHelper guard(this);
    if (m_parts->exchange().refuseWhenBusy(guard))
        return false;
    // Lowered before the link is touched: while it is down, announceLinkLost() returns at once and
    // leaves a loss for this function to handle.
    m_announcedOpen = false;
    if (!m_parts->open())
        return false;
    // The errors of an earlier connection are history now.
    clearStatus();
    onOpened();
    // The link went while the bundle read the meter: this opening failed
    // after all, and says so here rather than through a closed() for a meter
    // never told open.
    if (!m_parts->exchange().isOpen()) {
        // Takes the loss that the exchange has noted, as it is dealt with here and must not be
        // announced later for another opening.
        m_parts->exchange().takeLinkLost();
        onClosed();
        return false;
    }
    // Raised before the signal, so that handlers asking isOpen() get true.
    m_announcedOpen = true;
    emit opened();
    return true;
}

// Closes in the reverse order of open(). When the parts refuse to close, the function leaves
// before the flag is lowered, and neither onClosed() nor the signal follows.
bool KVColorimeter::close()
{
    Meter::BusyHelper guard(this);
    if (m_parts->exchange().refuseWhenBusy(guard))
        return false;
    if (!m_parts->close())
        return false;
    // Lowered before onClosed() and the signal, so that handlers of closed() find isOpen() false.
    m_announcedOpen = false;
    onClosed();
    emit closed();
    return true;
}

// Gives up the link without marking the meter busy or being refused by an operation under way,
// unlike close().
void KVColorimeter::dropLink()
{
    if (!m_parts->exchange().dropLink())
        return;
    // Reads and clears the flag in one atomic step. Only a call that found it set goes on to
    // announce the closing, so two calls at the same time do not both emit closed() for one
    // opening.
    if (!m_announcedOpen.exchange(false))
        return;
    onClosed();
    emit closed();
}

// True only when the meter answered. False also covers a closed link and a meter in use, so false
// alone does not tell that the meter is gone; isOpen() does.
bool KVColorimeter::checkLink()
{
    if (!m_parts->exchange().isOpen())
        return false;
    // In use: not asked now, and what is under way finds a lost link itself.
    // The check does not mark the meter busy: it runs every few seconds, and
    // an operation the user starts meanwhile waits for its one exchange
    // instead of being refused.
    if (isBusy())
        return false;
    // No answer after every attempt, though the connection may still stand
    // (a meter that hangs), loses the link: the meter is gone for the user,
    // and shows closed.
    return m_parts->exchange().checkLink() == KVExchange::LinkAnswer::Answered;
}

// Runs from the event loop after the exchange reported a lost link. The order of the tests
// matters: with the announced flag down it returns before takeLinkLost(), so the noted loss is
// still there for open() to take.
void KVColorimeter::announceLinkLost()
{
    // Lost while being opened: the opening tells it, on its own thread,
    // once the bundle no longer reads the meter. Opened or closed again
    // meanwhile: that has been announced.
    if (!m_announcedOpen.load() || !m_parts->exchange().takeLinkLost()
        || m_parts->exchange().isOpen())
        return;
    m_announcedOpen = false;
    onClosed();
    emit closed();
}

bool KVColorimeter::supportsAsyncMeasure() const
{
    return m_parts->readings().supportsAsyncMeasure();
}

bool KVColorimeter::measure()
{
    return m_parts->readings().guardedMeasure();
}

// Hands the two limits over as one array, start first. The order is not checked here.
bool KVColorimeter::measure(short start, short end)
{
    short const range[2] = { start, end };
    return m_parts->readings().guardedMeasure(range);
}

void KVColorimeter::abort()
{
    // The flag first: it is set only while an asynchronous measurement polls,
    // when the identification record stays put. Otherwise another thread may
    // be opening or closing the meter and replacing that record.
    if (canAbort() && supportsAsyncMeasure())
        setCanAbort(false);
}

Meter::IReadingPtr KVColorimeter::reading() const
{
    return m_parts->readings().lastReading();
}
// Makes a new archive on each call. It keeps a plain pointer to the parts of this meter, so it
// must not be used after the colorimeter is destroyed.
QSharedPointer<Meter::IMeterArchive> KVColorimeter::archive()
{
    return (new KVArchive(m_parts.get()))->sharedSelf();
}

QSharedPointer<Meter::IMeterUpgrade> KVColorimeter::upgrade()
{
    return QSharedPointer<Meter::IMeterUpgrade>(new KVUpgrade(m_parts.get()));
}

Colorimeter::IColorimeterConfiguration *KVColorimeter::configuration() const
{
    return m_parts->session().config();
}
Colorimeter::IColorimeterSetup *KVColorimeter::setup()
{
    return m_parts->session().setup();
}

// Once an editor read the setup afresh, only into a meter that still holds
// what it read (or what was written since).
bool KVColorimeter::saveSetup()
{
    // Done first, so that changedImage() does not go on reporting what an earlier save found.
    m_edits->forgetChange();
    using Held = KVImageTransfers::HeldImage;
    // Without an expectation noted for the setup there is nothing to compare the meter's content
    // with, and the record is uploaded directly.
    if (!m_edits->expects(Held::Setup, 0))
        return m_parts->session().uploadSetup(nullptr, true, false);
    // The setup is sent as the record holds it, in the parts edited, and
    // read back into the record; an editor refused reads it afresh.
    KVMeterParts *layer = m_parts.get();
    // The image before the edit is the setup as last exchanged, the one after it is what the
    // record holds now. The upload ignores the bytes it is given because uploadSetup() works on
    // the session's own record, and the last callback does nothing for the same reason: no
    // separate copy has to be brought up to date.
    return m_edits->write(
        Held::Setup, 0, layer->session().setupAsExchanged(), layer->session().setup()->data(),
        [layer](QByteArray const &) { return layer->session().uploadSetup(nullptr, true, false); },
        [](QByteArray const &) {});
}

Colorimeter::IColorimeterCorrection *KVColorimeter::correction()
{
    return m_parts->records().correction();
}

// The chromaticity correction and the head correction (the overall factor
// lives there), each only when the front's record holds an edit: an
// unedited copy written would undo what another program wrote since. Each
// is written only into a meter that still holds what the editor started
// from, and read back; a head correction the meter did not store goes back
// to what the meter holds.
bool KVColorimeter::saveCorrection()
{
    m_edits->forgetChange();
    bool saved = true;
    if (QSharedPointer<KVChromaticityCorrection> const record
        = m_parts->records().chromaticityCorrection()) {
        // The record counts as edited when its bytes differ from those last exchanged with the
        // meter. An empty record is not written.
        QByteArray const exchanged = m_parts->records().chromaticityAsExchanged();
        if (!record->isEmpty() && record->data() != exchanged)
            saved = writeEdited(int(KVImageTransfers::HeldImage::Chromaticity), 0, exchanged,
                                record->data());
    }
    // An empty array means that the head correction was not edited. The chromaticity result is
    // then the result of the whole save.
    QByteArray const before = m_parts->records().takeHeadCorrectionBeforeEdit();
    QSharedPointer<KVSystemCorrection> const head = m_parts->records().headCorrection();
    if (before.isEmpty() || !head)
        return saved;
    // Copied before the next line overwrites the record. From there on the record holds the old
    // image again, so a write that is refused does not leave the edit looking like the meter's
    // content.
    QByteArray const after = head->data();
    head->setData(before);
    // The write stands to the left of &&, so the head correction is attempted even when the
    // chromaticity correction failed. The save still returns false in that case.
    return writeEdited(int(KVImageTransfers::HeldImage::Head), 0, before, after) && saved;
}

// Lists the images that an editor works on, as pairs of image kind and index. It has to name the
// same images that the matching save writes, since readAfresh() reads just these.
QList<QPair<int, short>> KVColorimeter::editedImages(Edited what, short accessory) const
{
    using Held = KVImageTransfers::HeldImage;
    QList<QPair<int, short>> const spectral = { { int(Held::SpectralMatch), 0 },
                                                { int(Held::SpectralMatch), 1 },
                                                { int(Held::SpectralMatch), 2 } };
    switch (what) {
    case Edited::OverallFactor:
        return { { int(Held::Head), 0 } };
    case Edited::Matrices:
        return { { int(Held::Accessory), accessory } };
    case Edited::MatchCorrections:
        // Match corrections live in different places: a meter of type 102 gives the three spectral
        // match images with indexes 0, 1 and 2, another type gives the single reference image with
        // index 0.
        return meterType() == 102 ? spectral
                                  : QList<QPair<int, short>> { { int(Held::Reference), 0 } };
    case Edited::SpectralMatchCorrections:
        return spectral;
    case Edited::Setup:
        return { { int(Held::Setup), 0 } };
    }
    return {};
}

// Reads the images of one editor from the meter and returns them in the order of editedImages(),
// so the caller can pair them by position. For a meter that is not open the list is empty, not a
// list of empty images.
QList<QByteArray> KVColorimeter::readAfresh(Edited what, short accessory)
{
    QList<QByteArray> images;
    if (!isOpen())
        return images;
    Meter::BusyHelper guard(this);
    for (auto const &image : editedImages(what, accessory))
        images << m_edits->readAfresh(KVImageTransfers::HeldImage(image.first), image.second);
    return images;
}

QString KVColorimeter::changedImage() const
{
    return m_edits->changedImage();
}

namespace {

// The upload of an image the editors write, exactly these bytes, read back.
std::function<bool(QByteArray const &)> editedUpload(KVMeterParts *layer,
                                                     KVImageTransfers::HeldImage kind, short index)
{
    using Held = KVImageTransfers::HeldImage;
    // Chooses the upload by kind. Each lambda builds a record from the bytes it is called with, so
    // what is sent does not depend on the record the front holds. The layer pointer and the index
    // are captured by value because the lambda is used after this function has returned.
    switch (kind) {
    case Held::Head:
        return [layer](QByteArray const &bytes) {
            KVSystemCorrection record(bytes);
            return layer->records().uploadHeadCorrection(&record);
        };
    case Held::Chromaticity:
        return [layer](QByteArray const &bytes) {
            KVChromaticityCorrection const record(bytes);
            return layer->records().uploadChromaticityCorrection(&record);
        };
    case Held::Accessory:
        return [layer, index](QByteArray const &bytes) {
            KVAccessoryRadiometricCorrection const record(bytes);
            return layer->elements().uploadAccessoryCorrection(index, &record);
        };
    case Held::Reference:
        return [layer](QByteArray const &bytes) {
            KVReferenceData const record(bytes);
            return layer->records().uploadReferenceData(&record);
        };
    case Held::SpectralMatch:
        return [layer, index](QByteArray const &bytes) {
            return layer->elements().setMatchCorrection(
                index,
                QSharedPointer<Colorimeter::IAccessoryRadiometricCorrection>(
                    new KVAccessoryRadiometricCorrection(bytes)));
        };
    default:
        // A kind without an upload here gives an empty function, which writeEdited() turns into a
        // failure. The setup is such a kind: saveSetup() supplies its own upload.
        return {};
    }
}

} // namespace

// The common way of writing an edited image. The caller may pass its own upload, as the
// corrections object can; otherwise the one for this kind is taken. Without either nothing is
// written and the result is false.
bool KVColorimeter::writeEdited(int kind, short index, QByteArray const &before,
                                QByteArray const &after,
                                std::function<bool(QByteArray const &)> upload)
{
    auto const held = KVImageTransfers::HeldImage(kind);
    KVMeterParts *layer = m_parts.get();
    if (!upload)
        upload = editedUpload(layer, held, index);
    if (!upload)
        return false;
    // The last callback passes image bytes on to takeHeldImage(), through which the records of the
    // front follow what EditedImages reports for this kind and index.
    return m_edits->write(held, index, before, after, upload,
                          [layer, held, index](QByteArray const &bytes) {
                              layer->takeHeldImage(held, index, bytes);
                          });
}

QSharedPointer<Colorimeter::IWavelengthCorrection> KVColorimeter::wavelengthCorrection(short index)
{
    return m_parts->elements().wavelengthCorrection(index);
}

Colorimeter::IColorimeterSystemConfiguration *KVColorimeter::systemConfiguration()
{
    return m_parts->records().systemConfiguration();
}

// The record is fetched first when it never was (a failed fetch has been
// reported); an unchanged record needs no upload.
bool KVColorimeter::saveSystemConfiguration()
{
    // The connection is tested first, so systemConfiguration(), which may have to fetch the
    // record, is not called without a meter.
    if (!m_parts->session().verifyConnect() || !m_parts->records().systemConfiguration())
        return false;
    return m_parts->records().uploadControlUnitConfig(nullptr);
}

bool KVColorimeter::sensorHeaterEnabled() const
{
    return m_parts->session().config()->sensorHeaterEnabled();
}

} // namespace Tovani

// Optical elements and measurement settings

namespace Tovani {

namespace {

// Returns null both for an index outside the list and for an empty entry, so callers have one case
// to handle. The plain pointer does not keep the element alive; it is good only while a shared
// pointer elsewhere still holds it.
template<typename Interface>
Interface *elementAt(QList<QSharedPointer<Interface>> const &list, short index)
{
    return index >= 0 && index < list.size() ? list.at(index).data() : nullptr;
}

// Turns an identifier, as the setup stores it, into a position in the list. With identifiers 3, 7
// and 7, the id 7 gives position 1, as the first match wins; an id that does not occur gives -1.
template<typename Interface>
short currentIndex(QList<QSharedPointer<Interface>> const &list, short id)
{
    for (int i = 0; i < list.size(); ++i) {
        // Both sides are cut to 16 signed bits before comparing, so 0xFFFF on one side equals -1
        // on the other.
        if (list.at(i) && qint16(list.at(i)->identifierIndex()) == qint16(id))
            return short(i);
    }
    return -1;
}

template<typename Interface>
QString nameOf(QList<QSharedPointer<Interface>> const &list, short index)
{
    Interface *element = elementAt(list, index);
    return element ? element->name() : QString();
}

// Answers -1 when there is no element at the index, as currentIndex() does when there is no match.
template<typename Interface> short idOf(QList<QSharedPointer<Interface>> const &list, short index)
{
    Interface *element = elementAt(list, index);
    return element ? element->identifierIndex() : short(-1);
}

// An empty entry adds an empty text and is not skipped, so a name stands at the same position as
// its element. Joined with commas, such a list may read "A, , C".
template<typename Interface> QStringList namesOf(QList<QSharedPointer<Interface>> const &list)
{
    QStringList names;
    for (auto const &element : list)
        names << (element ? element->name() : QString());
    return names;
}

} // namespace

short KVColorimeter::apertureCount() const
{
    return short(m_parts->session().config()->apertures().size());
}
QString KVColorimeter::apertureName(short index) const
{
    return nameOf(m_parts->session().config()->apertures(), index);
}
short KVColorimeter::apertureId(short index) const
{
    return idOf(m_parts->session().config()->apertures(), index);
}

// The setup holds the identifier of the aperture and not its place in the list, so it is
// translated back. The result is -1 when the configuration has no such aperture.
short KVColorimeter::currentAperture() const
{
    return currentIndex(m_parts->session().config()->apertures(),
                        m_parts->session().setup()->apertureId());
}

// Stores the identifier of the chosen entry: when the entry at index 2 has identifier 17, the
// setup gets 17. An index outside the list changes nothing. The aperture itself is moved by
// positionAperture().
void KVColorimeter::setAperture(short index)
{
    Meter::BusyHelper guard(this);
    if (auto *aperture = elementAt(m_parts->session().config()->apertures(), index))
        m_parts->session().setup()->setApertureId(aperture->identifierIndex());
}

// Acts on the meter, so unlike setAperture() it is refused while another operation runs and fails
// without a connection.
bool KVColorimeter::positionAperture()
{
    Meter::BusyHelper guard(this);
    if (m_parts->exchange().refuseWhenBusy(guard) || !m_parts->session().verifyConnect())
        return false;
    return m_parts->readings().setApertureToPosition();
}

bool KVColorimeter::homeAperture()
{
    Meter::BusyHelper guard(this);
    m_parts->exchange().refuseWhenBusy(guard);
    return false;
}

short KVColorimeter::bandwidthCount() const
{
    return m_parts->session().config()->bandwidthCount();
}
QString KVColorimeter::bandwidthName(short index) const
{
    return nameOf(m_parts->session().config()->bandwidths(), index);
}
QString KVColorimeter::bandwidthNames() const
{
    return namesOf(m_parts->session().config()->bandwidths()).join(QStringLiteral(", "));
}
short KVColorimeter::bandwidthId(short index) const
{
    return idOf(m_parts->session().config()->bandwidths(), index);
}
short KVColorimeter::accessoryCount() const
{
    return m_parts->session().config()->accessoryCount();
}
QString KVColorimeter::accessoryName(short index) const
{
    return nameOf(m_parts->session().config()->accessories(), index);
}
QString KVColorimeter::accessoryNames() const
{
    return namesOf(m_parts->session().config()->accessories()).join(QStringLiteral(", "));
}
short KVColorimeter::accessoryId(short index) const
{
    return idOf(m_parts->session().config()->accessories(), index);
}

// An index without an accessory gives NoAccessoryType. The two mode getters below use the value -1
// for that case, so callers should test for it before using the result as a type.
Colorimeter::AccessoryType KVColorimeter::accessoryType(short index) const
{
    auto *accessory = elementAt(m_parts->session().config()->accessories(), index);
    return accessory ? accessory->type() : Colorimeter::NoAccessoryType;
}

Spectrane::RadiometricType KVColorimeter::accessoryRadiometricMode(short index) const
{
    auto *accessory = elementAt(m_parts->session().config()->accessories(), index);
    return accessory ? accessory->radiometricType() : Spectrane::RadiometricType(-1);
}

Spectrane::PhotometricType KVColorimeter::accessoryPhotometricMode(short index) const
{
    auto *accessory = elementAt(m_parts->session().config()->accessories(), index);
    return accessory ? accessory->photometricType() : Spectrane::PhotometricType(-1);
}

short KVColorimeter::primaryAccessoryCount() const
{
    return short(m_parts->session().config()->primaryAccessories().size());
}
QString KVColorimeter::primaryAccessoryName(short index) const
{
    return nameOf(m_parts->session().config()->primaryAccessories(), index);
}
short KVColorimeter::primaryAccessoryId(short index) const
{
    return idOf(m_parts->session().config()->primaryAccessories(), index);
}

// Compares the identifier in the setup with the list of primary accessories only, so the result is
// a position for the primaryAccessory getters and not for accessoryName().
short KVColorimeter::currentPrimaryAccessory() const
{
    return currentIndex(m_parts->session().config()->primaryAccessories(),
                        m_parts->session().setup()->primaryAccessoryId());
}

// An index outside the list leaves the earlier choice in place.
void KVColorimeter::setPrimaryAccessory(short index)
{
    if (auto *accessory = elementAt(m_parts->session().config()->primaryAccessories(), index))
        m_parts->session().setup()->setPrimaryAccessoryId(accessory->identifierIndex());
}

Spectrane::RadiometricType KVColorimeter::primaryAccessoryRadiometricType(short index) const
{
    auto *accessory = elementAt(m_parts->session().config()->primaryAccessories(), index);
    return accessory ? accessory->radiometricType() : Spectrane::RadiometricType(-1);
}

Spectrane::PhotometricType KVColorimeter::primaryAccessoryColorimetericType(short index) const
{
    auto *accessory = elementAt(m_parts->session().config()->primaryAccessories(), index);
    return accessory ? accessory->photometricType() : Spectrane::PhotometricType(-1);
}

short KVColorimeter::addonAccessoryCount() const
{
    return short(m_parts->session().config()->addOnAccessories().size());
}
QString KVColorimeter::addonAccessoryName(short index) const
{
    return nameOf(m_parts->session().config()->addOnAccessories(), index);
}
QStringList KVColorimeter::addonAccessoryNames() const
{
    return namesOf(m_parts->session().config()->addOnAccessories());
}
short KVColorimeter::addonAccessoryId(short index) const
{
    return idOf(m_parts->session().config()->addOnAccessories(), index);
}

// Puts one add-on into a slot of the setup. The first list entry cannot be chosen this way, as
// index 0 is refused: with four add-ons, 1 to 3 are accepted. A slot or index outside its range
// changes nothing.
void KVColorimeter::setAddonAccessory(short slot, short index)
{
    if (slot < 0 || slot >= maximumAddonAccessories() || index < 1
        || index >= addonAccessoryCount())
        return;
    m_parts->session().setup()->setAddonAccessoryId(slot, addonAccessoryId(index));
}

// Replaces the whole selection. It is cleared first, so an empty list of names leaves no add-on
// enabled.
void KVColorimeter::setSelectedAddonAccessories(QStringList const &names)
{
    KVSetup *setup = m_parts->session().setup();
    setup->clearAddonAccessories();
    auto const addOns = m_parts->session().config()->addOnAccessories();
    // Counts names, not matches. With room for two and the names A, X and B, where X is unknown,
    // only A is enabled: X uses up the second turn.
    int const turns = qMin<int>(maximumAddonAccessories(), names.size());
    for (int k = 0; k < turns; ++k) {
        for (auto const &accessory : addOns) {
            if (accessory && accessory->name() == names.at(k)) {
                setup->setAddonAccessoryEnabled(accessory->identifierIndex(), true);
                // Ends the search at the first accessory of that name, so of two with the same
                // name only the first is enabled.
                break;
            }
        }
    }
}

// The names come in the order of the configuration, which may differ from the order given to
// setSelectedAddonAccessories().
QStringList KVColorimeter::selectedAddonAccessoryNames() const
{
    QStringList names;
    for (auto const &accessory : m_parts->session().config()->addOnAccessories()) {
        if (accessory
            && m_parts->session().setup()->isAddonAccessoryEnabled(accessory->identifierIndex()))
            names << accessory->name();
    }
    return names;
}

Spectrane::RadiometricType KVColorimeter::addonAccessoryRadiometricType(short index) const
{
    auto *accessory = elementAt(m_parts->session().config()->addOnAccessories(), index);
    return accessory ? accessory->radiometricType() : Spectrane::RadiometricType(-1);
}

Spectrane::PhotometricType KVColorimeter::addonAccessoryColorimetericType(short index) const
{
    auto *accessory = elementAt(m_parts->session().config()->addOnAccessories(), index);
    return accessory ? accessory->photometricType() : Spectrane::PhotometricType(-1);
}

// Goes by identifier and needs no slot. Index 0 is accepted here, in contrast to
// setAddonAccessory().
void KVColorimeter::setAddonAccessoryEnabled(short index, bool enabled)
{
    if (elementAt(m_parts->session().config()->addOnAccessories(), index))
        m_parts->session().setup()->setAddonAccessoryEnabled(addonAccessoryId(index), enabled);
}

// An index outside the list answers false before the setup is asked, so the -1 that stands for a
// missing element is not looked up as an identifier.
bool KVColorimeter::isAddonAccessoryEnabled(short index) const
{
    return elementAt(m_parts->session().config()->addOnAccessories(), index)
        && m_parts->session().setup()->isAddonAccessoryEnabled(addonAccessoryId(index));
}

void KVColorimeter::clearAddonAccessories()
{
    m_parts->session().setup()->clearAddonAccessories();
}

short KVColorimeter::rangeCount(Colorimeter::SensorId sensor) const
{
    return short(m_parts->session().config()->ranges(sensor).size());
}
QString KVColorimeter::rangeName(short index, Colorimeter::SensorId sensor) const
{
    return nameOf(m_parts->session().config()->ranges(sensor), index);
}

// Ranges belong to a sensor, so the list and the stored identifier must be taken for the same one.
short KVColorimeter::currentRange(Colorimeter::SensorId sensor) const
{
    return currentIndex(m_parts->session().config()->ranges(sensor),
                        m_parts->session().setup()->rangeId(sensor));
}

void KVColorimeter::setRange(short index, Colorimeter::SensorId sensor)
{
    if (auto *range = elementAt(m_parts->session().config()->ranges(sensor), index))
        m_parts->session().setup()->setRangeId(range->identifierIndex(), sensor);
}

// Is -1 for a sensor without ranges and 0 for one with a single range; setupParameters() tests for
// that 0.
short KVColorimeter::maximumRangeIndex(Colorimeter::SensorId sensor) const
{
    return short(rangeCount(sensor) - 1);
}

// Speeds are offered only by meters of type 102. For others, and while the link is closed, the
// count is 0 and the names are empty.
short KVColorimeter::speedCount() const
{
    return meterType() == 102 ? short(m_parts->session().config()->speeds().size()) : short(0);
}
QString KVColorimeter::speedName(short index) const
{
    return meterType() == 102 ? nameOf(m_parts->session().config()->speeds(), index) : QString();
}

short KVColorimeter::currentSpeed() const
{
    // Answers 0 here and not -1. The value -1 is left for a 102 meter whose stored speed is not in
    // its list.
    if (meterType() != 102)
        return 0;
    return currentIndex(m_parts->session().config()->speeds(),
                        m_parts->session().setup()->speedId());
}

void KVColorimeter::setSpeed(short index)
{
    // The setup is left alone on meters without speeds.
    if (meterType() != 102)
        return;
    if (auto *speed = elementAt(m_parts->session().config()->speeds(), index))
        m_parts->session().setup()->setSpeedId(speed->identifierIndex());
}

// The mode, sync, average and exposure accessors from here on work on the setup record, while
// limits such as maximumSyncFrequency() come from the configuration. The setters do not compare a
// value with those limits themselves.
Colorimeter::ColorimeterMode KVColorimeter::colorimeterMode() const
{
    return m_parts->session().setup()->colorimeterMode();
}
void KVColorimeter::setColorimeterMode(Colorimeter::ColorimeterMode mode)
{
    m_parts->session().setup()->setColorimeterMode(mode);
}
Colorimeter::RangeMode KVColorimeter::rangeMode(Colorimeter::SensorId sensor) const
{
    return m_parts->session().setup()->rangeMode(sensor);
}
void KVColorimeter::setRangeMode(Colorimeter::RangeMode mode, Colorimeter::SensorId sensor)
{
    m_parts->session().setup()->setRangeMode(mode, sensor);
}
Colorimeter::ViewShutterMode KVColorimeter::viewShutterMode() const
{
    return m_parts->session().setup()->viewShutterMode();
}
Colorimeter::SyncMode KVColorimeter::syncMode() const
{
    return m_parts->session().setup()->syncMode();
}
void KVColorimeter::setSyncMode(Colorimeter::SyncMode mode)
{
    m_parts->session().setup()->setSyncMode(mode);
}
double KVColorimeter::syncFrequency() const
{
    return m_parts->session().setup()->syncFrequency();
}
void KVColorimeter::setSyncFrequency(double frequency)
{
    m_parts->session().setup()->setSyncFrequency(frequency);
}
double KVColorimeter::minimumSyncFrequency() const
{
    return m_parts->session().config()->minimumSyncFrequency(0, Colorimeter::PrimarySensor);
}
double KVColorimeter::maximumSyncFrequency() const
{
    return m_parts->session().config()->maximumSyncFrequency(0, Colorimeter::PrimarySensor);
}
bool KVColorimeter::supportsAutoSync() const
{
    return m_parts->session().config()->supportsAutoSync(Colorimeter::PrimarySensor);
}
short KVColorimeter::average() const
{
    return m_parts->session().setup()->average();
}
void KVColorimeter::setAverage(short average)
{
    m_parts->session().setup()->setAverage(average);
}
short KVColorimeter::minimumAverage() const
{
    return m_parts->session().config()->minimumAverage(Colorimeter::PrimarySensor);
}
short KVColorimeter::maximumAverage() const
{
    return m_parts->session().config()->maximumAverage(Colorimeter::PrimarySensor);
}
double KVColorimeter::exposure(Colorimeter::FilterType filter, Colorimeter::SensorId sensor) const
{
    return m_parts->session().setup()->exposure(filter, sensor);
}

void KVColorimeter::setExposure(Colorimeter::FilterType filter, double exposure,
                                Colorimeter::SensorId sensor)
{
    m_parts->session().setup()->setExposure(filter, exposure, sensor);
}

// The forms without a filter read and write the exposure of the photopic filter. Exposures of
// other filters need the forms that name one.
double KVColorimeter::exposure(Colorimeter::SensorId sensor) const
{
    return m_parts->session().setup()->exposure(Colorimeter::PhotopicFilter, sensor);
}
void KVColorimeter::setExposure(double exposure, Colorimeter::SensorId sensor)
{
    m_parts->session().setup()->setExposure(Colorimeter::PhotopicFilter, exposure, sensor);
}
double KVColorimeter::minimumExposure(Colorimeter::SensorId sensor) const
{
    return m_parts->session().config()->minimumExposureTime(0, sensor);
}
double KVColorimeter::maximumExposure(Colorimeter::SensorId sensor) const
{
    return m_parts->session().config()->maximumExposureTime(0, sensor);
}

// Both conditions must hold: one of the three models listed here, and a version that passes the
// check with 1 and 26.
bool KVColorimeter::supportsMaximumAdaptiveExposure() const
{
    QByteArray const name = model();
    if (name != "KV-410" && name != "KV-510" && name != "KV-430")
        return false;
    return m_parts->session().checkVersion(1, 26);
}

double KVColorimeter::maximumAdaptiveExposure(Colorimeter::SensorId sensor) const
{
    return m_parts->session().setup()->maximumAdaptiveExposure(sensor);
}

void KVColorimeter::setMaximumAdaptiveExposure(double exposure, Colorimeter::SensorId sensor)
{
    m_parts->session().setup()->setMaximumAdaptiveExposure(exposure, sensor);
}

Colorimeter::ExposureMode KVColorimeter::exposureMode(Colorimeter::SensorId sensor) const
{
    return m_parts->session().setup()->exposureMode(sensor);
}
void KVColorimeter::setExposureMode(Colorimeter::ExposureMode mode, Colorimeter::SensorId sensor)
{
    m_parts->session().setup()->setExposureMode(mode, sensor);
}
Colorimeter::SensorHeaterMode KVColorimeter::sensorHeaterMode() const
{
    return m_parts->session().setup()->sensorHeaterMode();
}
void KVColorimeter::setSensorHeaterMode(Colorimeter::SensorHeaterMode mode)
{
    m_parts->session().setup()->setSensorHeaterMode(mode);
}
bool KVColorimeter::meterEmulationEnabled() const
{
    return m_parts->session().config()->meterEmulationEnabled();
}

// Type 101 qualifies whatever its version, type 102 only when the version check passes. With the
// link closed the type is -1 and the answer is false.
bool KVColorimeter::supportsUserCorrection() const
{
    short const type = meterType();
    return (type == 102 && m_parts->session().checkVersion(1, 40)) || type == 101;
}

Colorimeter::UserCorrectionMode KVColorimeter::userCorrectionMode() const
{
    return m_parts->session().setup()->userCorrectionMode();
}
void KVColorimeter::setUserCorrectionMode(Colorimeter::UserCorrectionMode mode)
{
    m_parts->session().setup()->setUserCorrectionMode(mode);
}
unsigned short KVColorimeter::supportedMatrixVersion() const
{
    return m_parts->session().config()->supportedMatrixVersion();
}

} // namespace Tovani

namespace Tovani {

// Builds the rows of a settings summary, each a translated label with its value as text. It only
// reads; the order of the calls is the order of the rows. Which rows appear depends on the meter
// type: type 102 shows a speed in place of a range and has no row for the user calibration.
QList<QPair<QString, QString>> KVColorimeter::setupParameters() const
{
    short const type = meterType();
    short const primary = currentPrimaryAccessory();
    short const range = currentRange(Colorimeter::PrimarySensor);
    short const speed = currentSpeed();
    // Taken here for the exposure row, where 0 tells that the meter has just one range.
    short const highestRange = maximumRangeIndex(Colorimeter::PrimarySensor);
    double const minimum = minimumExposure(Colorimeter::PrimarySensor);
    Colorimeter::ExposureMode const exposureChoice = exposureMode(Colorimeter::PrimarySensor);
    bool const automaticExposure = exposureChoice == Colorimeter::AutomaticExposure;

    QList<QPair<QString, QString>> parameters;
    parameters.append({ tr("Accessories"), accessoryNames() });
    if (type == 102)
        parameters.append({ tr("Speed"), speedName(speed) });
    else if (automaticExposure)
        parameters.append({ tr("Range"), tr("Automatic") });
    else
        parameters.append({ tr("Range"), rangeName(range, Colorimeter::PrimarySensor) });

    if (automaticExposure) {
        parameters.append({ tr("Exposure"), tr("Automatic") });
    } else {
        // A meter that is not of type 102 and has a single range is shown with its minimum
        // exposure; in the other cases the exposure from the setup is shown.
        double const seconds
            = type == 102 || highestRange != 0 ? exposure(Colorimeter::PrimarySensor) : minimum;
        parameters.append(
            { tr("Exposure"),
              tr("%1 msec(s).").arg(Numbers::TypedNumber::numberText(1000.0 * seconds, 'g', 6)) });
    }

    // Switched as an integer because the modes are told apart by number here, including -1. A mode
    // not listed adds no row.
    switch (int(syncMode())) {
    case -1:
        parameters.append({ tr("Sync"), tr("None") });
        break;
    case 0:
        parameters.append({ tr("Sync"), tr("Automatic") });
        break;
    // The one mode whose row shows the frequency from the setup, with two decimals.
    case 1:
        parameters.append(
            { tr("Sync"),
              tr("%1 Hz.").arg(Numbers::TypedNumber::numberText(syncFrequency(), 'f', 2)) });
        break;
    case 2:
        parameters.append({ tr("Sync"), tr("NTSC") });
        break;
    case 3:
        parameters.append({ tr("Sync"), tr("PAL") });
        break;
    case 4:
        parameters.append({ tr("Sync"), tr("CINEMA") });
        break;
    default:
        break;
    }

    // The average setting is shown under this label. With %n the translation can choose a plural
    // form by the number.
    parameters.append({ tr("Exposure Multiplier"), tr("%n", nullptr, average()) });

    if (type != 102) {
        switch (int(userCorrectionMode())) {
        case -1:
            parameters.append({ tr("User Calibration"), QStringLiteral("Disabled") });
            break;
        case 0: {
            QString name;
            // Without a primary accessory there is nothing to look up, so the index is made -1 and
            // the name stays empty. The row then reads "Matrix []".
            short const current = primary < 0 ? short(-1) : currentMatrixCorrection(primary);
            if (current >= 0) {
                QSharedPointer<Spectrane::RMatrix> const matrix
                    = matrixCorrection(primary, current);
                // An index that is set but leads to no matrix shows "NA", which keeps it apart
                // from the empty name of "nothing selected".
                name = matrix ? matrix->name() : tr("NA");
            }
            parameters.append({ tr("User Calibration"), tr("Matrix [%1]").arg(name) });
            break;
        }
        // Works like the matrix case above, with the match correction selected in the setup.
        case 1: {
            QString name;
            short const current = primary < 0 ? short(-1) : currentMatchCorrection(primary);
            if (current >= 0) {
                QSharedPointer<Spectrane::MatchCorrection> const match
                    = matchCorrection(primary, current);
                name = match ? match->name() : tr("NA");
            }
            parameters.append({ tr("User Calibration"), tr("Match [%1]").arg(name) });
            break;
        }
        default:
            break;
        }
    }
    return parameters;
}

// Sensitivity, emulation and temporal settings: fields of the setup and of
// the configuration; nothing is sent here.

Colorimeter::SensitivityMode KVColorimeter::sensitivityMode() const
{
    return m_parts->session().setup()->sensitivityMode();
}
void KVColorimeter::setSensitivityMode(Colorimeter::SensitivityMode mode)
{
    m_parts->session().setup()->setSensitivityMode(mode);
}
Colorimeter::MeterEmulation KVColorimeter::meterEmulation() const
{
    return m_parts->session().setup()->meterEmulation();
}
void KVColorimeter::setMeterEmulation(Colorimeter::MeterEmulation emulation)
{
    m_parts->session().setup()->setMeterEmulation(emulation);
}
QString KVColorimeter::meterEmulationDescription(Colorimeter::MeterEmulation emulation) const
{
    return convertToMeterEmulationDescription(emulation);
}
Colorimeter::TemporalMode KVColorimeter::temporalMode() const
{
    return m_parts->session().setup()->temporalMode();
}
void KVColorimeter::setTemporalMode(Colorimeter::TemporalMode mode)
{
    m_parts->session().setup()->setTemporalMode(mode);
}
double KVColorimeter::temporalSamplingRate() const
{
    return m_parts->session().setup()->temporalSamplingRate();
}
void KVColorimeter::setTemporalSamplingRate(double rate)
{
    m_parts->session().setup()->setTemporalSamplingRate(rate);
}
double KVColorimeter::minimumTemporalSamplingRate() const
{
    return m_parts->session().config()->minimumTemporalSamplingRate();
}
double KVColorimeter::maximumTemporalSamplingRate() const
{
    return m_parts->session().config()->maximumTemporalSamplingRate();
}
Colorimeter::TemporalFilterMode KVColorimeter::temporalFilterMode() const
{
    return m_parts->session().setup()->temporalFilterMode();
}
void KVColorimeter::setTemporalFilterMode(Colorimeter::TemporalFilterMode mode)
{
    m_parts->session().setup()->setTemporalFilterMode(mode);
}
double KVColorimeter::maximumFlickerSearchFrequency() const
{
    return m_parts->session().setup()->maximumFlickerSearchFrequency();
}
void KVColorimeter::setMaximumFlickerSearchFrequency(double frequency)
{
    m_parts->session().setup()->setMaximumFlickerSearchFrequency(frequency);
}

// The corrections the editors change, and the colour tables

QList<QSharedPointer<Spectrane::RMatrix>> KVColorimeter::matrixCorrections(short accessory) const
{
    return m_corrections->matrixCorrections(accessory);
}
void KVColorimeter::setMatrixCorrections(short accessory,
                                         QList<QSharedPointer<Spectrane::RMatrix>> const &matrices)
{
    m_corrections->setMatrixCorrections(accessory, matrices);
}
short KVColorimeter::matrixCorrectionCount(short accessory) const
{
    return m_corrections->matrixCorrectionCount(accessory);
}
QSharedPointer<Spectrane::RMatrix> KVColorimeter::matrixCorrection(short accessory,
                                                                   short index) const
{
    return m_corrections->matrixCorrection(accessory, index);
}
void KVColorimeter::setMatrixCorrection(short accessory, short index,
                                        Spectrane::RMatrix const &matrix)
{
    m_corrections->setMatrixCorrection(accessory, index, matrix);
}
// The setup keeps one selected matrix for the meter, so the accessory is not used. The matrices
// themselves are kept by accessory.
short KVColorimeter::currentMatrixCorrection(short) const
{
    return m_parts->session().setup()->matrixCorrection();
}

// Only selects a matrix by its index in the setup. The overload with an RMatrix argument is the
// one that changes a matrix, so the number of arguments decides between choosing and editing.
void KVColorimeter::setMatrixCorrection(short, short index) const
{
    m_parts->session().setup()->setMatrixCorrection(index);
}

short KVColorimeter::matchCorrectionCount(short accessory) const
{
    return m_corrections->matchCorrectionCount(accessory);
}
short KVColorimeter::currentMatchCorrection(short) const
{
    return m_parts->session().setup()->matchCorrection();
}

// Selects the match correction in the setup; the overload with a MatchCorrection argument changes
// the correction itself. As with the matrices, the accessory is not used.
void KVColorimeter::setMatchCorrection(short, short index) const
{
    m_parts->session().setup()->setMatchCorrection(index);
}

short KVColorimeter::maximumMatchCorrectionCount() const
{
    return m_corrections->maximumMatchCorrectionCount();
}
// The accessory is not passed on, here and in the other match and spectral match accessors except
// matchCorrectionCount(), so they give the same list for different accessories.
QList<QSharedPointer<Spectrane::MatchCorrection>> KVColorimeter::matchCorrections(short) const
{
    return m_corrections->matchCorrections();
}
void KVColorimeter::setMatchCorrections(
    short, QList<QSharedPointer<Spectrane::MatchCorrection>> const &list)
{
    m_corrections->setMatchCorrections(list);
}
QSharedPointer<Spectrane::MatchCorrection> KVColorimeter::matchCorrection(short, short index) const
{
    return m_corrections->matchCorrection(index);
}
void KVColorimeter::setMatchCorrection(short, short index,
                                       Spectrane::MatchCorrection const &correction)
{
    m_corrections->setMatchCorrection(index, correction);
}
QList<QSharedPointer<Spectrane::SpectralMatchCorrection>>
KVColorimeter::spectralMatchCorrections(short) const
{
    return m_corrections->spectralMatchCorrections();
}
void KVColorimeter::setSpectralMatchCorrections(
    short, QList<QSharedPointer<Spectrane::SpectralMatchCorrection>> const &list)
{
    m_corrections->setSpectralMatchCorrections(list);
}
QSharedPointer<Spectrane::SpectralMatchCorrection>
KVColorimeter::spectralMatchCorrection(short, short index) const
{
    return m_corrections->spectralMatchCorrection(index);
}
void KVColorimeter::setSpectralMatchCorrection(short, short,
                                               Spectrane::SpectralMatchCorrection const &)
{
    // One slot alone is not written: the slots are written together by
    // setSpectralMatchCorrections.
}

// Sent by saveCorrection().
float KVColorimeter::overallFactor() const
{
    return m_parts->records().overallFactor();
}
// Changes the head correction in the records. The image from before the edit is what
// saveCorrection() later uses to see that there is something to write.
void KVColorimeter::setOverallFactor(float factor)
{
    m_parts->records().setOverallFactor(factor);
}

// Reserved to type 102 with a version that passes the check. It is false while the link is closed,
// as the type is then -1.
bool KVColorimeter::supportsUserColorMatchingFunctions() const
{
    return meterType() == 102 && m_parts->session().checkVersion(1, 25);
}
short KVColorimeter::maximumUserColorMatchingFunctions() const
{
    return short(m_parts->colourTables().maxUserColorMatchingFunctions());
}
QString KVColorimeter::userColorMatchingFunctionName(short index) const
{
    return m_parts->colourTables().userColorMatchingFunctionName(index);
}
// Asks the colour tables for a download on each call, so a caller that needs the function
// repeatedly should keep the result. When none comes back, a default-constructed function is
// returned, which callers must be ready for.
Spectrane::ColorMatchingFunction KVColorimeter::userColorMatchingFunction(short index) const
{
    auto const function = m_parts->colourTables().downloadUserColorMatchingFunction(index);
    return function ? *function : Spectrane::ColorMatchingFunction();
}
void KVColorimeter::setUserColorMatchingFunction(short index,
                                                 Spectrane::ColorMatchingFunction const &function)
{
    m_parts->colourTables().uploadUserColorMatchingFunction(index, function);
}
QList<Spectrane::ColorMatchingFunction> KVColorimeter::userColorMatchingFunctions() const
{
    return m_parts->colourTables().userColorMatchingFunctions();
}
QSharedPointer<Colorimeter::ICIEData> KVColorimeter::referenceCIEData(short index) const
{
    return m_parts->colourTables().referenceCIEData(index);
}
void KVColorimeter::setReferenceCIEData(short index, QSharedPointer<Colorimeter::ICIEData> data)
{
    m_parts->colourTables().uploadReferenceCIEData(index, data);
}

} // namespace Tovani
