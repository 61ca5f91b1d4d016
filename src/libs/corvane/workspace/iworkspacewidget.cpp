/*
 * Passes change reports on as signals with their arguments unchanged, in the thread of the caller,
 * and chooses the widget that views are made in. A capture does nothing here until a subclass
 * overrides it.
 */
#include "iworkspacewidget.h"

namespace Application {

IWorkspaceWidget::IWorkspaceWidget(IApplication *application, QWidget *parent)
    : QWidget(parent)
    , IWorkspace(application)
{ }

IWorkspaceWidget::~IWorkspaceWidget() = default;

QWidget *IWorkspaceWidget::viewParent() const
{
    // The guarded pointer becomes null when the widget it refers to is deleted, so the workspace
    // also takes over again after that.
    return m_viewParent ? m_viewParent : const_cast<IWorkspaceWidget *>(this);
}

void IWorkspaceWidget::setViewParent(QWidget *parent)
{
    m_viewParent = parent;
}

void IWorkspaceWidget::emitModificationChanged(bool modified)
{
    emit modificationChanged(modified);
}

void IWorkspaceWidget::emitPropertyChanged(int id, QVariant const &value)
{
    emit propertyChanged(id, value);
}

void IWorkspaceWidget::emitMeasurementAdded(QSharedPointer<IMeasurement> measurement)
{
    emit measurementAdded(measurement);
}

void IWorkspaceWidget::emitMeasurementsAdded(QList<QSharedPointer<IMeasurement>> measurements)
{
    emit measurementsAdded(measurements);
}

void IWorkspaceWidget::capture() { }

} // namespace Application
