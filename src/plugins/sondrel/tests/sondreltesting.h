#pragma once

// Shared pieces of the meter plug-in's tests: the framework's and the
// plug-in's registrations, pictures of pages, answering modal dialogs the
// way a user does, and the simulated KV meter on a loopback port with the
// maker's meter object on a channel to it.

#include <kvimages.h>
#include <testsupport/dialoganswers.h>
#include <testsupport/messageboxanswers.h>

#include <meter/imeter.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class KVSimulator;
class QAbstractSpinBox;
class QLineEdit;
class QWidget;
class QMessageBox;

namespace Tovani {
class KVColorimeter;
class KVConfiguration;
} // namespace Tovani

namespace SondrelTesting {

// Constructs the framework's entry object and launches the plug-in's
// entry once: the meta-types and the KV and KV-900 factories.
void initialize();

// The named child of a widget; the test ends when there is none.
template<typename T> T *child(QObject *parent, char const *name)
{
    T *widget = parent->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// Replaces a spin box's text by typing, and confirms it with Enter.
void typeInto(QAbstractSpinBox *box, QString const &text);
// Replaces a line edit's text by typing; with `finish`, confirms it with
// Enter.
void typeInto(QLineEdit *edit, QString const &text, bool finish = true);

// Renders a widget into screenshots/<name>.png in the build tree and
// returns the path.
QString screenshot(QWidget *widget, QString const &name);

// Whether `part` (and every part inside it) no longer says that it waits
// for its meter, within `timeout` milliseconds: what it read is shown.
bool answered(QWidget *part, int timeout = 30000);
// Whether every exchange started off the window's thread has ended and been
// shown, within `timeout` milliseconds.
bool settled(int timeout = 30000);

using TestSupport::MessageBoxAnswers;

// The dialogs a test's actions run, answered through the seam while it
// runs (from its init() to its cleanup(), where answers left unused fail
// it); a box run with no answer set up is declined, and a box opened beside
// a window is left on the screen.
inline std::unique_ptr<TestSupport::DialogAnswers> &dialogAnswers()
{
    static std::unique_ptr<TestSupport::DialogAnswers> answers;
    return answers;
}
inline void answerDialogs()
{
    dialogAnswers().reset();
    dialogAnswers() = std::make_unique<TestSupport::DialogAnswers>(
        TestSupport::MessageBoxAnswers::Declined, TestSupport::MessageBoxAnswers::ShowOpened);
}
inline void stopAnsweringDialogs()
{
    dialogAnswers().reset();
}
// Acts on the next dialog run as a user does (DialogAnswers::actOnNext).
template<typename T = QDialog, typename Act> void actOnNextDialog(Act act)
{
    dialogAnswers()->actOnNext<T>(act);
}

// A simulated KV meter of the given kind on 127.0.0.1 and a closed meter
// object of the maker's meter on a TCP channel to it.
struct SimulatedKV
{
    // Changes made to the configuration image the simulated meter answers
    // with, through the driver's own record.
    using Configure = std::function<void(Tovani::KVConfiguration &)>;

    explicit SimulatedKV(KVImages::Meter const &description = KVImages::Meter(),
                         QByteArray const &model = "KV-510", Configure configure = Configure());
    ~SimulatedKV();

    bool isListening() const { return listening; }
    QString address() const;

    std::unique_ptr<KVSimulator> simulator;
    Meter::MeterPtr meter;
    bool listening = false;
};

// Meter descriptions of the pages' models with their optical elements.
KVImages::Meter kv510();
KVImages::Meter kv420();
KVImages::Meter kv550();
// The KV-510's elements on a KV-410 (meter type 101, whose match
// corrections live in its reference data).
KVImages::Meter kv410();

// Every box asked through `boxes` from now on, as "title|text", in `asked`.
void recordBoxes(TestSupport::MessageBoxAnswers &boxes, QStringList &asked);

} // namespace SondrelTesting
