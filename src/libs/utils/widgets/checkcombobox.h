/*
 * Declares a combo box with tickable entries, the item model that supplies their check states, and
 * the helper object that ties the two together. The model reports a written check state, the
 * helper turns it into the summary text, and the box emits checkedItemsChanged(). The helper is a
 * QObject child of the box, which therefore deletes it.
 */
#pragma once

#include <utils/utils_global.h>

#include <QComboBox>
#include <QStandardItemModel>

namespace Internal {
class CheckComboBoxPrivate;

// Makes each entry user-checkable and reports check state writes with a signal of its own, apart
// from dataChanged().
class UTILS_EXPORT CheckComboBoxModel : public QStandardItemModel
{
    Q_OBJECT

public:
    explicit CheckComboBoxModel(QObject *parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void checkStateChanged();
};

} // namespace Internal

// A combo box whose items carry check boxes; the closed box shows the checked
// texts joined by a separator, or a default text when nothing is checked.
class UTILS_EXPORT CheckComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QString separator READ separator WRITE setSeparator)
    Q_PROPERTY(QString defaultText READ defaultText WRITE setDefaultText)
    Q_PROPERTY(QStringList checkedItems READ checkedItems WRITE setCheckedItems)

public:
    explicit CheckComboBox(QWidget *parent = nullptr);
    ~CheckComboBox() override;

    QStringList checkedItems() const;

    Qt::CheckState itemCheckState(int index) const;
    void setItemCheckState(int index, Qt::CheckState state);

    QString defaultText() const;
    void setDefaultText(const QString &text);
    QString separator() const;
    void setSeparator(const QString &separator);

    // Closes the pop-up only after a press outside the entries, as recorded in containerPress.
    void hidePopup() override;

public slots:
    void setCheckedItems(const QStringList &items);

signals:
    void checkedItemsChanged(const QStringList &items);

private:
    friend class Internal::CheckComboBoxPrivate;
    Internal::CheckComboBoxPrivate *d;
};

namespace Internal {

// Serves as event filter for the box and its pop-up, and holds the settings the summary is built
// from.
class CheckComboBoxPrivate : public QObject
{
    Q_OBJECT

public:
    explicit CheckComboBoxPrivate(CheckComboBox *owner);

    bool eventFilter(QObject *receiver, QEvent *event) override;

    QString separator = QStringLiteral(",");
    QString defaultText;
    // Set by a press that reaches the pop-up window itself, cleared by a mouse release.
    bool containerPress = false;
    CheckComboBox *owner;

public slots:
    void toggleCheckState(int index);
    void updateCheckedItems();
    void updateLineEditGeometry();
};

} // namespace Internal
