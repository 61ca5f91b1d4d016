/*
 * Reads, programs and compares a meter's hardware serial number, and keeps a written report of
 * each exchange. The tool object answers the host about support, naming and storage, while its
 * status widget owns the buttons and talks to the meter. A click passes the ready() check, takes
 * the report's header on the window's thread and hands the work to the job runner; the result
 * comes back as an Outcome, which is logged, shown, and followed by a new look at the buttons.
 * Programming has two more gates before anything is sent: the user's answer and a proof that the
 * report can be stored.
 */
#include "hardwareserializationtool.h"
#include "ui_hardwareserializationtoolstatus.h"

#include <mendora/base/calibrationapplication.h>
#include <utils/dialogs/dialogseam.h>

#include <colorimeter/icalibrationprocess.h>
#include <corvane/activities/devicejobs.h>
#include <corvane/devices/metermanager.h>
#include <corvane/shell/iapplication.h>
#include <meter/imeter.h>
#include <meter/imetertools.h>
#include <meter/storageproof.h>
#include <numbers/writtenform.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Calibrator {

namespace {

int const hardwareSerialCommand = 100;
int const hardwareResetCommand = 101;
// Room for one report beside the log it joins: the framed title and the
// write and compare lines, with the meter's texts in them.
qint64 const reportRoom = 4096;

// Ends the text at the first NUL, so the bytes "12345", NUL, NUL give "12345". Bytes without a NUL
// are taken whole, and Latin-1 turns each byte into one character, so no input fails to convert.
QString hardwareMeterText(QByteArray bytes)
{
    int const end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    return QString::fromLatin1(bytes);
}

} // namespace

HardwareSerializationTool::HardwareSerializationTool(Application::IApplication *application)
    : Application::IMeterTool(application)
    , m_application(application)
{ }

HardwareSerializationTool::~HardwareSerializationTool()
{
    // The widget belongs to its Qt parent, so it may outlive the tool or be gone already; the
    // QPointer is null in the second case.
    if (m_status)
        m_status->setMeter(Meter::MeterPtr());
}

Application::IApplication *HardwareSerializationTool::application()
{
    return m_application;
}

// Support hangs on the calibration bundle interface, while the buttons hang on IMeterTools. A
// meter can therefore be supported here and still leave every button off.
bool HardwareSerializationTool::isSupported() const
{
    Meter::MeterPtr const current = meter();
    return current && dynamic_cast<Colorimeter::IColorimeterCalibrationBundle *>(current.data());
}

bool HardwareSerializationTool::isAvailable() const
{
    Meter::MeterPtr const current = meter();
    return current && current->isOpen() && isSupported();
}

QString HardwareSerializationTool::id() const
{
    return QString();
}

QString HardwareSerializationTool::displayName() const
{
    return QString();
}

// Empty means nothing is pending. Without a status widget there is no job runner either, so
// nothing can be under way.
QString HardwareSerializationTool::pendingWork() const
{
    if (m_status && m_status->isWaiting())
        return tr("The hardware serialization tool is still talking to the meter.");
    return QString();
}

void HardwareSerializationTool::setDisplayName(QString const &) { }

bool HardwareSerializationTool::supportsLogging() const
{
    return true;
}

QString HardwareSerializationTool::logFileName() const
{
    // The model and serial number as the meter's folder is named: cleaned,
    // so that a serial number from the instrument never leaves the folder.
    QString const name = meterFileName();
    // Without a name from the meter there is no file name at all, rather than a bare
    // "HardwareSN.txt" that different meters would share.
    if (name.isEmpty())
        return QString();
    return QStringLiteral("HardwareSN%1.txt").arg(name);
}

QWidget *HardwareSerializationTool::createStatus(QWidget *parent)
{
    // One widget at a time: a second call returns the one already made and leaves its parent as it
    // was, ignoring the new one.
    if (!m_status) {
        m_status = new HardwareSerializationToolStatus(m_application, this, parent);
        m_status->setMeter(meter());
    }
    return m_status;
}

void HardwareSerializationTool::destroyStatus(int)
{
    if (!m_status)
        return;
    // The member is cleared first, so that status(), pendingWork() and meterChanged() no longer
    // reach the widget while it lets go of its meter. It is deleted at once, not later, so it is
    // gone when this returns.
    HardwareSerializationToolStatus *status = m_status;
    m_status = nullptr;
    status->setParent(nullptr);
    status->setMeter(Meter::MeterPtr());
    delete status;
}

QWidget *HardwareSerializationTool::createEditor(int, QWidget *)
{
    return nullptr;
}

void HardwareSerializationTool::destroyEditor(int) { }

QString HardwareSerializationTool::storageLocation() const
{
    return m_application ? m_application->namedPath(CalibrationApplication::storageName())
                         : QString();
}

bool HardwareSerializationTool::canCapture() const
{
    return false;
}

void HardwareSerializationTool::capture() { }

void HardwareSerializationTool::abort() { }

bool HardwareSerializationTool::canAbort() const
{
    return false;
}

bool HardwareSerializationTool::process(bool &)
{
    return false;
}

void HardwareSerializationTool::meterChanged(bool)
{
    // The flag is not needed here: the widget gets whatever the tool holds now, and works out in
    // its own meterChanged() what to connect or drop.
    if (m_status)
        m_status->setMeter(meter());
}

HardwareSerializationToolStatus *HardwareSerializationTool::status() const
{
    return m_status;
}

// The widgets and the job runner are children of the status widget, which deletes them; these
// pointers only refer to them. The tool and the application are not owned either.
struct HardwareSerializationToolStatus::Private
{
    Application::MeterManager *meterManager = nullptr;
    Application::IApplication *application = nullptr;
    // The held meter's command interface, with a share of the meter so that
    // the commands live as long as they are kept here.
    Meter::MeterPtr toolsOwner;
    Meter::IMeterTools *tools = nullptr;
    HardwareSerializationTool *tool = nullptr;
    QGroupBox *serializationGroup = nullptr;
    QLabel *serializationLabel = nullptr;
    QPushButton *program = nullptr;
    QPushButton *verify = nullptr;
    QGroupBox *resetGroup = nullptr;
    QLabel *resetLabel = nullptr;
    QPushButton *reset = nullptr;
    // The exchanges with the meter, off the window's thread.
    Application::DeviceJobs *jobs = nullptr;
};

HardwareSerializationToolStatus::HardwareSerializationToolStatus(
    Application::IApplication *application, HardwareSerializationTool *tool, QWidget *parent)
    : QWidget(parent)
    , d(new Private)
{
    d->application = application;
    d->tool = tool;
    d->meterManager = application ? application->meterManager() : nullptr;
    d->jobs = new Application::DeviceJobs(this);

    ::Ui::HardwareSerializationToolStatus form;
    // The form object is a local and goes away after the constructor. The widgets it makes stay,
    // as children of this one, which is why their pointers are copied out below.
    form.setupUi(this);
    d->serializationGroup = form.groupBoxHardwareSerialization;
    d->serializationLabel = form.labelHardwareSerialization;
    d->program = form.pushButtonHardwareSerializationExec;
    d->verify = form.pushButtonHardwareSerializationRead;
    d->resetGroup = form.groupBoxResetMCU;
    d->resetLabel = form.labelResetMCU;
    d->reset = form.pushButtonResetMCUExec;
    d->resetGroup->hide();

    if (d->meterManager)
        connect(d->meterManager, &Application::MeterManager::selectedMeterChanged, this,
                &HardwareSerializationToolStatus::onSelectedMeterChanged);
    connect(d->verify, &QPushButton::clicked, this,
            &HardwareSerializationToolStatus::hardwareSerializationRead);
    connect(d->program, &QPushButton::clicked, this,
            &HardwareSerializationToolStatus::hardwareSerializationWrite);
    // No meter is held yet, so this first call turns the buttons off until one is set.
    updateMeter();
}

// Defined here, where Private is complete, because unique_ptr cannot delete an incomplete type
// from the header.
HardwareSerializationToolStatus::~HardwareSerializationToolStatus() = default;

void HardwareSerializationToolStatus::onSelectedMeterChanged()
{
    setMeter(d->meterManager ? d->meterManager->selectedMeter() : Meter::MeterPtr());
}

void HardwareSerializationToolStatus::meterChanged(bool taken)
{
    Meter::MeterPtr const held = meter();
    if (taken && held) {
        // Opening and closing change what ready() answers without changing the held meter, so the
        // buttons must follow these signals too.
        connect(held.data(), &Meter::IMeter::opened, this,
                &HardwareSerializationToolStatus::updateMeter);
        connect(held.data(), &Meter::IMeter::closed, this,
                &HardwareSerializationToolStatus::updateMeter);
        d->tools = dynamic_cast<Meter::IMeterTools *>(held.data());
        // Both are set or both are empty: a meter without the command interface leaves no share of
        // it behind.
        d->toolsOwner = d->tools ? held : Meter::MeterPtr();
    } else {
        // Cuts every connection from this meter to the widget. Otherwise a meter let go would go
        // on updating the buttons, and one taken again would be connected twice.
        if (held)
            disconnect(held.data(), nullptr, this, nullptr);
        d->tools = nullptr;
        d->toolsOwner.clear();
    }
    updateMeter();
}

// The gate for every exchange: an open meter with commands and no job running. The last condition
// keeps one exchange from starting on top of another.
bool HardwareSerializationToolStatus::ready() const
{
    Meter::MeterPtr const held = meter();
    return d->tools && held && held->isOpen() && !d->jobs->isRunning();
}

void HardwareSerializationToolStatus::updateMeter()
{
    // The buttons stay off while the meter is asked: the window's line
    // beside Stop names the meter it waits for.
    if (ready()) {
        // The answer is a set of bits: 1 allows Verify and 4 allows Program. An answer of 5
        // enables both buttons, 1 only Verify, and 0 neither.
        int const serial = d->tools->supportsCommand(hardwareSerialCommand);
        d->verify->setEnabled(serial & 1);
        d->program->setEnabled(serial & 4);
        d->reset->setEnabled(d->tools->supportsCommand(hardwareResetCommand) & 4);
    } else {
        d->verify->setEnabled(false);
        d->program->setEnabled(false);
        d->reset->setEnabled(false);
    }
}

QString HardwareSerializationToolStatus::formatHex(QByteArray const &bytes)
{
    QStringList parts;
    // The step through uchar matters where char is signed: the byte a0 would otherwise widen to
    // ffffffa0. The bytes 01 and af give "0x01,af", with the prefix written once.
    for (char byte : bytes)
        parts.append(QStringLiteral("%1").arg(uint(uchar(byte)), 2, 16, QLatin1Char('0')));
    if (parts.isEmpty())
        return QString();
    return QStringLiteral("0x") + parts.join(QLatin1Char(','));
}

// Needs a held meter and a tool, neither of which is checked here; both callers pass ready() and
// the tool check first.
QByteArray HardwareSerializationToolStatus::reportHeader() const
{
    Meter::MeterPtr const held = meter();
    QString const title
        = tr("Hardware serialization report for %1 S/N %2")
              .arg(hardwareMeterText(held->model()), hardwareMeterText(held->serialNumber()));
    return d->tool->formatHeader(title).toUtf8();
}

QByteArray HardwareSerializationToolStatus::reportFooter(QDateTime const &when) const
{
    return d->tool
        ->formatFooter(
            tr("Hardware serialization completed on %1").arg(Numbers::WrittenForm::time(when)))
        .toUtf8();
}

// How an exchange of the tool ended: its lines of the report and the words
// that tell the user.
struct HardwareSerializationToolStatus::Outcome
{
    // Starts as a failure, so a path that returns early without setting it is reported as one.
    bool success = false;
    QString lines;
    QString message;
};

void HardwareSerializationToolStatus::hardwareSerializationRead()
{
    if (!ready() || !d->tool)
        return;
    // The report names the meter read, whatever the tool holds by the time
    // the meter has answered.
    QByteArray const header = reportHeader();
    Meter::IMeterTools *const tools = d->tools;
    runOnMeter(
        d->toolsOwner,
        [tools] {
            QByteArray bytes;
            Outcome outcome;
            outcome.success = tools->read(hardwareSerialCommand, bytes);
            outcome.lines = outcome.success
                ? QStringLiteral("Hardware SN - Read   : %1\n").arg(formatHex(bytes))
                : QStringLiteral("Hardware SN - Read Error: %1\n").arg(tools->error());
            outcome.message = outcome.success ? outcome.lines : tools->error();
            return outcome;
        },
        header);
}

void HardwareSerializationToolStatus::runOnMeter(Meter::MeterPtr const &held,
                                                 std::function<Outcome()> work,
                                                 QByteArray const &header)
{
    // The footer is made when the answer arrives, so it carries the time the exchange ended, while
    // the header was fixed before it began. This part shows a box and sets buttons, so it has to
    // run on the window's thread.
    d->jobs->run(held, std::move(work), [this, header](Outcome const &outcome) {
        QByteArray const report
            = header + outcome.lines.toUtf8() + reportFooter(QDateTime::currentDateTime());
        finish(report, outcome.success, outcome.message);
        updateMeter();
    });
    // The job now counts as running, so this turns the buttons off until the call after finish()
    // looks at them again.
    updateMeter();
}

void HardwareSerializationToolStatus::hardwareSerializationWrite()
{
    if (!ready() || !d->tool)
        return;
    // Programming changes the hardware for good: asked first, as every
    // write to a meter is.
    Meter::MeterPtr const held = meter();
    // The question is shown as rich text, so the meter's own texts are escaped; a "<" in a serial
    // number must not act as markup.
    QString const question
        = tr("Are you sure you want to program the hardware serial number of the <b>%1 S/N "
             "%2</b>?")
              .arg(hardwareMeterText(held->model()).toHtmlEscaped(),
                   hardwareMeterText(held->serialNumber()).toHtmlEscaped());
    // The meter may be changed or closed, or a job started, while the question is open. So a Yes
    // counts only if the same meter is still held and still ready.
    if (Utils::ask(window(),
                   Utils::yesNoQuestion(QMessageBox::Critical, tr("H/W Serialization"), question)
                       .withFormat(Qt::RichText))
            != QMessageBox::Yes
        || held != meter() || !ready())
        return;
    // The report must have its place before the hardware changes: the
    // folder is proved to take it (and the log it joins) first, and nothing
    // is sent when it does not.
    QString const folder = d->tool->storagePath(d->tool->storageLocation());
    QString const log = QDir(folder).filePath(d->tool->logFileName());
    // The whole log plus one report must fit: a log of 10000 bytes asks for 14096. A log that does
    // not exist yet has size 0, so the first report asks for 4096.
    Meter::StorageProof const proof
        = Meter::StorageProof::check(folder, { QFileInfo(log).size() + reportRoom });
    if (!proof.holds()) {
        Utils::tell(
            window(),
            Utils::message(
                QMessageBox::Critical, tr("H/W Serialization"),
                tr("The hardware serial number was not programmed: %1\nThe meter was not changed.")
                    .arg(proof.failure()))
                .withModality(Qt::WindowModal));
        return;
    }
    // Written and compared off the window's thread; the report is kept
    // whatever the window shows by the time the meter has answered.
    QByteArray const header = reportHeader();
    Meter::IMeterTools *const tools = d->tools;
    runOnMeter(
        d->toolsOwner,
        [tools] {
            QByteArray bytes;
            Outcome outcome;
            // When the write fails the compare is not tried, but the report still gets both lines,
            // each with the same error.
            if (!tools->write(hardwareSerialCommand, bytes)) {
                outcome.message = tools->error();
                outcome.lines
                    = QStringLiteral("Hardware SN - Write Error: %1\n").arg(tools->error())
                    + QStringLiteral("Hardware SN - Compare Error: %1\n").arg(outcome.message);
                return outcome;
            }
            outcome.lines = QStringLiteral("Hardware SN - Write   : %1\n").arg(formatHex(bytes));
            // The compare gets the same buffer that went through the write. Success is set only
            // here, so a write whose compare fails counts as a failure, though its Write line
            // stays in the report.
            if (tools->execute(hardwareSerialCommand, bytes)) {
                outcome.message
                    = QStringLiteral("Hardware SN - Compare : %1\n").arg(formatHex(bytes));
                outcome.lines += outcome.message;
                outcome.success = true;
            } else {
                outcome.message = tools->error();
                outcome.lines
                    += QStringLiteral("Hardware SN - Compare Error: %1\n").arg(outcome.message);
            }
            return outcome;
        },
        header);
}

// Appends the report and shows the outcome. A report that could not be
// written is said in the same box, naming the file, so that the operator
// does not count on a record that is not there.
void HardwareSerializationToolStatus::finish(QByteArray const &report, bool success,
                                             QString const &message)
{
    QString text = message;
    // A failed log does not change the outcome: a programmed meter still shows the information
    // icon, with the warning added below the message.
    if (!d->tool->appendLog(report)) {
        QString const file = QDir(d->tool->storagePath(d->tool->storageLocation()))
                                 .filePath(d->tool->logFileName());
        text += QStringLiteral("\n\n")
            + tr("The report was not written to %1: %2")
                  .arg(QDir::toNativeSeparators(file), d->tool->logError());
    }
    // Meter errors and serial numbers are shown as they are, never as markup.
    Utils::tell(this, success ? QMessageBox::Information : QMessageBox::Critical,
                tr("H/W Serialization"), text);
}

QPushButton *HardwareSerializationToolStatus::programButton() const
{
    return d->program;
}

QPushButton *HardwareSerializationToolStatus::verifyButton() const
{
    return d->verify;
}

QPushButton *HardwareSerializationToolStatus::resetButton() const
{
    return d->reset;
}

bool HardwareSerializationToolStatus::isWaiting() const
{
    return d->jobs->isRunning();
}

QGroupBox *HardwareSerializationToolStatus::resetGroup() const
{
    return d->resetGroup;
}

} // namespace Calibrator
