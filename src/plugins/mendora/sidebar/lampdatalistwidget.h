#pragma once

#include <colorimeter/lampdata.h>
#include <colorimeter/spectranetypes.h>
#include <meter/ireading.h>

#include <QListView>
#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>

class QItemSelection;

namespace Application {
class LightSourceManager;
}

namespace Calibrator {

namespace Internal {

class LampDataListWidgetPrivate;

// The list view of the light-source and lamp lists.
class LampDataList : public QListView
{
    Q_OBJECT

public:
    explicit LampDataList(QWidget *parent = nullptr)
        : QListView(parent)
    { }
};

// Two lines per record: the numbered name with its type word, and the due
// date with the spectral range in grey.
class LampDataListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit LampDataListDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;
};

} // namespace Internal

// The reference light sources of the light-source library, narrowed to one
// radiometric type when asked, with the selected record and its removal.
class LampDataListWidget : public QWidget
{
    Q_OBJECT

public:
    enum Roles {
        TitleRole = Qt::UserRole,
        DescriptionRole = Qt::UserRole + 2,
        LampDataRole = Qt::UserRole + 3
    };

    explicit LampDataListWidget(Application::LightSourceManager *manager,
                                QWidget *parent = nullptr);
    ~LampDataListWidget() override;

    void updateLampDataList(QList<Colorimeter::LampDataPtr> const &list);
    Colorimeter::LampDataPtr selectedLampData() const;
    void setSelectedLampData(Colorimeter::LampDataPtr const &lampData);
    void setRadiometricType(Spectrane::RadiometricType type);
    Spectrane::RadiometricType radiometricType() const;
    // When set, records whose calibration has expired are not listed.
    void setFilterExpired(bool filter);
    bool filterExpired() const;
    void addReading(Meter::IReadingPtr reading);

    // The word of a radiometric type: "None", "Radiance", ...
    static QString typeWord(int type);

signals:
    void canDelete(bool enable);
    void radiometricTypeChanged(Spectrane::RadiometricType type);

public slots:
    void updateLampDataList();
    void maybeRemoveLampData();
    void removeLampData(int result);
    void onLampDataAdded(Colorimeter::LampDataPtr lampData);
    void onLampDataRemoved(Colorimeter::LampDataPtr lampData);
    void lampDataSelectionChanged(QItemSelection const &selected, QItemSelection const &deselected);
    void lampDataSelectionChanged(QModelIndex const &current, QModelIndex const &previous);
    void lampDataItemClicked(QModelIndex const &index);

private:
    std::unique_ptr<Internal::LampDataListWidgetPrivate> d;
};

} // namespace Calibrator
