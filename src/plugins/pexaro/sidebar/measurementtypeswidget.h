#pragma once

#include <utils/widgets/toolbarwidget.h>

#include <memory>

class QModelIndex;

namespace Application {
class IApplication;
class MeasurementType;
} // namespace Application

namespace Pexaro {

namespace Internal {
class MeasurementTypesWidgetPrivate;
}

// The MEASUREMENTS panel: the reading slots of the current measurement type.
// The current row is the slot the next capture fills; the panel changes the
// number of slots, clears them, switches illumination, takes dropped readings
// and dispatches the measurement the slots make into the active workspace.
//
// The type is filled on the capture activity's thread: its signals reach the
// panel queued, and the panel reads the slots only on the main thread.
class MeasurementTypesWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    MeasurementTypesWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~MeasurementTypesWidget() override;

    Application::MeasurementType *measurementType() const;

private slots:
    void setMeasurementType(Application::MeasurementType *type);
    void measurementTypeChanged();
    void measurementTypeReadingChanged(int slot);
    void currentIndexChanged();
    void setCurrentIndex(QModelIndex const &index);
    void increaseMeasurements();
    void maybeDecreaseMeasurements();
    void decreaseReadings(int result);
    void dispatchMeasurement();
    void maybeClearReadings();
    void clearReadings(int result);
    void aboutToShowOptionsMenu();
    void setIlluminated(bool illuminated);
    void meterReadChanged();
    void showOptions();

private:
    void createToolBar();
    friend class Internal::MeasurementTypesWidgetPrivate;
    std::unique_ptr<Internal::MeasurementTypesWidgetPrivate> d;
};

} // namespace Pexaro
