/*
 * Stores two colours and two durations, and reports a change through setChanged() only when a
 * setter receives a value that differs from the stored one.
 */
#include "onoffpattern.h"

namespace Tessellon {

// PatternListWidget::setItem() looks up the factory by this value, so the row gets an icon only if
// a factory is registered under exactly the same bytes.
QByteArray const OnOffPattern::Id = QByteArrayLiteral("Brenvale.Patterns.OnOff");

OnOffPattern::OnOffPattern() = default;

OnOffPattern::~OnOffPattern() = default;

QByteArray OnOffPattern::id() const
{
    return Id;
}

QString OnOffPattern::name() const
{
    return tr("On/Off");
}

QString OnOffPattern::description() const
{
    return tr("Timed On/Off Pattern to test response time of displays");
}

PatternPtr OnOffPattern::clone() const
{
    return {};
}

QColor OnOffPattern::onColor() const
{
    return m_onColor;
}

void OnOffPattern::setOnColor(QColor const &color)
{
    // QColor compares the colour model as well as the components, so the same red given as HSV
    // instead of RGB counts as a change.
    if (color != m_onColor) {
        m_onColor = color;
        setChanged();
    }
}

QColor OnOffPattern::offColor() const
{
    return m_offColor;
}

void OnOffPattern::setOffColor(QColor const &color)
{
    if (color != m_offColor) {
        m_offColor = color;
        setChanged();
    }
}

int OnOffPattern::onTimeout() const
{
    return m_onTimeout;
}

void OnOffPattern::setOnTimeout(int milliseconds)
{
    // Equal values stay silent, which ends the round trip when the settings panel loads a duration
    // and its spin box sends it back.
    if (milliseconds != m_onTimeout) {
        m_onTimeout = milliseconds;
        setChanged();
    }
}

int OnOffPattern::offTimeout() const
{
    return m_offTimeout;
}

void OnOffPattern::setOffTimeout(int milliseconds)
{
    if (milliseconds != m_offTimeout) {
        m_offTimeout = milliseconds;
        setChanged();
    }
}

} // namespace Tessellon
