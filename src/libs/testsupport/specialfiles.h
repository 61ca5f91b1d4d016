#pragma once

// Files a user may choose that a reader must refuse at once: a named pipe
// (which would block an open() without O_NONBLOCK until a writer comes), a
// folder, a file one byte larger than the reader's limit and a file its
// owner may not read. A FifoRescue frees a reader caught in the pipe after
// a second, so that a faulty reader fails its test instead of hanging it.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <initializer_list>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace Testing {

class SpecialFiles
{
public:
    // The kinds, as the rows of a table test name them.
    static QStringList kinds()
    {
        return { QStringLiteral("pipe"), QStringLiteral("folder"), QStringLiteral("oversized"),
                 QStringLiteral("unreadable") };
    }

    // The rows of a table test: every reader named with every kind, in the
    // columns "reader" and "kind".
    static void addReaderRows(std::initializer_list<char const *> readers)
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("kind");
        for (char const *reader : readers) {
            for (QString const &kind : kinds())
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(reader), kind)))
                    << QString::fromLatin1(reader) << kind;
        }
    }

    // A word the refusal of each kind says, in the opener's own terms.
    static QString expectedWord(QString const &kind)
    {
        if (kind == QLatin1String("pipe"))
            return QStringLiteral("pipe");
        if (kind == QLatin1String("folder"))
            return QStringLiteral("folder");
        if (kind == QLatin1String("oversized"))
            return QStringLiteral("larger than");
        return QStringLiteral("permission");
    }

    // Root reads every file whatever its permissions say: the unreadable
    // case means nothing then.
    static bool permissionsApply() { return ::geteuid() != 0; }

    // A file of the given kind named `name` (its suffix matters to some
    // readers) inside a fresh folder; for "oversized", one byte more than
    // `limit`, made sparse so that it costs no disk.
    QString make(QString const &kind, QString const &name, qint64 limit = 0)
    {
        QString const folder = m_dir.filePath(QString::number(++m_count));
        QDir().mkpath(folder);
        QString const path = QDir(folder).filePath(name);
        QByteArray const native = QFile::encodeName(path);
        if (kind == QLatin1String("pipe")) {
            ::mkfifo(native.constData(), 0600);
        } else if (kind == QLatin1String("folder")) {
            QDir().mkpath(path);
        } else if (kind == QLatin1String("oversized")) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.resize(limit + 1);
        } else {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("0123456789\n");
            file.close();
            ::chmod(native.constData(), 0);
        }
        return path;
    }

    bool isValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

// While it lives, a reader that stays longer than a second inside the pipe
// at `path` is freed: a writer opens the pipe and closes it again, so that
// the reader's open() returns and its read() finds the end.
class FifoRescue
{
public:
    explicit FifoRescue(QString const &path)
        : m_path(QFile::encodeName(path))
    {
        m_timer.start();
        m_thread = std::thread([this] { watch(); });
    }
    ~FifoRescue()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_done = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    FifoRescue(FifoRescue const &) = delete;
    FifoRescue &operator=(FifoRescue const &) = delete;

    // Whether a reader had to be freed.
    bool rescued() const { return m_rescued; }
    qint64 elapsed() const { return m_timer.elapsed(); }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_done; }))
            return;
        // Only a pipe's open waits for the other end. A plain file opens for
        // writing at once whether a reader is in it or not: a refusal that a
        // loaded machine took more than a second over counted as a rescue.
        struct stat status = {};
        if (::stat(m_path.constData(), &status) != 0 || !S_ISFIFO(status.st_mode))
            return;
        while (!m_done) {
            int const descriptor = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
            if (descriptor >= 0) {
                m_rescued = true;
                ::close(descriptor);
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_done; });
        }
    }

    QByteArray m_path;
    QElapsedTimer m_timer;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_rescued { false };
    std::thread m_thread;
};

} // namespace Testing
