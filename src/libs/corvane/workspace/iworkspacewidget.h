#pragma once

#include <corvane/model/imeasurement.h>
#include <corvane/workspace/iworkspace.h>

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace Application {

// The widget base of every concrete workspace: it turns the workspace's
// change reports into Qt signals. Reports made on the capture activity's
// thread reach receivers in the main thread queued.
class IWorkspaceWidget : public QWidget, public IWorkspace
{
    Q_OBJECT

public:
    IWorkspaceWidget(IApplication *application, QWidget *parent = nullptr);
    ~IWorkspaceWidget() override;

    // Both the QObject properties (by name) and the workspace properties (by
    // number) are reachable.
    using IWorkspace::property;
    using IWorkspace::setProperty;
    using QWidget::property;
    using QWidget::setProperty;

    // The widget new views are made in: their parent from the start, so that
    // a finished view is not moved (under a style sheet a move polishes all
    // it contains again). The workspace itself unless another is set; null
    // sets the workspace again.
    QWidget *viewParent() const;
    void setViewParent(QWidget *parent);

    void emitModificationChanged(bool modified) override;
    void emitPropertyChanged(int id, QVariant const &value) override;
    void emitMeasurementAdded(QSharedPointer<Application::IMeasurement> measurement) override;
    void
    emitMeasurementsAdded(QList<QSharedPointer<Application::IMeasurement>> measurements) override;

public slots:
    void capture() override;

signals:
    void modificationChanged(bool modified);
    void propertyChanged(int id, QVariant variant);
    void measurementAdded(Application::IMeasurementPtr measurement);
    void measurementsAdded(Application::IMeasurementList measurementList);

private:
    QPointer<QWidget> m_viewParent;
};

} // namespace Application
