#pragma once

// Answers for the modal dialogs a test's next action opens (message boxes
// are answered through Utils::DialogSeam, see messageboxanswers.h). A modal
// runs its own event loop, so the answer is set up before the action and
// waits for the modal from a timer in that loop.

#include <QApplication>
#include <QByteArray>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace TestSupport {

template<typename T> struct ModalAnswerOf
{
    using Type = std::function<void(T *)>;
};

// The wait whenModal started. cancel() ends it without an answer and without
// a failure, for a test that met the window another way (one shown without a
// loop of its own) and checks that itself.
class ModalWait
{
public:
    explicit ModalWait(QTimer *timer)
        : m_timer(timer)
    { }

    void cancel() const
    {
        if (m_timer) {
            m_timer->stop();
            m_timer->deleteLater();
        }
    }

private:
    QPointer<QTimer> m_timer;
};

// Runs `answer` on the first active modal widget of type T (any widget by
// default) shown within `ms`, polled every 10 ms. When none is shown by then
// the test fails, naming the test function that waited for it: an answer
// that never ran would otherwise leave the test to pass over an action that
// opened nothing.
template<typename T = QWidget>
ModalWait whenModal(typename ModalAnswerOf<T>::Type answer, int ms = 10000)
{
    auto *timer = new QTimer;
    auto elapsed = std::make_shared<int>(0);
    QByteArray const waiter = QTest::currentTestFunction();
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, answer, ms, waiter]() {
        *elapsed += 10;
        T *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (modal || *elapsed > ms) {
            timer->stop();
            timer->deleteLater();
            if (modal) {
                answer(modal);
            } else {
                QByteArray const reason = "no modal window of the expected type came within "
                    + QByteArray::number(ms) + " ms (awaited by " + waiter + ")";
                QTest::qFail(reason.constData(), __FILE__, __LINE__);
            }
        }
    });
    timer->start(10);
    return ModalWait(timer);
}

} // namespace TestSupport
