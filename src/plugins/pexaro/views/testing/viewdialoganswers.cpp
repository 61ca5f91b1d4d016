/*
 * Replaces two entries of the global Pexaro::viewDialogs() while an instance lives and puts the
 * saved set back when it goes. The entries are plain functions without a context argument, so they
 * reach the instance through `current`, which means one instance at a time. The lists of
 * questions, messages and save folders are worked out on demand from what `boxes` and `files`
 * recorded.
 */
#include "viewdialoganswers.h"

namespace ViewsTesting {

namespace {

ViewDialogAnswers *current = nullptr;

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

ViewDialogAnswers::ViewDialogAnswers()
    : m_saved(Pexaro::viewDialogs())
{
    current = this;
    Pexaro::viewDialogs().editMeasurements = &recordEdit;
    Pexaro::viewDialogs().keyboardModifiers = &modifiersHeld;
}

ViewDialogAnswers::~ViewDialogAnswers()
{
    Pexaro::viewDialogs() = m_saved;
    current = nullptr;
}

QList<ViewDialogAnswers::Shown> ViewDialogAnswers::questions() const
{
    return shown(true);
}

QList<ViewDialogAnswers::Shown> ViewDialogAnswers::messages() const
{
    return shown(false);
}

QList<ViewDialogAnswers::Shown> ViewDialogAnswers::shown(bool questions) const
{
    QList<Shown> shown;
    for (TestSupport::MessageBoxAnswers::Asked const &asked : boxes.asked()) {
        // A Cancel button is what marks a box as a question.
        if (bool(asked.box.buttons & QMessageBox::Cancel) == questions)
            shown.append({ asked.box.title, asked.box.text, asked.box.icon });
    }
    return shown;
}

QStringList ViewDialogAnswers::fileDialogStarts() const
{
    QStringList starts;
    for (TestSupport::FileChooserAnswers::Asked const &asked : files.asked()) {
        if (asked.request.kind == Utils::FileChooserRequest::SaveFile)
            starts.append(asked.request.folder);
    }
    return starts;
}

void ViewDialogAnswers::holdModifiers(Qt::KeyboardModifiers keys)
{
    m_modifiers = keys;
    m_choosersAtModifiers = files.count();
}

Qt::KeyboardModifiers ViewDialogAnswers::heldModifiers() const
{
    // With two choosers opened at holdModifiers(), the keys are reported until the count reaches
    // three.
    return files.count() > m_choosersAtModifiers ? Qt::NoModifier : m_modifiers;
}

} // namespace ViewsTesting
