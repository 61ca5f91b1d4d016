// Serves a simulated KV meter on 127.0.0.1 so the programs can be run
// against a meter on this machine:  kvsimulator-serve [port] [--pty]
#include "kvsimulator.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList const arguments = app.arguments().mid(1);
    quint16 port = 0;
    bool pty = false;
    for (QString const &argument : arguments) {
        if (argument == QLatin1String("--pty"))
            pty = true;
        else
            port = quint16(argument.toUInt());
    }
    // A meter with the elements and corrections a backup holds.
    KVImages::Meter description;
    description.accessories = { { "Lens", 1, 0 }, { "Diffuser", 2, 1 } };
    description.apertures = { { "1 deg", 3 }, { "1/4 deg", 4 } };
    description.ranges = { { "Low", 10 }, { "High", 11 } };
    KVSimulator simulator(description);
    simulator.setImage(16, 0, KVImages::headCorrection());
    simulator.setImage(22, 0, KVImages::chromaticityCorrection());
    simulator.setImage(49, 0, KVImages::referenceData());
    simulator.setMeasureDelay(200);
    QTextStream out(stdout);
    if (!simulator.listenTcp(port)) {
        out << "Cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    out << "KV meter on 127.0.0.1:" << simulator.port() << "\n";
    if (pty && simulator.openPty())
        out << "KV meter on " << simulator.ptyPath() << "\n";
    out.flush();
    return app.exec();
}
