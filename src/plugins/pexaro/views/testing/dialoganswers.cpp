/*
 * Swaps four functions in Pexaro::viewDialogs() for ones that answer or record, and puts the saved
 * set back at the end. The replacements are plain functions, so they reach the living object
 * through `current`, which serves one object at a time. File choosers are counted by `files`, and
 * that count decides when held keys are let go.
 */
#include "dialoganswers.h"

namespace ViewsTesting {

namespace {

DialogAnswers *current = nullptr;

QMessageBox::StandardButton answerQuestion(QWidget *, QMessageBox::Icon icon, QString const &title,
                                           QString const &text)
{
    if (!current)
        return QMessageBox::Cancel;
    current->questions.append({ title, text, icon });
    return current->questionAnswer;
}

void recordMessage(QWidget *, QMessageBox::Icon icon, QString const &title, QString const &text)
{
    if (current)
        current->messages.append({ title, text, icon });
}

Qt::KeyboardModifiers modifiersHeld()
{
    return current ? current->heldModifiers() : Qt::NoModifier;
}

void recordEdit(QWidget *, Application::IMeasurementList const &measurements)
{
    if (current)
        current->edited.append(measurements);
}

} // namespace

DialogAnswers::DialogAnswers()
    : m_saved(Pexaro::viewDialogs())
{
    current = this;
    Pexaro::viewDialogs().askOkCancel = &answerQuestion;
    Pexaro::viewDialogs().showMessage = &recordMessage;
    Pexaro::viewDialogs().editMeasurements = &recordEdit;
    Pexaro::viewDialogs().keyboardModifiers = &modifiersHeld;
}

DialogAnswers::~DialogAnswers()
{
    // The whole saved set goes back; the constructor's initialiser took it before any function was
    // replaced.
    Pexaro::viewDialogs() = m_saved;
    current = nullptr;
}

QStringList DialogAnswers::fileDialogStarts() const
{
    QStringList starts;
    for (TestSupport::FileChooserAnswers::Asked const &asked : files.asked()) {
        if (asked.request.kind == Utils::FileChooserRequest::SaveFile)
            starts.append(asked.request.folder);
    }
    return starts;
}

void DialogAnswers::holdModifiers(Qt::KeyboardModifiers keys)
{
    m_modifiers = keys;
    m_choosersAtModifiers = files.count();
}

Qt::KeyboardModifiers DialogAnswers::heldModifiers() const
{
    // Keys pressed after two choosers are held while the count is 2 and read as none once it is 3.
    return files.count() > m_choosersAtModifiers ? Qt::NoModifier : m_modifiers;
}

} // namespace ViewsTesting
