#pragma once

#include <tessellon/ipatternfactory.h>

namespace Tessellon {

// The factory of the timed on/off pattern, "Brenvale.Patterns.OnOff".
class ResponseTimePatternFactory : public IPatternFactory
{
    Q_OBJECT

public:
    explicit ResponseTimePatternFactory(QObject *parent = nullptr);
    ~ResponseTimePatternFactory() override;

    // Registers one factory, made without parent and kept for the life of
    // the process, under every identifier it serves.
    static void LoadPatternFactory();

    QList<QByteArray> availableIds() const override;
    PatternPtr createPattern(QByteArray const &id) override;
    PatternWidget *createWidget(QByteArray const &id) override;
    PatternSettingsWidget *createSettingsWidget(QByteArray const &id) override;
    QPixmap createPatternIcon(QByteArray const &id, QSize const &size) const override;
};

} // namespace Tessellon
