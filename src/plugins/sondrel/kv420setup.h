#pragma once

#include <corvane/metersetupwidget.h>

namespace Sondrel {

// The setup page of the KV-420 family (its controls follow).
class KV420Setup : public Application::MeterSetupWidget
{
    Q_OBJECT

public:
    explicit KV420Setup(QWidget *parent = nullptr);
    ~KV420Setup() override;

    bool apply() override;
    bool reset() override;
};

} // namespace Sondrel
