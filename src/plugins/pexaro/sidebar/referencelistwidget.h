#pragma once

#include "referencedialogs.h"

#include <meter/ireading.h>

#include <QSharedPointer>
#include <QWidget>

#include <memory>

class QModelIndex;

namespace Application {
class Reference;
class ReferenceManager;
} // namespace Application

namespace Pexaro {

namespace Internal {
class ReferenceListWidgetPrivate;
}

// The references of a library, built-in first (unless hidden) and the
// user's after them, each with its values in the chosen notation. A double
// click edits a reference, a dropped reading becomes a new one, and a
// reference drags out as its normalised reading.
class ReferenceListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ReferenceListWidget(Application::ReferenceManager *manager, QWidget *parent = nullptr);
    ~ReferenceListWidget() override;

    QSharedPointer<Application::Reference> selectedReference() const;
    void setSelectedReference(QSharedPointer<Application::Reference> const &reference);
    void addReading(Meter::IReadingPtr reading);
    bool showFactoryReferences() const;
    TristimulusEditorDataType displayFormat() const;
    void setDisplayFormat(TristimulusEditorDataType format);
    void updateReferences(QList<QSharedPointer<Application::Reference>> const &references,
                          bool factory);

signals:
    void canDelete(bool enable);

public slots:
    void setShowFactoryReferences(bool show);
    void maybeRemoveReference();
    void removeReference(int result);
    void onReferenceAdded(QSharedPointer<Application::Reference> const &reference);
    void onReferenceRemoved(QSharedPointer<Application::Reference> const &reference);
    void referencesSelectionChanged(QModelIndex const &current, QModelIndex const &previous);
    void referenceItemClicked(QModelIndex const &index);
    void updateReferences();

private:
    std::unique_ptr<Internal::ReferenceListWidgetPrivate> d;
};

} // namespace Pexaro
