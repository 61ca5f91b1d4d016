#pragma once

#include <kvsimulator.h>
#include <tovani/corrections/kvchromaticitycorrection.h>
#include <tovani/corrections/kvreferencedata.h>
#include <tovani/corrections/kvsystemcorrection.h>
#include <tovani/corrections/kvwavelengthcorrection.h>
#include <tovani/kvcolorimeter.h>
#include <tovani/records/kvciedata.h>

#include <meter/serialchannel.h>
#include <meter/tcpchannel.h>

#include <spectrane/spectra/spectrum.h>

#include <QObject>

#include <memory>

// The meter front on the simulated KV meter over TCP on 127.0.0.1 (or its
// pseudo-terminal), with every status report the meter made.
class SimulatedMeter
{
public:
    struct Report
    {
        qint64 code;
        QString text;
    };

    // Starts the simulator and opens the meter on it.
    bool open(KVImages::Meter const &description, QByteArray const &model = "KV-510",
              bool pseudoTerminal = false)
    {
        start(description);
        return openMeter(model, pseudoTerminal);
    }

    // Starts the simulator; it holds a valid system correction, chromaticity
    // correction and reference data, and for meter type 102 a wavelength
    // correction and the seven lookup blocks. Images the meter should hold
    // when it opens are set between this and openMeter(): opening a model
    // with calibration processes reads the meter's backup, so images changed
    // later are not read again.
    void start(KVImages::Meter const &description)
    {
        meter.reset();
        simulator.reset(new KVSimulator(description));
        simulator->setImage(16, 0, systemCorrection());
        simulator->setImage(22, 0, chromaticityCorrection());
        simulator->setImage(49, 0, Tovani::KVReferenceData(QByteArray()).data());
        if (description.meterTypeCode == 2) {
            simulator->setImage(55, 0, Tovani::KVWavelengthCorrection(QByteArray()).data());
            for (short id = 0; id < 7; ++id)
                simulator->setImage(short(0x2540), short(id + 1), cieBlock("block", id + 1.0));
        }
    }

    // Opens a meter object on the started simulator over TCP (or its
    // pseudo-terminal); the commands and reports of the open are cleared.
    bool openMeter(QByteArray const &model = "KV-510", bool pseudoTerminal = false)
    {
        if (!simulator)
            return false;
        meter.reset(new Tovani::KVColorimeter(model));
        Meter::IChannel::ChannelPtr channel;
        if (pseudoTerminal) {
            if (!simulator->openPty())
                return false;
            channel = Meter::SerialChannel::create(simulator->ptyPath(), true);
        } else {
            if (!simulator->listenTcp())
                return false;
            channel = Meter::TcpChannel::create(QStringLiteral("127.0.0.1"), simulator->port());
        }
        meter->setChannel(channel);
        QObject::connect(meter.get(), &Meter::IMeter::status,
                         [this](Meter::MeterStatus const &status) {
                             reports.append({ status.code(), status.toString() });
                         });
        bool const opened = meter->open();
        simulator->clearCommands();
        reports.clear();
        return opened;
    }

    void close()
    {
        meter.reset();
        simulator.reset();
    }

    // The system correction as its record hands it back.
    static QByteArray systemCorrection()
    {
        return Tovani::KVSystemCorrection(Tovani::KVSystemCorrection(QByteArray()).data()).data();
    }
    static QByteArray chromaticityCorrection()
    {
        return Tovani::KVChromaticityCorrection(QByteArray()).data();
    }
    static QByteArray cieBlock(QByteArray const &name, double level)
    {
        Tovani::KVCIEData block { QByteArray() };
        block.setSpectrum(Spectrane::Spectrum(380, 780, 5, level));
        block.setSpectrumName(name);
        return block.data();
    }

    std::unique_ptr<KVSimulator> simulator;
    std::unique_ptr<Tovani::KVColorimeter> meter;
    QList<Report> reports;
};
