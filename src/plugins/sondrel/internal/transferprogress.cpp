#include "transferprogress.h"

#include <QCloseEvent>

namespace Sondrel {
namespace Internal {

TransferProgress::TransferProgress(QString const &title, QWidget *parent)
    : QProgressDialog(parent)
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowTitleHint
                   | Qt::CustomizeWindowHint);
    setRange(0, 0);
    setLabelText(QStringLiteral("Please wait! DO NOT unplug the unit during this operation."));
    setCancelButton(nullptr);
    // Shown when opened, not after the dialog's usual delay.
    setMinimumDuration(0);
    setAutoReset(false);
    setAutoClose(false);
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_DeleteOnClose);
}

TransferProgress::~TransferProgress() = default;

void TransferProgress::finish()
{
    m_finished = true;
    close();
}

// Escape: the transfer goes on, and so does the box that says so.
void TransferProgress::reject()
{
    if (m_finished)
        QProgressDialog::reject();
}

void TransferProgress::closeEvent(QCloseEvent *event)
{
    if (!m_finished) {
        event->ignore();
        return;
    }
    QProgressDialog::closeEvent(event);
}

} // namespace Internal
} // namespace Sondrel
