#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// The colours and sizes of a visual theme, asked by widget name. Nothing in
// the suite sets a theme yet; every answer is neutral.
class Theme
{
public:
    Theme();
    virtual ~Theme();

    virtual int widgetHeight(QString const &name);
    virtual double fontSize(QString const &name);
    virtual QPalette fontPalette(QString const &name, QPalette const &palette);
    virtual QColor storedColor() const;
    virtual QColor baseColor(bool highlighted);
    virtual QColor textColor(QString const &name, bool highlighted);
    virtual QColor highlightColor(QString const &name, bool highlighted);
    virtual QColor shadowColor(QString const &name, bool highlighted);
    virtual QColor borderColor(QString const &name, bool highlighted);

    QColor mergedColors(QColor const &first, QColor const &second, int factor);

private:
    QColor m_baseColor;
    QColor m_storedColor;
};
