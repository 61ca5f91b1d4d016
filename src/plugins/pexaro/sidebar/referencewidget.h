#pragma once

#include <utils/widgets/toolbarwidget.h>

#include <memory>

class QAction;

namespace Application {
class IApplication;
}

namespace Pexaro {

class ReferenceListWidget;

namespace Internal {
class ReferenceWidgetPrivate;
}

// The REFERENCES panel: the reference list with the commands to add a
// reference (typed tristimulus or photopic value, spectrum file), remove
// the selected one and dispatch it to the active workspace, and the choice
// of notation and of listing the built-in references.
class ReferenceWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit ReferenceWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~ReferenceWidget() override;

    ReferenceListWidget *referenceList() const;
    void restoreSettings();
    void saveSettings();

public slots:
    void canDeleteReference(bool enable);
    void aboutToShowOptionsMenu();
    void addReference(int index);
    void dispatchMeasurement();
    bool loadSpectrumFromFile(QString const &fileName);
    void onDisplayTypeSelected(QAction *action);
    // A check of the library's state round trip that nothing runs: the
    // library is saved, emptied while a critical box titled "test" is open,
    // and restored when it closes.
    void testFunction();

private:
    void createOptionsMenu();
    void createAddMenu();
    std::unique_ptr<Internal::ReferenceWidgetPrivate> d;
};

} // namespace Pexaro
