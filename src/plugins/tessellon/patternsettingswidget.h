#pragma once

#include <tessellon/containspattern.h>

#include <QWidget>

namespace Tessellon {

// The panel that edits a pattern.
class PatternSettingsWidget : public QWidget, public ContainsPattern
{
    Q_OBJECT
    Q_INTERFACES(Tessellon::ContainsPattern)

public:
    explicit PatternSettingsWidget(QWidget *parent = nullptr);
    ~PatternSettingsWidget() override;
};

} // namespace Tessellon
