#include "editedimages.h"

#include "calibrationcommit.h"
#include "calibrationstage.h"
#include <tovani/corrections/kvsystemcorrection.h>

namespace Tovani {

EditedImages::EditedImages(KVCommandLayer *layer)
    : m_layer(layer)
{ }

QByteArray EditedImages::readAfresh(HeldImage kind, short index)
{
    QByteArray image;
    if (!m_layer || !m_layer->readHeldImage(kind, index, image))
        return QByteArray();
    m_layer->takeHeldImage(kind, index, image);
    std::lock_guard<std::mutex> const locker(m_lock);
    m_expected.insert(qMakePair(int(kind), index), image);
    return image;
}

bool EditedImages::write(HeldImage kind, short index, QByteArray const &before,
                         QByteArray const &after, std::function<bool(QByteArray const &)> upload,
                         std::function<void(QByteArray const &)> keep)
{
    QByteArray startedFrom = before;
    {
        std::lock_guard<std::mutex> const locker(m_lock);
        // The setup is sent by this host at every capture too: what it
        // last exchanged with the meter is what the meter must hold.
        if (kind != HeldImage::Setup)
            startedFrom = m_expected.value(qMakePair(int(kind), index), before);
        m_changed.clear();
    }
    CalibrationStage stage(m_layer);
    CalibrationStage::Write image;
    image.name = CalibrationStage::imageName(kind, index);
    stage.title = image.name;
    image.image = after;
    image.upload = std::move(upload);
    image.keep = std::move(keep);
    image.startedFrom = startedFrom;
    KVCommandLayer *layer = m_layer;
    image.readHeld = [layer, kind, index](QByteArray &held) {
        return layer->readHeldImage(kind, index, held);
    };
    // Each emulation block's size and kind words are the record's.
    if (kind == HeldImage::Head)
        image.asRecord = [](QByteArray const &bytes) {
            KVSystemCorrection record { QByteArray() };
            return record.setData(bytes) ? record.data() : QByteArray();
        };
    stage.writes.append(image);
    Colorimeter::CalibrationFinish const finish
        = CalibrationCommit::commitStages(m_layer, { stage }, QString());
    std::lock_guard<std::mutex> const locker(m_lock);
    m_changed = finish.changedImage;
    // What the meter holds now is what a next write starts from; after a
    // refusal the image read stays, until the editor reads afresh.
    auto const key = qMakePair(int(kind), index);
    if (finish.succeeded && m_expected.contains(key))
        m_expected.insert(key, after);
    return finish.succeeded;
}

bool EditedImages::expects(HeldImage kind, short index) const
{
    std::lock_guard<std::mutex> const locker(m_lock);
    return m_expected.contains(qMakePair(int(kind), index));
}

void EditedImages::forgetChange()
{
    std::lock_guard<std::mutex> const locker(m_lock);
    m_changed.clear();
}

QString EditedImages::changedImage() const
{
    std::lock_guard<std::mutex> const locker(m_lock);
    return m_changed;
}

} // namespace Tovani
