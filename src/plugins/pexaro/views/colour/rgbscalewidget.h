#pragma once

#include "../viewsnamespace.h"

#include <spectrane/colorimetry/tristimulus.h>
#include <spectrane/colourspaces/colorprofile.h>
#include <spectrane/colourspaces/rgbchannellock.h>

#include <utils/widgets/toolbarwidget.h>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QwtThermo;

namespace PEXARO_VIEWS_NAMESPACE {

namespace Internal {
class RGBScaleWidgetPrivate;
}

// The widgets of the "RGB BALANCE" panel, made from its designer file
// (rgbscalewidget.ui): one read-out, bar and lock button per channel (red,
// green, blue).
struct RGBScaleWidgetForm
{
    QSpinBox *spinBoxScale = nullptr;
    QCheckBox *checkBoxAutoScale = nullptr;
    QLineEdit *lineEdit[3] = {};
    QPushButton *lockButton[3] = {};
    QwtThermo *thermo[3] = {};

    // Makes the widgets on `holder`, in a layout set on it.
    void setupUi(QWidget *holder);
};

// The "RGB BALANCE" panel: the measured tristimulus value converted into
// the linear R, G, B of the colour profile, each channel's deviation from
// the white point in percent as a read-out and a bar. The bars zoom to the
// deviations or to a chosen scale; a locked channel makes the other two
// read relative to it.
class RGBScaleWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit RGBScaleWidget(QWidget *parent = nullptr);
    ~RGBScaleWidget() override;

    bool autoScale() const;
    // The chosen (manual) scale in percent.
    int scale() const;
    Spectrane::RGBChannelLock channelLock() const;
    bool useTargetY() const;
    qreal targetY() const;
    Spectrane::ColorProfile colorProfile() const;
    Spectrane::Tristimulus tristimulus() const;
    // The deviations as shown, red, green and blue.
    double deviation(int channel) const;
    RGBScaleWidgetForm const &form() const;

    // The bar scale for three deviations: the largest magnitude clamped to
    // 5..100 and rounded half up to a multiple of 5; 100 when all are
    // practically 0 (or not finite).
    static int autoScaleResolution(double r, double g, double b);

public slots:
    void setColorProfile(Spectrane::ColorProfile const &colorProfile);
    void setTristimulus(Spectrane::Tristimulus const &tristimulus);
    void setUseTargetY(bool useTargetY);
    void setChannelLock(Spectrane::RGBChannelLock channelLock);
    void setTargetY(qreal targetY);
    void setAutoScale(bool autoScale);
    // 5 to 100; other values are ignored.
    void setScale(int scale);

signals:
    void channelLockChanged(Spectrane::RGBChannelLock channelLock);
    void targetYChanged(qreal targetY);
    void useTargetYChanged(bool useTargetY);

private slots:
    void channelLockClicked(int channel);
    void onZoomChanged(int value);
    void targetYUpdated();

private:
    void convert();
    void updateData();

    std::unique_ptr<Internal::RGBScaleWidgetPrivate> d;
    std::unique_ptr<RGBScaleWidgetForm> ui;
};

} // namespace PEXARO_VIEWS_NAMESPACE
