#pragma once

#include <lamp/ilamp.h>
#include <meter/ireading.h>

#include <QModelIndex>
#include <QWidget>

#include <memory>

namespace Application {
class LampManager;
} // namespace Application

namespace Calibrator {

namespace Internal {
class LampListWidgetPrivate;
} // namespace Internal

// The controllable lamps of the lamp registry, one row each, kept as lamps
// come and go; Remove asks by the lamp's model and serial number.
class LampListWidget : public QWidget
{
    Q_OBJECT

public:
    enum Roles {
        ReadingRole = Qt::UserRole,
        LampRole = Qt::UserRole + 1,
        TitleRole = Qt::UserRole + 4,
        IconRole = Qt::UserRole + 5,
        DescriptionRole = Qt::UserRole + 6,
        DisabledRole = Qt::UserRole + 7
    };

    explicit LampListWidget(Application::LampManager *manager, QWidget *parent = nullptr);
    ~LampListWidget() override;

    Lamp::LampPtr selectedLamp() const;
    void setSelectedLamp(Lamp::LampPtr const &lamp);
    static QString lampName(Lamp::LampPtr const &lamp);

signals:
    void canDelete(bool enable);

public slots:
    void maybeRemoveLamp();
    void removeLamp(int result);
    void onLampAdded(Lamp::LampPtr const &lamp);
    void onLampRemoved(Lamp::LampPtr const &lamp);
    void lampsSelectionChanged(QModelIndex const &current, QModelIndex const &previous);
    void lampItemClicked(QModelIndex const &index);
    void updateLamps();
    void updateLamps(QList<Lamp::LampPtr> const &lamps);
    void addReading(Meter::IReadingPtr reading);

private:
    std::unique_ptr<Internal::LampListWidgetPrivate> d;
};

} // namespace Calibrator
