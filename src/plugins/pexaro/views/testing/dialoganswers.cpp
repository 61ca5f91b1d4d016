#include "dialoganswers.h"

namespace ViewsTesting {

namespace {

DialogAnswers *current = nullptr;
// The choosers answered before: those of other kinds go there.
Utils::DialogSeam::ChooseFiles outerChooser = nullptr;

// The views' save-file choosers; the others go to those answered before.
QStringList answerSave(QWidget *parent, Utils::FileChooserRequest const &request)
{
    if (request.kind != Utils::FileChooserRequest::SaveFile && outerChooser)
        return outerChooser(parent, request);
    if (!current)
        return QStringList();
    current->fileDialogStarts.append(request.folder);
    // The user lets go of the keys while choosing the file.
    current->modifiers = Qt::NoModifier;
    if (current->fileAnswers.isEmpty())
        return QStringList();
    QString const answer = current->fileAnswers.takeFirst();
    return answer.isEmpty() ? QStringList() : QStringList { answer };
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
    , m_savedSeam(Utils::dialogSeam())
{
    current = this;
    outerChooser = m_savedSeam.chooseFiles;
    Utils::dialogSeam().chooseFiles = &answerSave;
    Pexaro::viewDialogs().askOkCancel = &answerQuestion;
    Pexaro::viewDialogs().showMessage = &recordMessage;
    Pexaro::viewDialogs().editMeasurements = &recordEdit;
    Pexaro::viewDialogs().keyboardModifiers = &heldModifiers;
}

DialogAnswers::~DialogAnswers()
{
    Pexaro::viewDialogs() = m_saved;
    Utils::dialogSeam() = m_savedSeam;
    current = nullptr;
}

} // namespace ViewsTesting
