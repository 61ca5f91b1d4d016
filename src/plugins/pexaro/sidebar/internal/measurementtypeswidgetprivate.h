#pragma once

#include "../readinglistwidget.h"

#include <corvane/model/readingstandardmodel.h>

#include <QIcon>
#include <QPointer>
#include <QStyledItemDelegate>

class QAction;
class QStandardItem;
class QToolButton;
class QVBoxLayout;

namespace Application {
class IApplication;
class MeasurementManager;
class MeasurementType;
} // namespace Application

namespace Pexaro {

class MeasurementTypesWidget;

namespace Internal {

class MeasurementTypesWidgetPrivate;

// Item roles of the slot rows.
enum MeasurementSlotRole {
    SlotReadingRole = Qt::UserRole,
    SlotTitleRole = Qt::UserRole + 4,
    SlotValueRole = Qt::UserRole + 5
};

// One row per slot; a reading dropped onto a row goes into that slot.
class MeasurementTypeReadingStandardModel : public Application::ReadingStandardModel
{
    Q_OBJECT

public:
    MeasurementTypeReadingStandardModel(MeasurementTypesWidgetPrivate *d, QObject *parent);

    void updateDropItem(int row, QVariant const &reading) override;

private:
    MeasurementTypesWidgetPrivate *d;
};

class MeasurementTypeReadingListWidget : public ReadingListWidget
{
    Q_OBJECT

public:
    using ReadingListWidget::ReadingListWidget;
};

// A slot row: bold title, the reading's value below it in grey rich text.
class MeasurementsListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MeasurementsListDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;

    bool showIcon = true;
};

class MeasurementTypesWidgetPrivate
{
public:
    MeasurementTypesWidgetPrivate(MeasurementTypesWidget *q,
                                  Application::IApplication *application);

    // Fills the row of slot i from the current type.
    void setItem(QStandardItem *item, int slot);

    MeasurementTypesWidget *q;
    QAction *illuminatedAction = nullptr;
    QAction *increaseAction = nullptr;
    QAction *decreaseAction = nullptr;
    QAction *dispatchAction = nullptr;
    QAction *clearAction = nullptr;
    QToolButton *optionsButton = nullptr;
    QVBoxLayout *layout = nullptr;
    MeasurementTypeReadingListWidget *list = nullptr;
    Application::IApplication *application;
    Application::MeasurementManager *measurementManager;
    QPointer<Application::MeasurementType> type;
    MeasurementTypeReadingStandardModel *model = nullptr;
    MeasurementsListDelegate *delegate = nullptr;
    QIcon spectrumIcon;
    QIcon tristimulusIcon;
    QIcon photopicIcon;
};

} // namespace Internal
} // namespace Pexaro
