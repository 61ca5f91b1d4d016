/*
 * Gives editors reset, finish and cancel steps that do nothing by default.
 */
#include "ieditor.h"

namespace Application {

IEditor::IEditor(QObject *parent)
    : QObject(parent)
{ }

IEditor::~IEditor() = default;

void IEditor::reset() { }

void IEditor::finish() { }

void IEditor::cancel() { }

} // namespace Application
