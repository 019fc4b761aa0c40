// Work on several threads, results in the items' order.
#include "pipeline/ordered_workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

}  // namespace
}  // namespace lze
