#pragma once

#include <QMap>
#include <QStringList>
#include <QVariant>

#include <memory>

class QByteArray;

namespace Application {

class ArrivingBytes;

namespace Internal {
class StreamedVariantMapPrivate;
}

// A QMap<QString, QVariant> read from a version-12 stream as readVariantMap()
// reads it, but for one list in it, named by the path of keys that leads to
// it (the keys of the maps around it, the list's own key last): its
// elements are handed out one at a time as they are asked for, so that a
// reader can use each while the bytes after it are still being read or
// still arriving, and never holds the whole list. The map read holds an
// empty list in its place.
//
// Only a list that is a list (and the maps on its way maps), not marked
// null, is handed out; a value of another kind at the path is read into the
// map as readVariantMap() reads it. Since a key written twice stands twice
// and a map's value() gives the one written last, the list handed out is
// the map's value at the path only when no entry of the path's keys comes
// after it (handedOut() tells, once finish() has read the rest).
class StreamedVariantMap
{
public:
    // Reads the map at `position` of the bytes, which must outlive this;
    // `packNumberLists` and `arriving` as for readVariantMap().
    StreamedVariantMap(QByteArray const &bytes, int position, bool packNumberLists,
                       ArrivingBytes *arriving, QStringList const &path);
    ~StreamedVariantMap();

    StreamedVariantMap(StreamedVariantMap const &) = delete;
    StreamedVariantMap &operator=(StreamedVariantMap const &) = delete;

    // The next element of the list. False once there is none: the list
    // has ended, the bytes hold no list at the path (all of them have then
    // been read), or they could not be read.
    bool next(QVariant &element);
    // Reads the rest, the list's elements not asked for included (and let
    // go). False, with `map` empty, for bytes readVariantMap() refuses from
    // the position on; otherwise the map, with an empty list at the path
    // where the list was handed out.
    bool finish(QVariantMap &map);

    enum Outcome {
        NoList, // nothing handed out: the map read is the whole map
        HandedOut, // the elements handed out are the list at the path
        Overridden // a later entry of the path's keys stands in the map instead
    };
    // After a finish() that gave the map.
    Outcome outcome() const;

private:
    std::unique_ptr<Internal::StreamedVariantMapPrivate> d;
};

} // namespace Application
