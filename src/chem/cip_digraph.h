// The CIP labeller's view of a molecule and the hierarchical digraph it ranks
// ligands in.
//
// CipMolecule is built once per graph state (cip_labels.h caches it per thread).
// CipDigraph grows lazily from one root atom: a comparison decided in the first
// spheres never builds the rest. Every breach of a work limit throws CipFail,
// which only the labeller's own entry points catch.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct CipNeighbour {
  int atom = -1;
  int bond = -1;
  int order = 1;  // Kekulé order for aromatic bonds, clamped to 1..4
};

struct CipMolecule {
  std::vector<int> atomic_number;  // element, or 200 for atoms without one
  std::vector<int> isotope;
  std::vector<int> implicit_h;
  std::vector<int> charge;
  std::vector<double> mass;
  std::vector<std::vector<CipNeighbour>> adjacency;  // in bond id order
  std::vector<uint8_t> ring_bond;                    // per bond slot; 0 only for bridges
  std::vector<double> fractional_number;             // mancude ring systems
  std::vector<uint8_t> has_fractional;
  uint8_t mode = 0;  // 1: ring bonds of mancude systems expand to one averaged duplicate
};

CipMolecule build_cip_molecule(const MoleculeGraph& graph);
// Fills fractional_number / has_fractional from the adjacency (part of the build).
void compute_mancude_numbers(CipMolecule& molecule);
// Sets ring_bond to 0 for every bridge of the adjacency.
void find_ring_bonds(CipMolecule& molecule);

// Thrown when a work limit is exceeded or a consistency check fails; carries nothing.
struct CipFail {};
[[noreturn]] void cip_fail();

// Node and comparison counts summed over every digraph of one labelling call.
struct CipWorkCounters {
  int nodes = 0;
  int comparisons = 0;
};

enum class CipNodeKind : uint8_t {
  Atom = 0,
  RingDuplicate = 1,
  BondDuplicate = 2,
  ImplicitHydrogen = 3,
};

struct CipNode;
struct CipRuleList;

struct CipRanking {
  std::vector<CipNode*> order;  // highest first
  bool all_distinct = true;
  bool one_strong = false;  // exactly one decision while sorting had strength 2
  int stamp = 0;
};

struct CipNode {
  uint32_t seq = 0;
  int atom = -1;
  CipNode* parent = nullptr;
  int bond = -1;
  int depth = 1;
  int dup_depth = 0;
  CipNodeKind kind = CipNodeKind::Atom;
  double rank_number = 0.0;
  int z = 0;
  int isotope = 0;
  double mass = 0.0;
  uint8_t expanded = 0;
  std::vector<CipNode*> children;
  char descriptor = 0;
  std::vector<std::pair<const CipRuleList*, CipRanking>> rankings;
};

struct CipRule;

class CipDigraph {
 public:
  // Per-digraph and per-call limits.
  static constexpr int kMaxNodes = 10000;
  static constexpr int kMaxCallNodes = 200000;
  static constexpr int kMaxComparisons = 100000;
  static constexpr int kMaxCallComparisons = 2000000;

  CipDigraph(const CipMolecule& molecule, int root_atom, CipWorkCounters& counters,
             bool ligand_rooted);
  CipDigraph(const CipDigraph&) = delete;
  CipDigraph& operator=(const CipDigraph&) = delete;

  const CipMolecule& molecule() const { return *molecule_; }
  const MoleculeGraph* graph() const { return graph_; }
  void set_graph(const MoleculeGraph* graph) { graph_ = graph; }
  CipNode* base_root() const { return base_root_; }
  CipNode* viewing_root() const { return viewing_root_; }
  bool visited(int atom) const {
    return atom >= 0 && size_t(atom) < visited_.size() && visited_[size_t(atom)] != 0;
  }
  int chosen_atom() const { return chosen_atom_; }
  int descriptor_stamp() const { return descriptor_stamp_; }
  int node_count() const { return node_count_; }

  // ---- the digraph ----------------------------------------------------------
  CipNode* new_node(int atom, CipNode* parent, int bond, CipNodeKind kind, double rank_number,
                    int dup_depth);
  const std::vector<CipNode*>& expand(CipNode* node);
  // Neighbours of the node in the tree as seen from the viewing root.
  std::vector<CipNode*> branches(CipNode* node);
  void branches_into(CipNode* node, std::vector<CipNode*>& out);
  void reroot(CipNode* node);
  CipNode* follow_path(CipNode* start, const std::vector<int>& atoms);
  // Expands everything and lists the atom nodes of each atom, by depth then seq.
  std::unordered_map<int, std::vector<CipNode*>> atom_node_index();
  void invalidate_descriptors() { ++descriptor_stamp_; }

  // ---- rule comparison ------------------------------------------------------
  int compare_nodes(const CipRule& rule, const CipNode* a, const CipNode* b, bool top);
  // Stable insertion sort of the list, highest first, by the rule's prefix rules.
  void sort_in_place(std::vector<CipNode*>& list, const CipRule& rule);
  int compare_branches(const CipRule& rule, CipNode* p, CipNode* a, CipNode* b);
  int compare_roots(const CipRule& rule, CipNode* a, CipDigraph& other, CipNode* b);
  int compare_by_rules(CipNode* p, CipNode* a, CipNode* b, const CipRuleList& list);
  CipRanking rank(CipNode* p, std::vector<CipNode*> branches, const CipRuleList& list);
  const CipRanking& ranked_branches(CipNode* node, const CipRuleList& list);
  std::vector<std::vector<CipNode*>> tie_groups(CipNode* p, const CipRanking& ranking,
                                                const CipRuleList& list);
  CipRanking rank_with_chosen_atom(const CipRanking& ranking, int atom, const CipRuleList& list);

  // ---- descriptor-sequence rules (rule 4b and rule 5) -----------------------
  std::vector<char> reference_descriptors(CipNode* branch);
  std::string descriptor_sequence(CipNode* branch, char reference, const CipRuleList& list);
  std::vector<std::string> descriptor_sequences(CipNode* branch, const std::vector<char>& refs);
  int compare_like_unlike_branches(CipNode* a, CipNode* b);
  int compare_r_over_s(CipNode* a, CipNode* b);

  // ---- stored cumulene elements ---------------------------------------------
  char label_axis_unit(CipNode* node, const struct CipUnit& unit, const CipRuleList& list);

 private:
  // One comparison procedure for both branches of one digraph and roots of two.
  int compare_hierarchically(const CipRule& rule, CipNode* a, CipDigraph& other, CipNode* b);
  void count_comparison();
  void add_bond_duplicates(CipNode* node, int neighbour, int bond, int order, bool mancude);
  void clear_path_rankings();
  // Tie groups of an arbitrary ordered list of branches of p.
  std::vector<std::vector<CipNode*>> group_ties(CipNode* p, const std::vector<CipNode*>& order,
                                                const CipRuleList& list);
  std::vector<CipNode*> qualifying_ranked(CipNode* node, const CipRuleList& list);

  const CipMolecule* molecule_;
  const MoleculeGraph* graph_ = nullptr;
  std::deque<CipNode> store_;  // elements never move
  CipNode* base_root_ = nullptr;
  CipNode* viewing_root_ = nullptr;
  std::vector<uint8_t> visited_;
  int chosen_atom_ = -1;
  bool ligand_rooted_ = false;
  CipWorkCounters& counters_;
  int node_count_ = 0;
  int comparison_count_ = 0;
  int descriptor_stamp_ = 0;
  std::unordered_map<const CipNode*, CipNode*> path_map_;
};

// Sense of a descriptor for the descriptor-sequence rules: 'R' for R, M and c;
// 'S' for S, P and t; 0 otherwise.
char cip_descriptor_sense(char descriptor);
// Rule 4a class: 2 for R, S, M, P, c, t; 1 for r, s, m, p, E, Z; 0 otherwise.
int cip_descriptor_class(char descriptor);

}  // namespace quorvane
