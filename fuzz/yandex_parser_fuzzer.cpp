/*
 * Runs the Yandex result page parser through the shared result parser harness.
 */
#include "fuzz/result_parser_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lze::fuzz::RunResultParser(lze::ParseYandexPage, data, size);
    return 0;
}
