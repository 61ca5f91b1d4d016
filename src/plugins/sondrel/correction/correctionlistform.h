#pragma once

#include <meter/imeter.h>

#include <QObject>
#include <QSharedPointer>

#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QListView;
class QStackedWidget;
class QStandardItemModel;
class QString;
class QWidget;

namespace Colorimeter {
class IColorimeter;
}

namespace Sondrel::Internal {

// The pieces the correction list pages (matrices, matches, spectral
// matches) share, so that the three look and behave alike.

// The list's look: whole-row selection in the maker's blue gradients.
void styleCorrectionList(QListView *list, bool alternatingRows);

// The three pages follow the meter chosen for them alike: while it is
// theirs, its opening and closing reach `modified`; once it goes, nothing
// of it reaches the page any more.
template<typename Page>
void followCorrectionMeter(Page *page, Meter::IMeter *meter, bool hasMeter,
                           void (Page::*modified)())
{
    if (hasMeter) {
        QObject::connect(meter, &Meter::IMeter::opened, page, modified);
        QObject::connect(meter, &Meter::IMeter::closed, page, modified);
    } else {
        QObject::disconnect(meter, nullptr, page, nullptr);
    }
}

// Values a meter keeps in single precision come back close to, not equal
// to, what was written.
bool sameKeptValue(double written, double kept);

// The meter as a colorimeter when it is one and open; null otherwise.
Colorimeter::IColorimeter *openCorrectionColorimeter(Meter::IMeter *meter);

// The held meter when it is still the page's open colorimeter; null
// otherwise.
QSharedPointer<Meter::IMeter> usableCorrectionMeter(QSharedPointer<Meter::IMeter> const &held,
                                                    Colorimeter::IColorimeter const *colorimeter);

// The colorimeter's accessories in the choice, its primary one chosen
// without a signal, whose corrections `showAccessory` then lists; the
// choice is enabled when there is any, "None" stands as the primary
// accessory when there is none.
void showCorrectionAccessories(Colorimeter::IColorimeter *colorimeter, QComboBox *choice,
                               QLabel *primary, std::function<void(int)> const &showAccessory);

// Tells a failure of the meter, `what` followed by the meter's own status
// when it has one, as plain text in a critical box over the page.
void tellCorrectionMeterFailure(QWidget *page, Meter::IMeter *meter, QString const &title,
                                QString const &what);

// Marks the row `row` of the list as the meter's current correction and
// every other row as not, row by row in order; at the marked row `mark`
// runs first, and a false from it stops there (and is returned).
bool markCurrentCorrection(QStandardItemModel *model, int row, int iconRole,
                           std::function<bool()> const &mark);

// After the row `removed` left the list: the row of the current
// correction, which follows its correction up; -1 when it was the one
// removed.
int currentAfterRemoval(int removed, int current);

// The page that offers to add a correction, in place of one shown, and no
// buttons under it.
void showCorrectionAddPage(QStackedWidget *pages, QWidget *addPage, QWidget *buttons);

// A modal, parentless dialog around one editor that deletes itself when
// closed; `tight` drops the margins for editors that bring their own.
QDialog *correctionEditorDialog(QString const &title, QWidget *editor, bool tight);

// The box that says the list takes no more corrections, and the question
// before a correction is removed (OK to remove; the name in its text is
// shown as it stands), both opened window-modal over the page.
void tellCorrectionListFull(QWidget *page, QString const &title, QString const &text);
// Whether the list of `rows` takes one more of the `maximum` the meter
// holds; when not, tells so: `noneAllowed` when the meter holds none,
// `full` otherwise.
bool correctionListHasRoom(QWidget *page, int rows, int maximum, QString const &title,
                           QString const &noneAllowed, QString const &full);
// Asks before the selected row of the list is removed, naming it by its
// header and second line.
void askToRemoveSelectedCorrection(QWidget *page, QListView *list, int headerRole,
                                   int secondLineRole, std::function<void(int)> answered);

} // namespace Sondrel::Internal
