// Work on several threads, results in the items' order.
#include "pipeline/ordered_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lze {
namespace {

// Items finish out of order: every third one takes a while.
std::string SlowOrQuick(std::size_t i) {
    if (i % 3 == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return "item " + std::to_string(i);
}

TEST(OrderedWorkers, ResultsComeInTheItemsOrderOnTheCallingThread) {
    struct CRow {
        const char* name;
        std::size_t count;
        std::size_t threads;
    };
    const CRow rows[] = {
        {"no items", 0, 4},
        {"one item", 1, 4},
        {"one thread", 40, 1},
        {"more items than the look-ahead", 200, 3},
        {"more threads than items", 3, 16},
    };
    for (const CRow& row : rows) {
        const std::thread::id caller = std::this_thread::get_id();
        std::vector<std::string> taken;
        std::atomic<std::size_t> produced{0};
        ForEachInOrder<std::string>(
            row.count, row.threads,
            [&](std::size_t i) {
                ++produced;
                return SlowOrQuick(i);
            },
            [&](std::size_t i, std::string&& result) {
                EXPECT_EQ(std::this_thread::get_id(), caller) << row.name;
                EXPECT_EQ(i, taken.size()) << row.name;
                taken.push_back(std::move(result));
            });
        ASSERT_EQ(taken.size(), row.count) << row.name;
        EXPECT_EQ(produced.load(), row.count) << row.name;
        for (std::size_t i = 0; i < row.count; ++i) {
            EXPECT_EQ(taken[i], SlowOrQuick(i)) << row.name;
        }
    }
}

// A failing item is reported in its turn, after every item before it, and the batch stops
// there: the threads take nothing more than the look-ahead allowed and are joined.
TEST(OrderedWorkers, AFailureStopsTheBatchInItsTurn) {
    for (const std::size_t threads : {std::size_t{1}, std::size_t{2}, std::size_t{5}}) {
        std::vector<std::size_t> taken;
        std::atomic<std::size_t> produced{0};
        EXPECT_THROW(ForEachInOrder<std::size_t>(
                         1000, threads,
                         [&](std::size_t i) {
                             ++produced;
                             if (i == 17) {
                                 throw std::runtime_error("item 17");
                             }
                             return i;
                         },
                         [&](std::size_t, std::size_t&& i) { taken.push_back(i); }),
                     std::runtime_error);
        ASSERT_EQ(taken.size(), 17u) << threads;
        for (std::size_t i = 0; i < taken.size(); ++i) {
            EXPECT_EQ(taken[i], i);
        }
        EXPECT_LE(produced.load(), 18 + 2 * threads) << threads;
    }

    // consume's own failure stops the batch the same way.
    std::atomic<std::size_t> produced{0};
    EXPECT_THROW(ForEachInOrder<int>(
                     1000, 4, [&](std::size_t) { return static_cast<int>(++produced); },
                     [](std::size_t i, int&&) {
                         if (i == 5) {
                             throw std::logic_error("consumer");
                         }
                     }),
                 std::logic_error);
    EXPECT_LE(produced.load(), 6u + 8u);
}

// A stream of count numbers read by ForEachStreamedInOrder's next, which also checks that it
// is never called on two threads at once and counts its calls; failAt makes the call for
// that item throw.
struct CNumberStream {
    std::size_t count;
    std::size_t failAt = static_cast<std::size_t>(-1);
    std::size_t nextItem = 0;
    std::atomic<int> inside{0};
    std::atomic<std::size_t> calls{0};

    bool operator()(std::size_t& item) {
        EXPECT_EQ(++inside, 1);
        ++calls;
        struct CLeave {
            std::atomic<int>& inside;
            ~CLeave() { --inside; }
        } leave{inside};
        if (nextItem == failAt) {
            throw std::runtime_error("stream broke");
        }
        if (nextItem == count) {
            return false;
        }
        item = nextItem++;
        return true;
    }
};

TEST(OrderedWorkers, StreamedItemsComeInTheStreamsOrder) {
    struct CRow {
        const char* name;
        std::size_t count;
        std::size_t threads;
    };
    const CRow rows[] = {
        {"empty stream", 0, 3},
        {"one item", 1, 3},
        {"one thread", 50, 1},
        {"more items than the look-ahead", 200, 3},
        {"more threads than items", 3, 16},
    };
    for (const CRow& row : rows) {
        const std::thread::id caller = std::this_thread::get_id();
        CNumberStream stream{row.count};
        std::vector<std::string> taken;
        ForEachStreamedInOrder<std::size_t, std::string>(
            std::ref(stream), row.threads, [](std::size_t&& i) { return SlowOrQuick(i); },
            [&](std::string&& result) {
                EXPECT_EQ(std::this_thread::get_id(), caller) << row.name;
                taken.push_back(std::move(result));
            });
        ASSERT_EQ(taken.size(), row.count) << row.name;
        for (std::size_t i = 0; i < row.count; ++i) {
            EXPECT_EQ(taken[i], SlowOrQuick(i)) << row.name;
        }
        EXPECT_EQ(stream.calls.load(), row.count + 1) << row.name;
    }
}

// A broken stream is reported after every item read before it; a failing item or consumer
// stops the reading within the look-ahead, and the threads are joined before the call
// returns.
TEST(OrderedWorkers, AStreamStopsAtItsFirstFailure) {
    for (const std::size_t threads : {std::size_t{1}, std::size_t{3}}) {
        // Reads beyond the failing item: the look-ahead, and one per thread already past it.
        const std::size_t beyond = 3 * threads + 1;
        CNumberStream broken{1000, 37};
        std::vector<std::size_t> taken;
        EXPECT_THROW((ForEachStreamedInOrder<std::size_t, std::size_t>(
                         std::ref(broken), threads, [](std::size_t&& i) { return i; },
                         [&](std::size_t&& i) { taken.push_back(i); })),
                     std::runtime_error);
        ASSERT_EQ(taken.size(), 37u) << threads;
        for (std::size_t i = 0; i < taken.size(); ++i) {
            EXPECT_EQ(taken[i], i);
        }
        EXPECT_EQ(broken.calls.load(), 38u) << threads;

        CNumberStream stream{100000};
        taken.clear();
        EXPECT_THROW((ForEachStreamedInOrder<std::size_t, std::size_t>(
                         std::ref(stream), threads,
                         [](std::size_t&& i) {
                             if (i == 23) {
                                 throw std::logic_error("item 23");
                             }
                             return i;
                         },
                         [&](std::size_t&& i) { taken.push_back(i); })),
                     std::logic_error);
        EXPECT_EQ(taken.size(), 23u) << threads;
        EXPECT_LE(stream.calls.load(), 24u + beyond) << threads;
        EXPECT_EQ(stream.inside.load(), 0);

        CNumberStream consumed{100000};
        EXPECT_THROW((ForEachStreamedInOrder<std::size_t, std::size_t>(
                         std::ref(consumed), threads, [](std::size_t&& i) { return i; },
                         [](std::size_t&& i) {
                             if (i == 8) {
                                 throw std::logic_error("consumer");
                             }
                         })),
                     std::logic_error);
        EXPECT_LE(consumed.calls.load(), 9u + beyond) << threads;
    }
}

}  // namespace
}  // namespace lze
