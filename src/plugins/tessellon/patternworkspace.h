#pragma once

#include <corvane/workspace/iworkspacewidget.h>
#include <tessellon/ipattern.h>

namespace Tessellon {

class PatternsApplication;
namespace Internal {
class PatternWorkspacePrivate;
}

// The workspace of the pattern display: the patterns the user works with,
// one selected pattern running in the display area, and the sidebar with
// the pattern list and the selected pattern's settings. It keeps no
// document.
class PatternWorkspace : public Application::IWorkspaceWidget
{
    Q_OBJECT

public:
    PatternWorkspace(PatternsApplication *application, QWidget *parent = nullptr);
    ~PatternWorkspace() override;

    QByteArray identifier() const override;
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
    // Hides the sidebar and the status bar; the window is the caller's.
    void setFullScreen(bool full) override;
    virtual int screen() const;
    virtual void setScreen(int screen);

    // Creates a pattern of the identifier, appends it and selects it when
    // nothing is selected.
    bool addPattern(QByteArray const &id);
    bool removePattern(PatternPtr const &pattern);
    void setSelectedPattern(PatternPtr const &pattern);
    PatternPtr selectedPattern() const;
    QList<PatternPtr> patterns() const;

    // The widget showing the selected pattern, null when none.
    QWidget *displayWidget() const;

signals:
    void selectedPatternChanged();
    void patternAdded(Tessellon::PatternPtr const &pattern);
    void patternRemoved(Tessellon::PatternPtr const &pattern);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Puts the display widget in the display area, or a placeholder there
    // until the window is on the screen.
    void placeDisplay();
    void showDisplay();
    void watchWindow();

    Internal::PatternWorkspacePrivate *d;
};

} // namespace Tessellon
