// Which tag phrases become keywords of a page, and the sorts and merges of keyword lists.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/harvest_settings.h"
#include "engine/text.h"

namespace lze {

void SortAlphabetically(StringList& list);
void SortByFrequency(StringList& phrases, std::vector<std::int32_t>& counts);
// counts may be null: duplicates are only removed.
void MergeDuplicates(StringList& strings, std::vector<std::int32_t>* counts);
void RemoveDuplicates(StringList& list);
void AddTagPhrases(StringList& keywords, const StringList& tagPhrases,
                   const CHarvestSettings& settings);

}  // namespace lze
