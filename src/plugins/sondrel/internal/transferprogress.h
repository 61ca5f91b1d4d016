#pragma once

#include <QProgressDialog>

namespace Sondrel {
namespace Internal {

// The box shown, window modal, while a transfer with the meter runs that
// must not be cut short ("Please wait! DO NOT unplug the unit during this
// operation."): it has no Cancel button, and Escape and its close button
// leave it open; it goes when the transfer has ended (finish()).
class TransferProgress : public QProgressDialog
{
    Q_OBJECT

public:
    TransferProgress(QString const &title, QWidget *parent);
    ~TransferProgress() override;

    // The transfer has ended: the box closes and goes.
    void finish();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_finished = false;
};

} // namespace Internal
} // namespace Sondrel
