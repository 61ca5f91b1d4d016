#pragma once

#include <utils/widgets/toolbarwidget.h>

#include <corvane/devices/meterinfo.h>

#include <QWidget>

class QKeyEvent;
class QModelIndex;
class QStandardItemModel;

namespace Application {
class IApplication;
class MeterManager;
} // namespace Application

namespace Sondrel {

class Ui_RecentMeterListWidget;
class RecentMetersWidgetPrivate;

// The list of the meter registry's recent meters with Clear and Select.
// Choosing an entry (double click or Select) hands its record to the host;
// Delete or Minus removes the current entry, Clear asks and empties the
// list. The list itself never adds, opens or selects a meter.
class RecentMeterListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit RecentMeterListWidget(Application::IApplication *application,
                                   QWidget *parent = nullptr);
    ~RecentMeterListWidget() override;

    // The text of one entry: the name, model, serial number and connection.
    static QString entryText(Application::MeterInfo const &info);

signals:
    void meterInfoSelectionChanged(Application::MeterInfo const &info);

public slots:
    void updateRecentMeters();
    void meterListClicked(QModelIndex const &index);
    void meterInfoSelected();
    void meterInfoCleared();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Ui_RecentMeterListWidget *ui;
    Application::MeterManager *m_meterManager;
    QStandardItemModel *m_model;
};

// The titled tool bar "RECENT METERS" around the list of recent meters,
// shown by the connection form and summary in a pop-up.
class RecentMetersWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit RecentMetersWidget(Application::IApplication *application, QWidget *parent = nullptr);
    ~RecentMetersWidget() override;

    RecentMeterListWidget *widget() const;

private:
    RecentMetersWidgetPrivate *d;
};

} // namespace Sondrel
