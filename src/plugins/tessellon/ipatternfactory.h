#pragma once

#include <tessellon/ipattern.h>

#include <QList>
#include <QPixmap>
#include <QSize>

namespace Tessellon {

class PatternWidget;
class PatternSettingsWidget;

// Makes the patterns of the kinds it serves, their display widgets, their
// settings panels and their icons. Widgets come without parent and belong
// to the caller.
class IPatternFactory : public QObject
{
    Q_OBJECT

public:
    explicit IPatternFactory(QObject *parent = nullptr);
    ~IPatternFactory() override;

    virtual QList<QByteArray> availableIds() const;
    virtual PatternPtr createPattern(QByteArray const &id);
    virtual PatternWidget *createWidget(QByteArray const &id);
    virtual PatternSettingsWidget *createSettingsWidget(QByteArray const &id);
    virtual QPixmap createPatternIcon(QByteArray const &id, QSize const &size) const;
};

} // namespace Tessellon
