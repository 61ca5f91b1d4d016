// Serves a simulated KV meter on 127.0.0.1 so the programs can be run
// against a meter on this machine:
//   kvsimulator-serve [port] [--pty] [--model KV-420]
#include "kvsimulator.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

namespace {

int usage(QString const &problem)
{
    QTextStream err(stderr);
    err << "kvsimulator-serve: " << problem << "\n"
        << "usage: kvsimulator-serve [port] [--pty] [--model KV-420]\n"
        << "  port: 0 (a free port, the default) to 65535\n";
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList const arguments = app.arguments().mid(1);
    quint16 port = 0;
    bool pty = false;
    bool portGiven = false;
    QByteArray model;
    for (int i = 0; i < arguments.size(); ++i) {
        QString const &argument = arguments.at(i);
        if (argument == QLatin1String("--pty")) {
            pty = true;
        } else if (argument == QLatin1String("--model")) {
            if (i + 1 >= arguments.size())
                return usage(QStringLiteral("--model needs a model name"));
            model = arguments.at(++i).toLatin1();
        } else {
            // Digits only, within the port range: a larger number would wrap
            // around to another port and a word would become port 0.
            bool ok = false;
            uint const value = argument.toUInt(&ok, 10);
            bool const digits = !argument.isEmpty()
                && std::all_of(argument.cbegin(), argument.cend(), [](QChar c) {
                       return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                   });
            if (portGiven || !ok || !digits || value > 65535)
                return usage(QStringLiteral("not a port: %1").arg(argument));
            port = quint16(value);
            portGiven = true;
        }
    }
    // A meter with the elements and corrections a backup holds.
    KVImages::Meter description;
    if (!model.isEmpty()) {
        // The model number is the digits of the name ("KV-420": 420).
        QByteArray digits;
        for (char const c : model) {
            if (c >= '0' && c <= '9')
                digits.append(c);
        }
        bool ok = false;
        quint16 const number = quint16(digits.toUInt(&ok));
        if (!ok || model.size() > 16) {
            QTextStream(stderr) << "Unknown model " << QString::fromLatin1(model) << "\n";
            return 1;
        }
        description.model = model;
        description.modelNumber = number;
        // The spectral models of the family measure as meter type 101.
        if (number == 550 || number == 650)
            description.meterTypeCode = 1;
    }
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
