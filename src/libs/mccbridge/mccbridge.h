#pragma once

#include <daq/idaq.h>

namespace Mcc {

namespace Internal {
class MccbridgePrivate;
}

// The MCC USB-3101 analog-output board: its model, maker and output ranges.
// It has no device access: opening, closing and writing an output fail
// quietly, so it never counts as open and has no channels.
class Mccbridge : public Daq::IDaq
{
    Q_OBJECT

public:
    Mccbridge();
    explicit Mccbridge(QByteArray const &model);
    ~Mccbridge() override;

    static QList<QByteArray> supportedModels();

    QByteArray provider() const override;
    QByteArray identifier() const override;
    QByteArray model() const override;
    void setModel(QByteArray const &model) override;
    QList<QByteArray> availableModels() const override;
    bool isOpen() const override;
    bool open() override;
    bool close() override;
    int channels() const override;
    QList<Daq::DaqRange> availableRanges() override;
    bool setOutput(int channel, double value, int range) override;

private:
    Internal::MccbridgePrivate *d;
};

} // namespace Mcc
