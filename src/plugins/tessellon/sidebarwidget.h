#pragma once

#include <QWidget>

namespace Tessellon {

class PatternWorkspace;
namespace Internal {
class SidebarWidgetPrivate;
}

// The left panel of the pattern workspace: the pattern list on top, the
// settings of the selected pattern below it, a tool bar at the bottom.
class SidebarWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SidebarWidget(PatternWorkspace *workspace, QWidget *parent = nullptr);
    ~SidebarWidget() override;

    QWidget *settingsWidget() const;

public slots:
    void onPatternSelected();

private:
    Internal::SidebarWidgetPrivate *d;
};

} // namespace Tessellon
