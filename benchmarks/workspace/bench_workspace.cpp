// The measurement workspace's archive with 10,000 spectral measurements:
// saving it and opening it in a fresh workspace, each beside the physical
// limit of its work. Saving: zlib's raw deflate (window -15, level -1, as the
// archive is written) of the same entry bytes, the least any zip writer of
// these entries must do. Opening: reading the same archive file and
// inflating its two entries' stored deflate bytes with zlib, the least any
// reader of this archive must do.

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

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace Bench;

namespace {

QByteArray entry(QString const &archive, QString const &name)
{
    QuaZipFile file(archive, name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// An entry's deflate bytes as the archive stores them.
QByteArray storedEntry(QString const &archive, QString const &name)
{
    QuaZipFile file(archive, name);
    int method = 0;
    int level = 0;
    if (!file.open(QIODevice::ReadOnly, &method, &level, true) || method != Z_DEFLATED)
        return QByteArray();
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

QByteArray inflateRaw(QByteArray const &in, int size)
{
    z_stream s {};
    inflateInit2(&s, -15);
    QByteArray out(size, Qt::Uninitialized);
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    bool const ended = inflate(&s, Z_FINISH) == Z_STREAM_END;
    out.resize(ended ? int(s.total_out) : 0);
    inflateEnd(&s);
    return out;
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
    QByteArray const storedMeasurements = storedEntry(file, QStringLiteral("measurements.data"));
    QByteArray const storedViews = storedEntry(file, QStringLiteral("views.data"));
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

    // Opening and its baseline are timed in alternate rounds, the fastest
    // of each counting, as in Bench::nsPerCall: on a shared machine a round
    // that was interrupted only ever takes longer, and alternating spreads
    // any change in the machine's load over both.
    auto const readAndInflate = [&] {
        QFile archive(file);
        if (!archive.open(QIODevice::ReadOnly))
            return false;
        keep(archive.readAll().size());
        return inflateRaw(storedMeasurements, measurements.size()).size() == measurements.size()
            && inflateRaw(storedViews, views.size()).size() == views.size();
    };
    int const rounds = Bench::sized(7, 1);
    double openSeconds = 0.0;
    double inflateSeconds = 0.0;
    for (int round = 0; round < rounds; ++round) {
        {
            Pexaro::ColorimeterWorkspace workspace(application);
            QString error;
            timer.restart();
            if (!workspace.open(file, &error, false) || workspace.project()->count() != count) {
                std::printf("open failed: %s\n", qPrintable(error));
                return 1;
            }
            double const elapsed = seconds(timer);
            openSeconds = round == 0 ? elapsed : std::min(openSeconds, elapsed);
        }
        timer.restart();
        if (!readAndInflate()) {
            std::printf("the archive's entries do not inflate\n");
            return 1;
        }
        double const elapsed = seconds(timer);
        inflateSeconds = round == 0 ? elapsed : std::min(inflateSeconds, elapsed);
    }

    std::printf("%d spectral measurements, measurements.data %d bytes\n", count,
                measurements.size());
    report("save 10,000 spectral measurements", saveSeconds * 1e9, "zlib raw deflate",
           deflateSeconds * 1e9);
    report("open 10,000 spectral measurements", openSeconds * 1e9, "file read + zlib raw inflate",
           inflateSeconds * 1e9);
    std::printf("save within 2x: %s, open within 2x: %s\n",
                saveSeconds <= 2.0 * deflateSeconds ? "yes" : "no",
                openSeconds <= 2.0 * inflateSeconds ? "yes" : "no");
    return 0;
}
