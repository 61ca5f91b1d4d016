#include "dialoganswers.h"

namespace ViewsTesting {

namespace {

DialogAnswers *current = nullptr;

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
    Pexaro::viewDialogs().editMeasurements = &recordEdit;
    Pexaro::viewDialogs().keyboardModifiers = &modifiersHeld;
}

DialogAnswers::~DialogAnswers()
{
    Pexaro::viewDialogs() = m_saved;
    current = nullptr;
}

QList<DialogAnswers::Shown> DialogAnswers::questions() const
{
    return shown(true);
}

QList<DialogAnswers::Shown> DialogAnswers::messages() const
{
    return shown(false);
}

QList<DialogAnswers::Shown> DialogAnswers::shown(bool questions) const
{
    QList<Shown> shown;
    for (TestSupport::MessageBoxAnswers::Asked const &asked : boxes.asked()) {
        if (bool(asked.box.buttons & QMessageBox::Cancel) == questions)
            shown.append({ asked.box.title, asked.box.text, asked.box.icon });
    }
    return shown;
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
    return files.count() > m_choosersAtModifiers ? Qt::NoModifier : m_modifiers;
}

} // namespace ViewsTesting
