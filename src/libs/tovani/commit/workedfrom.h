#pragma once

#include <tovani/commands/kvcommandlayer.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>

namespace Tovani {

// The images a step's values were worked out from, as the host held them
// when the step read its held factors and when its reading was taken. The
// meter applies what it holds to what it measures, so a step's factors are
// only right for a meter that still holds those images: Finish compares
// each of them with what the meter holds before anything is written
// (CalibrationCommit). A meter restarted with other images, or written by
// another program, then gets nothing, also after the program has read its
// images anew on a reconnection.
class WorkedFrom
{
public:
    using HeldImage = KVCommandLayer::HeldImage;

    struct Image
    {
        HeldImage kind = HeldImage::Head;
        short index = 0;
        QByteArray bytes;
    };

    WorkedFrom() = default;
    WorkedFrom(WorkedFrom const &other);
    WorkedFrom &operator=(WorkedFrom const &other);

    // Keeps the image the step works from now in place of any it kept for
    // the same image before; an empty image (the host holds none) keeps
    // nothing.
    void take(HeldImage kind, short index, QByteArray const &image);
    // Keeps the image the meter held when the step's reading was taken,
    // beside what the step read its factors from; the host's copy of it.
    void captured(HeldImage kind, short index, QByteArray const &image);
    void clear();
    // The image take() keeps for a kind and index; empty without one.
    QByteArray taken(HeldImage kind, short index) const;
    // Every image kept, each kind and index once per way it was taken.
    QList<Image> images() const;

private:
    static void keep(QList<Image> &list, HeldImage kind, short index, QByteArray const &image);

    // Readings arrive on the capture's thread.
    mutable std::mutex m_lock;
    QList<Image> m_held;
    QList<Image> m_captured;
};

// What one process's commits wrote into the meter, image by image: a step
// worked out from an image that another step of the same calibration has
// written over since (each range's head factors, one Finish after the
// other) is still worked out for the meter as it is.
class WrittenImages
{
public:
    void clear();
    // The meter took `after` in place of `before` for the image `name`.
    void written(QString const &name, QByteArray const &before, QByteArray const &after);
    // Whether `now` is what the process's own writes made of `from`.
    bool leadsTo(QString const &name, QByteArray const &from, QByteArray const &now) const;

private:
    struct Write
    {
        QString name;
        QByteArray before;
        QByteArray after;
    };
    QList<Write> m_writes;
};

} // namespace Tovani
