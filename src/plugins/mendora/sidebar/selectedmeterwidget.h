#pragma once

#include <meter/imeter.h>

#include <QWidget>

#include <memory>

class PopupWidget;
class QModelIndex;

namespace Application {
class IApplication;
}

namespace Calibrator {

namespace Internal {
class SelectedMeterWidgetPrivate;
}

// A one-row meter list: the meter registry's selected meter with its
// connection state, busy animation, remove question and quick setup. It
// never changes the registry's selection.
class SelectedMeterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SelectedMeterWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~SelectedMeterWidget() override;

public slots:
    void maybeRemoveMeter();

private slots:
    void removeMeter(int result);
    void onMeterOpened(Meter::MeterPtr meter);
    void onMeterClosed(Meter::MeterPtr meter);
    void onMeterBusyChanged(Meter::MeterPtr meter, bool busy);
    void onSelectedMeterChanged();
    void meterItemClicked(QModelIndex const &index);
    void showQuickSetup(Meter::MeterPtr meter);
    void updateSelectedMeter();
    void updateBusyIcon();

private:
    std::unique_ptr<Internal::SelectedMeterWidgetPrivate> d;
};

} // namespace Calibrator
