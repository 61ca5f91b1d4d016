/*
 * Lets entries of a combo box be ticked one after another while the closed box shows a summary of
 * them. Activating an entry runs toggleCheckState(), which writes the check role through the
 * combo; the model's setData() then signals, and updateCheckedItems() rebuilds the text and
 * informs the outside. Inserted and removed rows lead to the same rebuild. The event filter and
 * hidePopup() share containerPress, which decides whether a request to close the pop-up is carried
 * out.
 */
#include "checkcombobox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace Internal {

// Some styles' pop-up delegates toggle a check-able item on a click by
// themselves; here a click toggles through activation only, in every style.
class CheckComboBoxDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool editorEvent(QEvent *, QAbstractItemModel *, const QStyleOptionViewItem &,
                     const QModelIndex &) override
    {
        return false;
    }
};

CheckComboBoxModel::CheckComboBoxModel(QObject *parent)
    : QStandardItemModel(0, 1, parent)
{ }

Qt::ItemFlags CheckComboBoxModel::flags(const QModelIndex &index) const
{
    return QStandardItemModel::flags(index) | Qt::ItemIsUserCheckable;
}

QVariant CheckComboBoxModel::data(const QModelIndex &index, int role) const
{
    QVariant value = QStandardItemModel::data(index, role);
    // An entry added without a check state reads as Unchecked, so it has a box to draw and can be
    // toggled at once. An invalid index still gives an invalid value, on which toggleCheckState()
    // returns.
    if (index.isValid() && role == Qt::CheckStateRole && !value.isValid())
        value = Qt::Unchecked;
    return value;
}

bool CheckComboBoxModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const bool ok = QStandardItemModel::setData(index, value, role);
    // The base class also accepts a write of the value already stored, so the signal can go out
    // without a real change.
    if (ok && role == Qt::CheckStateRole) {
        emit dataChanged(index, index);
        emit checkStateChanged();
    }
    return ok;
}

CheckComboBoxPrivate::CheckComboBoxPrivate(CheckComboBox *owner)
    : QObject(owner)
    , owner(owner)
{ }

void CheckComboBoxPrivate::toggleCheckState(int index)
{
    const QVariant value = owner->itemData(index, Qt::CheckStateRole);
    if (!value.isValid())
        return;
    const auto state = Qt::CheckState(value.toInt());
    // A partially checked entry becomes Unchecked too. The summary follows from this write,
    // through the model's signal.
    owner->setItemData(index, state == Qt::Unchecked ? Qt::Checked : Qt::Unchecked,
                       Qt::CheckStateRole);
}

void CheckComboBoxPrivate::updateCheckedItems()
{
    const QStringList items = owner->checkedItems();
    // With "," as separator and A and C ticked, the box shows "A,C".
    owner->setEditText(items.isEmpty() ? defaultText : items.join(separator));
    emit owner->checkedItemsChanged(items);
}

void CheckComboBoxPrivate::updateLineEditGeometry() { }

bool CheckComboBoxPrivate::eventFilter(QObject *receiver, QEvent *event)
{

    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The pop-up's own handling would take Return as picking (and so
        // toggling) the current item; here it only closes the pop-up.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Accepting the override makes Qt deliver the key as a normal key press, which the
            // next case handles.
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The qualified call bypasses CheckComboBox::hidePopup(), which does nothing while
            // containerPress is false.
            owner->QComboBox::hidePopup();
            return key != Qt::Key_Escape;
        }
        // On the box itself, Up and Down open the pop-up instead of changing the current entry;
        // the release is swallowed as well.
        if (receiver == owner && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            if (event->type() == QEvent::KeyPress)
                owner->showPopup();
            return true;
        }
        containerPress = receiver == owner->view()->window();
        return false;
    }
    case QEvent::MouseButtonPress:
        // Qt sends a press outside an open pop-up to the pop-up window, which sets the flag. A
        // press on an entry arrives at the viewport and clears it, so the pop-up stays open for
        // more ticks.
        containerPress = receiver == owner->view()->window();
        return false;
    case QEvent::MouseButtonRelease:
        containerPress = false;
        return false;
    default:
        return false;
    }
}

} // namespace Internal

CheckComboBox::CheckComboBox(QWidget *parent)
    : QComboBox(parent)
    , d(new Internal::CheckComboBoxPrivate(this))
{
    auto *itemModel = new Internal::CheckComboBoxModel(this);
    setModel(itemModel);

    connect(this, QOverload<int>::of(&QComboBox::activated), d,
            &Internal::CheckComboBoxPrivate::toggleCheckState);
    connect(itemModel, &Internal::CheckComboBoxModel::checkStateChanged, d,
            &Internal::CheckComboBoxPrivate::updateCheckedItems);
    connect(itemModel, &QAbstractItemModel::rowsInserted, d,
            &Internal::CheckComboBoxPrivate::updateCheckedItems);
    connect(itemModel, &QAbstractItemModel::rowsRemoved, d,
            &Internal::CheckComboBoxPrivate::updateCheckedItems);

    auto *lineEdit = new QLineEdit(this);
    lineEdit->setReadOnly(true);
    setLineEdit(lineEdit);
    // setLineEdit() connects the edit's signals to the combo, so the cut has to come after it;
    // otherwise the summary text would be handled like typed input.
    lineEdit->disconnect(this);
    disconnect(lineEdit, nullptr, this, nullptr);
    setInsertPolicy(QComboBox::NoInsert);

    view()->setItemDelegate(new Internal::CheckComboBoxDelegate(this));
    // Qt runs the filter installed last first, so d sees these events before the filters the
    // pop-up itself uses.
    view()->installEventFilter(d);
    view()->window()->installEventFilter(d);
    view()->viewport()->installEventFilter(d);
    installEventFilter(d);
}

CheckComboBox::~CheckComboBox() = default;

void CheckComboBox::hidePopup()
{
    if (d->containerPress)
        QComboBox::hidePopup();
}

QStringList CheckComboBox::checkedItems() const
{
    QStringList items;
    if (!model())
        return items;
    // Starting at row 0 with no hit limit (-1) covers the whole column, so the texts come in row
    // order, not in the order of ticking.
    const QModelIndexList hits
        = model()->match(model()->index(0, modelColumn(), rootModelIndex()), Qt::CheckStateRole,
                         Qt::Checked, -1, Qt::MatchExactly);
    for (const QModelIndex &index : hits)
        items << index.data().toString();
    return items;
}

// Adds ticks: entries not listed keep their state, and a text without an exact match is passed
// over.
void CheckComboBox::setCheckedItems(const QStringList &items)
{
    for (const QString &text : items) {
        const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0)
            setItemCheckState(index, Qt::Checked);
    }
}

Qt::CheckState CheckComboBox::itemCheckState(int index) const
{
    // An index out of range gives an invalid value, which converts to 0, Unchecked.
    return Qt::CheckState(itemData(index, Qt::CheckStateRole).toInt());
}

void CheckComboBox::setItemCheckState(int index, Qt::CheckState state)
{
    setItemData(index, state, Qt::CheckStateRole);
}

QString CheckComboBox::defaultText() const
{
    return d->defaultText;
}

void CheckComboBox::setDefaultText(const QString &text)
{
    if (d->defaultText == text)
        return;
    d->defaultText = text;
    // Redraws the summary, and thereby also emits checkedItemsChanged() with an unchanged list.
    d->updateCheckedItems();
}

QString CheckComboBox::separator() const
{
    return d->separator;
}

void CheckComboBox::setSeparator(const QString &separator)
{
    if (d->separator == separator)
        return;
    d->separator = separator;
    d->updateCheckedItems();
}
