#pragma once

#include "temporalview.h"

#include "../viewsnamespace.h"

#include <pexaro/workspaceviews.h>

#include <spectrane/temporal/idigitalfilter.h>

class QAction;

namespace PEXARO_VIEWS_NAMESPACE {

class FlickerPlot;
class FlickerSetup;

// The workspace's view of temporal readings: the flicker chart beside the
// FLICKER SETTINGS and MEASUREMENTS panels. The flicker filter and the
// maximum flicker search frequency belong to the workspace: the user edits
// them here, the view passes the edits on, and chart and flicker columns
// follow only when the workspace calls back with the values it recalculated
// with.
class FlickerView : public Internal::TemporalView, public ::Pexaro::IFlickerSettingsView
{
    Q_OBJECT

public:
    explicit FlickerView(Application::IWorkspaceWidget *workspace);
    ~FlickerView() override;

    // The flicker settings of a view just made, without making one.
    static ::Pexaro::FlickerSettings initialSettings();

    // The state a view just made saves, known without making one: what the
    // workspace writes for this view while it is not built.
    static QByteArray madeState();
    QByteArray saveState() const override;
    bool restoreState(QByteArray const &state) override;

    Spectrane::DigitalFilterPtr flickerFilter() const override;
    void setFlickerFilter(Spectrane::DigitalFilterPtr filter) override;
    bool overrideMaximumFlickerSearchFrequency() const override;
    void setOverrideMaximumFlickerSearchFrequency(bool enabled) override;
    double maximumFlickerSearchFrequency() const override;
    void setMaximumFlickerSearchFrequency(double frequency) override;
    void setFlickerSettings(Spectrane::DigitalFilterPtr filter, bool overrideFrequency,
                            double frequency);

    TemporalDomain temporalDomain() const;

    // The text the export signs, for a separator: the filter's settings in
    // a header block over the samples table.
    QString exportText(QLatin1Char separator) const override;

    FlickerPlot *chart() const;
    FlickerSetup *settingsPanel() const { return m_settings; }
    QAction *domainAction() const { return m_domainAction; }

signals:
    void filterChanged(Spectrane::DigitalFilterPtr filter);
    void maximumFlickerSearchFrequencyChanged(bool enabled, qreal frequency);

public slots:
    void toggleDomain();
    void setTemporalDomain(TemporalDomain domain);
    void showCustomizeAxisDialog() override;
    void showSettingsDialog();
    void onFlickerFilterChanged(Spectrane::DigitalFilterPtr filter);
    void onMaximumFlickerSearchFrequencyChanged(bool enabled, qreal frequency);

protected:
    void selectModelColumns() override;
    QSharedPointer<Spectrane::Temporal> exportedSeries(QModelIndex const &row) const override;

private:
    void updateFlickerColumns();
    void updateDomainIcon();

    QAction *m_domainAction;
    FlickerSetup *m_settings;
};

} // namespace PEXARO_VIEWS_NAMESPACE
