#pragma once

#include <tovani/commands/kvcommandlayer.h>

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

#include <functional>
#include <mutex>

namespace Tovani {

// What the editors of a meter (the pages of the correction pane, the setup
// pages) started from, and their writes. An editor reads the images it
// shows afresh, so that it starts from what the meter holds (another
// program or a calibration may have written the meter since the host's
// records were read), and they are kept here; each write then goes through
// the one commit, only into a meter that still holds the image kept (or,
// when none was read so, the one the host's record held before the edit),
// which a write taken replaces. A write refused so writes nothing, the
// host's record takes what the meter holds (the image kept stays, so that
// every later write is refused too until the editor reads afresh), and
// changedImage() names the image.
class EditedImages
{
public:
    using HeldImage = KVCommandLayer::HeldImage;

    explicit EditedImages(KVCommandLayer *layer);

    // The image as the meter holds it now, which the host's record takes
    // and the writes start from; empty when the meter did not hand it out
    // (the record, and what the writes start from, then stay).
    QByteArray readAfresh(HeldImage kind, short index);
    // Writes `after` in place of `before` (the host's record before the
    // edit; for the setup, what the host last exchanged with the meter,
    // which its captures send too) with `upload`, which writes exactly these bytes and reads them
    // back; `keep` makes the host's record take bytes the meter holds. True
    // when the meter took them.
    bool write(HeldImage kind, short index, QByteArray const &before, QByteArray const &after,
               std::function<bool(QByteArray const &)> upload,
               std::function<void(QByteArray const &)> keep);
    // Whether an editor read the image afresh: its writes are checked.
    bool expects(HeldImage kind, short index) const;
    // The image whose change refused the last write; empty when none did,
    // or since forgetChange().
    QString changedImage() const;
    // An editor's write begins: no refusal of an earlier one is its own.
    void forgetChange();

private:
    KVCommandLayer *m_layer;
    // Editors run their exchanges on the thread pool.
    mutable std::mutex m_lock;
    QMap<QPair<int, short>, QByteArray> m_expected;
    QString m_changed;
};

} // namespace Tovani
