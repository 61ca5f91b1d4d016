#pragma once

#include "../viewsnamespace.h"

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/rgbchannellock.h>
#include <spectrane/spectra/colormatchingfunctiontype.h>

#include <QObject>

#include <memory>

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {
class RGBBalanceEditorPrivate;
}

// The inputs of one RGB balance: the measured tristimulus value, the colour
// profile whose white point is the target, the chromaticity space, the
// channel lock and whether the target luminance counts. Every setter
// ignores a value equal to the stored one and announces real changes only,
// so it can be wired both ways to panels that do the same.
class RGBBalanceEditor : public QObject
{
    Q_OBJECT

public:
    explicit RGBBalanceEditor(QObject *parent = nullptr);
    ~RGBBalanceEditor() override;

    Spectrane::RGBChannelLock channelLock() const;
    Spectrane::CIESpace CIESpace() const;
    Spectrane::Tristimulus tristimulus() const;
    Spectrane::ColorProfile colorProfile() const;
    bool useTargetY() const;
    // The target luminance: the Y of the profile's white point.
    qreal targetY() const;

public slots:
    // The 10-degree space (3) is refused.
    void setCIESpace(Spectrane::CIESpace space);
    void setTristimulus(Spectrane::Tristimulus const &tristimulus);
    void setColorProfile(Spectrane::ColorProfile const &colorProfile);
    void setChannelLock(Spectrane::RGBChannelLock channelLock);
    void setUseTargetY(bool enable);
    // Moves the white point's luminance to `targetY` (1 for a value not
    // above 0), keeping its chromaticity.
    void setTargetY(qreal targetY);

signals:
    void cieSpaceChanged(Spectrane::CIESpace space);
    void tristimulusChanged(Spectrane::Tristimulus tristimulus);
    void colorProfileChanged(Spectrane::ColorProfile colorProfile);
    void channelLockChanged(Spectrane::RGBChannelLock channelLock);
    void useTargetYChanged(bool useTargetY);

private:
    std::unique_ptr<Internal::RGBBalanceEditorPrivate> d;
};

} // namespace PEXARO_VIEWS_NAMESPACE
