// Items worked on by several threads, their results taken in the items' order: a batch of
// pages harvested on every processor, printed as if harvested one after another.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace lze {

// Calls produce(i) for every i in [0, count) on up to `threads` threads and consume(i,
// result) on the calling thread in the order of i, each as soon as its result and those
// before it are there. At most 2 x threads results are made ahead of the one consume waits
// for, so memory stays bounded however long the batch. A failure of produce(i) comes back as
// this call's exception when item i's turn comes, after consume has had every item before it;
// then, or when consume throws, the threads take no further item and are joined before the
// exception leaves. With one thread, or one item, everything runs on the calling thread.
// produce must be safe to call from several threads at once.
template <typename Result, typename Produce, typename Consume>
void ForEachInOrder(std::size_t count, std::size_t threads, Produce&& produce, Consume&& consume) {
    const auto inOrder = [&] {
        for (std::size_t i = 0; i < count; ++i) {
            consume(i, produce(i));
        }
    };
    if (threads <= 1 || count <= 1) {
        inOrder();
        return;
    }
    struct CSlot {
        std::optional<Result> result;
        std::exception_ptr failure;
        bool done = false;
    };
    const std::size_t window = 2 * threads;
    std::vector<CSlot> slots(window);  // item i waits in slot i % window
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;   // the next item to start
    std::size_t taken = 0;  // items consume has had
    bool stop = false;

    auto work = [&] {
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return stop || next == count || next < taken + window; });
                if (stop || next == count) {
                    return;
                }
                i = next++;
            }
            CSlot made;
            try {
                made.result.emplace(produce(i));
            } catch (...) {
                made.failure = std::current_exception();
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
    const std::size_t started = std::min(threads, count);
    workers.reserve(started);
    for (std::size_t t = 0; t < started; ++t) {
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

    for (std::size_t i = 0; i < count; ++i) {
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
        consume(i, std::move(*slot.result));
    }
}

// The same for items taken one by one from a stream: next(item) fills item and returns true
// until the stream ends. With several threads a reader thread takes the items, in batches
// of batchItems items or of weigh(item) summing to batchWeight, and fills the next batch
// while the one before is worked on as ForEachInOrder works on it: reading and working
// overlap, and at most two batches wait, so memory stays bounded however long the stream.
// consume(result) runs on the calling thread in the stream's order. A failure of next comes
// back as this call's exception after consume has had every item read before it; a failure
// of produce or consume stops the reader, which is joined (once the call of next it may be
// in returns) before the exception leaves. With one thread everything runs on the calling
// thread, an item at a time.
template <typename Item, typename Result, typename Next, typename Weigh, typename Produce,
          typename Consume>
void ForEachStreamedInOrder(Next&& next, std::size_t threads, std::size_t batchItems,
                            std::size_t batchWeight, Weigh&& weigh, Produce&& produce,
                            Consume&& consume) {
    if (threads <= 1) {
        Item item;
        while (next(item)) {
            consume(produce(std::move(item)));
        }
        return;
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::vector<Item>> ready;
    bool finished = false;  // the reader has queued its last batch
    bool stop = false;      // the reader is to end at once
    std::exception_ptr failure;

    auto read = [&] {
        std::vector<Item> batch;
        std::size_t weight = 0;
        // Queues the batch once fewer than two wait; false when told to stop meanwhile.
        auto hand = [&] {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stop || ready.size() < 2; });
            if (stop) {
                return false;
            }
            if (!batch.empty()) {
                ready.push_back(std::move(batch));
            }
            batch.clear();
            weight = 0;
            changed.notify_all();
            return true;
        };
        auto stopped = [&] {
            std::lock_guard lock(mutex);
            return stop;
        };
        try {
            Item item;
            while (!stopped() && next(item)) {
                weight += weigh(item);
                batch.push_back(std::move(item));
                if ((batch.size() >= batchItems || weight >= batchWeight) && !hand()) {
                    return;
                }
            }
            hand();
        } catch (...) {
            if (hand()) {
                std::lock_guard lock(mutex);
                failure = std::current_exception();
            }
        }
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        changed.notify_all();
    };
    std::jthread reader;
    try {
        reader = std::jthread(read);
    } catch (const std::system_error&) {
        Item item;  // the system has no thread to give: read here, an item at a time
        while (next(item)) {
            consume(produce(std::move(item)));
        }
        return;
    }
    struct CStopper {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stop;
        std::jthread& reader;
        ~CStopper() {
            {
                std::lock_guard lock(mutex);
                stop = true;
            }
            changed.notify_all();
            if (reader.joinable()) {
                reader.join();
            }
        }
    } stopper{mutex, changed, stop, reader};

    for (;;) {
        std::vector<Item> batch;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !ready.empty() || finished; });
            if (ready.empty()) {
                break;
            }
            batch = std::move(ready.front());
            ready.pop_front();
        }
        changed.notify_all();
        ForEachInOrder<Result>(
            batch.size(), threads, [&](std::size_t i) { return produce(std::move(batch[i])); },
            [&](std::size_t, Result&& result) { consume(std::move(result)); });
    }
    reader.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace lze
