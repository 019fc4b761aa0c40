// Work on a worker thread, then a callback on the receiver's thread, only while the receiver
// lives. The work gets copies of its inputs and must not touch the receiver; its result
// travels back by value. The watcher is the receiver's child: created and deleted on the
// receiver's thread, and gone (with the callback) when the receiver goes.
#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <type_traits>
#include <utility>

namespace lze {

template <typename Work, typename Callback>
void RunThenCallback(QThreadPool& pool, QObject* receiver, Work work, Callback callback) {
    using Result = std::invoke_result_t<Work>;
    auto* watcher = new QFutureWatcher<Result>(receiver);
    QObject::connect(watcher, &QFutureWatcherBase::finished, receiver,
                     [watcher, callback = std::move(callback)]() mutable {
                         if constexpr (std::is_void_v<Result>) {
                             callback();
                         } else {
                             callback(watcher->result());
                         }
                         watcher->deleteLater();
                     });
    watcher->setFuture(QtConcurrent::run(&pool, std::move(work)));
}

}  // namespace lze
