// The one door from the structure-to-name generator to the name parser: its names
// are read back through it (salts, charged components, fused parents) and the
// natural-product skeletons are built with it. Tests put a fake parser in place.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/graph.h"

namespace quorvane::naming::oc {

struct ParsedName {
  MoleculeGraph graph;
  std::vector<std::string> warnings;
  // Graph atom id -> the locant texts the name gave that atom, in the order given.
  std::map<int32_t, std::vector<std::string>> locants;
};

class NameParser {
 public:
  virtual ~NameParser() = default;
  // Throws std::runtime_error (or any std::exception) when the name gives no
  // structure.
  virtual ParsedName parse_name(const std::string& name) const = 0;
  // The structure of the name without configuration, for skeletons matched by
  // constitution alone; a parser without that reading gives parse_name's.
  virtual ParsedName parse_constitution(const std::string& name) const { return parse_name(name); }
};

// The parser of the program (naming/n2s's parse_name): a name it cannot build
// is refused rather than trusted unread.
const NameParser& program_name_parser();

// The parser in use on the calling thread: the program's, unless a
// ScopedNameParser has put another in its place.
const NameParser& name_parser();

class ScopedNameParser {
 public:
  explicit ScopedNameParser(const NameParser& parser);
  ~ScopedNameParser();
  ScopedNameParser(const ScopedNameParser&) = delete;
  ScopedNameParser& operator=(const ScopedNameParser&) = delete;

 private:
  const NameParser* previous_;
};

ParsedName parse_name(const std::string& name);
MoleculeGraph name_to_graph(const std::string& name);

}  // namespace quorvane::naming::oc
