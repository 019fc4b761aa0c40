// Items worked on by several threads, their results taken in the items' order: a list of
// pages, or the pages of an archive, harvested on every processor and printed as if
// harvested one after another.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace lze {

// Items taken one by one from a stream, worked on by several threads, their results taken in
// the stream's order: next(item) fills item and returns true until the stream ends, and
// produce(item) makes its result. The threads read in turn, under a lock, and each works on
// what it read while the next one reads, so reading and working overlap; items are numbered
// as they are read, and consume(result) runs on the calling thread in the stream's order. At
// most 2 x threads results are made ahead of the one consume waits for. A failure of next
// comes back as this call's exception after consume has had every item read before it, as
// does a failure of produce in its item's turn; then, or when consume throws, the threads
// read and take nothing more and are joined (once a call of next they are in returns) before
// the exception leaves. With one thread everything runs on the calling thread. produce must
// be safe to call from several threads at once; next is called by one thread at a time.
template <typename Item, typename Result, typename Next, typename Produce, typename Consume>
void ForEachStreamedInOrder(Next&& next, std::size_t threads, Produce&& produce,
                            Consume&& consume) {
    const auto inOrder = [&] {
        Item item{};
        while (next(item)) {
            consume(produce(std::move(item)));
        }
    };
    if (threads <= 1) {
        inOrder();
        return;
    }
    struct CSlot {
        std::optional<Result> result;
        std::exception_ptr failure;
        bool end = false;  // the stream ended here
        bool done = false;
    };
    const std::size_t window = 2 * threads;
    std::vector<CSlot> slots(window);  // item i waits in slot i % window
    std::mutex mutex;
    std::condition_variable changed;
    std::mutex reading;     // held while an item is numbered and read
    std::size_t read = 0;   // items numbered so far
    std::size_t taken = 0;  // items consume has had
    bool ended = false;     // the stream has ended, or failed: nothing more is read
    bool stop = false;

    auto work = [&] {
        for (;;) {
            CSlot made;
            std::size_t i = 0;
            Item item{};
            {
                std::unique_lock readLock(reading);
                {
                    std::unique_lock lock(mutex);
                    changed.wait(lock, [&] { return stop || ended || read < taken + window; });
                    if (stop || ended) {
                        return;
                    }
                    i = read++;
                }
                try {
                    made.end = !next(item);
                } catch (...) {
                    made.failure = std::current_exception();
                }
                if (made.end || made.failure) {
                    std::lock_guard lock(mutex);
                    ended = true;
                }
            }
            if (!made.end && !made.failure) {
                try {
                    made.result.emplace(produce(std::move(item)));
                } catch (...) {
                    made.failure = std::current_exception();
                }
            }
            made.done = true;
            {
                std::lock_guard lock(mutex);
                slots[i % window] = std::move(made);
            }
            changed.notify_all();
        }
    };

    // Declared before the threads, so it is destroyed after them: the stop below runs first.
    std::vector<std::jthread> workers;
    struct CStopper {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stop;
        std::vector<std::jthread>& workers;
        ~CStopper() {
            {
                std::lock_guard lock(mutex);
                stop = true;
            }
            changed.notify_all();
            workers.clear();  // joins
        }
    } stopper{mutex, changed, stop, workers};
    workers.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        try {
            workers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the system has no more threads to give: fewer do the work
        }
    }
    if (workers.empty()) {
        inOrder();
        return;
    }

    for (std::size_t i = 0;; ++i) {
        CSlot slot;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return slots[i % window].done; });
            slot = std::move(slots[i % window]);
            slots[i % window] = CSlot{};
            ++taken;
        }
        changed.notify_all();
        if (slot.failure) {
            std::rethrow_exception(slot.failure);
        }
        if (slot.end) {
            return;
        }
        consume(std::move(*slot.result));
    }
}

// Calls produce(i) for every i in [0, count) on up to `threads` threads and consume(i,
// result) on the calling thread in the order of i, each as soon as its result and those
// before it are there, as ForEachStreamedInOrder does for the stream 0, 1, ..., count - 1:
// at most 2 x threads results ahead of the one consume waits for, a failure of produce(i)
// this call's exception in item i's turn, after consume has had every item before it. With
// one thread, or one item, everything runs on the calling thread.
template <typename Result, typename Produce, typename Consume>
void ForEachInOrder(std::size_t count, std::size_t threads, Produce&& produce, Consume&& consume) {
    std::size_t started = 0;
    std::size_t consumed = 0;
    ForEachStreamedInOrder<std::size_t, Result>(
        [&](std::size_t& i) {
            if (started == count) {
                return false;
            }
            i = started++;
            return true;
        },
        std::min(threads, count), [&](std::size_t&& i) { return produce(i); },
        [&](Result&& result) { consume(consumed++, std::move(result)); });
}

}  // namespace lze
