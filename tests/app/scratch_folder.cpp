/*
 * Implements the per-test scratch folder. The constructor makes a unique directory under the
 * system temp folder and points XDG_CONFIG_HOME and XDG_DATA_HOME below it, first saving whether
 * and how each was set. The destructor restores both variables and deletes the tree. The file
 * helpers resolve names through PathOf, so they work relative to the folder.
 */
#include "scratch_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <algorithm>

namespace lze::test {

namespace fs = std::filesystem;

namespace {

// Copies the variable's current value into value and returns whether it was set, so restoring can
// tell an unset variable apart from one set to an empty string.
bool SaveVariable(const char* name, std::string& value) {
    const char* current = std::getenv(name);
    if (current == nullptr) {
        return false;
    }
    value = current;
    return true;
}

// Puts the variable back as SaveVariable found it: the old value if it was set, otherwise unset.
void RestoreVariable(const char* name, bool had, const std::string& value) {
    if (had) {
        ::setenv(name, value.c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

}  // namespace

CScratchFolder::CScratchFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards the pattern string's own buffer
    // holds the created name.
    std::string pattern = (fs::temp_directory_path() / "lze-app-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch folder");
    }
    // The trailing '/' lets PathOf join names by plain concatenation.
    m_path = pattern + "/";
    m_hadConfigHome = SaveVariable("XDG_CONFIG_HOME", m_oldConfigHome);
    m_hadDataHome = SaveVariable("XDG_DATA_HOME", m_oldDataHome);
    ::setenv("XDG_CONFIG_HOME", (m_path + "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_path + "data").c_str(), 1);
}

CScratchFolder::~CScratchFolder() {
    RestoreVariable("XDG_CONFIG_HOME", m_hadConfigHome, m_oldConfigHome);
    RestoreVariable("XDG_DATA_HOME", m_hadDataHome, m_oldDataHome);
    std::error_code error;
    // Owner rights are added first so remove_all can enter and delete folders whose rights were
    // reduced. The error_code overloads keep the destructor from throwing.
    fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(m_path, error);
}

void CScratchFolder::WriteFile(std::string_view name, std::string_view bytes) const {
    std::ofstream out(PathOf(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // One check after the write covers both a failed open and a failed write.
    if (!out) {
        throw std::runtime_error("cannot write " + PathOf(name));
    }
}

std::string CScratchFolder::ReadFile(std::string_view name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool CScratchFolder::FileExists(std::string_view name) const {
    return fs::exists(PathOf(name));
}

std::vector<std::string> CScratchFolder::List(std::string_view subFolder) const {
    std::vector<std::string> names;
    // directory_iterator throws if the sub-folder does not exist.
    for (const auto& entry : fs::directory_iterator(PathOf(subFolder))) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, so the names are sorted to make List comparable with fixed
    // vectors.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace lze::test
