#pragma once

#include <amendis/correctiontype.h>

#include <corvane/workspace/iworkspacewidget.h>

#include <memory>

class QDialogButtonBox;
class QLabel;
class QToolButton;

namespace Colorimeter {
class IColorimeterArchive;
}

namespace Amendis {

class CorrectionNavigatorWidget;
class ICorrectionEditor;

namespace Internal {
class CorrectionWorkspacePrivate;
}

// A workspace ("Correction.Workspace") over the correction images of one
// meter backup archive without a meter: the correction navigator on the
// left, one correction page at a time on the right with Apply and Reset
// below, and a status tool bar with the opened path and what went wrong.
// Apply writes the edits of every modified page into the archive's images;
// save applies and writes the archive back, packed.
class CorrectionWorkspace : public Application::IWorkspaceWidget
{
    Q_OBJECT

public:
    explicit CorrectionWorkspace(Application::IApplication *application, QWidget *parent = nullptr);
    ~CorrectionWorkspace() override;

    QByteArray identifier() const override;
    bool createNew() override;
    // Reads the archive into a new archive object; a failure keeps the
    // archive, path, tree and pages held before and shows why.
    bool open(QString const &path, QString *errorString, bool recovery) override;
    // Apply, then the archive written packed to the path; a failure leaves
    // the file as it was, keeps the applied edits and shows why.
    bool save(QString const &path, QString *errorString) override;
    void close() override;
    void reset() override;
    void serialize(QMap<QString, QVariant> &data,
                   Core::ISerializationContext *context) const override;
    void deserialize(QMap<QString, QVariant> const &data,
                     Core::ISerializationContext *context) override;

    bool isModified() const;
    bool isPackage() const;

    QSharedPointer<Colorimeter::IColorimeterArchive> archive() const;
    QString filePath() const;
    CorrectionNavigatorWidget *navigator() const;
    // The page made for a type; none before its first selection.
    ICorrectionEditor *page(CorrectionType type) const;
    ICorrectionEditor *currentPage() const;
    QDialogButtonBox *buttonBox() const;
    QToolButton *statusButton() const;
    // What the last open or save could not do; empty after a success.
    QLabel *statusMessage() const;

protected:
    // The archive object an open reads into: the meter driver's, detached
    // from any meter.
    virtual QSharedPointer<Colorimeter::IColorimeterArchive> createArchive() const;

protected slots:
    void setModified(bool modified = true);
    void correctionTypeChanged(Amendis::CorrectionType type);
    void updateFactors();
    void resetFactors();

private:
    std::unique_ptr<Internal::CorrectionWorkspacePrivate> d;
};

} // namespace Amendis
