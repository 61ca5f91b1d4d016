/*
 * Answers each query with a neutral value, whatever the arguments: zero for a size, a default
 * palette, or a default QColor, which isValid() tells apart from black. A subclass can override
 * the queries but not mergedColors, which isn't virtual.
 */
#include "theme.h"

Theme::Theme() = default;

Theme::~Theme() = default;

int Theme::widgetHeight(QString const &)
{
    return 0;
}

double Theme::fontSize(QString const &)
{
    return 0.0;
}

QPalette Theme::fontPalette(QString const &, QPalette const &)
{
    return QPalette();
}

QColor Theme::storedColor() const
{
    return m_storedColor;
}

QColor Theme::baseColor(bool)
{
    return QColor();
}

QColor Theme::textColor(QString const &, bool)
{
    return QColor();
}

QColor Theme::highlightColor(QString const &, bool)
{
    return QColor();
}

QColor Theme::shadowColor(QString const &, bool)
{
    return QColor();
}

QColor Theme::borderColor(QString const &, bool)
{
    return QColor();
}

QColor Theme::mergedColors(QColor const &, QColor const &, int)
{
    return QColor();
}
