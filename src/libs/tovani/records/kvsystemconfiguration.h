/*
 * Declares an editable record of a meter's control-unit image, with the bytes and their layout
 * kept behind a private pointer. An image enters through setData(), fields are read or edited one
 * at a time, and data() returns bytes with fresh check words. It is a QObject so that it can
 * signal edits to its owner.
 */
#pragma once

#include <colorimeter/icolorimeterconfiguration.h>

#include <QObject>
#include <QScopedPointer>

namespace Tovani {

namespace Internal {
class KVSystemConfigurationPrivate;
}

// The meter's 256-byte control-unit image: network settings, interface
// switches and memory figures, protected by three CRC-16 check words.
class KVSystemConfiguration : public QObject,
                              public Colorimeter::IColorimeterSystemConfigurationEditor
{
    Q_OBJECT

public:
    // setData() requires this value both as the length of the bytes and as the first word of the
    // image.
    static constexpr int ImageSize = 256;

    KVSystemConfiguration();
    explicit KVSystemConfiguration(QByteArray const &image);
    ~KVSystemConfiguration() override;

    bool isEmpty() const override;
    // Refreshes the check words before handing out the bytes.
    QByteArray data() const override;
    // Returns true and emits changed() only if the frame and all three check words are right.
    bool setData(QByteArray const &image) override;
    bool supportsDataVersion() const override { return true; }
    short dataVersion() const override;
    void setDataVersion(short version) override;
    bool supportsDataIdentifier() const override { return true; }
    short dataIdentifier() const override;
    void setDataIdentifier(short identifier) override;

    unsigned int dhcpIPv4Address() const override;
    unsigned int dhcpSubnetMask() const override;
    unsigned int dhcpRouter() const override;
    unsigned int staticIPv4Address() const override;
    void setStaticIPv4Address(unsigned int address) override;
    unsigned int staticSubnetMask() const override;
    void setStaticSubnetMask(unsigned int mask) override;
    unsigned int staticRouter() const override;
    void setStaticRouter(unsigned int address) override;
    unsigned int factoryIPv4Address() const override;
    void setFactoryIPv4Address(unsigned int address) override;
    unsigned int factorySubnetMask() const override;
    void setFactorySubnetMask(unsigned int mask) override;
    QString hardwareAddress() const override;
    void setHardwareAddress(QString address) override;
    Colorimeter::NetworkMode networkMode() const override;
    bool isFactoryNetworkSettings() const override;

    // Emits changed() without comparing anything, for use after setters that do not signal by
    // themselves.
    void setChanged();

signals:
    void changed();

private:
    // The offset is one of the ControlUnit address positions and is not checked here.
    void setAddressField(int offset, unsigned int value);

    QScopedPointer<Internal::KVSystemConfigurationPrivate> d;
};

} // namespace Tovani
