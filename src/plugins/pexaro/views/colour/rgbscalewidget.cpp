/*
 * Converts a measured colour into the channels of a colour profile and shows how far each channel
 * is from the white point, in percent. A change of profile, measurement or target switch runs
 * convert(), which leaves its result in the shared converter, and then updateData(), which reads
 * that result and refreshes all widgets. Changes of lock or zoom mode need updateData() alone. The
 * order matters: updateData() would otherwise show the previous conversion.
 */
#include "rgbscalewidget.h"

#include "../common/stripform.h"
#include "../viewbinding.h"
#include "ui_rgbscalewidget.h"

#include <numbers/typednumber.h>
#include <spectrane/colourspaces/rgb.h>
#include <spectrane/maths/fixedtext.h>

#include <qwt_thermo.h>

#include <utils/fields/typedfield.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalMapper>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

class RGBScaleWidgetPrivate
{
public:
    QSignalMapper *mapper = nullptr;
    Spectrane::Tristimulus tristimulus;
    Spectrane::ColorProfile profile;
    Spectrane::RGBChannelLock channelLock = Spectrane::NoChannelLock;
    // Keeps the last conversion between convert() and updateData(), so a changed lock or zoom can
    // be redrawn without converting again.
    Spectrane::RGB converter;
    bool autoScale = true;
    // The scale chosen by hand. It is kept while auto scale is on and comes back when auto scale
    // is turned off.
    int scale = 100;
    bool useTargetY = false;
    double targetY = 1.0;
    // Holds the values after the adjustment for a locked channel, the same ones that the read-outs
    // and bars receive.
    double deviations[3] = { 0.0, 0.0, 0.0 };
};

} // namespace Internal

void RGBScaleWidgetForm::setupUi(QWidget *holder)
{
    Ui_RGBScaleForm made;
    made.setupUi(holder);
    spinBoxScale = made.spinBoxScale;
    checkBoxAutoScale = made.checkBoxAutoScale;
    QLineEdit *const readOuts[3] = { made.lineEditRed, made.lineEditGreen, made.lineEditBlue };
    QPushButton *const locks[3]
        = { made.pushButtonRedLock, made.pushButtonGreenLock, made.pushButtonBlueLock };
    QwtThermo *const bars[3] = { made.widgetRed, made.widgetGreen, made.widgetBlue };
    // The icons are the resources of the build that compiles the views.
    QIcon icon;
    // One icon carries both pictures: Off is the open padlock and On the closed one, so a button
    // changes its picture with its checked state and needs no code for it.
    icon.addFile(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/padlock-open_16x21.png"),
                 QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(QStringLiteral(PEXARO_VIEWS_RESOURCE_PREFIX "images/padlock-closed_16x21.png"),
                 QSize(), QIcon::Normal, QIcon::On);
    for (int c = 0; c < 3; ++c) {
        lineEdit[c] = readOuts[c];
        lockButton[c] = locks[c];
        lockButton[c]->setIcon(icon);
        thermo[c] = bars[c];
    }
    // Each bar fills from 0 to the channel's deviation in its colour,
    // over a scale of -100 to 100 %.
    QBrush const fills[3] = { QBrush(Qt::darkRed), QBrush(Qt::darkGreen), QBrush(Qt::darkBlue) };
    QBrush const alarms[3] = { QBrush(Qt::red), QBrush(Qt::green), QBrush(Qt::blue) };
    for (int c = 0; c < 3; ++c) {
        QwtThermo *bar = thermo[c];
        bar->setOrientation(Qt::Horizontal);
        bar->setScalePosition(QwtThermo::LeadingScale);
        bar->setOriginMode(QwtThermo::OriginCustom);
        bar->setOrigin(0.0);
        bar->setScale(-100.0, 100.0);
        bar->setFillBrush(fills[c]);
        bar->setAlarmBrush(alarms[c]);
        QFont font = bar->font();
        // Reduces the scale's font by three points, 9 to 6 for instance, but never below 1. The
        // lower bound also covers a font sized in pixels, whose pointSize() is -1.
        font.setPointSize(qMax(1, font.pointSize() - 3));
        bar->setFont(font);
        bar->setBorderWidth(1);
        bar->setPipeWidth(10);
        bar->setAlarmLevel(0.0);
        bar->setValue(0.0);
    }
}

using namespace Internal;

RGBScaleWidget::RGBScaleWidget(QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("RGB BALANCE"), 24, true)
    , d(new RGBScaleWidgetPrivate)
    , ui(new RGBScaleWidgetForm)
{
    // Registers the enum under its full name, so it can travel as a signal argument through queued
    // connections.
    qRegisterMetaType<Spectrane::RGBChannelLock>("Spectrane::RGBChannelLock");
    // The form is made on a holder and put under the strip's tool bar; the
    // holder goes once it is empty.
    auto *holder = new QWidget(this);
    ui->setupUi(holder);

    for (QLabel *label : holder->findChildren<QLabel *>()) {
        QFont font = label->font();
        font.setPointSize(10);
        label->setFont(font);
    }
    for (QWidget *widget :
         std::initializer_list<QWidget *> { ui->lineEdit[0], ui->lineEdit[1], ui->lineEdit[2],
                                            ui->spinBoxScale, ui->checkBoxAutoScale }) {
        QFont font = widget->font();
        font.setPointSize(10);
        widget->setFont(font);
    }

    // The lock buttons stay hidden until the first updateData(), which shows all three when no
    // channel is locked.
    for (int c = 0; c < 3; ++c)
        ui->lockButton[c]->hide();

    ui->checkBoxAutoScale->setChecked(d->autoScale);
    connect(ui->checkBoxAutoScale, &QCheckBox::toggled, this, &RGBScaleWidget::setAutoScale);
    d->mapper = new QSignalMapper(this);
    for (int c = 0; c < 3; ++c) {
        connect(ui->lockButton[c], &QPushButton::clicked, d->mapper,
                qOverload<>(&QSignalMapper::map));
        // The mapped numbers are 1 to 3, not 0 to 2, because they are cast directly to the lock
        // enum, where 0 to 2 would not match the channels.
        d->mapper->setMapping(ui->lockButton[c], c + 1);
    }
    connect(d->mapper, &QSignalMapper::mappedInt, this, &RGBScaleWidget::channelLockClicked);

    // The form goes into the panel's content area.
    Internal::putFormUnderStrip(this, holder, new QVBoxLayout);
    delete holder;
    // The range must come before the value: a spin box stops at 99 by default and would cut 100.
    // The signal is connected after both, since raising the minimum to 5 changes the value and
    // would store 5 as the chosen scale.
    ui->spinBoxScale->setRange(5, 100);
    ui->spinBoxScale->setSingleStep(5);
    ui->spinBoxScale->setValue(d->scale);
    ui->spinBoxScale->setEnabled(!d->autoScale);
    connect(ui->spinBoxScale, qOverload<int>(&QSpinBox::valueChanged), this,
            &RGBScaleWidget::onZoomChanged);
    initToolbar();
    // A typed number stays as typed; one outside the box's range is refused under it and the box
    // keeps the value it had.
    Utils::TypedField::checkSpinBoxes(this);
}

// Defined here because the private class is complete only in this file, and unique_ptr needs that
// to delete it.
RGBScaleWidget::~RGBScaleWidget() = default;

RGBScaleWidgetForm const &RGBScaleWidget::form() const
{
    return *ui;
}

bool RGBScaleWidget::autoScale() const
{
    return d->autoScale;
}

int RGBScaleWidget::scale() const
{
    return d->scale;
}

Spectrane::RGBChannelLock RGBScaleWidget::channelLock() const
{
    return d->channelLock;
}

bool RGBScaleWidget::useTargetY() const
{
    return d->useTargetY;
}

qreal RGBScaleWidget::targetY() const
{
    return d->targetY;
}

Spectrane::ColorProfile RGBScaleWidget::colorProfile() const
{
    return d->profile;
}

Spectrane::Tristimulus RGBScaleWidget::tristimulus() const
{
    return d->tristimulus;
}

double RGBScaleWidget::deviation(int channel) const
{
    // A channel outside 0 to 2 gives 0 instead of reading past the array.
    return channel >= 0 && channel < 3 ? d->deviations[channel] : 0.0;
}

int RGBScaleWidget::autoScaleResolution(double r, double g, double b)
{
    // A deviation that is not a number gives no scale to zoom to.
    if (!std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b))
        return 100;
    double const m = std::max({ std::fabs(r), std::fabs(g), std::fabs(b) });
    // Both sides are shifted by 1 because qFuzzyCompare is relative and does not work against 0.
    if (qFuzzyCompare(m + 1.0, 1.0))
        return 100;
    double const clamped = std::min(std::max(m, 5.0), 100.0);
    // Adding 0.5 before floor rounds halves up: 12.5 gives 2.5 + 0.5 = 3 and so 15. A largest
    // deviation of 2 was raised to 5 before and gives 5; one of 250 was cut to 100.
    return 5 * int(std::floor(clamped / 5.0 + 0.5));
}

void RGBScaleWidget::setColorProfile(Spectrane::ColorProfile const &colorProfile)
{
    if (!(colorProfile != d->profile))
        return;
    d->profile = colorProfile;
    // The converter needs the new profile before convert() runs, or the measurement would be
    // converted with the old one.
    d->converter.setProfile(colorProfile);
    d->targetY = colorProfile.white().Y();
    convert();
    updateData();
}

void RGBScaleWidget::setTristimulus(Spectrane::Tristimulus const &tristimulus)
{
    if (!(tristimulus != d->tristimulus))
        return;
    d->tristimulus = tristimulus;
    convert();
    updateData();
}

void RGBScaleWidget::setUseTargetY(bool useTargetY)
{
    if (useTargetY == d->useTargetY)
        return;
    d->useTargetY = useTargetY;
    convert();
    updateData();
    emit useTargetYChanged(useTargetY);
}

void RGBScaleWidget::setChannelLock(Spectrane::RGBChannelLock channelLock)
{
    if (channelLock == d->channelLock)
        return;
    // The lock changes how the deviations are related to each other, not the conversion, so
    // convert() is not needed.
    d->channelLock = channelLock;
    updateData();
    emit channelLockChanged(channelLock);
}

void RGBScaleWidget::setTargetY(qreal targetY)
{
    // Zero, negative values and NaN all fail the comparison and become 1.0.
    double const value = targetY > 0.0 ? targetY : 1.0;
    if (value == d->targetY)
        return;
    d->targetY = value;
    emit targetYChanged(value);
}

void RGBScaleWidget::setAutoScale(bool autoScale)
{
    if (autoScale == d->autoScale)
        return;
    // The field is set before the check box, so the toggled signal that setChecked sends back to
    // this slot finds an equal value and returns.
    d->autoScale = autoScale;
    ui->checkBoxAutoScale->setChecked(autoScale);
    ui->spinBoxScale->setEnabled(!autoScale);
    updateData();
}

void RGBScaleWidget::setScale(int scale)
{
    if (scale < 5 || scale > 100 || scale == d->scale)
        return;
    d->scale = scale;
    // With auto scale on, the number is only stored; the bars take it over once updateData() runs
    // in manual mode.
    if (!d->autoScale) {
        for (QwtThermo *bar : ui->thermo)
            bar->setScale(-scale, scale);
    }
}

void RGBScaleWidget::channelLockClicked(int channel)
{
    Spectrane::RGBChannelLock lock = Spectrane::NoChannelLock;
    // The channel is 1 to 3 and the button array starts at 0: the green button sends 2 and is
    // found at index 1. A button that is no longer checked leaves the lock at none, which releases
    // the channel.
    if (channel >= 1 && channel <= 3 && ui->lockButton[channel - 1]->isChecked())
        lock = Spectrane::RGBChannelLock(channel);
    if (lock == d->channelLock)
        return;
    d->channelLock = lock;
    updateData();
    emit channelLockChanged(lock);
}

void RGBScaleWidget::onZoomChanged(int value)
{
    setScale(value);
}

void RGBScaleWidget::targetYUpdated() { }

void RGBScaleWidget::convert()
{
    // Without the target luminance only the chromaticity counts: the value
    // goes in at Y = 1.
    Spectrane::Tristimulus input = d->tristimulus;
    // Works on a copy, so the stored measurement keeps its own luminance for a later switch to the
    // target.
    if (!d->useTargetY)
        input.normalize();
    d->converter.fromTristimulus(input);
}

void RGBScaleWidget::updateData()
{
    double v[3] = { 0.0, 0.0, 0.0 };
    // Without a valid profile and measurement all three values stay 0, which centres the bars and
    // makes auto scale choose 100.
    if (d->profile.isValid() && d->tristimulus.isValid()) {
        v[0] = d->converter.R();
        v[1] = d->converter.G();
        v[2] = d->converter.B();
        double const yw = d->profile.white().Y();
        // With the target in use the channels carry the measured luminance, so they are divided by
        // that of the white point: 126 at a white Y of 120 gives 1.05, which becomes 5 % below. A
        // white Y of practically 0 skips the division.
        if (d->useTargetY && !qFuzzyCompare(yw + 1.0, 1.0)) {
            for (double &x : v)
                x /= yw;
        }
        for (double &x : v)
            x = x * 100.0 - 100.0;
    }

    int const lock = int(d->channelLock);
    if (lock >= 1 && lock <= 3) {
        for (int c = 0; c < 3; ++c)
            ui->lockButton[c]->setVisible(c == lock - 1);
        // Relative to the locked channel: the ratio of the channels'
        // relative values (100 + d), as a deviation in percent.
        double const locked = 100.0 + v[lock - 1];
        if (locked > 0.0 && !qFuzzyCompare(locked + 1.0, 1.0)) {
            for (double &x : v)
                x = ((100.0 + x) / locked - 1.0) * 100.0;
        }
    } else {
        for (QPushButton *button : ui->lockButton)
            button->setVisible(true);
    }

    for (int c = 0; c < 3; ++c) {
        d->deviations[c] = v[c];
        // A deviation that rounds to zero reads "0.00", whatever its sign.
        ui->lineEdit[c]->setText(Numbers::TypedNumber::shownNumbers(Spectrane::fixedText(v[c], 2)));
        ui->thermo[c]->setValue(v[c]);
    }

    // Uses the deviations after the lock adjustment, so the zoom fits what the bars show.
    int const s = d->autoScale ? autoScaleResolution(v[0], v[1], v[2]) : d->scale;
    for (QwtThermo *bar : ui->thermo)
        bar->setScale(-s, s);
    // The box also displays the automatic scale. Its signal is blocked meanwhile, because
    // onZoomChanged would store that number over the scale chosen by hand.
    bool const blocked = ui->spinBoxScale->blockSignals(true);
    ui->spinBoxScale->setValue(s);
    ui->spinBoxScale->blockSignals(blocked);
}

} // namespace PEXARO_VIEWS_NAMESPACE
