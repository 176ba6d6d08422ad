// Acyclic parents for skeletal replacement ("a" nomenclature): the best chain of
// the acyclic atoms with at least four simple chain heteroatoms (O, S, Se, Te, N),
// numbered so that the heteroatoms get the lowest locants. The caller decides
// whether the chain replaces the parent it already had.
#pragma once

#include <array>
#include <map>
#include <set>
#include <vector>

#include "naming/oc/base/molecule.h"
#include "naming/oc/numbering/parent_selection.h"

namespace quorvane::naming::oc {

struct ChainGraph {
  const Molecule* molecule = nullptr;
  std::set<int> chain_atoms;
  std::set<int> chain_heteroatoms;
  // Chain neighbours of a chain atom; no edge joins two chain heteroatoms.
  std::map<int, std::vector<int>> adjacency;
};

// Heteroatom count, atom count, then the O, S, Se, Te and N counts; larger is better.
struct ChainScore {
  std::array<int, 7> counts{};
  bool better_than(const ChainScore& other) const { return counts > other.counts; }
  ChainScore operator+(const ChainScore& other) const;
};

struct ChainBranch {
  ChainScore score;
  std::vector<int> path;
};

struct ChainSearch {
  std::vector<int> core;
  const ChainGraph* graph = nullptr;
  ChainScore core_score;
  bool found = false;
  ChainScore best_score;
  std::vector<int> best_path;
  void consider(const std::vector<int>& left, const ChainScore& left_score, const std::vector<int>& right,
                const ChainScore& right_score);
};

// O 0, S 1, Se 2, Te 3, N 4; -1 for any other symbol.
int chain_heteroatom_index(const std::string& symbol);
bool is_chain_heteroatom(const Molecule& molecule, int atom);
bool is_carboxyl_like_carbon(const Molecule& molecule, int atom);
ChainGraph build_chain_graph(const Molecule& molecule, const std::set<int>& atoms, const std::set<int>& excluded,
                             const std::set<int>& required);
std::vector<int> chain_graph_path(const ChainGraph& graph, int start, int goal);
bool best_chain_through(const ChainGraph& graph, const std::vector<int>& core, std::vector<int>& path,
                        ChainScore& score);
std::vector<ChainBranch> chain_branches(const ChainGraph& graph, const std::set<int>& core, int end, int barred);
bool best_branch(const ChainGraph& graph, int end, int first, std::vector<int>& path, ChainScore& score);
// All heteroatom locants, then those of O, S, Se, Te and N; each ascending.
std::array<std::vector<int>, 6> heteroatom_locant_lists(const ChainGraph& graph, const std::vector<int>& path);

// True with the chain as the candidate's only numbered path; the candidate is
// untouched on false.
bool search_parent_candidate(const Molecule& molecule, const std::set<int>& atoms, const std::set<int>& required,
                             const std::set<int>& excluded, ParentSelection& out);

}  // namespace quorvane::naming::oc
