#pragma once

#include <tessellon/patternsettingswidget.h>

#include <QPointer>

namespace Tessellon {

class OnOffPattern;
class Ui_OnOffPatternSettings;

// Edits the held on/off pattern: its two colours through the standard
// colour dialog and its two durations in milliseconds.
class OnOffPatternSettings : public PatternSettingsWidget
{
    Q_OBJECT

public:
    explicit OnOffPatternSettings(QWidget *parent = nullptr);
    ~OnOffPatternSettings() override;

    void patternChanged(bool hasPattern) override;

public slots:
    void onValueChanged(int milliseconds);
    void offValueChanged(int milliseconds);
    void onColorClicked();
    void offColorClicked();
    void updateSettings();

private:
    Ui_OnOffPatternSettings *ui;
    QPointer<OnOffPattern> m_pattern;
};

} // namespace Tessellon
