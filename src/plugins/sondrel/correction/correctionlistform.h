#pragma once

#include <functional>

class QDialog;
class QListView;
class QString;
class QWidget;

namespace Sondrel::Internal {

// The pieces the correction list pages (matrices, matches, spectral
// matches) share, so that the three look and behave alike.

// The list's look: whole-row selection in the maker's blue gradients.
void styleCorrectionList(QListView *list, bool alternatingRows);

// A modal, parentless dialog around one editor that deletes itself when
// closed; `tight` drops the margins for editors that bring their own.
QDialog *correctionEditorDialog(QString const &title, QWidget *editor, bool tight);

// The box that says the list takes no more corrections, and the question
// before a correction is removed (OK to remove; the name in its text is
// shown as it stands), both opened window-modal over the page.
void tellCorrectionListFull(QWidget *page, QString const &title, QString const &text);
void askToRemoveCorrection(QWidget *page, QString const &title, QString const &text,
                           std::function<void(int)> answered);

} // namespace Sondrel::Internal
