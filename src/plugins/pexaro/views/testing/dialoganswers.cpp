#include "dialoganswers.h"

namespace ViewsTesting {

namespace {

DialogAnswers *current = nullptr;

QString answerSave(QWidget *, QString const &, QString const &dir, QString const &)
{
    if (!current)
        return QString();
    current->fileDialogStarts.append(dir);
    // The user lets go of the keys while choosing the file.
    current->modifiers = Qt::NoModifier;
    return current->fileAnswers.isEmpty() ? QString() : current->fileAnswers.takeFirst();
}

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

Qt::KeyboardModifiers heldModifiers()
{
    return current ? current->modifiers : Qt::NoModifier;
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
    Pexaro::viewDialogs().getSaveFileName = &answerSave;
    Pexaro::viewDialogs().askOkCancel = &answerQuestion;
    Pexaro::viewDialogs().showMessage = &recordMessage;
    Pexaro::viewDialogs().editMeasurements = &recordEdit;
    Pexaro::viewDialogs().keyboardModifiers = &heldModifiers;
}

DialogAnswers::~DialogAnswers()
{
    Pexaro::viewDialogs() = m_saved;
    current = nullptr;
}

} // namespace ViewsTesting
