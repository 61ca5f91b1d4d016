#include "metersetupsummary.h"

#include "../internal/meterwait.h"
#include "ui_metersetupsummary.h"

#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>

#include <meter/imeter.h>
#include <meter/imetersetup.h>
#include <utils/widgets/scrollpanel.h>

namespace Sondrel {

namespace {

QString meterSetupSummaryTextOf(QByteArray const &bytes)
{
    int const end = bytes.indexOf('\0');
    return QString::fromLatin1(end < 0 ? bytes : bytes.left(end));
}

} // namespace

MeterSetupSummary::MeterSetupSummary(Application::IApplication *application, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_MeterSetupSummary)
    , m_meterManager(application->meterManager())
{
    ui->setupUi(this);
    // The rows differ from meter to meter (six for a colorimeter). The
    // panel holding them keeps room for three from the start, which the
    // meter utility's window has room for at the height it has always
    // opened with, and scrolls the rest: the pane, and the window, then
    // have the size they open with when a meter connects, and no row is
    // squeezed.
    int const rowsAt = ui->verticalLayout->indexOf(ui->widgetSetup);
    auto *rows = new Utils::ScrollPanel(ui->widgetSetup, this);
    int const shownRows = 3;
    rows->setMinimumHeight(shownRows * ui->labelAccessoriesValue->sizeHint().height()
                           + (shownRows - 1) * ui->formLayoutSetup->verticalSpacing());
    ui->verticalLayout->insertWidget(rowsAt, rows, 1);
    // The setup and version are asked off the window's thread; the line
    // above the model names the meter while it has not answered. It keeps
    // its room beside the meter's picture, taller than the names' column,
    // so that the panel and the window keep their height.
    m_wait = new Internal::MeterWait(this, ui->verticalLayout_3);
    m_stale = true;
    ui->labelID->clear();
    ui->labelModel->clear();
}

MeterSetupSummary::~MeterSetupSummary()
{
    delete ui;
}

void MeterSetupSummary::meterChanged(bool taken)
{
    Meter::MeterPtr const held = meter();
    if (held) {
        Meter::IMeterSetup *setup = held->setup();
        if (taken) {
            connect(held.data(), &Meter::IMeter::opened, this,
                    qOverload<>(&MeterSetupSummary::meterModified));
            connect(held.data(), &Meter::IMeter::closed, this,
                    qOverload<>(&MeterSetupSummary::meterModified));
            if (setup)
                connect(setup, &Meter::IMeterSetup::changed, this,
                        qOverload<int>(&MeterSetupSummary::meterModified));
        } else {
            disconnect(held.data(), nullptr, this, nullptr);
            if (setup)
                disconnect(setup, nullptr, this, nullptr);
        }
    }
    meterModified();
}

void MeterSetupSummary::meterModified(int)
{
    meterModified();
}

void MeterSetupSummary::meterModified()
{
    m_stale = true;
    if (isVisible())
        updateMeter();
}

void MeterSetupSummary::showEvent(QShowEvent *event)
{
    if (m_stale) {
        updateMeter();
        m_stale = false;
    }
    QWidget::showEvent(event);
}

void MeterSetupSummary::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
}

void MeterSetupSummary::clearLayout(QLayout *layout)
{
    if (!layout)
        return;
    while (layout->count() > 0) {
        QLayoutItem *item = layout->takeAt(0);
        if (!item)
            break;
        if (QLayout *nested = item->layout()) {
            clearLayout(nested);
            delete nested;
            // The nested layout was the item itself.
            continue;
        }
        delete item->widget();
        delete item;
    }
}

void MeterSetupSummary::updateMeter()
{
    clearLayout(ui->formLayoutSetup);
    showVersion(QString());
    // An answer asked for before this one is no longer what the panel shows.
    int const asked = ++m_asked;
    Meter::MeterPtr const held = meter();
    if (!held) {
        setEnabled(false);
        return;
    }
    setEnabled(true);
    ui->labelID->setText(meterSetupSummaryTextOf(held->serialNumber()));
    ui->labelModel->setText(meterSetupSummaryTextOf(held->model()));
    ui->labelIcon->setPixmap(m_meterManager->createMeterImage(held->model(), QSize(200, 200)));
    Meter::IChannel::ChannelPtr const channel = held->channel();
    ui->labelChannelName->setText(channel ? channel->channelName() : tr("None"));
    if (!held->isOpen()) {
        ui->labelIcon->clear();
        return;
    }
    struct Answer
    {
        QList<QPair<QString, QString>> rows;
        QString version;
    };
    m_wait->run(
        held,
        [held] {
            Answer answer;
            if (held->isOpen()) {
                answer.rows = held->setupParameters();
                answer.version = held->version(0);
            }
            return answer;
        },
        [this, asked](Answer const &answer) {
            if (asked != m_asked)
                return;
            for (QPair<QString, QString> const &row : answer.rows)
                ui->formLayoutSetup->addRow(row.first + QLatin1Char(':'),
                                            new QLabel(row.second, this));
            showVersion(answer.version);
        });
}

void MeterSetupSummary::showVersion(QString const &version)
{
    if (!version.isEmpty()) {
        ui->labelVersionNumber->setText(version);
        ui->labelVersion->setText(tr("Version:"));
    } else {
        ui->labelVersionNumber->clear();
        ui->labelVersion->clear();
    }
}

} // namespace Sondrel
