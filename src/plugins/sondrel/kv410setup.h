#pragma once

#include <corvane/metersetupwidget.h>

namespace Sondrel {

// The setup page of the KV-410 family (its controls follow).
class KV410Setup : public Application::MeterSetupWidget
{
    Q_OBJECT

public:
    explicit KV410Setup(QWidget *parent = nullptr);
    ~KV410Setup() override;

    bool apply() override;
    bool reset() override;
};

} // namespace Sondrel
