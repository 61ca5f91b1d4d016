#pragma once

#include <QMainWindow>
#include <QRect>

class QAction;
class QMenu;
class QToolBar;
class Ui_TessviewMainWindow;

namespace Application {
class ActionManager;
}
namespace Tessellon {
class PatternManager;
class PatternsApplication;
class PatternWorkspace;
} // namespace Tessellon

// The one window of the pattern display program: the pattern workspace with
// the on/off pattern, and the Run command that shows the pattern full screen
// on the screen chosen in the screen settings and back. The window adopts
// the pattern program's services object it is given, so it and its
// managers die with the window.
class TessviewMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit TessviewMainWindow(Tessellon::PatternsApplication *application,
                                QWidget *parent = nullptr);
    ~TessviewMainWindow() override;

    // The services object the window was given (and holds).
    Tessellon::PatternsApplication *application() const { return m_application; }

    Tessellon::PatternWorkspace *workspace() const { return m_workspace; }
    QToolBar *toolBar() const;
    // The screen full screen goes to: the pattern manager's choice, or the
    // primary screen when that index names no connected screen.
    QRect fullScreenGeometry() const;

public slots:
    void showApplicationAbout();
    void fileRun();
    void startFullScreen();
    void exitFullScreen();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Writes what the session changed in the settings, saying when it
    // could not.
    void closeEvent(QCloseEvent *event) override;

private:
    void createActions();
    void createMenus();
    // Run follows whether the settings' typed fields take their text.
    void watchTypedFields();
    void updateRunEnabled();

    QMenu *m_fileMenu = nullptr;
    QMenu *m_viewMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    QAction *m_run = nullptr;
    Ui_TessviewMainWindow *m_form;
    Tessellon::PatternsApplication *const m_application;
    Tessellon::PatternWorkspace *m_workspace = nullptr;
    Application::ActionManager *m_actionManager = nullptr;
    Tessellon::PatternManager *m_patternManager = nullptr;
    Qt::WindowStates m_savedState;
    QRect m_savedGeometry;
    bool m_fullScreen = false;
};
