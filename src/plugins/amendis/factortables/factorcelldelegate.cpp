#include "factorcelldelegate.h"

#include "correctionfactorsmodel.h"

#include <utils/fields/typedfield.h>
#include <utils/fields/typedfieldvalidator.h>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace Amendis {

FactorCellDelegate::FactorCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

QWidget *FactorCellDelegate::createEditor(QWidget *parent, QStyleOptionViewItem const &,
                                          QModelIndex const &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("lineEditFactor"));
    editor->setFrame(false);
    QPointer<CorrectionFactorsModel const> model
        = qobject_cast<CorrectionFactorsModel const *>(index.model());
    auto *rule = Utils::TypedFieldValidator::custom(
        [model](QString const &text) { return model ? model->typedRefusal(text) : QString(); },
        editor);
    Utils::TypedField *watch = Utils::TypedField::check(editor, rule);
    // The reason floats over the table beside the editor, a child of the
    // table: it goes with the editor.
    if (QLabel *reason = watch->reasonLabel())
        connect(editor, &QObject::destroyed, reason, &QObject::deleteLater);
    connect(watch, &Utils::TypedField::acceptedChanged, this,
            [this](bool accepted) { setRefused(!accepted); });
    connect(editor, &QObject::destroyed, this, [this] { setRefused(false); });
    return editor;
}

void FactorCellDelegate::setRefused(bool refused) const
{
    if (m_refused == refused)
        return;
    m_refused = refused;
    emit const_cast<FactorCellDelegate *>(this)->refusalChanged(refused);
}

void FactorCellDelegate::setEditorData(QWidget *editor, QModelIndex const &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    // A text being typed stays: the cell's value is put in only when the
    // editor opens.
    if (line->isModified())
        return;
    line->setText(index.data(Qt::EditRole).toString());
}

void FactorCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      QModelIndex const &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line || !model || !Utils::TypedField::refusal(line).isEmpty())
        return;
    model->setData(index, line->text(), Qt::EditRole);
}

bool FactorCellDelegate::eventFilter(QObject *watched, QEvent *event)
{
    auto *line = qobject_cast<QLineEdit *>(watched);
    if (line && !Utils::TypedField::refusal(line).isEmpty()) {
        // A refused text is neither taken nor dropped by Enter, Tab or the
        // focus going elsewhere in the window: it stays with its reason.
        if (event->type() == QEvent::KeyPress) {
            int const key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab
                || key == Qt::Key_Backtab)
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            return false;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace Amendis
