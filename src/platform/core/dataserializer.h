#pragma once

#include <QDataStream>
#include <QString>

#include <memory>

namespace Core {

// A file stream that starts with a small header: the caller's magic number
// and two format numbers. Reading succeeds only when the header is complete
// and carries the same magic number. Writing goes to a temporary file that
// replaces the target only when the serializer closes without a write error,
// so a failed save never destroys the previous file.
class DataSerializer
{
public:
    DataSerializer(QString const &path, unsigned int magic, int majorVersion = 1,
                   int minorVersion = 1);
    ~DataSerializer();

    DataSerializer(DataSerializer const &) = delete;
    DataSerializer &operator=(DataSerializer const &) = delete;

    bool openForReading();
    bool openForWriting();
    // Ends reading or writing; written data is in the file afterwards.
    // False when what was written could not be stored.
    bool close();

    bool isOpen() const;
    // Why the last open or close failed.
    QString errorString() const;
    QString const &path() const;
    int majorVersion() const;
    int minorVersion() const;

    // Positioned after the header once opened; data stream version 12.
    QDataStream &stream();

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace Core
