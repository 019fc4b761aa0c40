// The JSON that `lze` writes, all of it built as nlohmann/json values and written by JsonLine.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "engine/text.h"
#include "pipeline/page_harvest.h"

namespace lze::cli {

// Objects keep their members in the order they are set.
using CJson = nlohmann::ordered_json;

// Windows-1251 texts as an array of UTF-8 strings.
CJson JsonList(const StringList& cp1251);
CJson JsonList(std::span<const std::string_view> cp1251);

// The value on one line, LF at its end. Strings come out as valid UTF-8 (an ill-formed byte
// as U+FFFD) with every control character escaped as \u00XX: C0 (but \n, \r and \t), and DEL
// and C1 too, so JSON read on a terminal stays inert.
std::string JsonLine(const CJson& value);

// JsonLine(value) with one more member, `name`, whose JSON text was written elsewhere (a site
// report, record by record: as a document tree it would take ten times its text). memberJson
// must be one JSON value; its line breaks between records are dropped (a JSON string holds
// none) and it is escaped as JsonLine escapes.
std::string JsonLineWithMember(const CJson& value, std::string_view name, std::string memberJson);

// A harvested page as `lze harvest` writes it: url (UTF-8), keywords, links when asked for,
// and a result page's records.
CJson PageJson(const CPageHarvest& harvest, const std::string& utf8Url, bool links);

}  // namespace lze::cli
