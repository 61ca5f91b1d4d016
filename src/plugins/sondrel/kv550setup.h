#pragma once

#include <corvane/metersetupwidget.h>

namespace Sondrel {

// The setup page of the KV-550 family (its controls follow).
class KV550Setup : public Application::MeterSetupWidget
{
    Q_OBJECT

public:
    explicit KV550Setup(QWidget *parent = nullptr);
    ~KV550Setup() override;

    bool apply() override;
    bool reset() override;
};

} // namespace Sondrel
