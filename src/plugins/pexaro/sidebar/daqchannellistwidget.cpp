/*
 * Shows one row per output channel of a DAQ logger and opens the settings dialog for the row that
 * is double-clicked. setDataLogger and the logger's changed signal both lead to updateChannels,
 * which rebuilds the whole model, and setItem turns a channel's field id and units into two texts
 * stored under private roles. The delegate paints those texts itself. Field names come from
 * m_fields, a list taken from the logging manager and also handed to the dialog.
 */
#include "daqchannellistwidget.h"

#include "daqchannelsettings.h"
#include "sidebarstyle.h"

#include <corvane/logging/daqdatalogger.h>
#include <corvane/logging/loggingmanager.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/shell/iapplication.h>
#include <daq/daqunits.h>
#include <daq/idaq.h>
#include <numbers/typednumber.h>
#include <utils/dialogs/dialogseam.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QVBoxLayout>

namespace Pexaro {

namespace {

// The roles start above Qt::UserRole so that they do not collide with Qt's own. Since the texts
// are not in the display role, a plain delegate would show empty rows.
enum ChannelRole {
    ChannelTitleRole = Qt::UserRole + 1,
    ChannelIconRole = Qt::UserRole + 2,
    ChannelSubtitleRole = Qt::UserRole + 3
};

} // namespace

DaqChannelListWidget::DaqChannelListWidget(Application::IApplication *application, QWidget *parent)
    : Utils::ToolBarWidget(parent, tr("DATA CHANNELS"), 24, false)
    , m_view(new QListView(this))
    , m_model(new QStandardItemModel(0, 1, this))
{
    m_view->setObjectName(QStringLiteral("DaqChannelsListView"));
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setFrameShape(QFrame::NoFrame);
    // One measured row stands for all of them, which holds because the delegate's sizeHint depends
    // on the width and font and not on the row's content.
    m_view->setUniformItemSizes(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWindowTitle(tr("Channels"));
    Internal::applySidebarListStyle(m_view);
    // The view does not take ownership of a delegate, so the delegate is made its child to be
    // deleted with it.
    m_view->setItemDelegate(new Internal::ChannelListDelegate(m_view));
    m_view->setModel(m_model);
    connect(m_view, &QListView::doubleClicked, this, &DaqChannelListWidget::channelDoubleClicked);

    auto *layout = new QVBoxLayout;
    layout->setObjectName(QStringLiteral("ToolbarWidget Widget Layout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setWidgetLayout(layout);
    setApplication(application);
}

DaqChannelListWidget::~DaqChannelListWidget()
{
    // Dropping the logger disconnects its signal and empties the model while both the widget and
    // the model still exist.
    setDataLogger(QSharedPointer<Application::IDataLogger>());
}

void DaqChannelListWidget::setApplication(Application::IApplication *application)
{
    // The same non-null application is ignored. Null after null runs through, which just leaves
    // the manager null and the fields empty.
    if (application == m_application && (application || m_loggingManager))
        return;
    // m_loggingManager is a QPointer and turns null when the manager is destroyed, so there may be
    // nothing left to disconnect.
    if (m_loggingManager)
        disconnect(m_loggingManager.data(),
                   &Application::LoggingManager::measurementDataFieldsChanged, this,
                   &DaqChannelListWidget::updateMeasurementFields);
    m_application = application;
    m_loggingManager = application ? application->loggingManager() : nullptr;
    if (m_loggingManager)
        connect(m_loggingManager.data(), &Application::LoggingManager::measurementDataFieldsChanged,
                this, &DaqChannelListWidget::updateMeasurementFields);
    updateMeasurementFields();
}

Application::IApplication *DaqChannelListWidget::application() const
{
    return m_application;
}

void DaqChannelListWidget::updateMeasurementFields()
{
    m_fields = m_loggingManager ? m_loggingManager->measurementDataFields()
                                : QList<Application::MeasurementDataFieldPtr>();
}

void DaqChannelListWidget::setDataLogger(QSharedPointer<Application::IDataLogger> logger)
{
    if (logger == m_logger)
        return;
    if (m_logger)
        disconnect(m_logger.data(), &Application::IDataLogger::changed, this,
                   &DaqChannelListWidget::dataLoggerPropertyChanged);
    // Any kind of logger is held and returned by dataLogger(), but only a DaqDataLogger fills the
    // list and is listened to; for another kind the cast gives null and the list becomes empty.
    m_logger = logger;
    auto *daqLogger = qobject_cast<Application::DaqDataLogger *>(logger.data());
    updateChannels(daqLogger);
    if (daqLogger)
        connect(daqLogger, &Application::IDataLogger::changed, this,
                &DaqChannelListWidget::dataLoggerPropertyChanged);
}

QSharedPointer<Application::IDataLogger> DaqChannelListWidget::dataLogger() const
{
    return m_logger;
}

void DaqChannelListWidget::dataLoggerPropertyChanged()
{
    updateChannels(qobject_cast<Application::DaqDataLogger *>(m_logger.data()));
}

void DaqChannelListWidget::updateChannels(Application::DaqDataLogger *logger)
{
    // clear() removes the column along with the rows, so the column count is set again. The model
    // reset also drops the view's selection.
    m_model->clear();
    m_model->setColumnCount(1);
    if (!logger)
        return;
    for (int channel = 0; channel < logger->channels(); ++channel) {
        auto *item = new QStandardItem;
        // The item is filled before it joins the model, so the view sees one finished row.
        // appendRow then takes ownership of it.
        setItem(logger, channel, item);
        m_model->appendRow(item);
    }
}

void DaqChannelListWidget::setItem(Application::DaqDataLogger *logger, int channel,
                                   QStandardItem *item)
{
    QString title = tr("Channel");
    int const fieldId = logger->fieldId(channel);
    // The first field with the channel's id gives the title, such as "Channel: Y" for a field
    // named Y. Without a match the title stays plain "Channel".
    for (Application::MeasurementDataFieldPtr const &field : qAsConst(m_fields))
        if (field && field->id() == fieldId) {
            title = tr("Channel: %1").arg(field->name());
            break;
        }
    Daq::DaqUnits const units = logger->units(channel);
    QString subtitle = tr("Not configured");
    // Four zeros count as unconfigured. Levels 0 to 100 with units 0 to 10 read "Input: 0 to 100
    // Output: 0 to 10", followed by the device's unit for the range, or by nothing when the logger
    // has no device.
    if (units.lowerLevel() != 0 || units.upperLevel() != 0 || units.lowerUnits() != 0
        || units.upperUnits() != 0) {
        QString unitText;
        if (Daq::DaqPtr const daq = logger->daq())
            unitText = daq->rangeUnit(units.rangeId());
        subtitle = tr("Input: %1 to %2  Output: %3 to %4 %5")
                       .arg(Numbers::TypedNumber::numberText(units.lowerLevel(), 'g', 6))
                       .arg(Numbers::TypedNumber::numberText(units.upperLevel(), 'g', 6))
                       .arg(Numbers::TypedNumber::numberText(units.lowerUnits(), 'g', 6))
                       .arg(Numbers::TypedNumber::numberText(units.upperUnits(), 'g', 6))
                       .arg(unitText);
    }
    // An editable item would open a text editor on the double click that is meant to open the
    // dialog.
    item->setEditable(false);
    item->setData(title, ChannelTitleRole);
    item->setData(QIcon(), ChannelIconRole);
    item->setData(subtitle, ChannelSubtitleRole);
}

void DaqChannelListWidget::channelDoubleClicked(QModelIndex const &index)
{
    DaqChannelSettings dialog(m_view);
    dialog.setApplication(m_application);
    dialog.setFields(m_fields);
    dialog.setDataLogger(m_logger);
    // Rows are appended in channel order, so the row is the channel number. This call must follow
    // setDataLogger, which sets the dialog's channel back to 0.
    dialog.setCurrentChannel(index.row());
    Utils::dialogSeam().runDialog(&dialog);
}

namespace Internal {

void ChannelListDelegate::paint(QPainter *painter, QStyleOptionViewItem const &option,
                                QModelIndex const &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    // With the text cleared the style draws only the background and selection; both lines are
    // painted on top below.
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    QFont bold = option.font;
    bold.setWeight(75);
    QFontMetrics const boldMetrics(bold);
    QFont lighter = option.font;
    lighter.setWeight(qMax(0, option.font.weight() - 2));
    QFontMetrics const lighterMetrics(lighter);
    int const x = option.rect.left() + 6;

    painter->save();
    painter->setFont(bold);
    painter->setPen(option.state & QStyle::State_Selected
                        ? option.palette.color(QPalette::HighlightedText)
                        : option.palette.color(QPalette::Text));
    // drawText takes the baseline, so the ascent is added: with a row top of 40 and an ascent of
    // 12 it lies at 54. Row 0 is shown as number 1.
    painter->drawText(
        x, option.rect.top() + boldMetrics.ascent() + 2,
        QStringLiteral("%1. %2").arg(index.row() + 1).arg(index.data(ChannelTitleRole).toString()));
    painter->restore();

    QTextDocument document;
    document.setDocumentMargin(0);
    document.setHtml(index.data(ChannelSubtitleRole).toString().trimmed());
    // This is the top left corner of the subtitle, not a baseline. A row top of 40, an ascent of
    // 11 and a height of 14 put it at 53.
    QPoint const origin(x,
                        option.rect.top() + lighterMetrics.ascent() + lighterMetrics.height() - 12);
    QRect clip(origin, option.rect.bottomRight());
    painter->save();
    // The document draws from its own (0, 0), so the painter moves to the origin and the clip
    // moves back by the same amount. The clip ends at the row's bottom right corner, which keeps a
    // long subtitle out of the next row.
    painter->translate(origin);
    clip.translate(-origin);
    painter->setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::lightGray);
    context.clip = clip;
    document.documentLayout()->draw(painter, context);
    painter->restore();
}

QSize ChannelListDelegate::sizeHint(QStyleOptionViewItem const &option, QModelIndex const &) const
{
    // Room for two lines, at least 32 pixels, plus 10: a font height of 14 gives 42 and one of 20
    // gives 50.
    return QSize(option.rect.width(), qMax(2 * option.fontMetrics.height(), 32) + 10);
}

} // namespace Internal
} // namespace Pexaro
