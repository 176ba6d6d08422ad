/*
 * Reads and writes one ini file as a list of lines, with nothing cached between calls. A lookup
 * reads the file anew; a write loads every line, changes or adds one entry and replaces the whole
 * file. Both go through the same path and line splitting, so they compare lines with their line
 * endings already removed.
 */
#include "platform/registry.h"

#include <fstream>
#include <vector>

#include "platform/files.h"

namespace quorvane {

namespace {

std::string strip_cr(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

std::vector<std::string> read_lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream f(path, std::ios::binary);
  std::string line;
  while (std::getline(f, line)) lines.push_back(strip_cr(line));
  return lines;
}

}  // namespace

std::string registry_file_path() {
  std::string folder = user_config_folder();
  return folder.empty() ? std::string() : folder + "/registry.ini";
}

std::optional<std::string> registry_read_value(const std::string& key, const std::string& name) {
  std::string path = registry_file_path();
  if (path.empty()) return std::nullopt;
  bool in_key = false;
  for (const std::string& line : read_lines(path)) {
    if (!line.empty() && line.front() == '[') {
      // Compares the whole text between the brackets: "[ab]" has size 4, so 2 characters from
      // position 1 are matched, and the key "a" does not match.
      in_key = line.size() >= 2 && line.back() == ']' && line.compare(1, line.size() - 2, key) == 0;
      continue;
    }
    if (!in_key) continue;
    size_t eq = line.find('=');
    // Only the first '=' splits the line, so "@=a=b" gives "a=b".
    if (eq != std::string::npos && line.compare(0, eq, name) == 0) return line.substr(eq + 1);
  }
  return std::nullopt;
}

bool registry_write_value(const std::string& key, const std::string& name,
                          const std::string& value) {
  // A line break would split the entry in two, and an '=' in the name would make the reader cut
  // the name short.
  if (value.find_first_of("\r\n") != std::string::npos || name.find('=') != std::string::npos)
    return false;
  std::string path = registry_file_path();
  if (path.empty()) return false;
  std::string folder = path.substr(0, path.find_last_of('/'));
  std::string parent = folder.substr(0, folder.find_last_of('/'));
  ensure_folder(parent);
  if (!ensure_folder(folder)) return false;

  std::vector<std::string> lines = read_lines(path);
  std::string header = "[" + key + "]";
  std::string entry = name + "=" + value;
  size_t section = lines.size();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == header) section = i;
  if (section == lines.size()) {
    lines.push_back(header);
    lines.push_back(entry);
  } else {
    size_t i = section + 1;
    bool replaced = false;
    // Stops at the next header, so an entry of the same name under another key is left alone.
    for (; i < lines.size() && (lines[i].empty() || lines[i].front() != '['); ++i) {
      size_t eq = lines[i].find('=');
      if (eq != std::string::npos && lines[i].compare(0, eq, name) == 0) {
        lines[i] = entry;
        replaced = true;
        break;
      }
    }
    // Right below the header, the new entry is inside its section whatever follows.
    if (!replaced) lines.insert(lines.begin() + ptrdiff_t(section + 1), entry);
  }

  // Through the one atomic write: a reader never sees half a file, and nothing
  // planted at a temporary name is written to.
  std::string text;
  for (const std::string& l : lines) text += l + '\n';
  if (!platform::write_file_atomic(path, text)) return false;
  return true;
}

}  // namespace quorvane
