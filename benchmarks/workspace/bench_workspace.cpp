// The measurement workspace's archive with 10,000 spectral measurements:
// saving it and opening it in a fresh workspace, each beside the physical
// limit of its work. Saving: zlib's raw deflate (window -15, level -1, as the
// archive is written) of the same entry bytes, the least any zip writer of
// these entries must do. Opening: reading the same archive file and
// inflating its two entries' stored deflate bytes with zlib into a buffer of
// each entry's size, checking each entry's CRC-32 as it comes (without it a
// damaged entry would pass), on a thread of the global pool as the
// workspace reads: the least any reader of this archive must do.

#include <benchsupport.h>

#include <pexaro/core/workspace/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/pexaroplugin.h>

#include <corvane/corvane.h>
#include <corvane/model/measurementproject.h>

#include <colorimeter/readings.h>
#include <spectrane/spectra/spectrum.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>

using namespace Bench;

namespace {

QByteArray entry(QString const &archive, QString const &name)
{
    QuaZipFile file(archive, name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// An entry's deflate bytes as the archive stores them, and the CRC-32 its
// directory gives for its inflated bytes.
QByteArray storedEntry(QString const &archive, QString const &name, quint32 *crc)
{
    QuaZipFile file(archive, name);
    int method = 0;
    int level = 0;
    QuaZipFileInfo64 info;
    if (!file.open(QIODevice::ReadOnly, &method, &level, true) || method != Z_DEFLATED
        || !file.getFileInfo(&info))
        return QByteArray();
    *crc = info.crc;
    return file.readAll();
}

QByteArray deflateRaw(QByteArray const &in)
{
    z_stream s {};
    deflateInit2(&s, -1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&s, uLong(in.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    out.resize(int(s.total_out));
    deflateEnd(&s);
    return out;
}

// Inflates `in` into a new buffer of `size` bytes, adding each block to the
// CRC-32 while it is in the cache; empty unless the stream ends there with
// the CRC `crc`.
QByteArray inflateRaw(QByteArray const &in, int size, quint32 crc)
{
    int const block = 256 * 1024;
    z_stream s {};
    inflateInit2(&s, -15);
    QByteArray out(size, Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    s.avail_in = uInt(in.size());
    uLong sum = crc32(0L, Z_NULL, 0);
    int status = Z_OK;
    for (int filled = 0; status == Z_OK && filled < size;) {
        auto *at = reinterpret_cast<Bytef *>(out.data()) + filled;
        s.next_out = at;
        s.avail_out = uInt(std::min(block, size - filled));
        status = inflate(&s, Z_SYNC_FLUSH);
        int const made = int(s.next_out - at);
        sum = crc32(sum, at, uInt(made));
        filled += made;
    }
    bool const ended = status == Z_STREAM_END && s.total_out == uLong(size) && sum == crc;
    out.resize(ended ? size : 0);
    inflateEnd(&s);
    return out;
}

// Runs `work` on a thread of the global pool and waits for its result.
template<typename F> bool onPool(F &&work)
{
    std::promise<bool> done;
    QThreadPool::globalInstance()->start([&] { done.set_value(work()); });
    return done.get_future().get();
}

double seconds(QElapsedTimer const &timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    static Application::Corvane framework;
    framework.initialize(QStringList(), nullptr);
    static Pexaro::PexaroPlugin plugin;
    // The services object, handed to the plug-in as the program hands it.
    Pexaro::PexaroApplication services;
    plugin.initialize(services, QStringList(), nullptr);
    Pexaro::PexaroApplication *application = &services;
    QTemporaryDir folder;
    QString const file = folder.filePath(QStringLiteral("bench.pexa"));

    int const count = Bench::sized(10000, 500);
    double saveSeconds = 0.0;
    {
        Pexaro::ColorimeterWorkspace workspace(application);
        QList<Meter::IReadingPtr> readings;
        for (int i = 0; i < count; ++i) {
            QVector<double> values(401);
            for (int j = 0; j < values.size(); ++j)
                values[j] = 1.0 + 0.5 * std::sin(i * 0.013 + j * 0.021);
            readings << Meter::IReadingPtr(new Colorimeter::SpectralReading(
                Spectrane::Spectrum(380.0, 780.0, 1.0, values), QDateTime::currentDateTime()));
        }
        workspace.addReadings(readings);
        QString error;
        QElapsedTimer timer;
        timer.start();
        if (!workspace.save(file, &error)) {
            std::printf("save failed: %s\n", qPrintable(error));
            return 1;
        }
        saveSeconds = seconds(timer);
    }
    QByteArray const measurements = entry(file, QStringLiteral("measurements.data"));
    QByteArray const views = entry(file, QStringLiteral("views.data"));
    quint32 measurementsCrc = 0;
    quint32 viewsCrc = 0;
    QByteArray const storedMeasurements
        = storedEntry(file, QStringLiteral("measurements.data"), &measurementsCrc);
    QByteArray const storedViews = storedEntry(file, QStringLiteral("views.data"), &viewsCrc);
    if (storedMeasurements.isEmpty() || storedViews.isEmpty()) {
        std::printf("the archive's entries are not deflated\n");
        return 1;
    }

    QElapsedTimer timer;
    timer.start();
    QByteArray const packedMeasurements = deflateRaw(measurements);
    QByteArray const packedViews = deflateRaw(views);
    double const deflateSeconds = seconds(timer);
    keep(packedMeasurements.size());
    keep(packedViews.size());

    // Opening and its baseline are timed in alternate rounds, which of them
    // goes first changing every round, the fastest of each counting, as in
    // Bench::nsPerCall: on a shared machine a round that was interrupted
    // only ever takes longer, and alternating spreads any change in the
    // machine's load over both. Both read on a thread of the global pool,
    // so both inflate into a buffer that the allocator maps afresh: on this
    // thread the buffer could reuse the memory the last workspace left,
    // pages already touched, which the workspace's reading never gets, and
    // the baseline came out 25 % faster in some runs than in others. Before
    // each side runs, what the workspace's reading hands to the pool to be
    // let go has gone, and each side runs once untimed first.
    auto const readAndInflate = [&] {
        QFile archive(file);
        if (!archive.open(QIODevice::ReadOnly))
            return false;
        keep(archive.readAll().size());
        return inflateRaw(storedMeasurements, measurements.size(), measurementsCrc).size()
            == measurements.size()
            && inflateRaw(storedViews, views.size(), viewsCrc).size() == views.size();
    };
    auto const timeOpen = [&](double *elapsed) {
        Pexaro::ColorimeterWorkspace workspace(application);
        QString error;
        Pexaro::ColorimeterWorkspace::waitForArchiveReadings();
        timer.restart();
        if (!workspace.open(file, &error, false) || workspace.project()->count() != count) {
            std::printf("open failed: %s\n", qPrintable(error));
            return false;
        }
        *elapsed = seconds(timer);
        return true;
    };
    auto const timeBaseline = [&](double *elapsed) {
        Pexaro::ColorimeterWorkspace::waitForArchiveReadings();
        timer.restart();
        if (!onPool(readAndInflate)) {
            std::printf("the archive's entries do not inflate\n");
            return false;
        }
        *elapsed = seconds(timer);
        return true;
    };
    int const rounds = Bench::sized(7, 1);
    double openSeconds = 0.0;
    double inflateSeconds = 0.0;
    double elapsed = 0.0;
    if (!timeOpen(&elapsed) || !timeBaseline(&elapsed))
        return 1;
    for (int round = 0; round < rounds; ++round) {
        double open = 0.0;
        double inflated = 0.0;
        bool const timed = round % 2 ? timeBaseline(&inflated) && timeOpen(&open)
                                     : timeOpen(&open) && timeBaseline(&inflated);
        if (!timed)
            return 1;
        openSeconds = round == 0 ? open : std::min(openSeconds, open);
        inflateSeconds = round == 0 ? inflated : std::min(inflateSeconds, inflated);
    }

    std::printf("%d spectral measurements, measurements.data %d bytes\n", count,
                measurements.size());
    report("save 10,000 spectral measurements", saveSeconds * 1e9, "zlib raw deflate",
           deflateSeconds * 1e9);
    report("open 10,000 spectral measurements", openSeconds * 1e9, "file read + raw inflate + CRC",
           inflateSeconds * 1e9);
    // An open is a wait the user sees: its goal is the tighter one.
    std::printf("save within 2x: %s, open within 1.5x: %s\n",
                saveSeconds <= 2.0 * deflateSeconds ? "yes" : "no",
                openSeconds <= 1.5 * inflateSeconds ? "yes" : "no");
    return 0;
}
