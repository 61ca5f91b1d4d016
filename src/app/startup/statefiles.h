#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>

namespace Startup {

// A program's state files (what a manager or a workspace held at the last
// quit), read and written through Core::StateFile. A file that cannot be
// used is logged and kept aside (renamed to end in ".damaged"), and its part
// starts with its defaults; one that cannot even be kept aside is never
// written over in this run.
class StateFiles
{
public:
    // Reads the file and hands its bytes to `restore`. A missing file gives
    // an empty text; a damaged one, or bytes that `restore` refuses, give
    // the sentence to show the user.
    QString readStateBytes(QString const &path, unsigned int magic,
                           std::function<bool(QByteArray const &)> const &restore);

    // Writes the file atomically, making its folder first. True when
    // written, or when the file is one that must stay as it is; false with
    // the reason otherwise (the previous file is then unchanged).
    bool writeStateBytes(QString const &path, unsigned int magic, QByteArray const &bytes,
                         QString *error = nullptr);

    // Sets aside a file found unusable; the sentence to show the user.
    QString keepDamaged(QString const &path, QString const &reason);

    bool isUntouchable(QString const &path) const { return m_untouchable.contains(path); }

private:
    QSet<QString> m_untouchable;
};

} // namespace Startup
