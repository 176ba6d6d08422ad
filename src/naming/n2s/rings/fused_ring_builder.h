// Building fused ring systems from fusion names (furo[3,2-b]pyridine,
// benzo[1,2-c:3,4-c']difuran): every component keeps its fragment until the end;
// fused atoms are mapped onto the parent atoms that stand for them, the fusion
// descriptors become ordered atom lists, and the merged system is numbered.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/parse_tree.h"

namespace quorvane::naming {

// ---- fusion context and atom fusion ------------------------------------------------------
struct AtomRef {
  Frag* frag = nullptr;
  int32_t atom = -1;
  auto operator<=>(const AtomRef&) const = default;
};

struct FusionContext {
  std::map<AtomRef, AtomRef> replacement;
  std::vector<AtomRef> atoms_to_remove;
  std::map<AtomRef, int32_t> extra_bonds;
};

// Makes a context current for the lifetime of the scope and restores the one
// that was current before, also when the build fails.
class FusionScope {
 public:
  explicit FusionScope(FusionContext& context);
  ~FusionScope();
  FusionScope(const FusionScope&) = delete;
  FusionScope& operator=(const FusionScope&) = delete;

 private:
  FusionContext* previous_;
};

struct FusionNeighbour {
  AtomRef atom;
  int32_t order = 1;
};

void fuse_atoms(BuildState& state, std::vector<AtomRef> children, std::vector<AtomRef> parents);
void remove_fused_atoms(BuildState& state);
int32_t fusion_bond_count(const BuildState& state, const Frag& frag, int32_t atom);
std::vector<FusionNeighbour> fusion_neighbours(const BuildState& state, const AtomRef& atom);
bool atoms_bonded(const Frag& frag, int32_t a, int32_t b);

// ---- descriptors and locant resolution ----------------------------------------------------
std::string fusion_descriptor_text(const PtNode& fusion);
std::pair<std::string, std::string> split_fusion_descriptor(const std::string& descriptor);
std::vector<std::string> split_multiplied_descriptor(const std::string& descriptor);
std::string strip_primes(const std::string& text);
int count_terminal_primes(const std::string& text);

void check_fusion_component(const Frag& frag);
void add_fusion_primes(Frag& frag, int count);
bool all_ring_atoms_alike(const Frag& frag);
std::vector<int32_t> ring_periphery(const Frag& frag);
std::vector<int32_t> atoms_for_locants(const Frag& frag, const std::vector<std::string>& locants, int expected);
// The parent's peripheral atoms in the order of its bond letters (a = first-second).
std::vector<int32_t> lettered_periphery(const Frag& parent);
// The letters over the parent's lettered periphery, found once by the caller.
std::vector<std::string> implicit_fusion_letters(const BuildState& state, const Frag& parent,
                                                 const std::vector<int32_t>& periphery, int count);
std::vector<std::string> implicit_fusion_locants(const BuildState& state, const Frag& child, int count);

void fuse_first_order(BuildState& state, const std::optional<std::string>& descriptor, Frag& child, Frag& parent);
// A fusion written without a descriptor, of one free monocycle onto another, names one
// compound only when every bond the two could share gives the same bicycle; else the
// name is refused. Benzo on a five-membered ring keeps the usual b-fusion reading
// ("benzofuran", "benzothiophene"; the c-fused isomers carry "iso").
void refuse_ambiguous_unlocanted_fusion(const BuildState& state, const Frag& child, const Frag& parent);
void fuse_by_locants(BuildState& state, Frag& child, Frag& parent, const std::vector<std::string>& child_locants,
                     const std::vector<std::string>& parent_locants);
void fuse_higher_order(BuildState& state, const std::string& descriptor, Frag& child, Frag& parent);

// ---- benzo components ---------------------------------------------------------------------
bool is_benzo_component(const PtNode* group);
void fuse_benzo_components(BuildState& state, std::vector<PtNode*>& run, std::vector<PtNode*>& fusions);
void place_benzo_heteroatoms(BuildState& state, PtNode* benzo, Frag& fused);
// Whether locants before the benzo component place every heteroatom of the ring it is
// fused to, or the ring's own Hantzsch-Widman prefixes were locanted.
bool benzo_heteroatoms_located(const BuildState& state, const PtNode* benzo, const PtNode* ring, const Frag& parent);
bool benzo_locants_for_heteroatoms(const std::vector<std::string>& locants, const PtNode* benzo);
bool locant_taken_by_later_part(const BuildState& state, const PtNode* start, const std::string& locant);

// ---- bracketed heteroatom locants ---------------------------------------------------------
// Places the heteroatoms of a monocyclic component at the plain locants of the
// bracket before it and drops the bracket; false when there is none.
bool relocate_bracketed_heteroatoms(BuildState& state, PtNode* group);

// ---- the builder ----------------------------------------------------------------------------
void build_fused_rings(BuildState& state, PtNode* element);
void build_fused_system(BuildState& state, const std::vector<PtNode*>& run, const std::vector<PtNode*>& fusions);
int fuse_multi_parent(BuildState& state, std::vector<Frag*> parents, const std::vector<PtNode*>& elements,
                      std::vector<Frag*>& components, std::map<int, Frag*>& scope);
void aromatise_cycloalkane_component(PtNode* group, Frag& frag);
std::pair<int, PtNode*> component_multiplier(const PtNode* group);
int value_attribute_int(const PtNode* node);

// ---- phane nomenclature ---------------------------------------------------------------------
struct SuperatomRecord {
  int node = 0;                       // the skeleton node it replaces, from 1
  std::vector<std::string> locants;   // attachment locants of the amplificant
  Frag* amplificant = nullptr;
};
std::vector<SuperatomRecord> parse_superatom_locants(std::string text, int node_count);
void collect_plain_numbers(const std::string& text, std::set<std::string>& out);
void warn_ambiguous_amplificant_locants(BuildState& state, const PtNode* element, const std::set<std::string>& ambiguous);
void build_phane_system(BuildState& state, PtNode* element);

// What component processing calls for each "substituent" or "root": its fusion
// components become one fused ring system; then its phane skeleton takes its
// amplificants.
void process_fused_ring_components(BuildState& state, PtNode* component);
void process_phane_nomenclature(BuildState& state, PtNode* component);

}  // namespace quorvane::naming
