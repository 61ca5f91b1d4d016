#pragma once

#include <utils/widgets/toolbarwidget.h>

#include <QList>
#include <QSharedPointer>

#include <memory>

class QModelIndex;
class QStandardItem;

namespace Application {
class MeasurementDataField;
}

namespace Pexaro {

namespace Internal {
class FieldSelectorSorterPrivate;
}

// The "FIELDS" checklist of the data-log tab: one checkable row per data
// field the loggers can write. The owner feeds the fields and the selected
// ids and hears fieldSelectionChanged() when the user changes a mark.
class FieldSelectorSorter : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit FieldSelectorSorter(QWidget *parent = nullptr);
    ~FieldSelectorSorter() override;

    void setMeasurementDataFields(
        QList<QSharedPointer<Application::MeasurementDataField>> const &fields);
    QList<QSharedPointer<Application::MeasurementDataField>> measurementDataFields() const;
    void setSelectedFieldIds(QList<int> const &ids);
    QList<int> selectedFieldIds() const;

signals:
    void fieldSelectionChanged();

protected slots:
    void checkAllFields();
    void uncheckAllFields();
    void checkAllFields(bool check);
    void fieldClicked(QModelIndex const &index);
    void fieldChanged(QStandardItem *item);

private:
    void applySelection();

    std::unique_ptr<Internal::FieldSelectorSorterPrivate> d;
};

} // namespace Pexaro
