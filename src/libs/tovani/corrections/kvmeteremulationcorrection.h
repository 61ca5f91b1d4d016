#pragma once

#include <colorimeter/imeteremulationcorrection.h>

namespace Tovani {

// A view onto one 64-byte meter emulation block inside a system correction
// image. The view never owns the block: the image that holds it must outlive
// the view.
class KVMeterEmulationCorrection : public Colorimeter::IMeterEmulationCorrectionEditor
{
public:
    KVMeterEmulationCorrection();
    explicit KVMeterEmulationCorrection(char const *block);
    KVMeterEmulationCorrection(KVMeterEmulationCorrection const &other);
    KVMeterEmulationCorrection &operator=(KVMeterEmulationCorrection const &other);
    ~KVMeterEmulationCorrection() override;

    bool isEmpty() const;

    char const *data() const override;
    unsigned short ID() const override;
    unsigned short version() const override;
    bool isCalibrated() const override;
    bool isEnabled() const override;
    Spectrane::RMatrix matrix() const override;
    double overall() const override;

    bool setData(char const *block) override;
    void setID(unsigned short id) override;
    void setVersion(unsigned short version) override;
    void setCalibrated(bool calibrated) override;
    void setRMatrix(Spectrane::RMatrix const &matrix) override;
    void setOverall(double overall) override;

    static constexpr int BlockSize = 64;

private:
    char *m_block = nullptr;
    bool m_empty = true;
};

} // namespace Tovani
