// The frame every edit of the working structure runs in: the per-atom stereo is
// saved, one undo step is recorded, the graph changes, the chemistry the change
// may have disturbed (aromaticity, Kekulé positions, hand-set hydrogen counts,
// double-bond marks, group numbers) is brought up to date, and the saved stereo
// is carried over before the whole structure's stereo is re-checked.
//
// Operations take the working structure (a GraphWithStyle; the editor's is the
// head of AppState) and return results; they never throw for bad ids.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "chem/ring_cache.h"
#include "chem/sssr.h"
#include "core/graph_with_style.h"

namespace quorvane {

// The saved stereo of one atom.
struct AtomStereoRecord {
  int32_t atom = -1;
  uint8_t parity = 0;
  std::vector<int32_t> reference_order;
  uint32_t stereo_group = 0;
};

// Bond id -> the Kekulé order (1 or 2) a ring system was written with.
using KekuleOrderMap = std::map<int32_t, int>;

// ---- edit count -------------------------------------------------------------
// Counts an edit before it changes the structure (GraphWithStyle::revision).
inline void count_edit(GraphWithStyle& ed) { ++ed.revision; }

// ---- stereo snapshot --------------------------------------------------------
std::vector<AtomStereoRecord> snapshot_atom_stereo(const GraphWithStyle& ed);
void restore_atom_stereo(GraphWithStyle& ed, const std::vector<AtomStereoRecord>& records);

// Number of atoms whose wedges were inverted (and kept) because the drawing had
// come to show the opposite of their stored parity. Only wedge marks change.
int fix_inverted_wedges(MoleculeGraph& graph);

// Scope guard of an edit: on leaving, restores the saved stereo and re-checks
// the whole structure. The clean-up never throws.
class StereoEditGuard {
 public:
  explicit StereoEditGuard(GraphWithStyle& ed);
  ~StereoEditGuard();
  StereoEditGuard(const StereoEditGuard&) = delete;
  StereoEditGuard& operator=(const StereoEditGuard&) = delete;

 private:
  GraphWithStyle* ed_;
  std::vector<AtomStereoRecord> snapshot_;
};

// Scope guard of loads and the clean-up: on leaving, repairs inverted wedges and
// re-checks the stereo.
class WedgeRepairGuard {
 public:
  explicit WedgeRepairGuard(GraphWithStyle& ed);
  ~WedgeRepairGuard();
  WedgeRepairGuard(const WedgeRepairGuard&) = delete;
  WedgeRepairGuard& operator=(const WedgeRepairGuard&) = delete;

 private:
  GraphWithStyle* ed_;
};

// ---- post-edit helpers -------------------------------------------------------
// The record the structure's painter lends it (GraphWithStyle::rings), else
// local: edits perceive into it, so that the painter finds the rings of the
// edited graph current.
RingCache& edit_ring_record(GraphWithStyle& ed, RingCache& local);
// The Kekulé orders of the graph over the record's rings, computed only when the
// record holds none for the graph as it stands; kept in the record.
const std::map<int32_t, int>& edit_kekule_orders(const MoleculeGraph& graph, RingCache& record);
// Configuration marks of the free double bonds from their coordinates.
void refresh_double_bond_stereo(GraphWithStyle& ed);
// Re-perceives aromaticity; aromatic bonds drawn double stay double, bonds that
// stop being aromatic get Kekulé orders.
void refresh_aromaticity(GraphWithStyle& ed);
// Live aromatic bonds whose order byte is 2, in id order.
std::vector<int32_t> aromatic_double_bonds(const GraphWithStyle& ed);
// Writes the ring system around the atom in Kekulé form; the orders written.
KekuleOrderMap kekulize_ring_system_at(GraphWithStyle& ed, int32_t atom);
// The ring system is the atom and every ring reachable through rings sharing
// atoms. A double bond touching an excluded atom is written single.
void kekulize_ring_system(GraphWithStyle& ed, int32_t atom, const RingSet& rings,
                          const std::map<int32_t, int>& kekule, const std::set<int32_t>& exclude,
                          KekuleOrderMap* out);
// Bonds that are aromatic again get the Kekulé order they were written with.
void reapply_kekule_orders(GraphWithStyle& ed, const KekuleOrderMap& orders);
// Sum of the order bytes at the atom (hydrogen bonds left out, aromatic bonds 1).
float incident_order_sum(const GraphWithStyle& ed, int32_t atom);
// A hand-set hydrogen count falls by the growth of the order sum; it never
// becomes 0 this way (it turns automatic instead).
void adjust_explicit_hydrogens(GraphWithStyle& ed, int32_t atom, float old_sum);
// Each connected component takes its smallest non-zero group number.
void unify_component_groups(GraphWithStyle& ed);
// A wedge or hash starts at the atom on a bond other than skip_bond.
bool has_wedge_rooted_at(const MoleculeGraph& graph, int32_t atom, int32_t skip_bond);
// Equal as multisets.
bool same_members(std::vector<int32_t> a, std::vector<int32_t> b);

// ---- whole-structure operations ----------------------------------------------
void clear_structure(GraphWithStyle& ed);
// Coordinates the graph brings are kept when they are a usable 2D drawing
// (scaled to one bond length); otherwise it is laid out.
void load_graph_into_editor(GraphWithStyle& ed, MoleculeGraph&& graph);
// The same with a ring record of the graph (perceived by the caller, or empty),
// which the aromaticity and the layout reuse and leave current for it.
void load_graph_into_editor(GraphWithStyle& ed, MoleculeGraph&& graph, RingCache& rings);
// load_graph_into_editor in two steps, the first of which needs no editor (it may
// run on another thread): the graph's aromaticity and layout, then the graph
// into the editor with its undo snapshot and stereo upkeep, perceived no more.
void prepare_graph_for_editor(MoleculeGraph& graph, RingCache& rings);
void load_prepared_graph_into_editor(GraphWithStyle& ed, MoleculeGraph&& graph);
// Copies the source's live atoms and bonds at (scale x + dx, scale y + dy); no
// undo step (callers record one first). Returns old -> new atom ids.
std::unordered_map<int32_t, int32_t> merge_graph_into_editor(GraphWithStyle& ed,
                                                             const MoleculeGraph& source, float dx,
                                                             float dy, float scale);

}  // namespace quorvane
