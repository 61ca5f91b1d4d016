#pragma once

#include <meter/imeter.h>

#include <QWidget>

#include <memory>

class QItemSelection;
class QModelIndex;

class PopupWidget;

namespace Application {
class IApplication;
class MeterSetupWidget;
} // namespace Application

namespace Sondrel {

namespace Internal {
class MeterListWidgetPrivate;
}

// The meters of the meter manager with their connection state: picking a
// row selects the meter, a double click opens its quick setup, and a busy
// meter's icon turns. Mirrors the meter manager through its signals.
class MeterListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeterListWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~MeterListWidget() override;

    Meter::MeterPtr selectedMeter() const;
    void setSelectedMeter(Meter::MeterPtr const &meter);

protected:
    // The quick setup a double click opens; each program shows its own.
    virtual PopupWidget *createQuickSetup(Application::IApplication *application,
                                          Application::MeterSetupWidget *setupWidget);

public slots:
    void maybeRemoveMeter();

private slots:
    void removeMeter(int result);
    void onMeterAdded(Meter::MeterPtr meter);
    void onMeterRemoved(Meter::MeterPtr meter);
    void onMeterOpened(Meter::MeterPtr meter);
    void onMeterClosed(Meter::MeterPtr meter);
    void onMeterBusyChanged(Meter::MeterPtr meter, bool busy);
    void onLinkMetersChanged();
    void onSelectedMeterChanged();
    void metersSelectionChanged(QItemSelection const &selected, QItemSelection const &deselected);
    void meterItemClicked(QModelIndex const &index);
    void onMeterFriendlyNameChanged(Meter::MeterPtr meter);
    void showQuickSetup(Meter::MeterPtr meter);
    void updateMeters();
    void updateBusyIcon();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Internal::MeterListWidgetPrivate> d;
};

} // namespace Sondrel
