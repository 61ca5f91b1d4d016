#pragma once

#include <daq/idaq.h>

namespace Daq {

// A simulated device with four channels and no output ranges.
class VirtualDaq : public IDaq
{
    Q_OBJECT

public:
    VirtualDaq();
    ~VirtualDaq() override;

    static QList<QByteArray> supportedModels();

    QByteArray model() const override;
    void setModel(QByteArray const &model) override;
    QList<QByteArray> availableModels() const override;
    bool isOpen() const override;
    bool open() override;
    bool close() override;
    int channels() const override;
    DaqUnits setUnits(int channel) const override;
    void setUnits(int channel, DaqUnits const &units) override;
};

} // namespace Daq
