#include "dialogseam.h"

#include <QDialog>
#include <QFileDialog>
#include <QPointer>
#include <QStyle>
#include <QWidget>

namespace Utils {

namespace {

QMessageBox::StandardButton askQuestion(QWidget *parent, QMessageBox::Icon icon,
                                        QString const &title, QString const &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No,
                    parent ? parent->window() : nullptr);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.setWindowModality(Qt::WindowModal);
    return box.exec() == QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::No;
}

void showPlainMessage(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                      QString const &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent ? parent->window() : nullptr);
    // Messages carry meter statuses, typed values and file names: shown as
    // they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}

QString saveFileName(QWidget *parent, QString const &caption, QString const &path,
                     QString const &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, path, filter);
}

// The box as the request describes it.
QMessageBox *makeBox(QWidget *parent, MessageBoxRequest const &request)
{
    auto *box = new QMessageBox(request.icon, request.title, request.text, request.buttons, parent,
                                request.flags);
    box->setObjectName(request.objectName);
    if (!request.iconImage.isNull()) {
        int const size = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
        box->setIconPixmap(request.iconImage.pixmap(size, size));
    }
    box->setWindowModality(request.modality);
    box->setTextFormat(request.textFormat);
    if (!request.informativeText.isEmpty())
        box->setInformativeText(request.informativeText);
    if (!request.detailedText.isEmpty())
        box->setDetailedText(request.detailedText);
    if (request.defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(request.defaultButton);
    if (request.escapeButton != QMessageBox::NoButton)
        box->setEscapeButton(request.escapeButton);
    return box;
}

QMessageBox::StandardButton runMessageBox(QWidget *parent, MessageBoxRequest const &request)
{
    // The parent may go while the box is open (a meter lost, a window
    // closed); the box goes with it then and the answer is NoButton.
    QPointer<QMessageBox> box = makeBox(parent, request);
    box->exec();
    if (!box)
        return QMessageBox::NoButton;
    QMessageBox::StandardButton const answer = box->standardButton(box->clickedButton());
    delete box.data();
    return answer;
}

void openMessageBox(QWidget *parent, MessageBoxRequest const &request,
                    std::function<void(QMessageBox::StandardButton)> answered)
{
    QMessageBox *box = makeBox(parent, request);
    // The box goes only after its answer has run: an answer that waits in an
    // event loop of its own (a transfer behind a progress box) would
    // otherwise see the box deleted under the click that is still on it.
    QObject::connect(box, &QMessageBox::finished, box, [box, answered](int) {
        QPointer<QMessageBox> const held(box);
        if (answered)
            answered(box->standardButton(box->clickedButton()));
        if (held)
            held->deleteLater();
    });
    // Window modal, as open() makes every dialog.
    box->open();
}

void openDialog(QDialog *dialog)
{
    dialog->show();
}

} // namespace

DialogSeam defaultDialogSeam()
{
    return DialogSeam { askQuestion,   showPlainMessage, saveFileName,
                        runMessageBox, openMessageBox,   openDialog };
}

DialogSeam &dialogSeam()
{
    static DialogSeam dialogs = defaultDialogSeam();
    return dialogs;
}

void showMessageBox(QWidget *parent, QMessageBox::Icon icon, QString const &title,
                    QString const &text, Qt::TextFormat format)
{
    MessageBoxRequest request;
    request.icon = icon;
    request.title = title;
    request.text = text;
    request.textFormat = format;
    dialogSeam().messageBox(parent, request);
}

QMessageBox::StandardButton askMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                          QString const &title, QString const &text,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton)
{
    MessageBoxRequest request;
    request.icon = icon;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return dialogSeam().messageBox(parent, request);
}

} // namespace Utils
