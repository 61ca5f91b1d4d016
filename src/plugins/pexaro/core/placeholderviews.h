#pragma once

#include <pexaro/workspaceviews.h>

#include <corvane/iviewwidget.h>
#include <spectrane/colorprofile.h>

#include <QAbstractItemModel>
#include <QAtomicInt>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace Application {
class IWorkspaceWidget;
}

namespace Pexaro {
namespace Internal {

// Stands for a view until the view itself is built: it shows the view's
// title and icon, keeps the state bytes it is given, counts resets and
// exports and keeps what the workspace hands it (model, RGB colour profile,
// CRI reference, flicker filter).
class PlaceholderView : public Application::IViewWidget,
                        public IWorkspaceView,
                        public IFlickerFilterView,
                        public IColorProfileView,
                        public ICRIReferenceView
{
    Q_OBJECT

public:
    PlaceholderView(int index, Application::IWorkspaceWidget *workspace);
    ~PlaceholderView() override;

    int index() const { return m_index; }

    // Application::IView
    bool canExportData() const override { return m_canExport; }
    void exportData() override { ++exports; }
    QByteArray saveState() const override { return m_state; }
    bool restoreState(QByteArray const &state) override;
    void resetView() override { ++resets; }

    void setModel(QAbstractItemModel *model) override { m_model = model; }
    void setFlickerFilter(Spectrane::DigitalFilterPtr filter) override { m_filter = filter; }
    void setColorProfile(Spectrane::ColorProfile const &profile) override;
    void setReference(Meter::IReadingPtr reference) override { m_reference = reference; }

    void setCanExportData(bool can) { m_canExport = can; }
    QAbstractItemModel *model() const { return m_model; }
    Spectrane::ColorProfile colorProfile() const { return m_profile; }
    int colorProfileCalls() const { return m_profileCalls; }
    Meter::IReadingPtr reference() const { return m_reference; }
    Spectrane::DigitalFilterPtr trendFilter() const { return m_filter; }

    int resets = 0;
    int exports = 0;
    int restores = 0;

protected:
    QVBoxLayout *layout() const { return m_layout; }

private:
    int m_index;
    QByteArray m_state;
    bool m_canExport = false;
    QPointer<QAbstractItemModel> m_model;
    Spectrane::ColorProfile m_profile;
    int m_profileCalls = 0;
    Meter::IReadingPtr m_reference;
    Spectrane::DigitalFilterPtr m_filter;
    QVBoxLayout *m_layout;
};

// The Data view's stand-in: the five insert settings, and the events posted
// to it counted by type.
class PlaceholderDataView : public PlaceholderView, public IMeasurementInsertSettings
{
    Q_OBJECT

public:
    explicit PlaceholderDataView(Application::IWorkspaceWidget *workspace);

    bool overwrite() const override { return m_overwrite; }
    int insertMode() const override { return m_insertMode; }
    bool autoScroll() const override { return m_autoScroll; }
    int replaceMeasurementCount() const override { return m_replaceCount; }
    bool markForExport() const override { return m_markForExport; }

    void setOverwrite(bool on) { m_overwrite = on; }
    void setInsertMode(int mode) { m_insertMode = mode; }
    void setAutoScroll(bool on) { m_autoScroll = on; }
    void setReplaceMeasurementCount(int count) { m_replaceCount = count; }
    void setMarkForExport(bool on) { m_markForExport = on; }

    int scrollEvents() const { return m_scrollEvents.loadAcquire(); }
    int synchronizeEvents() const { return m_synchronizeEvents.loadAcquire(); }
    void resetEventCounts();

protected:
    bool event(QEvent *event) override;

private:
    bool m_overwrite = false;
    int m_insertMode = 0;
    bool m_autoScroll = true;
    int m_replaceCount = 1;
    bool m_markForExport = true;
    QAtomicInt m_scrollEvents;
    QAtomicInt m_synchronizeEvents;
};

// The Flicker view's stand-in: keeps the filter, the override and the
// maximum flicker search frequency, and lets a test act as the user who
// edits them (the view's two signals).
class PlaceholderFlickerView : public PlaceholderView, public IFlickerSettingsView
{
    Q_OBJECT

public:
    explicit PlaceholderFlickerView(Application::IWorkspaceWidget *workspace);

    Spectrane::DigitalFilterPtr flickerFilter() const override { return m_flickerFilter; }
    bool overrideMaximumFlickerSearchFrequency() const override { return m_override; }
    double maximumFlickerSearchFrequency() const override { return m_frequency; }
    void setFlickerFilter(Spectrane::DigitalFilterPtr filter) override;
    void setMaximumFlickerSearchFrequency(double frequency) override { m_frequency = frequency; }
    void setOverrideMaximumFlickerSearchFrequency(bool enabled) override { m_override = enabled; }

    // What the user does in the filter editor.
    void editFilter(Spectrane::DigitalFilterPtr filter);
    void editMaximumFlickerSearchFrequency(bool enabled, double frequency);

    int filterCalls = 0;

signals:
    void filterChanged(Spectrane::DigitalFilterPtr filter);
    void maximumFlickerSearchFrequencyChanged(bool enabled, qreal frequency);

private:
    Spectrane::DigitalFilterPtr m_flickerFilter;
    bool m_override = false;
    double m_frequency = 120.0;
};

// The inspector's stand-in: a Properties column that takes the property
// widgets, and no Data Log tab.
class PlaceholderInspector : public QWidget, public IWorkspaceInspector
{
    Q_OBJECT

public:
    PlaceholderInspector();

    QWidget *widget() override { return this; }
    void addProperty(PropertyWidget *property) override;
    QWidget *dataLogger() override { return nullptr; }
    void setDataLoggerApplication(Application::IApplication *) override { }
    void activateTab(QWidget *) override { }
    void setDisplayName(QString const &name) override;

    QList<PropertyWidget *> properties() const { return m_properties; }
    QString displayName() const { return m_displayName; }

private:
    QLabel *m_name;
    QVBoxLayout *m_column;
    QList<PropertyWidget *> m_properties;
    QString m_displayName;
};

template<int Index>
Application::IViewWidget *createPlaceholderView(Application::IWorkspaceWidget *workspace)
{
    return new PlaceholderView(Index, workspace);
}
Application::IViewWidget *createPlaceholderDataView(Application::IWorkspaceWidget *workspace);
Application::IViewWidget *createPlaceholderFlickerView(Application::IWorkspaceWidget *workspace);
IWorkspaceInspector *createPlaceholderInspector();

} // namespace Internal
} // namespace Pexaro
