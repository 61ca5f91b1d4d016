/*
 * Keeps the inputs of an RGB balance and signals their changes. The setters compare, store and
 * then emit, so a receiver that reads the editor in its slot already sees the new value. The
 * target luminance has no field of its own: it is the Y of the profile's white point, so
 * setTargetY() goes through setColorProfile() and is announced by colorProfileChanged.
 */
#include "rgbbalanceeditor.h"

#include <QtGlobal>

namespace PEXARO_VIEWS_NAMESPACE {
namespace Internal {

class RGBBalanceEditorPrivate
{
public:
    Spectrane::RGBChannelLock channelLock = Spectrane::NoChannelLock;
    Spectrane::CIESpace space = Spectrane::CIExy2Degree;
    Spectrane::Tristimulus tristimulus;
    Spectrane::ColorProfile profile;
    bool useTargetY = false;
};

} // namespace Internal

RGBBalanceEditor::RGBBalanceEditor(QObject *parent)
    : QObject(parent)
    , d(new Internal::RGBBalanceEditorPrivate)
{
    // Lets queued connections carry the type; the name must match the spelling in the signal's
    // declaration.
    qRegisterMetaType<Spectrane::RGBChannelLock>("Spectrane::RGBChannelLock");
}

RGBBalanceEditor::~RGBBalanceEditor() = default;

Spectrane::RGBChannelLock RGBBalanceEditor::channelLock() const
{
    return d->channelLock;
}

Spectrane::CIESpace RGBBalanceEditor::CIESpace() const
{
    return d->space;
}

Spectrane::Tristimulus RGBBalanceEditor::tristimulus() const
{
    return d->tristimulus;
}

Spectrane::ColorProfile RGBBalanceEditor::colorProfile() const
{
    return d->profile;
}

bool RGBBalanceEditor::useTargetY() const
{
    return d->useTargetY;
}

qreal RGBBalanceEditor::targetY() const
{
    return d->profile.white().Y();
}

void RGBBalanceEditor::setCIESpace(Spectrane::CIESpace space)
{
    // A refused space leaves the stored one in place and emits nothing.
    if (space == Spectrane::CIExy10Degree || space == d->space)
        return;
    d->space = space;
    emit cieSpaceChanged(space);
}

void RGBBalanceEditor::setTristimulus(Spectrane::Tristimulus const &tristimulus)
{
    if (!(tristimulus != d->tristimulus))
        return;
    d->tristimulus = tristimulus;
    emit tristimulusChanged(d->tristimulus);
}

void RGBBalanceEditor::setColorProfile(Spectrane::ColorProfile const &colorProfile)
{
    if (!(colorProfile != d->profile))
        return;
    d->profile = colorProfile;
    emit colorProfileChanged(d->profile);
}

void RGBBalanceEditor::setChannelLock(Spectrane::RGBChannelLock channelLock)
{
    if (channelLock == d->channelLock)
        return;
    d->channelLock = channelLock;
    emit channelLockChanged(channelLock);
}

void RGBBalanceEditor::setUseTargetY(bool enable)
{
    if (enable == d->useTargetY)
        return;
    d->useTargetY = enable;
    emit useTargetYChanged(enable);
}

void RGBBalanceEditor::setTargetY(qreal targetY)
{
    // Zero, negative values and NaN all fail the comparison and become 1.
    qreal const y = targetY > 0.0 ? targetY : 1.0;
    Spectrane::Tristimulus white = d->profile.white();
    // qFuzzyCompare does not work near 0, so both sides are shifted by 1, which covers a white
    // point with Y 0.
    if (qFuzzyCompare(white.Y() + 1.0, y + 1.0))
        return;
    white.normalize(y);
    // Changes a copy: editing d->profile directly would make setColorProfile() find no difference
    // and emit nothing.
    Spectrane::ColorProfile profile = d->profile;
    profile.setWhite(white);
    setColorProfile(profile);
}

} // namespace PEXARO_VIEWS_NAMESPACE
