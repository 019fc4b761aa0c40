// A temporary folder per test, with the per-user folders pointed into it so that no test
// touches the real home.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lze::test {

class CScratchFolder {
  public:
    CScratchFolder();  // sets XDG_CONFIG_HOME and XDG_DATA_HOME below the folder
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    // The folder with a trailing '/'.
    const std::string& Path() const { return m_path; }
    std::string PathOf(std::string_view name) const { return m_path + std::string(name); }

    void WriteFile(std::string_view name, std::string_view bytes) const;
    std::string ReadFile(std::string_view name) const;
    bool FileExists(std::string_view name) const;
    // Names of the entries of a sub-folder ("" for the folder itself), sorted.
    std::vector<std::string> List(std::string_view subFolder = "") const;

  private:
    std::string m_path;
    std::string m_oldConfigHome;
    std::string m_oldDataHome;
    bool m_hadConfigHome = false;
    bool m_hadDataHome = false;
};

}  // namespace lze::test
