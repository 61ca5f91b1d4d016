#pragma once

#include <corvane/devices/containslamp.h>

#include <QWidget>

namespace Application {

// Base of every lamp setup page. The page shows the setup of the held lamp,
// passes each edit to the lamp object, reports through setupChanged()
// whether the edited values differ from those read from the lamp, and
// writes them into the lamp on apply().
class LampSetupWidget : public QWidget, public ContainsLamp
{
    Q_OBJECT

public:
    explicit LampSetupWidget(QWidget *parent = nullptr);
    ~LampSetupWidget() override;

    bool hasSetupChanged() const;
    // Stores the flag; emits setupChanged() only when it changes.
    void setSetupChanged(bool changed);

public slots:
    virtual bool apply() = 0;
    virtual bool reset() = 0;

signals:
    void setupChanged(bool changed);

private:
    bool m_setupChanged = false;
};

} // namespace Application
