#include "streamedvariantmap.h"

#include "internal/variantreader.h"

#include <vector>

namespace Application {
namespace Internal {

class StreamedVariantMapPrivate
{
public:
    StreamedVariantMapPrivate(QByteArray const &bytes, int position, bool packNumberLists,
                              ArrivingBytes *arriving, QStringList const &path)
        : reader(bytes, position, packNumberLists, arriving)
        , path(path)
        , failed(position < 0 || position > bytes.size() || path.isEmpty())
    { }

    // Reads on until the list's next element is in `element` (true), or
    // until there is none (false).
    bool advance(QVariant &element);

    // A map on the path to the list, being read.
    struct Frame
    {
        QVariantMap map;
        quint32 entries = 0;
        quint32 read = 0;
        QString key; // the key under which it stands in the map around it
    };

    VariantReader reader;
    QStringList const path;
    std::vector<Frame> frames;
    bool started = false;
    bool failed;
    bool done = false;
    bool inList = false;
    quint32 listCount = 0;
    quint32 listRead = 0;
    QString listKey;
    bool handedOut = false;
    bool overridden = false;

private:
    bool fail()
    {
        failed = true;
        return false;
    }
    bool nextEntry();
};

bool StreamedVariantMapPrivate::advance(QVariant &element)
{
    if (failed || done)
        return false;
    if (!started) {
        started = true;
        Frame top;
        if (!reader.mapEntries(top.entries))
            return fail();
        frames.push_back(std::move(top));
    }
    for (;;) {
        if (inList) {
            if (listRead < listCount) {
                ++listRead;
                // The elements nest as deep as in the whole map: below the
                // list, below each map on its path.
                if (!reader.variant(element, path.size() + 1))
                    return fail();
                return true;
            }
            inList = false;
            handedOut = true;
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            frames.back().map.insertMulti(listKey, QVariantList());
            QT_WARNING_POP
            continue;
        }
        Frame &frame = frames.back();
        if (frame.read == frame.entries) {
            if (frames.size() == 1) {
                done = true;
                return false;
            }
            Frame finished = std::move(frame);
            frames.pop_back();
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            frames.back().map.insertMulti(finished.key, QVariant(finished.map));
            QT_WARNING_POP
            continue;
        }
        if (!nextEntry())
            return false;
    }
}

// Reads the next entry of the innermost map on the path: into it, or, for
// the path's next key, into the map or list it opens.
bool StreamedVariantMapPrivate::nextEntry()
{
    Frame &frame = frames.back();
    ++frame.read;
    QString key;
    if (!reader.key(key))
        return fail();
    int const level = int(frames.size()) - 1;
    if (key == path.at(level)) {
        if (handedOut) {
            // Written after the list handed out, it stands in its place.
            overridden = true;
        } else if (level + 1 < path.size() && reader.nextIs(MapType)) {
            Frame inner;
            inner.key = key;
            if (!reader.container(inner.entries))
                return fail();
            frames.push_back(std::move(inner));
            return true;
        } else if (level + 1 == path.size() && reader.nextIs(ListType)) {
            if (!reader.container(listCount))
                return fail();
            listRead = 0;
            listKey = key;
            inList = true;
            return true;
        }
    }
    QVariant value;
    if (!reader.variant(value, level + 1))
        return fail();
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    // As Qt's data stream does: a key written twice stands twice.
    frame.map.insertMulti(key, value);
    QT_WARNING_POP
    return true;
}

} // namespace Internal

StreamedVariantMap::StreamedVariantMap(QByteArray const &bytes, int position, bool packNumberLists,
                                       ArrivingBytes *arriving, QStringList const &path)
    : d(new Internal::StreamedVariantMapPrivate(bytes, position, packNumberLists, arriving, path))
{ }

StreamedVariantMap::~StreamedVariantMap() = default;

bool StreamedVariantMap::next(QVariant &element)
{
    return d->advance(element);
}

bool StreamedVariantMap::finish(QVariantMap &map)
{
    map.clear();
    QVariant element;
    while (d->advance(element))
        element = QVariant();
    if (d->failed || !d->done)
        return false;
    map = std::move(d->frames.front().map);
    d->frames.clear();
    return true;
}

StreamedVariantMap::Outcome StreamedVariantMap::outcome() const
{
    if (d->overridden)
        return Overridden;
    return d->handedOut ? HandedOut : NoList;
}

} // namespace Application
