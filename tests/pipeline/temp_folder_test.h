// A test with a fresh temporary folder of its own, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace lze::test {

class CTempFolderTest : public ::testing::Test {
  protected:
    // The folder name joins the process id and the current test's name, so concurrent runs and
    // different tests use separate folders; leftovers under that name are removed before it is
    // created again.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("lze-results-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Reads the whole file as raw bytes, so line endings come back unchanged.
    static std::string Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path dir;
};

}  // namespace lze::test
