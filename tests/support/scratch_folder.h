// A fresh folder under the system temporary folder for one test, removed with the
// object. Tests of one program run as parallel processes, so files at fixed
// temporary paths would be written and read by several of them at once.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace quorvane::test {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string templ = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("cannot make a scratch folder");
    path_ = templ;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const { return path_ + "/" + relative; }
  // Writes the text (creating parent folders) and returns the full path.
  std::string write(const std::string& relative, const std::string& text) const {
    const std::string full = file(relative);
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream(full, std::ios::binary) << text;
    return full;
  }
  std::string read(const std::string& relative) const {
    std::ifstream f(file(relative), std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }

 private:
  std::string path_;
};

// One scratch folder for the whole test process, made at first use.
inline const ScratchFolder& process_scratch() {
  static const ScratchFolder folder;
  return folder;
}

}  // namespace quorvane::test
