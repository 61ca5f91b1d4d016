#include "recoveryjournal.h"

#include <corvane/model/measurementchanges.h>
#include <corvane/model/measurementproject.h>
#include <corvane/model/serializationcontext.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace Pexaro {

namespace {

QString const sessionKey = QStringLiteral("RecoverySession");
QString const firstKey = QStringLiteral("RecoveryFirst");
QString const stepsKey = QStringLiteral("RecoverySteps");
QString const graphKey = QStringLiteral("SerializationContext");
QString const frontKey = QStringLiteral("Front");

// A part's file name: session, first and last step.
QString partName(QString const &session, int first, int last)
{
    return QStringLiteral("%1-%2-%3.data").arg(session).arg(first).arg(last);
}

// The object graph of a project holding these measurements.
QVariant graphOf(Application::IMeasurementList const &measurements)
{
    Application::MeasurementProject project;
    project.addMeasurements(measurements);
    Application::SerializationContext context;
    context.serialize(&project);
    QVariant graph;
    graph << context;
    project.clear();
    return graph;
}

} // namespace

RecoveryJournal::RecoveryJournal(ArchiveWriter writer, QObject *parent)
    : QObject(parent)
    , m_writer(std::move(writer))
    , m_failed(std::make_shared<std::atomic<bool>>(false))
{
    connect(Application::MeasurementChanges::instance(), &Application::MeasurementChanges::changed,
            this, [this](Application::IMeasurement *measurement) {
                if (!m_session.isEmpty())
                    m_touched.insert(measurement);
            });
}

RecoveryJournal::~RecoveryJournal() = default;

QString RecoveryJournal::partsFolder(QString const &fileName)
{
    return fileName + QStringLiteral(".parts");
}

int RecoveryJournal::mergeCount()
{
    return 32;
}

void RecoveryJournal::reset()
{
    m_written.clear();
    m_touched.clear();
    m_unmerged.clear();
    m_session.clear();
    m_fileName.clear();
    m_settings = 0;
    m_steps = 0;
    m_edits = {};
}

bool RecoveryJournal::writtenChanged(Application::MeasurementProject const &project) const
{
    // Asked once the list is known to be what was written with the news at
    // one end and the news are taken out of the changed ones: whatever the
    // project still holds of them was written. A changed one the project
    // does not hold is another workspace's, or one removed, which the list
    // shows already.
    return std::any_of(m_touched.cbegin(), m_touched.cend(),
                       [&project](Application::IMeasurement const *measurement) {
                           return project.contains(measurement);
                       });
}

Application::IWorkspace::SaveTask
RecoveryJournal::prepare(QString const &fileName, Application::MeasurementProject const &project,
                         Application::IMeasurementList const &measurements,
                         Application::MeasurementProject::Edits const &edits, quint64 settings,
                         QVariantMap const &views, std::function<QVariantMap()> const &whole)
{
    bool front = false;
    if (needsBase(fileName, project, measurements, settings, edits, &front))
        return baseTask(fileName, measurements, settings, views, whole, edits);
    // The list is what was written with the news at one end.
    m_edits = edits;
    int const written = int(m_written.size());
    int const added = measurements.size() - written;
    if (added == 0)
        return [](QString *) { return true; };
    return stepTask(fileName, front ? measurements.mid(0, added) : measurements.mid(written), front,
                    views);
}

bool RecoveryJournal::needsBase(QString const &fileName,
                                Application::MeasurementProject const &project,
                                Application::IMeasurementList const &measurements, quint64 settings,
                                Application::MeasurementProject::Edits const &edits, bool *front)
{
    int const written = int(m_written.size());
    int const added = measurements.size() - written;
    bool rewrite = m_session.isEmpty() || fileName != m_fileName || settings != m_settings
        || m_failed->exchange(false) || added < 0 || !QFileInfo::exists(fileName);
    // The new measurements stand after those written, or all before them.
    auto const writtenFrom = [&](int offset) {
        for (int i = 0; i < written; ++i)
            // One gone since is not the one at its place, whatever its
            // address.
            if (m_written[size_t(i)].isNull()
                || m_written[size_t(i)] != measurements.at(offset + i))
                return false;
        return true;
    };
    *front = false;
    // The project's record tells where the news went without a walk over
    // the list; a list that also changed otherwise, or grew at both ends,
    // or a record of another project, is compared.
    quint64 const atFront = edits.front - m_edits.front;
    quint64 const atBack = edits.back - m_edits.back;
    bool const recorded = !rewrite && edits.project != 0 && edits.project == m_edits.project
        && edits.other == m_edits.other && atFront + atBack == quint64(added)
        && (atFront == 0 || atBack == 0);
    if (recorded) {
        *front = atFront > 0;
    } else if (!rewrite && added > 0 && !writtenFrom(0)) {
        *front = true;
        rewrite = !writtenFrom(added);
    } else if (!rewrite && added == 0) {
        rewrite = !writtenFrom(0);
    }
    if (!rewrite && !m_touched.isEmpty()) {
        // The new measurements are written now as they are: a change to
        // them (the name given at capture) is no news. What is left to look
        // for among those written is usually nothing.
        int const from = *front ? 0 : written;
        for (int i = from; i < from + added; ++i)
            m_touched.remove(measurements.at(i).data());
        rewrite = writtenChanged(project);
    }
    m_touched.clear();
    return rewrite;
}

Application::IWorkspace::SaveTask
RecoveryJournal::baseTask(QString const &fileName,
                          Application::IMeasurementList const &measurements, quint64 settings,
                          QVariantMap const &views, std::function<QVariantMap()> const &whole,
                          Application::MeasurementProject::Edits const &edits)
{
    std::shared_ptr<std::atomic<bool>> const failed = m_failed;
    ArchiveWriter const writer = m_writer;
    QString const folder = partsFolder(fileName);
    reset();
    m_fileName = fileName;
    m_settings = settings;
    m_edits = edits;
    m_session = QString::number(QRandomGenerator::global()->generate64(), 16);
    for (Application::IMeasurementPtr const &measurement : measurements)
        m_written.emplace_back(measurement);
    QVariantMap entry = whole();
    entry.insert(sessionKey, m_session);
    return [fileName, folder, entry, views, writer, failed](QString *errorString) {
        if (!writer(fileName, entry, views, errorString)) {
            failed->store(true);
            return false;
        }
        // The parts of the sessions before: the new base does not name
        // them, and nothing else reads them.
        if (QFileInfo(folder).isDir())
            QDir(folder).removeRecursively();
        return true;
    };
}

Application::IWorkspace::SaveTask
RecoveryJournal::stepTask(QString const &fileName, Application::IMeasurementList const &fresh,
                          bool front, QVariantMap const &views)
{
    std::shared_ptr<std::atomic<bool>> const failed = m_failed;
    ArchiveWriter const writer = m_writer;
    QString const folder = partsFolder(fileName);
    if (front) {
        for (int i = fresh.size() - 1; i >= 0; --i)
            m_written.emplace_front(fresh.at(i));
    } else {
        for (Application::IMeasurementPtr const &measurement : fresh)
            m_written.emplace_back(measurement);
    }
    Chunk chunk;
    chunk.step = ++m_steps;
    chunk.entry.insert(graphKey, graphOf(fresh));
    chunk.entry.insert(frontKey, front);

    // Every so many parts are written again as one.
    QStringList replaced;
    QList<Chunk> chunks;
    if (m_unmerged.size() >= mergeCount()) {
        for (Chunk const &each : qAsConst(m_unmerged))
            replaced << QDir(folder).filePath(partName(m_session, each.step, each.step));
        chunks = m_unmerged;
        m_unmerged.clear();
    } else {
        m_unmerged.append(chunk);
    }
    chunks.append(chunk);
    QVariantList steps;
    for (Chunk const &each : qAsConst(chunks))
        steps.append(each.entry);
    QVariantMap entry;
    entry.insert(sessionKey, m_session);
    entry.insert(firstKey, chunks.first().step);
    entry.insert(stepsKey, steps);
    QString const path
        = QDir(folder).filePath(partName(m_session, chunks.first().step, chunk.step));
    return [path, folder, entry, views, replaced, writer, failed](QString *errorString) {
        if (!QDir().mkpath(folder)) {
            failed->store(true);
            if (errorString)
                *errorString = QObject::tr("The folder %1 could not be made.")
                                   .arg(QDir::toNativeSeparators(folder));
            return false;
        }
        if (!writer(path, entry, views, errorString)) {
            failed->store(true);
            return false;
        }
        for (QString const &each : replaced)
            QFile::remove(each);
        return true;
    };
}

QList<RecoveryJournal::Part> RecoveryJournal::partsOf(QString const &fileName,
                                                      QVariantMap const &base)
{
    QList<Part> chain;
    QString const session = base.value(sessionKey).toString();
    int next = 1;
    if (session.isEmpty())
        return chain;
    QDir const folder(partsFolder(fileName));
    if (!folder.exists())
        return chain;
    static QRegularExpression const pattern(QStringLiteral("^([0-9a-f]+)-(\\d+)-(\\d+)\\.data$"));
    // The widest part starting at each step: a merged part and the parts it
    // replaced may both be there after an end in between.
    QMap<int, Part> widest;
    for (QString const &name : folder.entryList(QDir::Files)) {
        QRegularExpressionMatch const match = pattern.match(name);
        if (!match.hasMatch() || match.captured(1) != session)
            continue;
        bool firstOk = false;
        bool lastOk = false;
        Part part;
        part.path = folder.filePath(name);
        part.first = match.captured(2).toInt(&firstOk);
        part.last = match.captured(3).toInt(&lastOk);
        if (!firstOk || !lastOk || part.last < part.first)
            continue;
        auto const known = widest.constFind(part.first);
        if (known == widest.constEnd() || known->last < part.last)
            widest.insert(part.first, part);
    }
    for (auto found = widest.constFind(next); found != widest.constEnd();
         found = widest.constFind(next)) {
        chain.append(found.value());
        next = found->last + 1;
    }
    return chain;
}

bool RecoveryJournal::stepsOf(QVariantMap const &entry, QVariantMap const &base, Part const &part,
                              QList<Step> *steps)
{
    bool firstOk = false;
    if (entry.value(sessionKey).toString() != base.value(sessionKey).toString()
        || entry.value(firstKey).toInt(&firstOk) != part.first || !firstOk
        || entry.value(stepsKey).userType() != QMetaType::QVariantList)
        return false;
    QVariantList const stored = entry.value(stepsKey).toList();
    if (stored.size() != part.last - part.first + 1)
        return false;
    steps->clear();
    for (QVariant const &each : stored) {
        if (each.userType() != QMetaType::QVariantMap)
            return false;
        QVariantMap const map = each.toMap();
        if (map.value(frontKey).userType() != QMetaType::Bool)
            return false;
        steps->append({ map.value(graphKey), map.value(frontKey).toBool() });
    }
    return true;
}

} // namespace Pexaro
