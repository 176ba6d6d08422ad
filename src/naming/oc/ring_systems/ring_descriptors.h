// Ring descriptors as text and as bonds: the von Baeyer prefixes and descriptor
// texts, the parse of a von Baeyer text back into numbers, the ring bonds a
// descriptor implies for a numbering path, and the audit that compares them with
// the ring bonds of the structure and ties every locant to its atom.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/oc/base/molecule.h"

namespace quorvane::naming::oc {

using EdgeSet = std::set<std::pair<int, int>>;
using LocantAtoms = std::map<int, int>;

// "di", "tri", ... where the multiplier table has the count, else the alkane stem
// followed by "a".
std::string count_multiplier_text(int count);
std::string fill_numbers_template(const std::string& templ, const std::string& text);
// "spiro[4.5]", "bicyclo[2.2.1]", "dispiro[...]" from the rules' templates.
std::string ring_descriptor_text(const std::string& kind, const std::vector<int>& numbers);
bool von_baeyer_prefix_of(const std::string& descriptor, std::string& prefix);
bool descriptor_ring_count(const std::string& descriptor, int& count);
bool names_more_than_two_rings(const std::string& descriptor);
// The prefix of a bridge count (1 "bicyclo") with the text appended.
std::string polycycle_prefix_text(int bridge_count, const std::string& text);
std::string cyclo_prefix(int ring_count);

struct DescriptorBridge {
  int length = 0;
  int low = 0;
  int high = 0;
};

struct VonBaeyerDescriptor {
  int ring_count = 0;
  std::vector<int> main_bridges;
  std::vector<DescriptorBridge> bridges;
};

struct VonBaeyerAudit {
  std::string descriptor;
  std::vector<int> numbering;
  bool audited = false;
  std::vector<std::string> failures;
  EdgeSet rebuilt_edges;
};

struct NumberingCandidate {
  std::string kind;
  std::vector<int> numbers;
  std::vector<int> numbering;
  std::map<int, int> atom_locants;
  std::map<int, int> locant_atoms;
  bool audited = false;
  std::vector<std::string> failures;
  bool source_mapped = false;
  std::map<int, std::string> locant_symbols;
  std::map<int, int> locant_charges;
  std::map<std::pair<int, int>, int> locant_bond_orders;
  std::vector<int> spiro_locants;
  std::vector<int> bridgehead_locants;
};

// One integer token, blanks around it allowed, magnitude at most 1,000,000,000.
bool parse_descriptor_int(const std::string& text, int& value);
std::vector<std::string> split_on_char(const std::string& text, char separator);
// Texts of three or more rings only ("tricyclo[...]" upward); the record is
// written only on success.
bool parse_von_baeyer_descriptor(const std::string& text, VonBaeyerDescriptor& out);

// The bonds each descriptor implies through a locant map. A wrong count of
// numbers throws std::runtime_error "<kind> descriptor needs exactly N numbers";
// a locant the map lacks throws std::out_of_range.
EdgeSet spiro_edges(const std::vector<int>& numbers, const LocantAtoms& locants);
EdgeSet bicyclo_edges(const std::vector<int>& numbers, const LocantAtoms& locants);
EdgeSet dispiro_edges(const std::vector<int>& numbers, const LocantAtoms& locants);
std::vector<size_t> secondary_bridge_order(const std::vector<DescriptorBridge>& bridges, int highest_locant);
// Empty when the path cannot carry the descriptor.
EdgeSet von_baeyer_edges(const std::vector<int>& main_bridges, const std::vector<DescriptorBridge>& bridges,
                         const std::vector<int>& numbering);

VonBaeyerAudit audit_von_baeyer_descriptor(const std::string& text, const std::vector<int>& numbering,
                                           const EdgeSet& ring_edges);
NumberingCandidate audit_descriptor(const std::string& kind, const std::vector<int>& numbers,
                                    const std::vector<int>& numbering, const EdgeSet& ring_edges,
                                    const Molecule* source);
NumberingCandidate audit_polycycle_descriptor(const std::string& text, const std::vector<int>& numbering,
                                              const EdgeSet& ring_edges, const Molecule* source);
void map_source_bonds(const Molecule& molecule, const LocantAtoms& locant_atoms, const std::map<int, int>& atom_locants,
                      const EdgeSet& ring_edges, bool numbered_ends_only, NumberingCandidate& candidate,
                      std::vector<std::string>& failures);

std::string format_edge(const std::pair<int, int>& edge);
std::string format_edge_list(const std::vector<std::pair<int, int>>& edges);
int sum_ints(const std::vector<int>& values);

}  // namespace quorvane::naming::oc
