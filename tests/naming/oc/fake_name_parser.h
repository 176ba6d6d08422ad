// A name parser for tests: a table from names to SMILES. Atom-map numbers of the
// SMILES become the atoms' locants (a map number n is the locant "n"; 100 k + j is
// k followed by the j-th letter, as in the fused-parent source).
#pragma once

#include <map>
#include <stdexcept>
#include <string>

#include "chem/smiles_reader.h"
#include "naming/oc/base/name_parser.h"

namespace quorvane::naming::oc::test {

class FakeNameParser : public NameParser {
 public:
  FakeNameParser() = default;
  explicit FakeNameParser(std::map<std::string, std::string> table) : table_(std::move(table)) {}
  void add(const std::string& name, const std::string& smiles) { table_[name] = smiles; }
  mutable int calls = 0;

  ParsedName parse_name(const std::string& name) const override {
    ++calls;
    const auto it = table_.find(name);
    if (it == table_.end()) throw std::runtime_error("fake parser: no structure for '" + name + "'");
    ParsedName out;
    out.graph = parse_smiles(it->second);
    for (int32_t a = 0; a < out.graph.atom_slot_count; ++a) {
      const int32_t map = out.graph.atoms[size_t(a)].atom_map;
      if (!out.graph.is_atom_live(a) || map <= 0) continue;
      std::string locant = map < 100 ? std::to_string(map) : std::to_string(map / 100) + char('a' + map % 100 - 1);
      out.locants[a].push_back(locant);
      out.graph.atoms[size_t(a)].atom_map = 0;
      // The bracket the map number needs states no hydrogen count of its own on a
      // neutral carbon.
      if (out.graph.atoms[size_t(a)].elem == 6 && out.graph.atoms[size_t(a)].charge == 0)
        out.graph.atoms[size_t(a)].explicit_h = -1;
    }
    return out;
  }

 private:
  std::map<std::string, std::string> table_;
};

}  // namespace quorvane::naming::oc::test
