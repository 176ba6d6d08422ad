// SMILES and CXSMILES reading: tokens, the graph builder and the full reader.
//
// parse_smiles is the one entry through which structures arrive as text. Every
// syntax error is a std::invalid_argument with a fixed message (a digit run too long
// for a 32-bit integer is a std::out_of_range); no partial graph is returned.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// One lexical unit of a SMILES text.
struct SmilesToken {
  enum Kind : int { Atom = 0, Bond = 1, RingClosure = 2, BranchOpen = 3, BranchClose = 4, Dot = 5 };

  int kind = Atom;
  int element = 0;  // 0 for the wildcard "*"
  int isotope = 0;
  int charge = 0;
  int radical = 0;
  uint8_t chirality = 0;  // 1 "@@", 2 "@"
  int h_count = -1;       // -1: hydrogens from the valence model
  uint8_t aromatic = 0;
  int atom_class = 0;
  int bond_order = 1;
  uint8_t bond_type = BT_SINGLE;
  uint8_t bond_stereo = BS_NONE;
  uint8_t bond_aromatic = 0;
  int ring_number = 0;
  int32_t position = 0;  // byte offset of the token in the SMILES text
};

// The first SMILES in free text, with its CXSMILES tail when one follows.
std::string extract_smiles_token(std::string_view text);
// (SMILES part, tail between the bars); the tail is empty when there is none.
std::pair<std::string_view, std::string_view> split_cxsmiles_tail(std::string_view text);
std::vector<SmilesToken> tokenize_smiles(std::string_view smiles);
// The same into `out` (cleared first; its storage is reused).
void tokenize_smiles_into(std::string_view smiles, std::vector<SmilesToken>& out);

// Builds one graph from a token list. The neighbour orders and chain starts stay
// readable after the build: the allene pass reads them from a second build.
class SmilesBuilder {
 public:
  explicit SmilesBuilder(std::vector<SmilesToken> tokens);

  // Atoms whose neighbour order is wanted although they carry no chirality mark.
  std::unordered_set<int32_t> extra_tracked;

  // After the build: neighbour orders of the extra tracked atoms (ring-closure
  // partners moved directly after the preceding atom), and the atoms that began a
  // chain (created while there was no current atom).
  const std::unordered_map<int32_t, std::vector<int32_t>>& extra_orders() const {
    return extra_orders_;
  }
  // The token list, handed back after the build for its storage.
  std::vector<SmilesToken> release_tokens() { return std::move(tokens_); }
  bool is_chain_start(int32_t atom) const {
    return atom >= 0 && size_t(atom) < chain_start_.size() && chain_start_[size_t(atom)] != 0;
  }
  int32_t last_bond() const { return last_bond_; }

  MoleculeGraph build();

 private:
  struct BondFields {
    uint8_t order = 1;
    uint8_t bond_type = BT_SINGLE;
    uint8_t stereo = BS_NONE;
    uint8_t aromatic = 0;
  };
  struct OpenRing {
    int32_t atom = -1;
    BondFields fields;
    bool had_symbol = false;
  };
  struct Tracked {
    std::vector<int32_t> order;
    std::vector<std::pair<int, int32_t>> ring_slots;  // (ring number, partner or -1)
  };

  int32_t add_atom(const SmilesToken& t);
  int32_t add_bond(int32_t a, int32_t b, const BondFields& f);
  BondFields default_bond(int32_t a, int32_t b) const;
  void finish_reference_orders();

  std::vector<SmilesToken> tokens_;
  MoleculeGraph graph_;
  // (ring number, open end): a few at a time, looked up by a scan.
  std::vector<std::pair<int, OpenRing>> open_rings_;
  std::unordered_map<int32_t, Tracked> tracked_;
  std::vector<uint8_t> chain_start_;
  std::unordered_map<int32_t, std::vector<int32_t>> extra_orders_;
  std::vector<std::pair<int32_t, int32_t>> marked_closures_;  // (bond, atom at its label)
  int32_t last_bond_ = -1;
};

// Runs the builder and returns its graph (no finishing steps).
MoleculeGraph build_smiles_graph(SmilesBuilder& builder);

// The whole reader: tail, tokens, graph, CXSMILES annotations, stereo, hydrogen
// folding, radicals, canonical atom order.
MoleculeGraph parse_smiles(std::string_view text);

}  // namespace quorvane
