/*
 * Collects the images that calibration steps want to write, without sending anything itself: each
 * entry in `writes` holds an image together with closures that upload it, put bytes into the
 * layer's own record and read the held image again. A step is expected to call remember() on a
 * record before changing it, then one of the write methods while the record still holds the new
 * bytes. add() relies on that order to find the image the change started from. undo() puts the
 * remembered records back. The closures and restores keep raw pointers, so the layer and the
 * remembered records must outlive their use.
 */
#include "calibrationstage.h"

#include <tovani/commands/kvmeterparts.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvsystemcorrection.h>

#include <meter/imetercorrection.h>

#include <QCoreApplication>

#include <algorithm>

namespace Tovani {

namespace {

// An image on its way to the meter, in the form the uploads take.
class StagedImage : public Meter::IMeterCorrection
{
public:
    // Keeps its own QByteArray, so the object can live on the stack of an upload closure. Serial
    // number and model are left empty, because the closures have only the image bytes to give.
    explicit StagedImage(QByteArray image)
        : m_image(std::move(image))
    { }
    bool isEmpty() const override { return m_image.isEmpty(); }
    QByteArray data() const override { return m_image; }
    QByteArray serialNumber() const override { return QByteArray(); }
    QByteArray model() const override { return QByteArray(); }

private:
    QByteArray m_image;
};

// Uses the translation context that CalibrationCommit declares for its own tr() calls, so both
// find their texts under one context; another string here would leave these names untranslated.
QString stageText(char const *text)
{
    return QCoreApplication::translate("Tovani::CalibrationCommit", text);
}

} // namespace

CalibrationStage::CalibrationStage(KVMeterParts *layer)
    : m_layer(layer)
{ }

// Has to run before the step changes the record, since the bytes are copied at this moment. The
// same copy serves undo() and the search for the starting image. A null record is ignored.
void CalibrationStage::remember(Meter::IMeterCorrectionEditor *record)
{
    if (!record)
        return;
    QByteArray const before = record->data();
    m_restores.append([record, before] { record->setData(before); });
    m_remembered.append(qMakePair(record, before));
}

// Finds the remembered record whose present data equals `image` and returns what it held when
// remembered. Empty means that no record matches, so the write has no starting image to compare
// with.
QByteArray CalibrationStage::startedFromOf(QByteArray const &image) const
{
    // Each step writes what a record it remembered holds after its change.
    for (int i = m_remembered.size() - 1; i >= 0; --i) {
        if (m_remembered.at(i).first->data() == image)
            return m_remembered.at(i).second;
    }
    return QByteArray();
}

// Completes an entry with the two parts the write methods leave blank, `startedFrom` and
// `readHeld`. `heldKind` must be the integer value of a HeldImage, as it is cast straight back.
void CalibrationStage::add(Write write, int heldKind, short index)
{
    // Looked up now and not when the write is carried out, because a later step may change the
    // record again and the image would no longer match.
    write.startedFrom = startedFromOf(write.image);
    KVMeterParts *layer = m_layer;
    auto const kind = KVImageTransfers::HeldImage(heldKind);
    write.readHeld = [layer, kind, index](QByteArray &image) {
        return layer->transfers().readHeldImage(kind, index, image);
    };
    writes.append(write);
}

// Runs the restores newest first, so a record remembered as A and then as B is set to B and ends
// at A. Each restore is removed as it runs, which makes a second call do nothing. `writes` keeps
// its entries.
void CalibrationStage::undo()
{
    while (!m_restores.isEmpty())
        m_restores.takeLast()();
}

// Indexes count from 0 but the names count from 1, so index 0 with "kvape" gives "aperture
// correction 1". Kinds without a number ignore the index.
QString CalibrationStage::imageName(QString const &extension, short index)
{
    if (extension == QLatin1String("kvsystem"))
        return stageText("head correction");
    if (extension == QLatin1String("kvchroma"))
        return stageText("chromaticity correction");
    if (extension == QLatin1String("kvacc"))
        return stageText("accessory correction %1").arg(index + 1);
    if (extension == QLatin1String("kvape"))
        return stageText("aperture correction %1").arg(index + 1);
    if (extension == QLatin1String("kvref"))
        return stageText("reference data");
    if (extension == QLatin1String("kvmatch"))
        return stageText("spectral match correction %1").arg(index + 1);
    if (extension == QLatin1String("kvsetup"))
        return stageText("setup");
    // Reached by "kvwave" and equally by any extension not tested above, so a new kind needs its
    // own branch or it is named as a wavelength correction.
    return stageText("wavelength correction %1").arg(index + 1);
}

// Maps the kind to its extension and leaves the wording to the other overload, so both give the
// same name for one image.
QString CalibrationStage::imageName(KVImageTransfers::HeldImage kind, short index)
{
    switch (kind) {
    case KVImageTransfers::HeldImage::Head:
        return imageName(QStringLiteral("kvsystem"), index);
    case KVImageTransfers::HeldImage::Chromaticity:
        return imageName(QStringLiteral("kvchroma"), index);
    case KVImageTransfers::HeldImage::Accessory:
        return imageName(QStringLiteral("kvacc"), index);
    case KVImageTransfers::HeldImage::Aperture:
        return imageName(QStringLiteral("kvape"), index);
    case KVImageTransfers::HeldImage::Reference:
        return imageName(QStringLiteral("kvref"), index);
    case KVImageTransfers::HeldImage::SpectralMatch:
        return imageName(QStringLiteral("kvmatch"), index);
    case KVImageTransfers::HeldImage::Setup:
        return imageName(QStringLiteral("kvsetup"), index);
    case KVImageTransfers::HeldImage::Wavelength:
        break;
    }
    return imageName(QStringLiteral("kvwave"), index);
}

// The initialiser is positional: name, image, copy name, upload, store, the two parts add() fills
// in, and a function that rewrites bytes into the record's own form.
void CalibrationStage::writeHeadCorrection(QByteArray const &image, QString const &copyName)
{
    KVMeterParts *layer = m_layer;
    add({ imageName(QStringLiteral("kvsystem"), 0),
          image,
          copyName,
          [layer](QByteArray const &bytes) {
              KVSystemCorrection record(bytes);
              return layer->records().uploadHeadCorrection(&record);
          },
          [layer](QByteArray const &bytes) {
              // The record is fetched when the closure runs, not when the write is staged, and
              // nothing is stored if the layer has none then.
              if (QSharedPointer<KVSystemCorrection> const head = layer->records().headCorrection())
                  head->setData(bytes);
          },
          QByteArray(),
          {},
          // Each emulation block's size and kind words are the record's.
          [](QByteArray const &bytes) {
              // Passes the bytes through a blank record and takes back what that record holds, so
              // that two images can be compared in the same form. Bytes the record refuses give an
              // empty result.
              KVSystemCorrection record { QByteArray() };
              return record.setData(bytes) ? record.data() : QByteArray();
          } },
        int(KVImageTransfers::HeldImage::Head), 0);
}

// Follows the same path as the head correction, but leaves the last function unset, so no
// rewritten form is offered for these bytes.
void CalibrationStage::writeChromaticityCorrection(QByteArray const &image, QString const &copyName)
{
    KVMeterParts *layer = m_layer;
    add({ imageName(QStringLiteral("kvchroma"), 0),
          image,
          copyName,
          [layer](QByteArray const &bytes) {
              KVChromaticityCorrection record(bytes);
              return layer->records().uploadChromaticityCorrection(&record);
          },
          [layer](QByteArray const &bytes) {
              if (QSharedPointer<KVChromaticityCorrection> const chromaticity
                  = layer->records().chromaticityCorrection())
                  chromaticity->setData(bytes);
          },
          QByteArray(),
          {},
          {} },
        int(KVImageTransfers::HeldImage::Chromaticity), 0);
}

// `index` is captured by value in both closures and also goes to add(), so upload, store and
// reading back address the same correction.
void CalibrationStage::writeWavelengthCorrection(short index, QByteArray const &image,
                                                 QString const &copyName)
{
    KVMeterParts *layer = m_layer;
    add({ imageName(QStringLiteral("kvwave"), index),
          image,
          copyName,
          [layer, index](QByteArray const &bytes) {
              StagedImage const record(bytes);
              return layer->elements().uploadWavelengthCorrection(index, &record);
          },
          [layer, index](QByteArray const &bytes) {
              layer->elements().storeWavelengthCorrection(index, bytes);
          },
          QByteArray(),
          {},
          {} },
        int(KVImageTransfers::HeldImage::Wavelength), index);
    // The wavelength calibration sets its bandwidth's record up when it
    // starts (serial number, nominal wavelengths, pixel counts), before a
    // step remembers it: that record is no copy of what the meter holds,
    // and there is nothing to compare the meter's image with.
    writes.last().startedFrom.clear();
}

// Unlike the wavelength write, this keeps the `startedFrom` that add() finds, so the record must
// have been remembered before the step changed it for a comparison to be possible.
void CalibrationStage::writeApertureCorrection(short index, QByteArray const &image,
                                               QString const &copyName)
{
    KVMeterParts *layer = m_layer;
    add({ imageName(QStringLiteral("kvape"), index),
          image,
          copyName,
          [layer, index](QByteArray const &bytes) {
              StagedImage const record(bytes);
              return layer->elements().uploadApertureCorrection(index, &record);
          },
          [layer, index](QByteArray const &bytes) {
              layer->elements().storeApertureCorrection(index, bytes);
          },
          QByteArray(),
          {},
          {} },
        int(KVImageTransfers::HeldImage::Aperture), index);
}

// Works as the aperture write does, with the accessory calls and kind; the kind given to add()
// must agree with the upload, or another image would be read back.
void CalibrationStage::writeAccessoryCorrection(short index, QByteArray const &image,
                                                QString const &copyName)
{
    KVMeterParts *layer = m_layer;
    add({ imageName(QStringLiteral("kvacc"), index),
          image,
          copyName,
          [layer, index](QByteArray const &bytes) {
              StagedImage const record(bytes);
              return layer->elements().uploadAccessoryCorrection(index, &record);
          },
          [layer, index](QByteArray const &bytes) {
              layer->elements().storeAccessoryCorrection(index, bytes);
          },
          QByteArray(),
          {},
          {} },
        int(KVImageTransfers::HeldImage::Accessory), index);
}

} // namespace Tovani
