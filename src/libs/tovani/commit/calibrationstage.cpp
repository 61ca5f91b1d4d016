#include "calibrationstage.h"

#include <tovani/commands/kvcommandlayer.h>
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

QString stageText(char const *text)
{
    return QCoreApplication::translate("Tovani::CalibrationCommit", text);
}

} // namespace

CalibrationStage::CalibrationStage(KVCommandLayer *layer)
    : m_layer(layer)
{ }

void CalibrationStage::remember(Meter::Internal::IMeterCorrectionEditor *record)
{
    if (!record)
        return;
    QByteArray const before = record->data();
    m_restores.append([record, before] { record->setData(before); });
    m_remembered.append(qMakePair(record, before));
}

QByteArray CalibrationStage::startedFromOf(QByteArray const &image) const
{
    // Each step writes what a record it remembered holds after its change.
    for (int i = m_remembered.size() - 1; i >= 0; --i) {
        if (m_remembered.at(i).first->data() == image)
            return m_remembered.at(i).second;
    }
    return QByteArray();
}

void CalibrationStage::add(Write write, int heldKind, short index)
{
    write.startedFrom = startedFromOf(write.image);
    KVCommandLayer *layer = m_layer;
    auto const kind = KVCommandLayer::HeldImage(heldKind);
    write.readHeld = [layer, kind, index](QByteArray &image) {
        return layer->readHeldImage(kind, index, image);
    };
    writes.append(write);
}

void CalibrationStage::undo()
{
    while (!m_restores.isEmpty())
        m_restores.takeLast()();
}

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
    return stageText("wavelength correction %1").arg(index + 1);
}

QString CalibrationStage::imageName(KVCommandLayer::HeldImage kind, short index)
{
    switch (kind) {
    case KVCommandLayer::HeldImage::Head:
        return imageName(QStringLiteral("kvsystem"), index);
    case KVCommandLayer::HeldImage::Chromaticity:
        return imageName(QStringLiteral("kvchroma"), index);
    case KVCommandLayer::HeldImage::Accessory:
        return imageName(QStringLiteral("kvacc"), index);
    case KVCommandLayer::HeldImage::Aperture:
        return imageName(QStringLiteral("kvape"), index);
    case KVCommandLayer::HeldImage::Reference:
        return imageName(QStringLiteral("kvref"), index);
    case KVCommandLayer::HeldImage::SpectralMatch:
        return imageName(QStringLiteral("kvmatch"), index);
    case KVCommandLayer::HeldImage::Setup:
        return imageName(QStringLiteral("kvsetup"), index);
    case KVCommandLayer::HeldImage::Wavelength:
        break;
    }
    return imageName(QStringLiteral("kvwave"), index);
}

void CalibrationStage::writeHeadCorrection(QByteArray const &image, QString const &copyName)
{
    KVCommandLayer *layer = m_layer;
    add({ imageName(QStringLiteral("kvsystem"), 0),
          image,
          copyName,
          [layer](QByteArray const &bytes) {
              KVSystemCorrection record(bytes);
              return layer->uploadHeadCorrection(&record);
          },
          [layer](QByteArray const &bytes) {
              if (QSharedPointer<KVSystemCorrection> const head = layer->headCorrection())
                  head->setData(bytes);
          },
          QByteArray(),
          {},
          // Each emulation block's size and kind words are the record's.
          [](QByteArray const &bytes) {
              KVSystemCorrection record { QByteArray() };
              return record.setData(bytes) ? record.data() : QByteArray();
          } },
        int(KVCommandLayer::HeldImage::Head), 0);
}

void CalibrationStage::writeChromaticityCorrection(QByteArray const &image, QString const &copyName)
{
    KVCommandLayer *layer = m_layer;
    add({ imageName(QStringLiteral("kvchroma"), 0),
          image,
          copyName,
          [layer](QByteArray const &bytes) {
              KVChromaticityCorrection record(bytes);
              return layer->uploadChromaticityCorrection(&record);
          },
          [layer](QByteArray const &bytes) {
              if (QSharedPointer<KVChromaticityCorrection> const chromaticity
                  = layer->chromaticityCorrection())
                  chromaticity->setData(bytes);
          },
          QByteArray(),
          {},
          {} },
        int(KVCommandLayer::HeldImage::Chromaticity), 0);
}

void CalibrationStage::writeWavelengthCorrection(short index, QByteArray const &image,
                                                 QString const &copyName)
{
    KVCommandLayer *layer = m_layer;
    add({ imageName(QStringLiteral("kvwave"), index),
          image,
          copyName,
          [layer, index](QByteArray const &bytes) {
              StagedImage const record(bytes);
              return layer->uploadWavelengthCorrection(index, &record);
          },
          [layer, index](QByteArray const &bytes) {
              layer->storeWavelengthCorrection(index, bytes);
          },
          QByteArray(),
          {},
          {} },
        int(KVCommandLayer::HeldImage::Wavelength), index);
    // The wavelength calibration sets its bandwidth's record up when it
    // starts (serial number, nominal wavelengths, pixel counts), before a
    // step remembers it: that record is no copy of what the meter holds,
    // and there is nothing to compare the meter's image with.
    writes.last().startedFrom.clear();
}

void CalibrationStage::writeApertureCorrection(short index, QByteArray const &image,
                                               QString const &copyName)
{
    KVCommandLayer *layer = m_layer;
    add({ imageName(QStringLiteral("kvape"), index),
          image,
          copyName,
          [layer, index](QByteArray const &bytes) {
              StagedImage const record(bytes);
              return layer->uploadApertureCorrection(index, &record);
          },
          [layer, index](QByteArray const &bytes) { layer->storeApertureCorrection(index, bytes); },
          QByteArray(),
          {},
          {} },
        int(KVCommandLayer::HeldImage::Aperture), index);
}

void CalibrationStage::writeAccessoryCorrection(short index, QByteArray const &image,
                                                QString const &copyName)
{
    KVCommandLayer *layer = m_layer;
    add({ imageName(QStringLiteral("kvacc"), index),
          image,
          copyName,
          [layer, index](QByteArray const &bytes) {
              StagedImage const record(bytes);
              return layer->uploadAccessoryCorrection(index, &record);
          },
          [layer, index](QByteArray const &bytes) {
              layer->storeAccessoryCorrection(index, bytes);
          },
          QByteArray(),
          {},
          {} },
        int(KVCommandLayer::HeldImage::Accessory), index);
}

} // namespace Tovani
