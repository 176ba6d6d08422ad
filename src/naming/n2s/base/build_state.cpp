// Build-state reads that structure building adds to the shared records: parse-tree
// lookups, per-atom flags, word summaries, queued valency and the fragments of an
// element.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/base/build_state.h"

namespace quorvane::naming {

// ---- PtNode reads used by structure building ------------------------------------

bool PtNode::has_next_non_hyphen_sibling() const { return next_sibling_skipping({"hyphen"}) != nullptr; }

namespace {
bool named_one_of(const PtNode& n, std::initializer_list<std::string_view> names) {
  for (std::string_view s : names)
    if (n.name == s) return true;
  return false;
}
// Matches are collected in document order, a parent before its children. The search goes on below
// a match, so nested matches are found too, but the starting node itself is not tested.
void collect_named_any(const PtNode& node, std::initializer_list<std::string_view> names, std::vector<PtNode*>& out) {
  for (const auto& c : node.children) {
    if (named_one_of(*c, names)) out.push_back(c.get());
    collect_named_any(*c, names, out);
  }
}
}  // namespace

std::vector<PtNode*> PtNode::descendants_named_any(std::initializer_list<std::string_view> names) const {
  std::vector<PtNode*> out;
  collect_named_any(*this, names, out);
  return out;
}

// Looks at direct children only, from the last one back; null when none is a group.
PtNode* PtNode::last_group_child() const {
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if ((*it)->name == "group") return it->get();
  return nullptr;
}

// ---- Frag ------------------------------------------------------------------------

void Frag::set_spare(int32_t atom, bool on) {
  if (atom < 0) return;
  if (size_t(atom) >= spare_valency.size()) {
    // Clearing a flag beyond the array needs no growth, because spare() reads a missing entry as
    // 0.
    if (!on) return;
    spare_valency.resize(size_t(atom) + 1, 0);
  }
  spare_valency[size_t(atom)] = on ? 1 : 0;
}

void Frag::add_proton(int32_t atom, int delta) {
  if (atom < 0) return;
  if (size_t(atom) >= proton_adjustment.size()) proton_adjustment.resize(size_t(atom) + 1, 0);
  // The sum is made as an int and narrowed to eight bits, so an atom's running total has to stay
  // within -128 to 127.
  proton_adjustment[size_t(atom)] = int8_t(proton_adjustment[size_t(atom)] + delta);
}

int Frag::total_charge() const {
  int sum = 0;
  for (int32_t a : graph.atom_slots()) sum += graph.atoms[size_t(a)].charge;
  return sum;
}

std::string Frag::sub_type() const { return token ? token->attribute_or("subType", "") : std::string(); }

bool Frag::has_atom_for_valency(int valency) const {
  return !next_suitable_atom(default_in_atom, 1, valency, true, false, nullptr).empty();
}

// ---- WordGroups --------------------------------------------------------------------

void WordGroups::take_out_atom(int i) {
  // The pair is copied, not referenced: both values are still needed while the list is edited.
  const auto [frag, index] = out_atoms[size_t(i)];
  frag->remove_out_atom_at(index);
  // Keeps this summary in step with the fragment's shortened list: after index 1 of 0, 1, 2 is
  // taken, the entry for 2 becomes 1. Other summaries naming the fragment are not renumbered.
  for (auto& e : out_atoms)
    if (e.first == frag && e.second > index) --e.second;
  out_atoms.erase(out_atoms.begin() + i);
}

void WordGroups::take_functional_atom(int i) {
  const auto [frag, atom] = functional_atoms[size_t(i)];
  // Functional atoms are held by atom id, not by position, so the remaining entries need no
  // renumbering.
  std::erase(frag->functional_atoms, atom);
  functional_atoms.erase(functional_atoms.begin() + i);
}

void WordGroups::append(const WordGroups& other) {
  for (Frag* f : other.frags)
    if (std::find(frags.begin(), frags.end(), f) == frags.end()) frags.push_back(f);
  // Only fragments are checked for duplicates; these entries are joined as they are, so both
  // summaries should not list the same one.
  out_atoms.insert(out_atoms.end(), other.out_atoms.begin(), other.out_atoms.end());
  functional_atoms.insert(functional_atoms.end(), other.functional_atoms.begin(), other.functional_atoms.end());
}

// ---- BuildState --------------------------------------------------------------------

Frag* BuildState::frag_of_or_throw(const PtNode* group) const {
  Frag* f = frag_of(group);
  if (!f) throw std::runtime_error("ZODEV Bug: group had no fragment: " + (group ? group->value : std::string()));
  return f;
}

int BuildState::bond_order_sum_with_pending(const Frag* f, int32_t atom) const {
  int sum = f->incoming_valency(atom);
  for (const InterFragmentBond& b : pending_bonds)
    if (b.ends_at(f, atom)) sum += b.order;
  return sum;
}

PromisedValency BuildState::queued_valency(const Frag* f) const {
  PromisedValency out;
  for (const InterFragmentBond& b : pending_bonds) {
    // Skipping these keeps empty entries out of the map: an atom without an entry has nothing
    // queued.
    if (b.order <= 0) continue;
    // Both ends are tested separately, so a queued double bond between atoms 3 and 5 of this
    // fragment adds 2 at each.
    if (b.frag_a == f) out[b.atom_a] += b.order;
    if (b.frag_b == f) out[b.atom_b] += b.order;
  }
  return out;
}

std::vector<Frag*> BuildState::fragments_under(const PtNode* element) const {
  std::vector<Frag*> out;
  if (element->name == "group")
    if (Frag* f = frag_of(element)) out.push_back(f);
  for (PtNode* g : element->descendants_named("group"))
    if (Frag* f = frag_of(g)) out.push_back(f);
  return out;
}

// Climbs from each fragment's token towards the root, so the token need not be a "group". Absorbed
// fragments are left out, and the result follows the order of `fragments`, not of the tree.
std::vector<Frag*> BuildState::fragments_of_element(const PtNode* element) const {
  std::vector<Frag*> out;
  for (Frag* f : fragments) {
    if (is_absorbed(f) || !f->token) continue;
    for (const PtNode* n = f->token; n; n = n->parent)
      if (n == element) {
        out.push_back(f);
        break;
      }
  }
  return out;
}

// Returns a reference to the thread's own flag, initially false. A value set through it lasts
// until that thread changes it, so a caller wanting it for one reading must put the old value
// back.
bool& constitution_only_reading() {
  thread_local bool on = false;
  return on;
}

}  // namespace quorvane::naming
