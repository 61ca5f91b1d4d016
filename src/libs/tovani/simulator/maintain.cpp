// Backs up, restores and flashes a KV meter on 127.0.0.1 through the driver,
// the way the meter utility's panes do; for trying the driver by hand against
// kvsimulator-serve:
//   kvmaintain <port> backup <folder>
//   kvmaintain <port> restore <archive file or folder>
//   kvmaintain <port> flash <firmware file> [--confirm-raw]
#include <tovani/archive/kvarchive.h>
#include <tovani/firmware/kvupgrade.h>
#include <tovani/kvcolorimeter.h>

#include <meter/imeterfirmwarepackage.h>
#include <meter/tcpchannel.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

// Runs one backup, restore or flash against a meter on the loopback port given and reports the
// outcome and the time taken. The meter is opened first, since every command works through it; the
// branch chosen then leaves its result in done, which sets the last line and the exit code. That
// code is 0 on success, 1 when the meter cannot be opened or the command fails, and 2 for too few
// arguments.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList const arguments = app.arguments().mid(1);
    if (arguments.size() < 3) {
        out << "usage: kvmaintain <port> backup|restore|flash <path> [--confirm-raw]\n";
        return 2;
    }
    Tovani::KVColorimeter meter("KV-510");
    Meter::IChannel::ChannelPtr channel
        = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), quint16(arguments.at(0).toUInt()));
    meter.setChannel(channel);
    if (!meter.open()) {
        out << "cannot open the meter: " << meter.lastStatus().toString() << "\n";
        return 1;
    }
    out << "meter " << meter.modelNumber() << " " << meter.serialNumber() << ", firmware "
        << meter.version(0) << "\n";
    QString const command = arguments.at(1);
    QString const path = arguments.at(2);
    QElapsedTimer timer;
    // Started after the meter is open, so the time printed leaves out connecting.
    timer.start();
    // A command that matches no branch leaves this false, so it ends as FAILED with exit code 1.
    bool done = false;
    if (command == QLatin1String("backup")) {
        auto const archive = meter.archive().dynamicCast<Tovani::KVArchive>();
        done = archive->download();
        for (auto const &item : archive->savedItems())
            out << "  " << item->fileName << "  " << item->title << "\n";
        // The && skips the save after a failed download, though the items are listed either way.
        done = done && archive->save(path, true);
    } else if (command == QLatin1String("restore")) {
        auto const archive = meter.archive().dynamicCast<Tovani::KVArchive>();
        done = archive->open(path);
        out << archive->errorString();
        for (auto const &item : archive->openedItems())
            out << "  " << item->fileName << "  " << item->title << "\n";
        // Nothing is uploaded unless the archive opened.
        done = done && archive->upload(archive->openedItems());
        out << archive->errorString();
    } else if (command == QLatin1String("flash")) {
        auto const upgrade = meter.upgrade().dynamicCast<Tovani::KVUpgrade>();
        upgrade->setPath(path);
        auto const package = upgrade->package();
        out << "  " << (package->isRaw() ? "raw firmware" : "package image") << ", "
            << package->data().size() << " bytes\n";
        // The flag counts at any position among the arguments; without it, false is passed before
        // the upgrade starts.
        upgrade->confirmRawFirmware(arguments.contains(QStringLiteral("--confirm-raw")));
        done = upgrade->upgrade();
        out << upgrade->errorString() << (upgrade->errorString().isEmpty() ? "" : "\n");
    }
    out << command << (done ? " done" : " FAILED") << " in " << timer.elapsed() << " ms\n";
    meter.close();
    return done ? 0 : 1;
}
