#pragma once

#include <corvane/devices/containscolorimeterarchive.h>
#include <corvane/workspace/iworkspacewidget.h>

#include <memory>

class QAction;
class QStatusBar;

namespace Application {
class IMode;
}

namespace Amendis {

namespace Internal {
class CorrectionFactorsWorkspacePrivate;
}

// A workspace over one meter backup archive without a meter: it opens the
// archive file (packed or an item folder) through the meter driver, hands
// it to its two modes, the correction factors ("Correction.Mode.Factors")
// and the configuration ("Correction.Mode.Configuration"), and shows the
// file in its status bar. A host that has not registered the two mode
// commands gets them from the workspace.
class CorrectionFactorsWorkspace : public Application::IWorkspaceWidget,
                                   public ContainsColorimeterArchive
{
    Q_OBJECT

public:
    explicit CorrectionFactorsWorkspace(Application::IApplication *application,
                                        QWidget *parent = nullptr);
    ~CorrectionFactorsWorkspace() override;

    QByteArray identifier() const override;
    void reset() override;
    // Opens the archive into a new archive object; a failure keeps the
    // archive held before, without a path, and the status bar says why.
    bool open(QString const &path, QString *errorString, bool recovery) override;
    // Writes the archive, packed, to the path; the reason of a failure goes
    // to *errorString.
    bool save(QString const &path, QString *errorString) override;
    void close() override;
    bool canClose() const override;
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;
    void archiveChanged(bool taken) override;

    // The workspace keeps no document of its own: never modified.
    bool isModified() const;
    bool isPackage() const;
    // The path of the archive opened last; empty before any and after a
    // failed open.
    QString archivePath() const;
    Application::IMode *currentMode() const;
    Application::IMode *mode(int index) const;
    int modeCount() const;
    QAction *modeAction(int index) const;
    QStatusBar *statusBar() const;
    void saveSettings();
    void restoreSettings();

public slots:
    void setModified(bool modified);
    void currentModeChanged(int index);
    void switchMode(int index);

private:
    void createModes();

    std::unique_ptr<Internal::CorrectionFactorsWorkspacePrivate> d;
};

} // namespace Amendis
