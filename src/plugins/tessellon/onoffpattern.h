#pragma once

#include <tessellon/ipattern.h>

#include <QColor>

namespace Tessellon {

// The timed on/off pattern: the surface alternates between an on colour
// and an off colour, each held for its own duration in milliseconds.
class OnOffPattern : public IPattern
{
    Q_OBJECT

public:
    static QByteArray const Id;

    OnOffPattern();
    ~OnOffPattern() override;

    QByteArray id() const override;
    QString name() const override;
    QString description() const override;
    PatternPtr clone() const override;

    QColor onColor() const;
    void setOnColor(QColor const &color);
    QColor offColor() const;
    void setOffColor(QColor const &color);
    int onTimeout() const;
    void setOnTimeout(int milliseconds);
    int offTimeout() const;
    void setOffTimeout(int milliseconds);

private:
    QColor m_onColor = Qt::white;
    QColor m_offColor = Qt::black;
    int m_onTimeout = 100;
    int m_offTimeout = 100;
};

} // namespace Tessellon
