#pragma once

#include <corvane/devices/containsmeter.h>

#include <QWidget>

namespace Application {

// Base of every meter setup page. The page shows the setup of the held
// meter, passes each edit to the meter object, reports through
// setupChanged() whether the edited values differ from those read from the
// meter, and writes them into the instrument on apply().
class MeterSetupWidget : public QWidget, public ContainsMeter
{
    Q_OBJECT

public:
    explicit MeterSetupWidget(QWidget *parent = nullptr);
    ~MeterSetupWidget() override;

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
