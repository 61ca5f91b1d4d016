#pragma once

#include <colorimeter/colorimeterenums.h>
#include <meter/correctionsaveoutcome.h>

#include <QAbstractTableModel>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QDir;

namespace Meter {
class IMeterCorrectionFactors;
}

namespace Amendis {

namespace Internal {
class CorrectionFactorsModelPrivate;
}

// An editable table over one correction-factor set of a meter or a meter
// archive. The set belongs to its owner; the model shows what the set holds
// at the moment a view asks, and edits go into the set at once (in memory,
// until the set is saved). Each kind of set has its model; a set of another
// kind leaves a model empty. A number the meter cannot hold is refused
// and told through valueRefused(), never written.
class CorrectionFactorsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CorrectionFactorsModel(QObject *parent = nullptr);
    ~CorrectionFactorsModel() override;

    virtual QSharedPointer<Meter::IMeterCorrectionFactors> factors() const;
    // Replaces the set (nothing when it is the one held) and lets the kind
    // take it through factorsChanged().
    virtual void setFactors(QSharedPointer<Meter::IMeterCorrectionFactors> factors);

    // The display name of the set, for the labels and messages of the users.
    QString title() const;
    void setTitle(QString const &title);

    // The set's reset, load or save inside a model reset, so that every view
    // reads the table again. Each answers what the set answered (the save its
    // outcome), and fails without a set.
    bool resetFactors();
    bool loadFactors();
    Meter::CorrectionSaveOutcome saveFactors(QDir const &folder);
    // Every view reads the table again: the set was saved (or changed)
    // elsewhere, off the window's thread.
    void refresh();

    // Why a text typed into a cell is no value the set keeps, in words;
    // empty when it is one. A factor lies within three decades of 1 (the
    // span a calibration takes); a set of other values says so.
    virtual QString typedRefusal(QString const &text) const;

    // What a reset would change, before it does: each cell that holds other
    // than its default, as "<row>, <column>: <value>" (the row alone in a
    // table of one column), in the table's order.
    QStringList resetChanges() const;
    // The text of the value a reset puts into every cell.
    virtual QString resetText() const;

    // The values shown now become those read from the set: after a load, a
    // reading afresh or a save (a new table takes them when the set holds
    // no edits, or none were taken before).
    void takeShownAsRead();
    // What a save writes: each cell whose value differs from the one read,
    // as "<row>, <column>: <read> → <now>" (the row alone in a table of one
    // column), in the table's order.
    QStringList saveChanges() const;
    // After the set was read afresh from the instrument (its readAfresh(),
    // off the window's thread): the set loads what the instrument holds, and
    // each edit of a value the instrument still holds as it was read is
    // made again. An edit of a value the instrument changed meanwhile is
    // dropped: each of those as "<row>, <column>: <typed>, the instrument
    // holds <now>".
    QStringList takeReadAfresh();

signals:
    // An edit was refused before it reached the set; the reason in words.
    void valueRefused(QString const &reason);

protected:
    virtual void factorsChanged();

private:
    // The headers that name a cell in messages.
    QString placeOf(int row, int column) const;
    // A value of the cell's kind as the cell is edited.
    QString valueText(QModelIndex const &cell, double value) const;
    // The values of the cells that hold one, by "<row>,<column>".
    QMap<QString, double> shownValues() const;

private:
    std::unique_ptr<Internal::CorrectionFactorsModelPrivate> d;
};

// The instrument codes of the meter and sensor types: 100, 101, 102 give 0,
// 1, 2 and sensor types 0, 1, 2 give 1, 2, 3; anything else -1.
short convertFromColorimeterType(Colorimeter::ColorimeterType type);
short convertFromSensorType(Colorimeter::SensorType type);

} // namespace Amendis
