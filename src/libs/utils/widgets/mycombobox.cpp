/*
 * Rebuilds its checkable items when the popup opens after rows were added, and collects the
 * checked ones when it closes. m_rowsAtLastOpening separates rows already converted from rows
 * added since; the joined text goes to m_text, the line edit and the tool tip.
 */
#include "mycombobox.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTimer>

MyComboBox::MyComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setEditable(true);
    // Only an editable combo box can show text that is no item; read-only stops typing.
    lineEdit()->setReadOnly(true);
}

void MyComboBox::showPopup()
{
    const int rows = m_model->rowCount();
    if (rows > m_rowsAtLastOpening) {
        QStringList texts;
        QList<bool> checked;
        for (int row = 0; row < m_rowsAtLastOpening && row < rows; ++row) {
            QStandardItem *item = m_model->item(row);
            texts << item->text();
            checked << (item->checkState() == Qt::Checked);
        }
        if (m_rowsAtLastOpening < rows) {
            // Only the first new row is split: with A and B known, a new row "B; C" gives A, B and
            // C, with C checked and the others keeping their state.
            const QStringList parts = m_model->item(m_rowsAtLastOpening)
                                          ->text()
                                          .split(QStringLiteral("; "), Qt::KeepEmptyParts);
            for (const QString &part : parts) {
                if (!texts.contains(part)) {
                    texts << part;
                    checked << true;
                }
            }
        }
        m_model->clear();
        for (int i = 0; i < texts.size(); ++i) {
            auto *item = new QStandardItem(texts.at(i));
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            item->setCheckState(checked.at(i) ? Qt::Checked : Qt::Unchecked);
            m_model->appendRow(item);
        }
    }
    QComboBox::showPopup();
    m_rowsAtLastOpening = m_model->rowCount();
}

void MyComboBox::hidePopup()
{
    QStringList texts;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        QStandardItem *item = m_model->item(row);
        if (item->checkState() == Qt::Checked)
            texts << item->text();
    }
    m_text = texts.join(QStringLiteral(", "));
    QComboBox::hidePopup();
    // Waits for the event loop, so the joined text comes after anything the combo box writes while
    // closing.
    QTimer::singleShot(0, this, &MyComboBox::updateText);
    setToolTip(m_text);
}

void MyComboBox::updateText()
{
    setEditText(m_text);
}
