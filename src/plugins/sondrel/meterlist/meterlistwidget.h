#pragma once

#include <meter/imeter.h>

#include <QStyledItemDelegate>
#include <QWidget>

#include <memory>

class QItemSelection;
class QModelIndex;
class QTimer;

class PopupWidget;

namespace Application {
class IApplication;
class MeterSetupWidget;
} // namespace Application

namespace Sondrel {

namespace Internal {
class MeterListWidgetPrivate;
}

// The meters of the meter manager with their connection state: picking a
// row selects the meter, a double click opens its quick setup, and a busy
// meter's icon turns. Mirrors the meter manager through its signals.
class MeterListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MeterListWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~MeterListWidget() override;

    Meter::MeterPtr selectedMeter() const;
    void setSelectedMeter(Meter::MeterPtr const &meter);

protected:
    // The quick setup a double click opens; each program shows its own.
    virtual PopupWidget *createQuickSetup(Application::IApplication *application,
                                          Application::MeterSetupWidget *setupWidget);

public slots:
    void maybeRemoveMeter();

private slots:
    void removeMeter(int result);
    void onMeterAdded(Meter::MeterPtr meter);
    void onMeterRemoved(Meter::MeterPtr meter);
    void onMeterOpened(Meter::MeterPtr meter);
    void onMeterClosed(Meter::MeterPtr meter);
    void onMeterBusyChanged(Meter::MeterPtr meter, bool busy);
    void onLinkMetersChanged();
    void onSelectedMeterChanged();
    void metersSelectionChanged(QItemSelection const &selected, QItemSelection const &deselected);
    void meterItemClicked(QModelIndex const &index);
    void onMeterFriendlyNameChanged(Meter::MeterPtr meter);
    void showQuickSetup(Meter::MeterPtr meter);
    void updateMeters();
    void updateBusyIcon();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Internal::MeterListWidgetPrivate> d;
};

namespace Internal {

// Two lines per meter beside its connection icon; the icon of a busy meter
// turns while any meter is busy.
class MeterSelectorStyledItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit MeterSelectorStyledItemDelegate(QObject *parent = nullptr);

    void setShowIcon(bool show);
    // Counts busy meters; the animation runs while the count is positive.
    void setBusy(bool busy);
    bool isAnimating() const;
    int busyCount() const;

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;
    // Where the icon of the row of `rowRect` is drawn.
    QRect iconRect(QRect const &rowRect) const;
    // The next rows painted need their icons alone: the animation's frame
    // changed and nothing else did.
    void setIconsOnly(bool iconsOnly);

public slots:
    void update();

signals:
    void repaintRequest();

private:
    bool m_showIcon = true;
    bool m_iconsOnly = false;
    int m_busyCount = 0;
    // The size of the icons, as the last row painted had them.
    mutable QSize m_iconSize { 22, 22 };
    QTimer *m_timer;
    // The busy icon's frame, 0 to 3.
    int m_frame = 0;
};

} // namespace Internal
} // namespace Sondrel
