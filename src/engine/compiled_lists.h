// Word lists made into lookup structures once per list on each thread, not once per page.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lze {

// What Compiled makes of a word list (stop words, filters), made anew on this thread only when
// the list differs from the one it was last made from: a harvest asks for the same list on
// every page. Compiled is given a copy of the list that stays as long as it does, so it may
// view the entries.
template <typename Compiled>
const Compiled& CompiledOnThisThread(std::span<const std::string> list) {
    thread_local std::vector<std::string> entries;
    thread_local std::unique_ptr<Compiled> compiled;
    if (!compiled || !std::equal(entries.begin(), entries.end(), list.begin(), list.end())) {
        compiled.reset();
        entries.assign(list.begin(), list.end());
        compiled = std::make_unique<Compiled>(std::span<const std::string>(entries));
    }
    return *compiled;
}

}  // namespace lze
