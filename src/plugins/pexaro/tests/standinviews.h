#pragma once

// Views that stand in for the Data and Flicker views in the workspace tests:
// they keep what the workspace hands them and count what it posts, so that
// a test sees the workspace's side alone.

#include <pexaro/workspacecomponents.h>
#include <pexaro/workspaceviews.h>

#include <corvane/workspace/iviewwidget.h>
#include <spectrane/colourspaces/colorprofile.h>

#include <QAbstractItemModel>
#include <QAtomicInt>
#include <QByteArray>
#include <QPointer>

namespace Application {
class IWorkspaceWidget;
}

namespace PexaroTesting {

// Stands for the view of the given index of the workspace's view table: it
// carries the view's name and title, keeps the state bytes it is given and
// what the workspace hands it (model, RGB colour profile, CRI reference,
// flicker filter).
class StandInView : public Application::IViewWidget,
                    public Pexaro::IWorkspaceView,
                    public Pexaro::IFlickerFilterView,
                    public Pexaro::IColorProfileView,
                    public Pexaro::ICRIReferenceView
{
    Q_OBJECT

public:
    StandInView(int index, Application::IWorkspaceWidget *workspace);
    ~StandInView() override;

    QByteArray saveState() const override { return m_state; }
    bool restoreState(QByteArray const &state) override;

    void setModel(QAbstractItemModel *model) override { m_model = model; }
    void setFlickerFilter(Spectrane::DigitalFilterPtr filter) override { m_filter = filter; }
    void setColorProfile(Spectrane::ColorProfile const &profile) override { m_profile = profile; }
    void setReference(Meter::IReadingPtr reference) override { m_reference = reference; }

private:
    QByteArray m_state;
    QPointer<QAbstractItemModel> m_model;
    Spectrane::ColorProfile m_profile;
    Meter::IReadingPtr m_reference;
    Spectrane::DigitalFilterPtr m_filter;
};

// The Data view's stand-in: what the workspace tells it after an addition
// (scroll to it, fields shown), counted as the Data view hears it.
class StandInDataView : public StandInView
{
    Q_OBJECT

public:
    explicit StandInDataView(Application::IWorkspaceWidget *workspace);

    int scrollEvents() const { return m_scrollEvents.loadAcquire(); }
    int synchronizeEvents() const { return m_synchronizeEvents.loadAcquire(); }

private slots:
    void scrollToInserted() { m_scrollEvents.fetchAndAddOrdered(1); }
    void synchronizeFields() { m_synchronizeEvents.fetchAndAddOrdered(1); }

private:
    QAtomicInt m_scrollEvents;
    QAtomicInt m_synchronizeEvents;
};

// The Flicker view's stand-in: keeps the filter, the override and the
// maximum flicker search frequency (120 Hz at first).
class StandInFlickerView : public StandInView, public Pexaro::IFlickerSettingsView
{
    Q_OBJECT

public:
    explicit StandInFlickerView(Application::IWorkspaceWidget *workspace);

    Spectrane::DigitalFilterPtr flickerFilter() const override { return m_flickerFilter; }
    bool overrideMaximumFlickerSearchFrequency() const override { return m_override; }
    double maximumFlickerSearchFrequency() const override { return m_frequency; }
    void setFlickerFilter(Spectrane::DigitalFilterPtr filter) override { m_flickerFilter = filter; }
    void setMaximumFlickerSearchFrequency(double frequency) override { m_frequency = frequency; }
    void setOverrideMaximumFlickerSearchFrequency(bool enabled) override { m_override = enabled; }

signals:
    void filterChanged(Spectrane::DigitalFilterPtr filter);
    void maximumFlickerSearchFrequencyChanged(bool enabled, qreal frequency);

private:
    Spectrane::DigitalFilterPtr m_flickerFilter;
    bool m_override = false;
    double m_frequency = 120.0;
};

// Creators for Pexaro::WorkspaceComponents::views.
Application::IViewWidget *createStandInDataView(Application::IWorkspaceWidget *workspace);
Application::IViewWidget *createStandInFlickerView(Application::IWorkspaceWidget *workspace);
// A plain StandInView for the view of the given index of the table.
Pexaro::WorkspaceComponents::ViewCreator standInViewCreator(int index);

} // namespace PexaroTesting
