// The stereochemistry of a parsed name applied to the structure built from it:
// candidate stereocentres and stereobonds, descriptor texts, the placement of
// each descriptor, CIP stamping by SMILES round trip, ring cis/trans relations,
// alpha/beta descriptors, and the unlocanted axial, planar and helical ones.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "chem/sssr.h"
#include "core/graph.h"
#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// CIP priority of two ligands seen from a centre: positive when x ranks above y.
int cip_priority(const MoleculeGraph& graph, int32_t centre, int32_t x, int32_t y);

// ---- candidates ------------------------------------------------------------------------
struct StereoCentreEntry {
  int32_t atom = -1;
  bool flag = true;
  std::vector<int32_t> neighbours;
};
struct StereoBondEntry {
  int32_t bond = -1;
  std::vector<int32_t> references;  // empty or [ref of first, first, second, ref of second]
};
struct StereoRegistry {
  std::vector<StereoCentreEntry> centres;
  std::vector<StereoBondEntry> bonds;
  std::unordered_map<int32_t, size_t> centre_index;
  std::unordered_map<int32_t, size_t> bond_index;
  std::unordered_set<int32_t> free_centres;
  std::unordered_set<int32_t> free_bonds;
};

StereoRegistry build_stereo_registry(const MoleculeGraph& graph);
bool is_potential_stereocentre(const MoleculeGraph& graph, int32_t atom);
bool has_stereocentre_geometry(const MoleculeGraph& graph, int32_t atom);
bool heteroatom_centre_is_averaged(const MoleculeGraph& graph, int32_t atom);
std::vector<int32_t> cip_ordered_neighbours(const MoleculeGraph& graph, int32_t atom);
std::vector<int32_t> other_substituents_with_implicit_h(const MoleculeGraph& graph, int32_t atom, int32_t exclude);
int32_t lowest_ranked_substituent(const MoleculeGraph& graph, int32_t atom, int32_t exclude);
// Whether a double bond can carry E/Z, given the ring-atom flags of
// sssr_ring_atom_flags (found once per structure).
bool double_bond_can_be_stereogenic(const MoleculeGraph& graph, int32_t bond, const std::vector<uint8_t>& ring);
std::vector<uint8_t> sssr_ring_atom_flags(const MoleculeGraph& graph);

// ---- descriptor text ---------------------------------------------------------------------
struct StereoDescriptor {
  std::string locant;
  char letter = 0;
  std::string text;
  uint8_t group = 0;
  uint8_t lowercase = 0;
};
std::vector<StereoDescriptor> parse_stereo_descriptors(const std::string& text, int* prefix_kind = nullptr,
                                                       bool* whole = nullptr);
int strip_rac_rel_prefix(std::string& text);
std::string merge_alternative_brackets(const std::string& text);
std::vector<std::string> split_slash_locant_list(const std::string& text);
void split_descriptor_text(const std::string& text, std::vector<StereoDescriptor>& out);
void drop_set_aside_descriptors(std::vector<StereoDescriptor>& list);

// ---- CIP stamping ------------------------------------------------------------------------
void stamp_atom_rs(MoleculeGraph& graph, int32_t atom, char letter);
void stamp_bond_ez(MoleculeGraph& graph, int32_t atom, char letter);
int32_t double_bond_partner(const MoleculeGraph& graph, int32_t atom);
char round_trip_cip_label(const MoleculeGraph& graph, int32_t atom, uint8_t parity);
MoleculeGraph copy_without_parities(const MoleculeGraph& graph);
int32_t map_atom_by_canonical_rank(const MoleculeGraph& parsed, const MoleculeGraph& reference, int32_t atom);
int32_t stamp_difference_atom(const MoleculeGraph& stamped, const MoleculeGraph& unstamped);
bool stamp_difference_bond(const MoleculeGraph& stamped, const MoleculeGraph& unstamped, int32_t& a, int32_t& b);
void settle_reference_order(MoleculeGraph& graph, int32_t atom, char letter);
char ez_letter_from_mark(const MoleculeGraph& graph, int32_t bond);
void set_directional_marks(MoleculeGraph& graph, int32_t atom, int32_t partner, int sign);
bool stamp_trace_enabled();
// The neighbour of highest CIP priority other than exclude; unique says whether no
// other neighbour ties with it. E/Z is read against these neighbours.
int32_t highest_ranked_neighbour_unique(const MoleculeGraph& graph, int32_t atom, int32_t exclude, bool& unique);
bool has_conjugated_directional_bond(const MoleculeGraph& graph, int32_t atom, int32_t exclude);

// ---- reference frames and ring relations -------------------------------------------------
using AtomPredicate = std::function<bool(int32_t)>;
std::string ring_cis_trans_relation(const MoleculeGraph& graph, int32_t a, int32_t b, const std::set<int32_t>& atoms);
std::set<int32_t> fragment_ring_bonds(const MoleculeGraph& graph, const RingSet& rings, const AtomPredicate& in_set);
std::vector<std::vector<int32_t>> paths_between(const MoleculeGraph& graph, int32_t from, int32_t to,
                                                const std::set<int32_t>& bonds);
void set_parity_from_frame(MoleculeGraph& graph, int32_t atom, std::vector<int32_t> frame, int sign);
int permutation_parity(std::vector<int32_t> list);
std::vector<int32_t> reference_order_with_marker(const std::vector<int32_t>& order);
bool frames_agree(const std::vector<int32_t>& f1, int s1, const std::vector<int32_t>& f2, int s2);
bool has_hydrogen_other_than(const MoleculeGraph& graph, int32_t atom, int32_t excluded);
bool is_registered_centre(const StereoRegistry& registry, int32_t atom);

// {other, marker, ring neighbour 1, ring neighbour 2}
using RingAtomFrame = std::array<int32_t, 4>;
std::vector<int32_t> neighbours_with_implicit_h_marker(const MoleculeGraph& graph, int32_t atom);
std::optional<RingAtomFrame> ring_atom_reference_frame(const MoleculeGraph& graph, int32_t x, int32_t y,
                                                       const std::vector<std::vector<int32_t>>& paths, bool first,
                                                       bool merged, const AtomPredicate& ring_atom,
                                                       const AtomPredicate& fragment_atom);
bool set_ring_pair_configuration(MoleculeGraph& graph, int32_t a, int32_t b,
                                 const std::vector<std::vector<int32_t>>& paths, const std::string& value, bool merged,
                                 const AtomPredicate& ring_atom, const AtomPredicate& fragment_atom);

// ---- one run of the stereo stage --------------------------------------------------------------
using FragmentAtomMap = std::unordered_map<const Frag*, std::vector<int32_t>>;

// The stereo descriptors of the name applied to the unified result.
void apply_stereochemistry(BuildState& state, PtNode* root, Frag& result, const FragmentAtomMap& positions);
// The parities that waited for unification placed on the unified fragment; those
// left on atoms that are no stereocentre candidates dropped.
void resolve_pending_parities(Frag& fragment);
// Whether the atom may be a tetrahedral stereocentre.
bool is_stereocentre_candidate(const MoleculeGraph& graph, int32_t atom);
// The symmetry test's first round for every atom at once (1 where the symmetry
// classes of its neighbours alone make it a centre): it reads the constitution only,
// so it stays valid while stereo changes, and spares the test a copy of the
// structure per atom.
std::vector<int> stereocentre_class_screen(const MoleculeGraph& graph);
bool is_stereocentre_candidate(const MoleculeGraph& graph, int32_t atom, const std::vector<int>* screen);
// Throws when a stated bridgehead configuration leaves its partner bridgehead, a
// stereocentre, unstated.
void refuse_half_stated_bridgeheads(const MoleculeGraph& graph);

// The SMILES of a graph and its atom ids in text order; the image of one of them in
// the graph read back from that text (-1 when there is none). The stamping and the
// pipeline's neighbour orders find atoms through them.
std::string smiles_with_order(const MoleculeGraph& graph, std::vector<int32_t>& order);
int32_t image_in_text_order(const std::vector<int32_t>& order, const MoleculeGraph& parsed, const MoleculeGraph& source,
                            int32_t atom);

struct DeferredCentre {
  int32_t atom = -1;
  char letter = 'R';
  std::string locant;
};

struct StereoRun {
  BuildState& state;
  Frag& unified;
  MoleculeGraph& graph;
  const FragmentAtomMap& atom_map;
  StereoRegistry registry;
  std::set<int32_t> before_atoms;
  std::set<int32_t> assigned;
  std::vector<DeferredCentre> deferred;
  bool cis_trans_agree = true;
  RingSet rings;
  std::set<int32_t> ring_atoms;
  // The single bonds whose marks a descriptor set after its parent's geometry yielded.
  std::set<int32_t> restamped_bonds;
  // The configuration each alpha or beta descriptor gave its atom (frame, sign): a
  // second descriptor on the atom must agree with it.
  std::unordered_map<int32_t, std::pair<std::vector<int32_t>, int>> faces;
  // The centres whose configuration a written D or L fixed: an R or S descriptor
  // there must name the same configuration.
  std::set<int32_t> dl_fixed;
  // The centres a sign of rotation fixed through its parent's recorded enantiomer:
  // an R or S descriptor there must agree with it.
  std::set<int32_t> sign_fixed;

  // The live structure atom of a fragment's atom (the map is indexed by the
  // fragment's atom ids), or -1.
  int32_t structure_atom(const Frag* frag, size_t atom) const;
  std::vector<int32_t> structure_atoms(const Frag* frag) const;
};

// Cis and trans without locants.
bool apply_bare_ring_cis_trans(StereoRun& run, PtNode* element, const std::string& value);
bool apply_ring_cis_trans_to_fragment(StereoRun& run, const Frag* frag, const std::string& value);
int32_t find_bare_cis_trans_atom(StereoRun& run, PtNode* element);
int32_t unique_hydrogen_bearing_stereobond(StereoRun& run, const std::set<int32_t>& atoms);

// Placement.
std::vector<const Frag*> candidate_fragments_for_descriptor(StereoRun& run, const PtNode* element, bool ez);
void append_group_fragments(StereoRun& run, const PtNode* node, std::vector<const Frag*>& list);
bool place_locanted_descriptor(StereoRun& run, const PtNode* element, const StereoDescriptor& d, bool any_atom,
                               int32_t& atom, int32_t& bond);
bool match_locant_in_fragment(StereoRun& run, const Frag* frag, const StereoDescriptor& d, bool any_atom,
                              int32_t& atom, int32_t& bond);
bool is_locanted_stereo_element(const PtNode* element);
void apply_racemic_or_relative(StereoRun& run, const PtNode* element, uint8_t group_type);
void collect_group_atoms(StereoRun& run, const PtNode* node, std::vector<int32_t>& atoms);

// Alpha and beta.
void apply_alpha_beta(StereoRun& run, const PtNode* element, const std::string& locant, const std::string& value,
                      bool hydrogen_form);

// The carbohydrate configurational prefixes on the unified structure (a step of
// component processing that the stereo stage runs after the locanted elements).
void apply_carbohydrate_prefix_stereo(BuildState& state, PtNode* root, Frag& unified, const FragmentAtomMap& map,
                                      StereoRegistry& registry);

// Descriptor lists and the deferred centres.
void apply_descriptor_list(StereoRun& run, PtNode* element);
void solve_deferred_centres(StereoRun& run);

// ---- unlocanted axial, planar and helical descriptors ---------------------------------------
struct AxisAssessment {
  bool conjugated = false;
  bool ring_locked = false;
  bool model_applies = true;
  int32_t atom_low = -1, atom_high = -1;
  std::array<std::string, 4> ortho_labels;
  std::array<double, 4> ortho_sizes{};
  std::string bond_type;
  double barrier = 0;
  int stability_class = 0;
};
AxisAssessment assess_stereogenic_axis(const MoleculeGraph& graph, int32_t a, int32_t b);
bool is_stable_axis(const AxisAssessment& assessment);
double ortho_size(const std::string& label);
std::string ortho_substituent_class(const MoleculeGraph& graph, int32_t from, int32_t atom);
int bond_order_for_classes(const MoleculeGraph& graph, int32_t a, int32_t b);

void apply_unlocanted_element_descriptors(MoleculeGraph& graph, const std::vector<std::string>& texts);
std::vector<StereoElement> collect_stereo_element_candidates(const MoleculeGraph& graph);
bool is_usable_stereo_element(const MoleculeGraph& graph, const StereoElement& element);
std::string stereo_element_descriptor_text(const MoleculeGraph& graph, const StereoElement& element);
std::vector<int32_t> stereo_element_atoms(const StereoElement& element);
bool same_element_atoms(const StereoElement& a, const StereoElement& b);
// One valid stereo element of a graph as a comparable record.
struct StereoElementDescriptor {
  uint8_t kind = 0;
  std::string descriptor;
  std::vector<int> ranks;  // canonical ranks of the element's atoms, sorted
  auto operator<=>(const StereoElementDescriptor&) const = default;
};
// The usable stored elements as sorted records (kind, descriptor text, canonical
// ranks of their atoms): the structure comparison compares two builds by them.
std::vector<StereoElementDescriptor> stereo_element_fingerprint(const MoleculeGraph& graph);

}  // namespace quorvane::naming
