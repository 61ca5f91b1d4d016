/*
 * Plays a colorimeter out of plain public fields. Tests queue captures, measure() takes them from
 * the front, and reading() hands out the latest successful result. Operations append their line to
 * the call log before anything else, so refused ones are logged too. Setters change only the
 * current values; saveSetup() and saveCorrection() copy them to the saved ones unless a refusal
 * text is set. The accessory argument is written to the log but otherwise ignored, so all
 * accessories share one list and one current index.
 */
#include "fakecolorimeter.h"

#include <colorimeter/readings.h>
#include <spectrane/colorimetry/tristimulus.h>

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

namespace SondrelTesting {

FakeColorimeter::FakeColorimeter(short kind, QByteArray const &model,
                                 QByteArray const &serialNumber)
    : type(kind)
    , modelName(model)
    , serial(serialNumber)
{ }

FakeColorimeter::~FakeColorimeter() = default;

void FakeColorimeter::script(QPointF const &xy, double Y)
{
    Capture capture;
    capture.x = xy.x();
    capture.y = xy.y();
    capture.Y = Y;
    captures.append(capture);
}

// The text must not be empty: measure() recognises a failure by its text, so an empty one would
// yield a reading from the default x 0, y 0, Y 1.
void FakeColorimeter::scriptFailure(QString const &text)
{
    Capture capture;
    capture.failure = text;
    captures.append(capture);
}

// Matches by prefix, so "setMatrixCorrection" also counts "setMatrixCorrections(0,2)"; pass
// "setMatrixCorrection(" to count only the selection of an index.
int FakeColorimeter::count(QString const &callPrefix) const
{
    int found = 0;
    for (QString const &call : calls) {
        if (call.startsWith(callPrefix))
            ++found;
    }
    return found;
}

QByteArray FakeColorimeter::model() const
{
    return modelName;
}

QByteArray FakeColorimeter::serialNumber() const
{
    return serial;
}

// A closed meter has no type and answers -1, while the model and serial number are still given.
short FakeColorimeter::meterType() const
{
    return openState ? type : short(-1);
}

bool FakeColorimeter::isOpen() const
{
    return openState;
}

// The state changes before the signal, so a slot connected to opened() already finds isOpen()
// true. close() keeps the same order.
bool FakeColorimeter::open()
{
    calls.append(QStringLiteral("open"));
    openState = true;
    emit opened();
    return true;
}

bool FakeColorimeter::close()
{
    calls.append(QStringLiteral("close"));
    openState = false;
    emit closed();
    return true;
}

// On failure m_reading is left alone, so reading() still gives the previous success, or null if
// there was none.
bool FakeColorimeter::measure()
{
    calls.append(QStringLiteral("measure"));
    // The local event loop below lets timers and clicks run, so a second measure() can start
    // inside the first. Then measuring reaches 2 and mostMeasuring stays at 2 afterwards, which is
    // how a test detects overlapping measurements.
    ++measuring;
    mostMeasuring = qMax(mostMeasuring, measuring);
    if (measureDelayMs > 0) {
        QEventLoop wait;
        QTimer::singleShot(measureDelayMs, &wait, &QEventLoop::quit);
        wait.exec();
    }
    --measuring;
    // Checked after the wait, so a close() that arrives during it fails the measurement. The
    // queued capture is not used up in that case.
    if (!openState)
        return setStatus(Meter::MeterStatus::Error, 1, QStringLiteral("The meter is closed."),
                         QDateTime::currentDateTime());
    if (captures.isEmpty())
        return setStatus(Meter::MeterStatus::Error, 2, QStringLiteral("Nothing to measure."),
                         QDateTime::currentDateTime());
    // The capture is removed before its kind is known, so a scripted failure is used up as well
    // and the next call moves on to the following capture.
    Capture const next = captures.takeFirst();
    if (!next.failure.isEmpty())
        return setStatus(Meter::MeterStatus::Error, 3, next.failure, QDateTime::currentDateTime());
    // An exact capture passes X, Y, Z through unchanged; otherwise they are worked out from Y, x,
    // y. For example Y 1, x 0.25, y 0.5 gives X 0.5 and Z 0.5.
    m_reading = Meter::IReadingPtr(new Colorimeter::TristimulusReading(
        next.exact ? Spectrane::Tristimulus::fromXYZ(next.X, next.Y, next.Z)
                   : Spectrane::Tristimulus::fromYxy(next.Y, next.x, next.y),
        Spectrane::CIE1931_2Degree, QDateTime::currentDateTime()));
    clearStatus();
    return true;
}

Meter::IReadingPtr FakeColorimeter::reading() const
{
    return m_reading;
}

// One call stores the matrix index, the match index and the mode together. When refused, none of
// the three nor the savedSetups count changes, so a test can compare current and saved values.
bool FakeColorimeter::saveSetup()
{
    calls.append(QStringLiteral("saveSetup"));
    if (!refuseSetup.isEmpty())
        return setStatus(Meter::MeterStatus::Error, 4, refuseSetup, QDateTime::currentDateTime());
    savedMatrix = currentMatrix;
    savedMatch = currentMatch;
    savedMode = correctionMode;
    ++savedSetups;
    return true;
}

short FakeColorimeter::accessoryCount() const
{
    return short(accessories.size());
}

// An index outside the list gives an empty name, since value() checks the range.
QString FakeColorimeter::accessoryName(short index) const
{
    return accessories.value(index);
}

// Without accessories there is nothing to be current, so -1 is returned whatever primaryAccessory
// holds.
short FakeColorimeter::currentPrimaryAccessory() const
{
    return accessories.isEmpty() ? short(-1) : primaryAccessory;
}

bool FakeColorimeter::supportsUserCorrection() const
{
    return true;
}

Colorimeter::UserCorrectionMode FakeColorimeter::userCorrectionMode() const
{
    return correctionMode;
}

void FakeColorimeter::setUserCorrectionMode(Colorimeter::UserCorrectionMode mode)
{
    calls.append(QStringLiteral("setUserCorrectionMode(%1)").arg(int(mode)));
    correctionMode = mode;
}

unsigned short FakeColorimeter::supportedMatrixVersion() const
{
    return matrixVersion;
}

QList<QSharedPointer<Spectrane::RMatrix>> FakeColorimeter::matrixCorrections(short) const
{
    return matrices;
}

// Replaces the whole list, or nothing when refused. The current index is not adjusted to the new
// list; the caller selects it with setMatrixCorrection().
void FakeColorimeter::setMatrixCorrections(short accessory,
                                           QList<QSharedPointer<Spectrane::RMatrix>> const &list)
{
    calls.append(QStringLiteral("setMatrixCorrections(%1,%2)").arg(accessory).arg(list.size()));
    if (!refuseMatrices.isEmpty()) {
        setStatus(Meter::MeterStatus::Error, 5, refuseMatrices, QDateTime::currentDateTime());
        return;
    }
    // The instrument keeps copies, as the maker's meter keeps its record.
    matrices.clear();
    // Null entries stay in place as null, so the positions, and with them the indexes, match the
    // caller's list. Cloning keeps later edits of the caller's matrices from reaching the meter.
    for (Spectrane::RMatrixPtr const &matrix : list)
        matrices.append(matrix ? Spectrane::RMatrixPtr(matrix->clone()) : Spectrane::RMatrixPtr());
}

short FakeColorimeter::matrixCorrectionCount(short) const
{
    return short(matrices.size());
}

short FakeColorimeter::currentMatrixCorrection(short) const
{
    return currentMatrix;
}

short FakeColorimeter::maximumMatrixCorrectionCount() const
{
    return maximumMatrices;
}

short FakeColorimeter::maximumMatrixNameLength() const
{
    return maximumNameLength;
}

// The interface declares this selection const, yet it must log the call and change the index,
// hence the cast. The index is taken without a range check, -1 included.
void FakeColorimeter::setMatrixCorrection(short accessory, short index) const
{
    auto *self = const_cast<FakeColorimeter *>(this);
    self->calls.append(QStringLiteral("setMatrixCorrection(%1,%2)").arg(accessory).arg(index));
    self->currentMatrix = index;
}

void FakeColorimeter::scriptXYZ(double X, double Y, double Z)
{
    Capture capture;
    capture.exact = true;
    capture.X = X;
    capture.Y = Y;
    capture.Z = Z;
    captures.append(capture);
}

short FakeColorimeter::currentMatchCorrection(short) const
{
    return currentMatch;
}

short FakeColorimeter::maximumMatchCorrectionCount() const
{
    return maximumMatches;
}

QList<Spectrane::MatchCorrectionPtr> FakeColorimeter::matchCorrections(short) const
{
    return matches;
}

// Works as setMatrixCorrections() does, with its own refusal text and error number, so refusing
// one kind of list leaves the other usable.
void FakeColorimeter::setMatchCorrections(short accessory,
                                          QList<Spectrane::MatchCorrectionPtr> const &list)
{
    calls.append(QStringLiteral("setMatchCorrections(%1,%2)").arg(accessory).arg(list.size()));
    if (!refuseMatches.isEmpty()) {
        setStatus(Meter::MeterStatus::Error, 6, refuseMatches, QDateTime::currentDateTime());
        return;
    }
    matches.clear();
    for (Spectrane::MatchCorrectionPtr const &entry : list)
        matches.append(entry ? Spectrane::MatchCorrectionPtr(entry->clone())
                             : Spectrane::MatchCorrectionPtr());
}

void FakeColorimeter::setMatchCorrection(short accessory, short index) const
{
    auto *self = const_cast<FakeColorimeter *>(this);
    self->calls.append(QStringLiteral("setMatchCorrection(%1,%2)").arg(accessory).arg(index));
    self->currentMatch = index;
}

float FakeColorimeter::overallFactor() const
{
    return overall;
}

void FakeColorimeter::setOverallFactor(float factor)
{
    calls.append(QStringLiteral("setOverallFactor(%1)").arg(double(factor)));
    overall = factor;
}

// A refusal also undoes the pending factor: with 1 saved and 1.2 set, a refused save brings
// overallFactor() back to 1.
bool FakeColorimeter::saveCorrection()
{
    calls.append(QStringLiteral("saveCorrection"));
    if (!refuseCorrection.isEmpty()) {
        // The instrument keeps what it had, and so does the driver's copy.
        overall = savedOverall;
        return setStatus(Meter::MeterStatus::Error, 7, refuseCorrection,
                         QDateTime::currentDateTime());
    }
    savedOverall = overall;
    ++savedCorrections;
    return true;
}

} // namespace SondrelTesting
