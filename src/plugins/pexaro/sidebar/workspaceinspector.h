#pragma once

#include "workspacedatalog.h"

#include <pexaro/workspaceviews.h>

#include <QHash>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QTabWidget;
class QToolBar;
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

    // As wide as its widest property and the scroll bar beside it: the
    // column scrolls up and down only, and narrower it cut the buttons at
    // the properties' right edge.
    QSize minimumSizeHint() const override;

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
// pixels) and at most 400 pixels wide. It starts hidden, and its tabs are
// built when it is first shown or they are asked for (tabWidget(),
// properties(), dataLogger(), addProperty()): a start that leaves it hidden
// pays only for its empty frame. What it is given until then waits for
// them.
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
    // These build the tabs when they are not built yet.
    WorkspaceProperties *properties() const;
    QTabWidget *tabWidget() const;

    // Builds the tabs before the inspector is first shown.
    void setVisible(bool visible) override;
    // As wide as its tabs' content needs, and no less than the 200 pixels
    // its form starts at: shown beside the views it takes that width, not
    // the 400 its widest property would like (at the first start's 800 x
    // 600 the views beside it were left 140 pixels).
    QSize sizeHint() const override;

    // IWorkspaceInspector
    QWidget *widget() override { return this; }
    void addProperty(PropertyWidget *property) override;
    WorkspaceDataLog *dataLogger() override;
    // Given to the Data Log tab now or once it is built.
    void setDataLoggerApplication(Application::IApplication *application) override;
    // Brings the tab to the front when it is one of the inspector's.
    void activateTab(QWidget *tab) override;
    void setDisplayName(QString const &name) override;
    void whenTabsBuilt(std::function<void()> fill) override;

private:
    void createTabs();
    QLabel *m_labelIcon;
    QLabel *m_labelName;
    QLabel *m_labelDescription;
    QLabel *m_labelExtra;
    QTabWidget *m_tabs = nullptr;
    WorkspaceInformation *m_information = nullptr;
    WorkspaceProperties *m_properties = nullptr;
    WorkspaceDataLog *m_dataLog = nullptr;
    QToolBar *m_toolBar;
    // What waits for the tabs.
    bool m_hasDataLogApplication = false;
    Application::IApplication *m_dataLogApplication = nullptr;
    std::function<void()> m_fillTabs;
    QList<QSharedPointer<Application::Measurement>> m_measurements;
    QString m_displayName;
    QString m_description;
};

} // namespace Pexaro
