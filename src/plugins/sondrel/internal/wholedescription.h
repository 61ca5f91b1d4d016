#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QEvent;
class QLabel;
class QWidget;

namespace Utils {
class FloatingReason;
}

namespace Sondrel {
namespace Internal {

// The whole of a refusal that a form's description line, one line's room,
// would cut: said instead in a red line floating by the field refused
// (where it covers no input or button, moving nothing), wrapped to its
// whole text, while the description line, its room kept, is hidden, so
// that no part of the refusal shows cut at the form's edge. Shown only
// while the description line holds the refusal and is too narrow for it,
// and followed as the form is resized.
class WholeDescription : public QObject
{
    Q_OBJECT

public:
    // The description line's own (made on first use, a child of the line).
    static WholeDescription *of(QLabel *description, QWidget *field);

    // The refusal now on the description line; empty when none is.
    void say(QString const &refusal);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WholeDescription(QLabel *description, QWidget *field);
    void update();

    QPointer<QLabel> m_description;
    QPointer<QLabel> m_line;
    Utils::FloatingReason *m_reason = nullptr;
    QString m_refusal;
    // Whether this hid the description line (and shows it again).
    bool m_hidden = false;
};

} // namespace Internal
} // namespace Sondrel
