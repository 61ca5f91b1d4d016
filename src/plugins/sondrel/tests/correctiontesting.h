#pragma once

// Answering the dialogs of the correction screens: a chain of modal
// dialogs (a file dialog, a message box, a selector) is answered one by
// one, each answer waiting until its own kind of dialog is the active
// modal widget, so that a loaded machine cannot hand an answer to the
// dialog before.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace CorrectionTesting {

// Runs `answer` on the first active modal widget of type T, polled every
// 10 ms for up to `ms`.
template<typename T> void whenModalOf(std::function<void(T *)> answer, int ms = 20000)
{
    auto *timer = new QTimer;
    auto *elapsed = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, answer, ms]() {
        *elapsed += 10;
        T *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (modal || *elapsed > ms) {
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            if (modal)
                answer(modal);
        }
    });
    timer->start(10);
}

// Clicks `button` of the next message box and records its text.
inline void answerBox(QString *text, QMessageBox::StandardButton button = QMessageBox::Ok)
{
    whenModalOf<QMessageBox>([text, button](QMessageBox *box) {
        if (text)
            *text = box->text();
        if (QAbstractButton *b = box->button(button))
            b->click();
    });
}

} // namespace CorrectionTesting
