#pragma once

#include "workspacedatalog.h"

#include <pexaro/workspaceviews.h>

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QTabWidget;
class QToolBar;
class QVBoxLayout;
class PropertyWidget;

namespace Application {
class Measurement;
}

namespace Pexaro {

namespace Internal {
class WorkspacePropertiesPrivate;
class WorkspaceInformationPrivate;
} // namespace Internal

// The Properties tab: the workspace's property widgets stacked from the
// top in the order they are added, scrolling vertically.
class WorkspaceProperties : public QWidget
{
    Q_OBJECT

public:
    explicit WorkspaceProperties(QWidget *parent = nullptr);
    ~WorkspaceProperties() override;

    // Appends the widget (null is ignored); a later widget of the same id
    // takes the id over, the earlier one stays in the column.
    void addProperty(PropertyWidget *property);
    // Takes the widget out of the column; it is neither deleted nor hidden.
    void removeProperty(PropertyWidget *property);
    PropertyWidget *property(int id);
    void initializeProperties();

private:
    std::unique_ptr<Internal::WorkspacePropertiesPrivate> d;
};

// A scrolling column for an information tab (the inspector drops the tab
// while it is built).
class WorkspaceInformation : public QWidget
{
    Q_OBJECT

public:
    explicit WorkspaceInformation(QWidget *parent = nullptr);
    ~WorkspaceInformation() override;

    void addWidget(QString const &title, QWidget *widget, bool expanded);
    void removeWidget(QString const &title, QWidget *widget);

private:
    std::unique_ptr<Internal::WorkspaceInformationPrivate> d;
};

// The panel right of the measurement workspace's views: the "Properties"
// tab with the workspace's property widgets and the "Data Log" tab with the
// data-logging settings, as wide as its content needs (more than 100
// pixels) and at most 400 pixels wide.
class WorkspaceInspector : public QWidget, public IWorkspaceInspector
{
    Q_OBJECT

public:
    explicit WorkspaceInspector(QWidget *parent = nullptr);
    ~WorkspaceInspector() override;

    QString displayName() const { return m_displayName; }
    QString description() const { return m_description; }
    void setDescription(QString const &description);

    void setMeasurements(QList<QSharedPointer<Application::Measurement>> &measurements);
    void clearMeasurements();

    WorkspaceInformation *information() const { return m_information; }
    WorkspaceProperties *properties() const { return m_properties; }
    QTabWidget *tabWidget() const { return m_tabs; }

    // IWorkspaceInspector
    QWidget *widget() override { return this; }
    void addProperty(PropertyWidget *property) override;
    WorkspaceDataLog *dataLogger() override { return m_dataLog; }
    void setDataLoggerApplication(Application::IApplication *application) override;
    // Brings the tab to the front when it is one of the inspector's.
    void activateTab(QWidget *tab) override;
    void setDisplayName(QString const &name) override;

private:
    void layOutHeader(QVBoxLayout *outer);
    void createTabs(QVBoxLayout *outer);
    QLabel *m_labelIcon;
    QLabel *m_labelName;
    QLabel *m_labelDescription;
    QLabel *m_labelExtra;
    QTabWidget *m_tabs;
    WorkspaceInformation *m_information;
    WorkspaceProperties *m_properties;
    WorkspaceDataLog *m_dataLog;
    QToolBar *m_toolBar;
    QList<QSharedPointer<Application::Measurement>> m_measurements;
    QString m_displayName;
    QString m_description;
};

} // namespace Pexaro
