/*
 * Plays a user at the MeasurementPropertyEditor who types names, picks colours, records, plays or
 * deletes a voice note and presses OK or Cancel. Sound runs on fake devices put in place before
 * each test, and the tests feed samples or advance time themselves. A dialog gets its
 * measurements, is shown and is driven through child widgets found by name; the outcome is read
 * from the measurements afterwards. pressable sums up the voice buttons as a short string that is
 * compared at each stage. Where sox is installed, its soxi tool reads stored notes as a second
 * opinion.
 */
#include "fakeaudio.h"
#include "pexarotesting.h"
#include "sidebartesting.h"

#include <pexaro/views/common/viewdialogs.h>
#include <pexaro/views/editors/audioengine.h>
#include <pexaro/views/editors/measurementpropertyeditor.h>
#include <pexaro/views/table/measurementsview.h>

#include <corvane/model/hierarchicalmeasurementsmodel.h>
#include <corvane/model/measurement.h>
#include <corvane/model/measurementdatafield.h>
#include <corvane/model/measurementproject.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/testregistry.h>
#include <utils/audio/waveaudiofile.h>
#include <utils/widgets/clickablelabel.h>

#include <utils/fields/typedfield.h>

#include <QAction>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>
#include <QtEndian>

#include <functional>
#include <memory>

using namespace Pexaro;
using SidebarTesting::AudioDevicesInPlace;
using SidebarTesting::FakeAudioDevices;
using SidebarTesting::FakeAudioStream;
using SidebarTesting::pcm16;
using SidebarTesting::sineSamples;

namespace {

// The description follows from the name, "M1" giving "M1 notes". An empty memo means no voice
// note, and the export mark is on unless the caller says otherwise.
Application::IMeasurementPtr measurement(QString const &name, QColor const &color,
                                         QByteArray const &memo = QByteArray(), bool mark = true)
{
    auto *made = new Application::Measurement;
    made->setName(name);
    made->setColor(color);
    made->setDescription(name + QStringLiteral(" notes"));
    made->setMarkForExport(mark);
    made->setVoiceMemo(memo);
    return Application::IMeasurementPtr(made);
}

// The bytes of a WAVE file as a note is stored.
QByteArray wave(QAudioFormat const &format, QByteArray const &samples)
{
    // The result is 44 header bytes followed by the samples as given. The unplayable notes further
    // down patch and cut it at fixed offsets, so they depend on this layout.
    Utils::WaveAudioFile file;
    file.setSampleRate(format.sampleRate());
    file.setChannelCount(format.channelCount());
    file.setSampleSize(format.sampleSize());
    file.setAudioData(samples);
    return file.data();
}

// A missing child ends the whole run with its name in the message, so callers use the result
// without a null check.
template<typename T> T *measurementPropertiesChild(QWidget &dialog, char const *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no %s in the dialog", name);
    return found;
}

// The voice buttons a user can press: R(ecord), P(lay), Z (pause), D(elete).
QString pressable(QWidget &dialog)
{
    struct Key
    {
        char key;
        char const *name;
    };
    // The letters come in the fixed order R, P, Z, D, so "RPD" means that all but pause can be
    // pressed. The string is empty when none can.
    QString keys;
    for (Key const &button : { Key { 'R', "pushButtonRecord" }, Key { 'P', "pushButtonPlay" },
                               Key { 'Z', "pushButtonPause" }, Key { 'D', "pushButtonDelete" } })
        if (measurementPropertiesChild<QPushButton>(dialog, button.name)->isEnabled())
            keys += QLatin1Char(button.key);
    return keys;
}

void click(QWidget &dialog, char const *name)
{
    QPushButton *button = measurementPropertiesChild<QPushButton>(dialog, name);
    // A click on a disabled button would do nothing and go unnoticed, so it is reported here. A
    // failure returns from this helper only; the calling test goes on.
    QVERIFY2(button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

void pressOk(QWidget &dialog)
{
    QTest::mouseClick(measurementPropertiesChild<QDialogButtonBox>(dialog, "buttonBox")
                          ->button(QDialogButtonBox::Ok),
                      Qt::LeftButton);
}

QColor swatchColor(QWidget &dialog)
{
    // The centre pixel stands for the whole swatch, clear of any border.
    QPixmap const swatch
        = measurementPropertiesChild<QLabel>(dialog, "labelColorValue")->pixmap(Qt::ReturnByValue);
    return swatch.toImage().pixelColor(swatch.width() / 2, swatch.height() / 2);
}

QString notesFolder()
{
    // The folder lies in the build directory, and mkpath is content when it already exists.
    QDir folder(QStringLiteral(TEST_BINARY_DIR));
    folder.mkpath(QStringLiteral("voicenotes"));
    return folder.filePath(QStringLiteral("voicenotes"));
}

// Writes the note where soxi can read it; its path.
QString writeNote(QByteArray const &memo, QString const &name)
{
    QString const path = notesFolder() + QLatin1Char('/') + name;
    QFile file(path);
    // A file that can't be opened or is written only in part gives an empty path. On success the
    // file closes on return, so soxi finds every byte.
    if (!file.open(QIODevice::WriteOnly) || file.write(memo) != memo.size())
        return QString();
    return path;
}

QString soxi(QString const &option, QString const &path)
{
    QProcess process;
    process.start(QStringLiteral("soxi"), { option, path });
    // A failure or a run of more than 10 seconds comes back as text, so the caller's comparison
    // shows the reason in place of the expected value.
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return QStringLiteral("soxi failed: ")
            + QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

bool haveSox()
{
    return !QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("soxi")).isEmpty();
}

// What soxi reads of a stored note: rate, channels, bits and duration.
QStringList soxiFacts(QString const &path)
{
    // The duration is rounded to two decimals to fit the expected "1.00". If soxi failed, its text
    // is no number and the duration reads "0.00".
    return { soxi(QStringLiteral("-r"), path), soxi(QStringLiteral("-c"), path),
             soxi(QStringLiteral("-b"), path),
             QString::number(soxi(QStringLiteral("-D"), path).toDouble(), 'f', 2) };
}

// Answers the colour choosers run through the dialog seam while it lives,
// as a user who picks `color` and presses OK (Cancel for an invalid colour),
// and keeps the colour each started at.
struct ColorAnswer
{
    explicit ColorAnswer(QColor const &color)
    {
        // The answer keeps a pointer to this object, so a ColorAnswer has to stay where it was
        // made for as long as choosers may open.
        dialogs.answerEach(TestSupport::DialogAnswers::actingOn<QColorDialog>(
            [this, color](QColorDialog *chooser) {
                // Noted before the colour is picked, because picking changes the current colour.
                started << chooser->currentColor();
                QVERIFY(TestSupport::DialogAnswers::pickColor(chooser, color));
            }));
    }

    TestSupport::DialogAnswers dialogs;
    // One colour for each chooser answered, in the order they opened.
    QList<QColor> started;
};

// Supplies the text for the one data field of the model below. Only the measurement counts; an
// empty place gives an invalid value.
QVariant nameOf(Application::IMeasurementPtr measurement, bool, double, QString)
{
    return measurement ? QVariant(measurement->name()) : QVariant();
}

} // namespace

// The "Measurement Properties" dialog: what a user edits of one or several
// measurements, and the voice note recorded, played, kept or deleted on
// audio devices without hardware.
class TestMeasurementProperties : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        PexaroTesting::initializePlugin();
        // Registered so that values of these two types can be carried by queued signals.
        qRegisterMetaType<QAudio::Mode>();
        qRegisterMetaType<QAudio::State>();
    }

    void init()
    {
        // The devices come first, because the object that puts them in place is given a pointer to
        // them.
        m_devices.reset(new FakeAudioDevices);
        m_inPlace.reset(new AudioDevicesInPlace(m_devices.get()));
    }

    void cleanup()
    {
        // The order matters: the devices are taken out of use, then objects waiting for deletion
        // are deleted while the devices still exist, and only then do the devices go.
        m_inPlace.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_devices.reset();
    }

    void nothingToEdit()
    {
        MeasurementPropertyEditor dialog;
        // With an empty list the dialog still opens: its fields are empty and disabled, the swatch
        // is red and OK closes it as accepted.
        dialog.setMeasurements({});
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Measurement Properties"));
        QLineEdit *name = measurementPropertiesChild<QLineEdit>(dialog, "lineEditTitle");
        QTextEdit *description
            = measurementPropertiesChild<QTextEdit>(dialog, "textEditDescription");
        QVERIFY(name->text().isEmpty() && !name->isEnabled());
        QVERIFY(description->toPlainText().isEmpty() && !description->isEnabled());
        QCOMPARE(swatchColor(dialog), QColor(Qt::red));
        pressOk(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void oneMeasurementIsEdited()
    {
        // The export mark is off here, against the helper's default, so a dialog that wrote a mark
        // of its own could be noticed at the end.
        Application::IMeasurementPtr const m1 = measurement("M1", Qt::blue, QByteArray(), false);
        ColorAnswer green(Qt::green);
        MeasurementPropertyEditor dialog;
        dialog.setMeasurements({ m1 });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // The single layout: description, colour and voice buttons; no
        // numbering, no export tag, no audio set-up.
        for (char const *shown : { "labelDescription", "textEditDescription", "labelColorValue",
                                   "labelVoiceNotes", "pushButtonRecord" })
            QVERIFY2(measurementPropertiesChild<QWidget>(dialog, shown)->isVisible(), shown);
        for (char const *hidden : { "lineEditStartIndex", "labelStartIndex", "labelTag",
                                    "checkBoxMarkForExport", "pushButtonAudioSetup" })
            QVERIFY2(!measurementPropertiesChild<QWidget>(dialog, hidden)->isVisible(), hidden);
        QCOMPARE(measurementPropertiesChild<QLineEdit>(dialog, "lineEditTitle")->text(),
                 QStringLiteral("M1"));
        QCOMPARE(
            measurementPropertiesChild<QTextEdit>(dialog, "textEditDescription")->toPlainText(),
            QStringLiteral("M1 notes"));
        QCOMPARE(swatchColor(dialog), QColor(Qt::blue));
        // Without a note there is nothing to play, pause or delete, so only recording is offered.
        QCOMPARE(pressable(dialog), QStringLiteral("R"));

        QLineEdit *name = measurementPropertiesChild<QLineEdit>(dialog, "lineEditTitle");
        // Everything is selected first, so the typed text replaces the old name and isn't added to
        // it.
        name->selectAll();
        QTest::keyClicks(name, "Lamp A");
        QTextEdit *description
            = measurementPropertiesChild<QTextEdit>(dialog, "textEditDescription");
        description->selectAll();
        QTest::keyClicks(description, "warm white");
        QTest::mouseClick(measurementPropertiesChild<ClickableLabel>(dialog, "labelColorValue"),
                          Qt::LeftButton);
        QCOMPARE(swatchColor(dialog), QColor(Qt::green));
        // The chooser starts at the measurement's colour.
        QCOMPARE(green.started, QList<QColor> { QColor(Qt::blue) });
        QCOMPARE(green.dialogs.count(), 1);
        QVERIFY(green.dialogs.last().run);

        // A cancelled colour dialog changes nothing; it started at the
        // colour picked before.
        ColorAnswer cancelled { QColor() };
        // Two answers are alive now, and the newer one serves this click, as its own list of
        // started colours shows.
        QTest::mouseClick(measurementPropertiesChild<ClickableLabel>(dialog, "labelColorValue"),
                          Qt::LeftButton);
        QCOMPARE(swatchColor(dialog), QColor(Qt::green));
        QCOMPARE(cancelled.started, QList<QColor> { QColor(Qt::green) });

        // One second spoken, then paused; OK keeps what was recorded.
        click(dialog, "pushButtonRecord");
        FakeAudioStream *input = m_devices->stream(QAudio::AudioInput);
        // One second at 8000 samples of 2 bytes is 16000 bytes.
        QByteArray const spoken = sineSamples(pcm16(8000, 1), 1.0);
        // Ten pieces of 1600 bytes, a tenth of a second each. The eight that start at 0 to 11200
        // are followed by a notify; those at 12800 and 14400 are not, so pausing has to collect
        // them.
        for (int at = 0; at < spoken.size(); at += 1600) {
            input->capture(spoken.mid(at, 1600));
            if (at < 12000)
                emit input->notify();
        }
        click(dialog, "pushButtonPause");
        SidebarTesting::saveScreenshot(&dialog, QStringLiteral("measurement-properties"));
        pressOk(dialog);

        QCOMPARE(m1->name(), QStringLiteral("Lamp A"));
        QCOMPARE(m1->description(), QStringLiteral("warm white"));
        QCOMPARE(m1->color(), QColor(Qt::green));
        // The check box for this mark is hidden in the single layout, so OK must leave the mark as
        // it was.
        QCOMPARE(m1->markForExport(), false);
        Utils::WaveAudioFile stored;
        QVERIFY(stored.setData(m1->voiceMemo()));
        QCOMPARE(stored.sampleRate(), 8000);
        QCOMPARE(stored.channelCount(), 1);
        QCOMPARE(stored.sampleSize(), 16);
        // All of it, the last tenths after the last notify included.
        QCOMPARE(stored.audioData(), spoken);

        // Asked only now, so that all checks that don't need sox have run before the test is
        // skipped.
        if (!haveSox())
            QSKIP("sox is not installed (scripts/install-deps.sh installs it)");
        QString const path = writeNote(m1->voiceMemo(), QStringLiteral("recorded.wav"));
        QCOMPARE(soxiFacts(path), QStringList({ "8000", "1", "16", "1.00" }));
    }

    void noteMadeBySoxIsKeptThroughOk()
    {
        if (!haveSox())
            QSKIP("sox is not installed (scripts/install-deps.sh installs it)");
        QString const made = notesFolder() + QStringLiteral("/in.wav");
        // Removes the file of an earlier run, so that it can't be taken for the one sox makes now.
        QFile::remove(made);
        // Makes a note without input: one second of a 440 Hz sine, mono, 16 bits at 8000 samples a
        // second.
        QCOMPARE(QProcess::execute(QStringLiteral("sox"),
                                   { "-n", "-r", "8000", "-c", "1", "-b", "16", made, "synth", "1",
                                     "sine", "440" }),
                 0);
        QFile file(made);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray const note = file.readAll();
        Application::IMeasurementPtr const m1 = measurement("M1", Qt::blue, note);

        MeasurementPropertyEditor dialog;
        dialog.setMeasurements({ m1 });
        dialog.show();
        QCOMPARE(pressable(dialog), QStringLiteral("RPD"));
        // 8000 samples of 2 bytes make 16000, counted without the header.
        QCOMPARE(dialog.audioEngine()->dataLength(), qint64(16000));
        pressOk(dialog);

        QString const path = writeNote(m1->voiceMemo(), QStringLiteral("kept.wav"));
        QCOMPARE(soxiFacts(path), QStringList({ "8000", "1", "16", "1.00" }));
        // The samples start after the 44 header bytes of this file. Only they are compared, as the
        // stored header need not be the same byte for byte.
        QCOMPARE(Utils::WaveAudioFile(m1->voiceMemo()).audioData(), note.mid(44));
    }

    void buttonsFollowRecordingAndPlayback()
    {
        Application::IMeasurementPtr const m1 = measurement("M1", Qt::blue);
        MeasurementPropertyEditor dialog;
        dialog.setMeasurements({ m1 });
        dialog.show();
        QCOMPARE(pressable(dialog), QStringLiteral("R"));
        click(dialog, "pushButtonRecord");
        // While sound is recorded or played, pause is the only button that works.
        QCOMPARE(pressable(dialog), QStringLiteral("Z"));
        // Time is given in microseconds, so this records half a second, or 8000 bytes.
        m_devices->stream(QAudio::AudioInput)->advance(500000);
        click(dialog, "pushButtonPause");
        QCOMPARE(pressable(dialog), QStringLiteral("RPD"));
        click(dialog, "pushButtonPlay");
        QCOMPARE(pressable(dialog), QStringLiteral("Z"));
        FakeAudioStream *output = m_devices->stream(QAudio::AudioOutput);
        output->advance(200000);
        click(dialog, "pushButtonPause");
        QCOMPARE(pressable(dialog), QStringLiteral("RPD"));
        click(dialog, "pushButtonPlay");
        QCOMPARE(pressable(dialog), QStringLiteral("Z"));
        // 200000 microseconds played before the pause are 3200 bytes. Play after pause goes on
        // from there and doesn't start over.
        QCOMPARE(dialog.audioEngine()->playPosition(), qint64(3200));
        // 4800 of the 8000 bytes are left, which take 300000 microseconds. Advancing by 400000
        // runs past the end, and playback must stop without a button being pressed.
        output->advance(400000);
        QCOMPARE(pressable(dialog), QStringLiteral("RPD"));
        QCOMPARE(dialog.audioEngine()->state(), QAudio::StoppedState);
    }

    void okWhileRecordingKeepsEverything()
    {
        QByteArray const note = wave(pcm16(8000, 1), sineSamples(pcm16(8000, 1), 0.5));
        Application::IMeasurementPtr const m1 = measurement("M1", Qt::blue, note);
        MeasurementPropertyEditor dialog;
        dialog.setMeasurements({ m1 });
        dialog.show();
        // The old note is deleted first, so what is stored at the end can only be the new
        // recording.
        click(dialog, "pushButtonDelete");
        click(dialog, "pushButtonRecord");
        FakeAudioStream *input = m_devices->stream(QAudio::AudioInput);
        // 0.3 seconds are 4800 bytes: 1600 are announced by a notify, and the other 3200 wait in
        // the device when OK is pressed.
        QByteArray const spoken = sineSamples(pcm16(8000, 1), 0.3);
        input->capture(spoken.left(1600));
        emit input->notify();
        // No notify since these arrived.
        input->capture(spoken.mid(1600));
        // OK has to end the running recording and fetch what is still waiting before it stores the
        // note.
        pressOk(dialog);
        QCOMPARE(Utils::WaveAudioFile(m1->voiceMemo()).audioData(), spoken);
    }

    void deleteRemovesTheNote()
    {
        QByteArray const note = wave(pcm16(8000, 1), sineSamples(pcm16(8000, 1), 0.5));
        Application::IMeasurementPtr const m1 = measurement("M1", Qt::blue, note);
        MeasurementPropertyEditor dialog;
        dialog.setMeasurements({ m1 });
        dialog.show();
        QCOMPARE(pressable(dialog), QStringLiteral("RPD"));
        click(dialog, "pushButtonDelete");
        // Nothing is left to play or delete, so the buttons are those of a measurement without a
        // note.
        QCOMPARE(pressable(dialog), QStringLiteral("R"));
        // Delete prepares a fresh 30-second recording buffer.
        QCOMPARE(dialog.audioEngine()->bufferLength(), qint64(480000));
        // An empty recording is stored as no note at all, not as a WAVE file without samples.
        pressOk(dialog);
        QVERIFY(!m1->hasVoiceMemo());
    }

    void cancelLeavesTheMeasurement()
    {
        QByteArray const note = wave(pcm16(8000, 1), sineSamples(pcm16(8000, 1), 0.5));
        Application::IMeasurementPtr const m1 = measurement("M1", Qt::blue, note);
        ColorAnswer green(Qt::green);
        MeasurementPropertyEditor dialog;
        dialog.setMeasurements({ m1 });
        dialog.show();
        // Name, colour and note are all changed before Cancel, so each of them would show if the
        // dialog wrote before it was accepted.
        measurementPropertiesChild<QLineEdit>(dialog, "lineEditTitle")
            ->setText(QStringLiteral("other"));
        QTest::mouseClick(measurementPropertiesChild<ClickableLabel>(dialog, "labelColorValue"),
                          Qt::LeftButton);
        click(dialog, "pushButtonDelete");
        click(dialog, "pushButtonRecord");
        // The recording is still running when Cancel is pressed, with 0.3 seconds in it that must
        // not reach the measurement.
        m_devices->stream(QAudio::AudioInput)->advance(300000);
        QTest::mouseClick(measurementPropertiesChild<QDialogButtonBox>(dialog, "buttonBox")
                              ->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(m1->name(), QStringLiteral("M1"));
        QCOMPARE(m1->color(), QColor(Qt::blue));
        // The note must be the same byte for byte, header included.
        QCOMPARE(m1->voiceMemo(), note);
    }

    // Notes arrive in workspace archives from outside: what the engine
    // cannot play is neither loaded nor lost, and a new note can still be
    // recorded over it.
    void unplayableNoteStaysStored_data()
    {
        QTest::addColumn<QByteArray>("note");
        QAudioFormat const mono = pcm16(8000, 1);
        QByteArray const good = wave(mono, sineSamples(mono, 1.0));
        // 31 seconds are 496000 bytes, more than the 480000 of the 30-second buffer.
        QTest::newRow("31 s") << wave(mono, QByteArray(31 * 16000, '\0'));
        QByteArray eightBit = wave(mono, QByteArray(8000, '\x80'));
        // Turns the 16-bit header into a sound 8-bit one: 8 bits a sample at offset 34, 1 byte a
        // frame at 32 and 8000 bytes a second at 28. The three belong together, so the sample size
        // is the only reason for refusal.
        qToLittleEndian<quint16>(8, eightBit.data() + 34);
        qToLittleEndian<quint16>(1, eightBit.data() + 32);
        qToLittleEndian<quint32>(8000, eightBit.data() + 28);
        QTest::newRow("8-bit") << eightBit;
        QTest::newRow("rate the devices lack")
            << wave(pcm16(22050, 1), sineSamples(pcm16(22050, 1), 0.1));
        // The header still promises 16000 bytes of samples, but only 15900 follow.
        QTest::newRow("truncated") << good.left(good.size() - 100);
        // The 44 header bytes announce samples, and none follow.
        QTest::newRow("header only") << good.left(44);
        QByteArray rifx = good;
        // Only the four letters change. The numbers after them stay little-endian, so they don't
        // fit what the new tag says.
        rifx.replace(0, 4, "RIFX");
        QTest::newRow("big-endian RIFX") << rifx;
        QTest::newRow("not WAVE") << QByteArray("these are not the bytes of a sound");
        QByteArray huge = good;
        // The sample count in bytes is raised to nearly the largest signed 32-bit value, while the
        // real data stays at 16000 bytes.
        qToLittleEndian<quint32>(0x7ffffff0, huge.data() + 40);
        // The outer size at offset 4 is the data size plus 36, kept consistent with the inner one.
        // The sum exceeds a signed 32-bit number, hence the unsigned constants.
        qToLittleEndian<quint32>(0x7ffffff0u + 36u, huge.data() + 4);
        QTest::newRow("data size beyond the bytes") << huge;
    }
    void unplayableNoteStaysStored()
    {
        QFETCH(QByteArray, note);
        Application::IMeasurementPtr const m1 = measurement("M1", Qt::blue, note);
        MeasurementPropertyEditor dialog;
        dialog.setMeasurements({ m1 });
        dialog.show();
        // The measurement has a note, yet the dialog offers only recording, since nothing could be
        // loaded for playing.
        QCOMPARE(pressable(dialog), QStringLiteral("R"));
        QCOMPARE(dialog.audioEngine()->bufferLength(), qint64(480000));
        // A changed name makes sure that OK really saves, so the note must survive a save and not
        // just an untouched dialog.
        measurementPropertiesChild<QLineEdit>(dialog, "lineEditTitle")
            ->setText(QStringLiteral("renamed"));
        pressOk(dialog);
        QCOMPARE(m1->name(), QStringLiteral("renamed"));
        QCOMPARE(m1->voiceMemo(), note);

        // Recording replaces it.
        MeasurementPropertyEditor again;
        // A second dialog starts from the stored bytes again, so recording over the note doesn't
        // depend on what the first one held.
        again.setMeasurements({ m1 });
        again.show();
        click(again, "pushButtonRecord");
        // 3200 bytes are 0.2 seconds. No notify follows, so OK must collect them here too.
        m_devices->stream(QAudio::AudioInput)->capture(QByteArray(3200, '\x05'));
        pressOk(again);
        QCOMPARE(Utils::WaveAudioFile(m1->voiceMemo()).audioData(), QByteArray(3200, '\x05'));
    }

    void withoutAudioDevicesTheNoteStays()
    {
        // A device set without inputs and outputs. It is declared before the object that puts it
        // in place, and both before the dialog, so they are destroyed in the opposite order.
        FakeAudioDevices mute({}, {});
        AudioDevicesInPlace inPlace(&mute);
        QByteArray const note = wave(pcm16(8000, 1), sineSamples(pcm16(8000, 1), 0.5));
        Application::IMeasurementPtr const m1 = measurement("M1", Qt::blue, note);
        MeasurementPropertyEditor dialog;
        dialog.setMeasurements({ m1 });
        dialog.show();
        // Not even delete is offered, so a note can't be lost on a machine without sound.
        QCOMPARE(pressable(dialog), QString());
        measurementPropertiesChild<QLineEdit>(dialog, "lineEditTitle")
            ->setText(QStringLiteral("renamed"));
        pressOk(dialog);
        QCOMPARE(m1->name(), QStringLiteral("renamed"));
        QCOMPARE(m1->voiceMemo(), note);
    }

    void severalMeasurementsAreNumbered_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("names");
        // The name is joined directly to the number: the blank in "Run 5" comes from the typed
        // base, and "Lamp" with 12 gives "Lamp12".
        QTest::newRow("Run from 5") << "Run "
                                    << "5" << QStringList { "Run 5", "Run 6", "Run 7" };
        QTest::newRow("no separator") << "Lamp"
                                      << "12" << QStringList { "Lamp12", "Lamp13", "Lamp14" };
        // An emptied start field counts as 0, although the field shows 1 when the dialog opens.
        QTest::newRow("empty start counts from 0") << "S"
                                                   << "" << QStringList { "S0", "S1", "S2" };
        // "%1" is also Qt's mark for a place to fill in. It must stay in the name as typed, with
        // the number after it.
        QTest::newRow("a percent sign and digit in the name")
            << "50%1 "
            << "7" << QStringList { "50%1 7", "50%1 8", "50%1 9" };
    }
    void severalMeasurementsAreNumbered()
    {
        QFETCH(QString, base);
        QFETCH(QString, start);
        QFETCH(QStringList, names);
        QByteArray const note = wave(pcm16(8000, 1), sineSamples(pcm16(8000, 1), 0.25));
        // Colours, notes and export marks differ between the three, so a value copied from one
        // measurement to the others would show in the checks at the end.
        Application::IMeasurementList const list { measurement("A", Qt::blue, note, true),
                                                   measurement("B", Qt::green, QByteArray(), false),
                                                   measurement("C", Qt::yellow, note, false) };
        MeasurementPropertyEditor dialog;
        dialog.setMeasurements(list);
        dialog.show();
        for (char const *hidden : { "labelDescription", "textEditDescription", "labelColorValue",
                                    "labelVoiceNotes", "pushButtonRecord", "pushButtonPlay" })
            QVERIFY2(!measurementPropertiesChild<QWidget>(dialog, hidden)->isVisible(), hidden);
        QLineEdit *number = measurementPropertiesChild<QLineEdit>(dialog, "lineEditStartIndex");
        QVERIFY(number->isVisible());
        QCOMPARE(number->text(), QStringLiteral("1"));
        QCOMPARE(measurementPropertiesChild<QLineEdit>(dialog, "lineEditTitle")->text(),
                 QStringLiteral("A"));
        // One picture is enough, so only one of the four data rows saves it.
        if (QTest::currentDataTag() == QByteArrayLiteral("Run from 5"))
            SidebarTesting::saveScreenshot(&dialog,
                                           QStringLiteral("measurement-properties-several"));

        // A sign and letters stay as typed, refused under the field, and
        // OK waits for a whole number from 1 (or none).
        number->clear();
        QTest::keyClicks(number, "-x");
        QCOMPARE(number->text(), QStringLiteral("-x"));
        QCOMPARE(Utils::TypedField::refusal(number), QStringLiteral("Not a number."));
        QVERIFY(!measurementPropertiesChild<QDialogButtonBox>(dialog, "buttonBox")
                     ->button(QDialogButtonBox::Ok)
                     ->isEnabled());
        // For the row with an empty start no key is typed, and the field stays cleared.
        number->clear();
        QTest::keyClicks(number, start);
        QCOMPARE(number->text(), start);
        QLineEdit *name = measurementPropertiesChild<QLineEdit>(dialog, "lineEditTitle");
        name->clear();
        QTest::keyClicks(name, base);
        pressOk(dialog);

        QStringList given;
        // The numbers follow the order of the list, so the first measurement gets the start number
        // and each later one the next.
        for (Application::IMeasurementPtr const &m : list)
            given << m->name();
        QCOMPARE(given, names);
        QCOMPARE(list.at(0)->color(), QColor(Qt::blue));
        QCOMPARE(list.at(1)->color(), QColor(Qt::green));
        QCOMPARE(list.at(2)->color(), QColor(Qt::yellow));
        QCOMPARE(list.at(0)->voiceMemo(), note);
        QVERIFY(!list.at(1)->hasVoiceMemo());
        QCOMPARE(list.at(2)->voiceMemo(), note);
        QCOMPARE(list.at(1)->description(), QStringLiteral("B notes"));
        // Each keeps its own export mark.
        QCOMPARE(list.at(0)->markForExport(), true);
        QCOMPARE(list.at(1)->markForExport(), false);
        QCOMPARE(list.at(2)->markForExport(), false);
    }

    void valuesComeFromTheFirstMeasurementThere()
    {
        Application::IMeasurementPtr const second = measurement("Second", Qt::darkCyan);
        MeasurementPropertyEditor dialog;
        // The null entry comes first, so the title has to be taken from the second place. The list
        // still counts as two and gets the numbered layout.
        dialog.setMeasurements({ Application::IMeasurementPtr(), second });
        dialog.show();
        QCOMPARE(measurementPropertiesChild<QLineEdit>(dialog, "lineEditTitle")->text(),
                 QStringLiteral("Second"));
        // Numbering goes by place: the null entry uses up 3, and the measurement after it becomes
        // "Second4".
        measurementPropertiesChild<QLineEdit>(dialog, "lineEditStartIndex")
            ->setText(QStringLiteral("3"));
        pressOk(dialog);
        // The empty place takes a number too.
        QCOMPARE(second->name(), QStringLiteral("Second4"));
    }

    void viewsEditActionOpensTheDialog()
    {
        // The view reaches the dialog through this function pointer, so the test first makes sure
        // that it leads to the real editor.
        QVERIFY(viewDialogs().editMeasurements == &editMeasurementProperties);
        QSharedPointer<Application::MeasurementProject> project(
            new Application::MeasurementProject);
        project->addMeasurements({ measurement("M1", Qt::blue), measurement("M2", Qt::red) });
        Application::HierarchicalMeasurementsModel model(project);
        // One text column with the measurement's name, read through nameOf, is all this test needs
        // the model to have.
        model.setFields(
            { Application::MeasurementDataFieldPtr(new Application::MeasurementTextDataField(
                &nameOf, 1, QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("Info"),
                true, false, true)) });
        MeasurementsView view(nullptr);
        // The view is declared after the model and so is destroyed before it.
        view.setModel(&model);

        QStringList shown;
        TestSupport::DialogAnswers dialogs;
        // Runs in place of the user while trigger is still waiting for the dialog. Any other
        // dialog is rejected, which leaves the list of shown texts empty and fails the comparison
        // below.
        dialogs.answerNext([&shown](QDialog *dialog) {
            auto *editor = qobject_cast<MeasurementPropertyEditor *>(dialog);
            if (!editor)
                return int(QDialog::Rejected);
            shown << editor->windowTitle();
            // Collected before the rename, so the old name "M2" proves which measurement the
            // dialog was given.
            for (Application::IMeasurementPtr const &m : editor->measurements())
                shown << m->name();
            editor->findChild<QLineEdit *>(QStringLiteral("lineEditTitle"))
                ->setText(QStringLiteral("Renamed"));
            // Accepting writes the new name and sets the result that is then handed back to the
            // caller.
            editor->accept();
            return editor->result();
        });
        // Row 1 is the second measurement, "M2". The menu belongs to the caller and is deleted
        // with this pointer.
        std::unique_ptr<QMenu> menu(view.createMeasurementMenu(1));
        QVERIFY(menu);
        // value gives null for an empty menu, where an index would go out of range, so the check
        // below can report it.
        QAction *edit = menu->actions().value(0);
        QVERIFY(edit && edit->text().startsWith(QStringLiteral("Edit")));
        edit->trigger();
        QCOMPARE(shown, QStringList({ "Measurement Properties", "M2" }));
        QCOMPARE(project->measurements().at(1)->name(), QStringLiteral("Renamed"));
        // The measurement that was not chosen keeps its name.
        QCOMPARE(project->measurements().at(0)->name(), QStringLiteral("M1"));
    }

private:
    std::unique_ptr<FakeAudioDevices> m_devices;
    // Declared after the devices, so that it goes first even when it is destroyed with the test
    // object and not in cleanup.
    std::unique_ptr<AudioDevicesInPlace> m_inPlace;
};

VISTREL_TEST(TestMeasurementProperties)
#include "tst_measurementproperties.moc"
