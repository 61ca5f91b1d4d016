#pragma once

#include <QString>
#include <QStringList>

class QObject;
class QWidget;

namespace Amendis {

class CorrectionFactorsModel;

// The correction-type switch and the confirmations of the factor editors:
// the correction-factors mode of an archive and the calibration program's
// factor tool of a meter share them.
namespace CorrectionFactorsFlow {

// The table model of a set type, 1 to 6, with the given parent; none for
// the wavelength set (7) and any other type. With a widget for parent, an
// edit the model refuses is told in a box over that widget's window.
CorrectionFactorsModel *createModel(int type, QObject *parent);

// The title of a set type's table: the display name, "Wavelength" for 7,
// empty for any other type.
QString title(int type);

enum Action { Load, Reset, Save };

// Asks before an action on the set titled `title`: Load undoes the edits,
// Reset puts the defaults in, Save writes the edits. True on Yes.
bool confirm(QWidget *parent, Action action, QString const &title);

// Asks before a save of the set titled `title`, naming each value it
// writes with the one it replaces (`changes`,
// CorrectionFactorsModel::saveChanges()). True on Yes.
bool confirmSave(QWidget *parent, QString const &title, QStringList const &changes);

// Tells that a save of the set titled `title` wrote nothing because the
// instrument's image changed since the set was read (`cause` names it), and
// asks whether to read the set afresh from the instrument. True on Yes.
bool offerReadAfresh(QWidget *parent, QString const &title, QString const &cause);

// Tells that edits of the set titled `title` were dropped as the set was
// read afresh: the instrument changed those values meanwhile (`dropped`,
// CorrectionFactorsModel::takeReadAfresh()).
void reportDroppedEdits(QWidget *parent, QString const &title, QStringList const &dropped);

// Asks before a reset, naming each factor it changes and the value it
// holds now (`changes`, CorrectionFactorsModel::resetChanges()); with none
// to change it says so and asks nothing. True on Yes.
bool confirmReset(QWidget *parent, QString const &title, QStringList const &changes);

// Tells that an action on the set failed; `reason` may be empty.
void reportFailure(QWidget *parent, Action action, QString const &title,
                   QString const &reason = QString());

// Tells that the set titled `title` was written to the instrument.
void reportSaved(QWidget *parent, QString const &title);

// Tells that a save of the set titled `title` found nothing to change: the
// instrument holds what it held.
void reportUnchanged(QWidget *parent, QString const &title);

// Tells why an edit of the set titled `title` was refused.
void reportRefusal(QWidget *parent, QString const &title, QString const &reason);

} // namespace CorrectionFactorsFlow
} // namespace Amendis
