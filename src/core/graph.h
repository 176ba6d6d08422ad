// MoleculeGraph: the chemical graph of atom and bond slots with stable ids.
//
// A removed atom or bond only loses its live flag; a new id is always the current
// slot count, so ids stay stable until some code builds a new graph. Every record
// that names an atom or bond does so by id.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/atom_bond_lists.h"
#include "core/graph_records.h"
#include "core/lazy_containers.h"
#include "core/sparse_value.h"
#include "core/vec_pt.h"
#include "core/stereo_types.h"

namespace quorvane {

struct Style;

class MoleculeGraph {
 public:
  // Cached metal-coordination perception; filled by perceive_coordination
  // (layout2d) whenever stamp differs from topology_hash().
  struct HaptoRingCentre {
    int32_t metal = -1;
    float x = 0.0f;
    float y = 0.0f;
    std::vector<int32_t> ring_atoms;
  };
  struct CoordinationCache {
    uint64_t stamp = 0;
    std::set<int32_t> hidden_bonds;
    std::vector<HaptoRingCentre> ring_centres;
    std::set<int32_t> contact_bonds;
    std::set<int32_t> ring_bonds;
  };

  // Old-to-new ids reported by a renumbering, by old slot: -1 for an id that
  // has no new one (a dead slot, a dropped bond).
  struct IdMaps {
    std::vector<int32_t> atoms;
    std::vector<int32_t> bonds;
    int32_t atom(int32_t id) const { return at(atoms, id); }
    int32_t bond(int32_t id) const { return at(bonds, id); }
    static int32_t at(const std::vector<int32_t>& map, int32_t id) {
      return id >= 0 && size_t(id) < map.size() ? map[size_t(id)] : -1;
    }
  };

  // ---- members, in declaration order --------------------------------------
  LazyVector<Conformer> conformers;
  int32_t active = 0;
  uint64_t conformer_stamp = 0;
  uint8_t fallback = 0;
  // canonical_order_key (chem) of the graph when it was last found in canonical
  // atom order; any change to what that order depends on makes it stale.
  uint64_t canonical_stamp = 0;
  LazyVector<Contraction> contractions;
  LazyVector<PolymerSGroup> polymer_sgroups;
  // Held once a perception has run (drawing, layout): most graphs of a document never need one.
  SparseValue<CoordinationCache> coordination;
  LazyVector<RingFill> ring_fills;
  LazyVector<Highlight> highlights;
  LazyVector<OrbitalRecord> orbitals;
  LazyMap<std::map<int32_t, std::string>> atom_numbers;
  LazyMap<std::map<int32_t, std::string>> label_family;
  LazyMap<std::map<int32_t, ChargeMark>> charge_marks;
  LazyMap<std::map<int32_t, uint8_t>> reaction_centers;
  LazyMap<std::map<int32_t, AtomQuery>> atom_queries;
  LazyMap<std::map<int32_t, BondQuery>> bond_queries;
  LazyMap<std::map<int32_t, uint8_t>> attachment_points;
  int32_t member = 0;
  LazyVector<RGroupRow> rgroup_rows;
  std::vector<AtomRecord> atoms;
  std::vector<BondRecord> bonds;
  std::vector<uint8_t> atom_live;
  std::vector<uint8_t> bond_live;
  int32_t atom_slot_count = 0;
  int32_t bond_slot_count = 0;
  int32_t live_atom_count = 0;
  int32_t live_bond_count = 0;
  int32_t next_atom_serial = 1;
  int32_t next_bond_serial = 1;
  AtomBondLists adjacency;
  LazyMap<std::unordered_map<int32_t, std::vector<int32_t>>> smiles_order;
  LazyMap<std::unordered_map<int32_t, uint32_t>> stereo_groups;
  std::vector<StereoElement> stereo_elements;

  // ---- value semantics ----------------------------------------------------
  MoleculeGraph() = default;
  MoleculeGraph(const MoleculeGraph&) = default;
  MoleculeGraph& operator=(const MoleculeGraph&) = default;
  // A moved-from graph is a valid empty graph (counts reset with the arrays).
  MoleculeGraph(MoleculeGraph&& other) noexcept;
  MoleculeGraph& operator=(MoleculeGraph&& other) noexcept;
  ~MoleculeGraph() = default;

  // Copy of every member except conformers and the coordination cache; not compacted.
  MoleculeGraph copy_structure() const;
  // The same copy made in `target`, whose storage it reuses (its conformers and
  // coordination cache are cleared).
  void copy_structure_to(MoleculeGraph& target) const;
  // Whether a structure copy of this graph and of `other` would be equal, member
  // for member (conformers and the coordination cache are not looked at).
  bool same_structure(const MoleculeGraph& other) const;

  // ---- atom and bond operations --------------------------------------------
  int32_t add_atom(int16_t elem, int16_t iso = 0, int8_t charge = 0, uint8_t radical = 0,
                   int8_t explicit_h = -1, uint8_t chirality = 0, bool aromatic = false,
                   float x = kNoCoord, float y = kNoCoord, float z = kNoCoord,
                   int32_t atom_map = 0);
  // A copy of `record` as a new live atom, with a serial of this graph.
  int32_t add_atom_record(const AtomRecord& record);
  int32_t add_bond(int32_t atom1, int32_t atom2, uint8_t order = 1, uint8_t bond_type = BT_SINGLE,
                   uint8_t stereo = BS_NONE, bool aromatic = false);
  void remove_atom(int32_t atom);
  void remove_bond(int32_t bond);

  bool is_atom_live(int32_t id) const {
    return id >= 0 && id < atom_slot_count && atom_live[size_t(id)] != 0;
  }
  bool is_bond_live(int32_t id) const {
    return id >= 0 && id < bond_slot_count && bond_live[size_t(id)] != 0;
  }
  LiveSlotView atom_slots() const { return {atom_live.data(), atom_slot_count}; }
  LiveSlotView bond_slots() const { return {bond_live.data(), bond_slot_count}; }

  std::vector<int32_t> incident_bonds(int32_t atom, bool include_hydrogen_bonds = false) const;
  std::vector<int32_t> neighbors(int32_t atom, bool include_hydrogen_bonds = false) const;
  int32_t other_atom(int32_t bond, int32_t atom) const;
  int32_t bond_between(int32_t a, int32_t b) const;
  std::vector<int32_t> connection_bonds() const;
  int32_t atom_by_serial(int32_t serial) const;
  int32_t bond_by_serial(int32_t serial) const;
  uint64_t topology_hash() const;
  void bounding_box(float& min_x, float& min_y, float& max_x, float& max_y) const;

  // ---- label side (which way a label's hydrogens go) -------------------------
  // Sum of the unit vectors from the atom to its bonded neighbours, hydrogen bonds
  // and bonds into contracted groups left out; not normalised. (0, 0) for a dead atom.
  void neighbor_direction_sum(int32_t atom, float& sum_x, float& sum_y) const;
  // The bonds leave mainly to the right, so hydrogens and the rest of a label go left.
  bool hydrogens_on_left(int32_t atom) const;

  // ---- valence model --------------------------------------------------------
  // Sum of live bond orders at an atom, dative and hydrogen bonds left out,
  // aromatic bonds counted 1.5.
  double bond_order_sum(int32_t atom) const;
  // Hydrogens of the atom that are not atoms of the graph (never negative).
  int implicit_hydrogens(int32_t atom) const;
  // Valences the atom leaves unfilled after its stated hydrogens and bond weights
  // (valence_model.h); unpaired electrons when explicit_h is set.
  int implicit_hydrogen_count(int32_t atom) const;
  // Bonds other than dative and hydrogen bonds (core/valence_limits.cpp).
  int covalent_degree(int32_t atom) const;
  // More bonds than the element allows at its charge (valence_for_charge); for an
  // aromatic atom, more ring-type bonds than ring_degree_limit.
  bool exceeds_valence(int32_t atom) const;
  // Appends the live hidden atoms of every contraction whose live head is listed.
  void add_contraction_members(std::vector<int32_t>& atoms) const;

  // ---- stereo records -------------------------------------------------------
  int add_stereo_element(const StereoElement& element);
  int find_stereo_element(uint8_t kind, int32_t a, int32_t b) const;
  void remove_stereo_element(int index);
  void set_stereo_element_config(int index, uint8_t config);
  bool is_stereo_element_valid(const StereoElement& element) const;
  bool find_cumulene_ends(int32_t centre, int32_t first, int32_t ends[2], int32_t inner[2]) const;
  int copy_stereo_elements_to(MoleculeGraph& target,
                              const std::unordered_map<int32_t, int32_t>& atom_map) const;

  void set_reference_order(int32_t atom, const std::vector<int32_t>& order);
  std::vector<int32_t> reference_order(int32_t atom) const;
  void set_stereo_group(int32_t atom, uint32_t packed);
  uint32_t stereo_group(int32_t atom) const;
  bool has_stereo_groups() const;
  void clear_atom_stereo(int32_t atom);

  int drop_impossible_parities();
  int clear_negative_atom_maps();
  int drop_stale_reference_orders();
  bool reference_order_matches_neighbours(int32_t atom) const;
  int bind_cumulene_hydrogen_refs();

  // ---- hydrogen folding, merging, record pruning ---------------------------
  // Folds plain hydrogen atoms into their heavy neighbour's hydrogen count,
  // keeping parities, stereo elements and direction marks; with restrict_to,
  // only hydrogens on the listed heavy atoms.
  void fold_explicit_hydrogens(const std::vector<int32_t>* restrict_to = nullptr);
  // Copies the source's live (or selected) atoms and the bonds among them into
  // this graph; returns old -> new atom ids.
  std::unordered_map<int32_t, int32_t> merge_from(
      const MoleculeGraph& source, const MergeOptions& options,
      std::unordered_map<int32_t, int32_t>* bond_map = nullptr);
  void prune_dead_queries();

  bool can_be_stereocentre(int32_t atom) const;
  bool bond_in_ring(int32_t a, int32_t b) const;
  bool bond_in_small_ring(int32_t a, int32_t b, int limit) const;

  // ---- drawing queries shared by every painter (graph_drawing.cpp) -------
  // Maps model (x, y) to the painter's output units.
  using PointMap = std::function<VecPt(float, float)>;
  using AtomPredicate = std::function<bool(int32_t)>;
  bool atom_hidden_by_contraction(int32_t atom) const;
  const Contraction* find_contraction(int32_t atom) const;
  bool bond_hidden_by_contraction(int32_t bond) const;
  bool bond_in_skip_set(int32_t bond) const;
  int charge_with_contraction(int32_t atom) const;
  bool bond_drawn_over(int32_t i, int32_t j) const;
  bool is_atom_cycle(const std::vector<int32_t>& atoms) const;
  bool depth_range(float& min_z, float& max_z) const;
  VecPt free_direction(int32_t atom) const;
  VecPt free_direction_nth(int32_t atom, int n) const;
  bool has_no_drawn_bonds(int32_t excluded_bond, int32_t atom, const AtomPredicate& claimed) const;
  bool terminal_bond_direction(int32_t excluded_bond, int32_t atom, const AtomPredicate& claimed,
                               const PointMap& map, VecPt& direction) const;
  int nh_vertical_side(int32_t atom, const Style& style) const;
  uint8_t reaction_center_mark(int32_t bond, const Style& style) const;
  uint64_t structural_hash() const;
  // ---- atom parity from wedges (core/wedge_parity.cpp) ----------------------
  // signs, when given with one entry per neighbour (-1, 0, +1), replace the bond marks.
  PerceivedParity perceive_atom_parity(int32_t atom, int32_t only_bond = -1,
                                       const std::vector<int>* signs = nullptr) const;
  bool store_perceived_parity(int32_t atom, const PerceivedParity& perceived);
  int reperceive_stored_parities();
  void reperceive_wedge_centre(int32_t bond);
  int wedge_code_for_parity(int32_t atom, int32_t bond) const;

  // ---- stereo element candidates (core/stereo_candidates.cpp) ---------------
  bool atom_has_pi_bond(int32_t atom) const;
  bool is_conjugable_atom(int32_t atom) const;
  bool is_conjugated_single_bond(int32_t a, int32_t b) const;
  std::vector<StereoCandidate> cumulene_candidates() const;
  void axis_candidates_at(int32_t atom, int32_t skip_bond,
                          std::vector<StereoCandidate>& list) const;
  std::vector<StereoCandidate> stereo_element_candidates() const;
  bool element_from_candidate(const StereoCandidate& candidate, StereoElement& element) const;
  bool bond_marks_element_end(int32_t atom, int32_t bond) const;
  std::vector<int> atom_equivalence_classes(const std::vector<int32_t>& ids) const;
  std::unordered_map<int32_t, int> atom_equivalence_class_map() const;
  std::vector<std::pair<int, int>> stereogenic_axes() const;
  std::vector<StereoElement> possible_stereo_elements() const;

  // ---- stereo element configuration from wedges (core/wedge_elements.cpp) ---
  bool wedge_marks_at_end(int32_t end, int32_t inner, std::vector<EndMark>& marks) const;
  bool ring_side_mark(int32_t end, int32_t inner, std::vector<EndMark>& marks) const;
  int mark_distance(int32_t start, MarkMode mode, int32_t end, int32_t inner) const;
  int config_from_end_marks(const StereoElement& element, const StereoCandidate& candidate,
                            int side, const std::vector<EndMark>& marks) const;
  int config_from_drawing(const StereoCandidate& candidate, const StereoElement& element) const;
  void perceive_stereo_elements_from_wedges();
  void perceive_missing_stereo();
  void drop_unsupported_elements(int32_t atom);
  void reperceive_elements_at_wedge(int32_t bond);

  // ---- stereo from 3D coordinates (core/stereo_from_3d.cpp) -----------------
  // Parities of wedged centres, axis and cumulene elements, then the parities of
  // the remaining stereocentres, all from the 3D coordinates.
  void perceive_stereo_from_3d();
  double reference_signed_volume(const std::vector<int32_t>& ids,
                                 const std::vector<Vec3>& positions, int32_t atom) const;
  double reference_volume_with_centre(const std::vector<int32_t>& ids,
                                      const std::vector<Vec3>& positions, int32_t atom) const;

  // ---- stereo element repair (core/stereo_repair.cpp) -----------------------
  int repair_stereo_elements(bool check, const std::unordered_set<int32_t>* skip_bonds,
                             bool force, bool retry);
  bool place_bold_ring_bond(const StereoCandidate& candidate, const StereoElement& element);
  bool has_unstored_drawn_axis() const;

 private:
  void reset_to_empty();
  bool cumulene_end_ok(int32_t end, int32_t chain, int32_t r, int32_t s) const;
};

// Valence expected of a ligand atom of that element and charge (no bond-order
// dependence: neutral P, S, Sn and their kin take their lowest usual valence).
int normal_valence(int element, int charge);

// Sign of a stored stereo-element config: 1 -> +1, 2 -> -1, else 0.
double stereo_config_sign(uint8_t config);

// Atoms taken by the walks of MoleculeGraph::bond_in_ring so far on the calling
// thread: tests watch that a pass over a large structure does not walk it once
// per bond.
uint64_t ring_walk_steps();

// While one lives on the calling thread, bond_in_ring of its graph reads the
// ring membership of one pass over the graph's blocks instead of walking for
// each call: for a pass that asks it of many bonds and changes no bond while it
// runs. Passes may nest, each answering for its own graph.
class RingMembershipPass {
 public:
  explicit RingMembershipPass(const MoleculeGraph& graph);
  ~RingMembershipPass();
  RingMembershipPass(const RingMembershipPass&) = delete;
  RingMembershipPass& operator=(const RingMembershipPass&) = delete;
  // The pass's answer for a bond of its graph joining a and b: 1 on a ring, 0
  // not, -1 when it has none (another graph, or no bond that is not a
  // hydrogen bond joins them).
  static int lookup(const MoleculeGraph& graph, int32_t a, int32_t b);

 private:
  const MoleculeGraph* graph_;
  std::vector<char> flags_;
  RingMembershipPass* outer_;
};

}  // namespace quorvane
