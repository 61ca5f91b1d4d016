#pragma once

// Answers for the modal dialogs a test's next action opens (message boxes
// are answered through Utils::DialogSeam, see messageboxanswers.h). A modal
// runs its own event loop, so the answer is set up before the action and
// waits for the modal from a timer in that loop.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace TestSupport {

template<typename T> struct ModalAnswerOf
{
    using Type = std::function<void(T *)>;
};

// Runs `answer` on the first active modal widget of type T (any widget by
// default) shown within `ms`, polled every 10 ms.
template<typename T = QWidget>
void whenModal(typename ModalAnswerOf<T>::Type answer, int ms = 10000)
{
    auto *timer = new QTimer;
    auto elapsed = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, answer, ms]() {
        *elapsed += 10;
        T *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (modal || *elapsed > ms) {
            timer->stop();
            timer->deleteLater();
            if (modal)
                answer(modal);
        }
    });
    timer->start(10);
}

} // namespace TestSupport
