// The measurement workspace's archive with 10,000 spectral measurements:
// saving it and opening it in a fresh workspace, each beside zlib's raw
// deflate (window -15, level -1) and inflate of the same entry bytes, the
// least any zip writer and reader of these entries must do.

#include <benchsupport.h>

#include <pexaro/colorimeterworkspace.h>
#include <pexaro/pexaroapplication.h>
#include <pexaro/pexaroplugin.h>

#include <corvane/corvane.h>
#include <corvane/measurementproject.h>

#include <colorimeter/readings.h>
#include <spectrane/spectrum.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <QApplication>
#include <QElapsedTimer>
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
    QByteArray out(size, '\0');
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.data()));
    s.avail_in = uInt(in.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    inflate(&s, Z_FINISH);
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
    static Application::Internal::Corvane framework;
    framework.initialize(QStringList(), nullptr);
    static Pexaro::Internal::PexaroPlugin plugin;
    plugin.initialize(QStringList(), nullptr);
    Pexaro::PexaroApplication *application = Pexaro::PexaroApplication::instance();
    QTemporaryDir folder;
    QString const file = folder.filePath(QStringLiteral("bench.pexa"));

    int const count = 10000;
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

    QElapsedTimer timer;
    timer.start();
    QByteArray const packedMeasurements = deflateRaw(measurements);
    QByteArray const packedViews = deflateRaw(views);
    double const deflateSeconds = seconds(timer);
    keep(packedViews.size());

    // Opening and its baseline are each timed several times and the fastest
    // counts, as in Bench::nsPerCall: on a shared machine a run that was
    // interrupted only ever takes longer.
    int const rounds = 3;
    double openSeconds = 0.0;
    for (int round = 0; round < rounds; ++round) {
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
    double inflateSeconds = 0.0;
    for (int round = 0; round < rounds; ++round) {
        timer.restart();
        keep(inflateRaw(packedMeasurements, measurements.size()).size());
        keep(inflateRaw(packedViews, views.size()).size());
        double const elapsed = seconds(timer);
        inflateSeconds = round == 0 ? elapsed : std::min(inflateSeconds, elapsed);
    }

    std::printf("%d spectral measurements, measurements.data %d bytes\n", count,
                measurements.size());
    report("save 10,000 spectral measurements", saveSeconds * 1e9, "zlib raw deflate",
           deflateSeconds * 1e9);
    report("open 10,000 spectral measurements", openSeconds * 1e9, "zlib raw inflate",
           inflateSeconds * 1e9);
    std::printf("save within 2x: %s, open within 2x: %s\n",
                saveSeconds <= 2.0 * deflateSeconds ? "yes" : "no",
                openSeconds <= 2.0 * inflateSeconds ? "yes" : "no");
    return 0;
}
