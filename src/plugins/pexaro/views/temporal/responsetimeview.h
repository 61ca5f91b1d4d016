#pragma once

#include "temporalview.h"

#include "../viewsnamespace.h"

#include <QDataStream>
#include <QVariant>

class QAction;

namespace PEXARO_VIEWS_NAMESPACE {

class ResponseTimeEditor;
class ResponseTimePlot;
class ResponseTimeResult;
class ResponseTimeSetup;

// The workspace's view of step responses: the response-time chart beside
// the RESPONSE TIME SETTINGS, RESPONSE TIME RESULTS and MEASUREMENTS panels,
// all sharing one response-time editor that the chart feeds with the
// selected measurement's record.
class ResponseTimeView : public Internal::TemporalView
{
    Q_OBJECT

public:
    explicit ResponseTimeView(Application::IWorkspaceWidget *workspace);
    ~ResponseTimeView() override;

    // The state a view just made saves, known without making one: what the
    // workspace writes for this view while it is not built.
    static QByteArray madeState();
    QByteArray saveState() const override;
    bool restoreState(QByteArray const &state) override;

    // The state map, and applying one.
    QVariantMap state() const;
    void applyState(QVariantMap const &map);

    ResponseTimePlot *chart() const;
    ResponseTimeEditor *editor() const { return m_editor; }
    ResponseTimeSetup *settingsPanel() const { return m_settings; }
    ResponseTimeResult *resultsPanel() const { return m_results; }
    QAction *stepResponseAction() const { return m_stepResponseAction; }

public slots:
    void showCustomizeAxisDialog() override;
    void showSettingsDialog();
    void showStepResponseRangeSettings();

protected:
    void selectModelColumns() override;
    QSharedPointer<Spectrane::Temporal> exportedSeries(QModelIndex const &row) const override;
    // The settings panel is shown in the single mode only.
    void followTemporalMode(TemporalMode mode) override;

private:
    QAction *m_stepResponseAction;
    ResponseTimeSetup *m_settings;
    ResponseTimeResult *m_results;
    ResponseTimeEditor *m_editor;
};

QVariant &operator<<(QVariant &variant, ResponseTimeView const &view);
QVariant const &operator>>(QVariant const &variant, ResponseTimeView &view);
QDataStream &operator<<(QDataStream &stream, ResponseTimeView const &view);
QDataStream &operator>>(QDataStream &stream, ResponseTimeView &view);

} // namespace PEXARO_VIEWS_NAMESPACE
