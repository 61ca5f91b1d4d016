#pragma once

#include <utils/widgets/toolbarwidget.h>

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QStyledItemDelegate>

class QListView;
class QModelIndex;
class QStandardItem;
class QStandardItemModel;

namespace Application {
class DaqDataLogger;
class IApplication;
class IDataLogger;
class LoggingManager;
class MeasurementDataField;
} // namespace Application

namespace Pexaro {

// "DATA CHANNELS": the output channels of the DAQ logger's device with the
// field and scaling of each; a double click opens the channel's settings.
class DaqChannelListWidget : public Utils::ToolBarWidget
{
    Q_OBJECT

public:
    explicit DaqChannelListWidget(Application::IApplication *application,
                                  QWidget *parent = nullptr);
    ~DaqChannelListWidget() override;

    void setApplication(Application::IApplication *application);
    Application::IApplication *application() const;
    void setDataLogger(QSharedPointer<Application::IDataLogger> logger);
    QSharedPointer<Application::IDataLogger> dataLogger() const;
    void updateChannels(Application::DaqDataLogger *logger);
    void setItem(Application::DaqDataLogger *logger, int channel, QStandardItem *item);

private slots:
    void updateMeasurementFields();
    void channelDoubleClicked(QModelIndex const &index);
    void dataLoggerPropertyChanged();

private:
    Application::IApplication *m_application = nullptr;
    QPointer<Application::LoggingManager> m_loggingManager;
    QListView *m_view;
    QStandardItemModel *m_model;
    QList<QSharedPointer<Application::MeasurementDataField>> m_fields;
    QSharedPointer<Application::IDataLogger> m_logger;
};

namespace Internal {

// Two lines per channel: "n. title" in bold, the scaling below in grey.
class ChannelListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, QStyleOptionViewItem const &option,
               QModelIndex const &index) const override;
    QSize sizeHint(QStyleOptionViewItem const &option, QModelIndex const &index) const override;
};

} // namespace Internal
} // namespace Pexaro
