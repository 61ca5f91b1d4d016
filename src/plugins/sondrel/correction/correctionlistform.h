#pragma once

class QDialog;
class QListView;
class QString;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace Sondrel::Internal {

// The pieces the correction list pages (matrices, matches, spectral
// matches) share, so that the three look and behave alike.

// The list's look: whole-row selection in the maker's blue gradients.
void styleCorrectionList(QListView *list, bool alternatingRows);

// The add (with its menu arrow), remove and options buttons in a row under
// the list, added to `column`.
void addCorrectionListTools(QWidget *page, QVBoxLayout *column, QToolButton *&add,
                            QToolButton *&remove, QToolButton *&options);

// A modal, parentless dialog around one editor that deletes itself when
// closed; `tight` drops the margins for editors that bring their own.
QDialog *correctionEditorDialog(QString const &title, QWidget *editor, bool tight);

} // namespace Sondrel::Internal
