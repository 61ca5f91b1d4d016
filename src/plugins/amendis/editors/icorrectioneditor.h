#pragma once

#include <amendis/correctiontype.h>

#include <QSharedPointer>
#include <QWidget>

#include <memory>

namespace Colorimeter {
class IColorimeterArchive;
}

namespace Amendis {

namespace Internal {
class ICorrectionEditorPrivate;
}

// A page of the archive-based correction workspace: it edits the correction
// images of the archive it is given, in memory. A page reads its image into
// its own state when the archive changes, raises its modified mark while the
// user edits, writes back on save and reads again on reset; only the
// workspace writes the archive to disk. Constructed directly it is the blank
// page of type 0.
class ICorrectionEditor : public QWidget
{
    Q_OBJECT

public:
    explicit ICorrectionEditor(QWidget *parent = nullptr);
    ICorrectionEditor(CorrectionType type, QWidget *parent);
    ~ICorrectionEditor() override;

    QSharedPointer<Colorimeter::IColorimeterArchive> archive() const;
    // Replaces the archive and calls archiveChanged(); nothing when the same
    // object (or none again) is given.
    void setArchive(QSharedPointer<Colorimeter::IColorimeterArchive> const &archive);
    CorrectionType type() const;
    bool isModified() const;
    // Emits modified() when the mark changes.
    void setModified(bool modified);

    // Both lower the mark; pages write their state into the images (save)
    // or read it again (reset) and end with these.
    virtual void save();
    virtual void reset();
    virtual void archiveChanged();

signals:
    void modified(bool modified);

private:
    std::unique_ptr<Internal::ICorrectionEditorPrivate> d;
};

} // namespace Amendis
