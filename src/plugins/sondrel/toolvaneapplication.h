#pragma once

#include <corvane/shell/applicationservices.h>

#include <meter/imeter.h>

namespace Sondrel {

// The application-services object of the meter utility. It builds the four
// managers the utility needs (actions, meters, activities, user
// corrections, destroyed in the reverse order), answers null for every
// other manager and for the settings (the utility's panes open the platform
// settings store themselves), never captures, hands every meter the
// registry adds to the activity log and selects the first one. The
// utility's main() builds one and hands it to its window.
class ToolvaneApplication : public Application::ApplicationServices
{
    Q_OBJECT

public:
    explicit ToolvaneApplication(QObject *parent = nullptr);
    ~ToolvaneApplication() override;

public slots:
    // Connects the meters when the registry connects automatically, then
    // selects the first meter.
    void launch() override;

protected slots:
    void meterAdded(Meter::MeterPtr meter);
    void meterRemoved(Meter::MeterPtr meter);
};

} // namespace Sondrel
