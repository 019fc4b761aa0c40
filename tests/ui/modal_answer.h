// Answers the modal dialogs a command opens, as a user would: the test names the kind of
// dialog it expects and what to do with it before it triggers the command, since the command
// returns only when its dialogs are closed.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace lze::test {

// Calls `answer` once with the next modal widget of type T that shows (within timeoutMs).
// Returns a flag that turns true once it has been answered.
template <typename T>
std::shared_ptr<bool> AnswerNextModal(std::function<void(T*)> answer, int timeoutMs = 60000) {
    auto answered = std::make_shared<bool>(false);
    auto* poll = new QTimer(qApp);
    // Real time, not ticks: on a busy machine ticks come late and are dropped, and a helper
    // that outlived its time could take the next test step's dialog.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, qApp, [poll, answer, answered, clock, timeoutMs] {
        if (clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (modal != nullptr && modal->isVisible()) {
            poll->stop();
            poll->deleteLater();
            *answered = true;
            answer(modal);
        }
    });
    poll->start(20);
    return answered;
}

}  // namespace lze::test
