#pragma once

// Answering the file choosers and dialogs of the correction screens.

#include "sondreltesting.h"

#include <testsupport/filechooseranswers.h>

#include <QStringList>

#include <memory>

namespace CorrectionTesting {

// The correction screens' file choosers answered from a queue, in order,
// through the dialog seam's test answers: no real chooser is shown, so no
// answer can reach a chooser before it is ready. A chooser opened with no
// answer queued, or an answer left unused when the answering stops, fails
// the test. Each chooser asked for is recorded with its caption and folder.
inline std::unique_ptr<TestSupport::FileChooserAnswers> &fileChooserAnswers()
{
    static std::unique_ptr<TestSupport::FileChooserAnswers> answers;
    return answers;
}

// Starts answering anew, with an empty queue and record.
inline void answerFileDialogsFromQueue()
{
    fileChooserAnswers().reset();
    fileChooserAnswers() = std::make_unique<TestSupport::FileChooserAnswers>();
}

// Stops answering (a test's cleanup): answers left unused fail the test.
inline void stopAnsweringFileDialogs()
{
    fileChooserAnswers().reset();
}

// Answers the file choosers from the queue and the dialogs run through the
// seam (a test's init()), and stops (its cleanup()).
inline void answerChoosersAndDialogs()
{
    answerFileDialogsFromQueue();
    SondrelTesting::answerDialogs();
}
inline void stopAnsweringChoosersAndDialogs()
{
    SondrelTesting::stopAnsweringDialogs();
    stopAnsweringFileDialogs();
}

// Chooses `path` in the next file chooser; an empty path cancels it.
inline void chooseFile(QString const &path)
{
    fileChooserAnswers()->answerNext(path);
}

inline QList<TestSupport::FileChooserAnswers::Asked> const &askedFileDialogs()
{
    return fileChooserAnswers()->asked();
}

} // namespace CorrectionTesting
