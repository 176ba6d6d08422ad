// Ring bridges: bridge prefixes of fused ring systems (1,4-epoxynaphthalene,
// 9,10-ethanoanthracene) are built, attached across two ring atoms and numbered
// after the ring's highest locant.
#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {

// An unlocanted bridge spans two neighbouring atoms that can take it; where such
// pairs differ ("ethylenedioxythiophene": 2,3 or 3,4; "methylenedioxynaphthalene":
// 1,2 or 2,3) the name must give its locants. On benzene, cyclohexane or propane
// every pair is alike and the first one is meant.
void refuse_unlocanted_bridge_among_unlike_pairs(const Frag& t) {
  std::vector<int32_t> open = t.next_suitable_atom(t.first_atom_id(), 1, 1, true, false, nullptr);
  // Sorted and stripped of repeats because the binary search below needs order, and an atom listed
  // twice would add its pairs twice.
  std::sort(open.begin(), open.end());
  open.erase(std::unique(open.begin(), open.end()), open.end());
  std::vector<std::pair<int32_t, int32_t>> pairs;
  // Each bond is taken once, from its lower-numbered atom, and counts only when both ends are
  // open.
  for (int32_t x : open)
    for (int32_t y : t.live_neighbours(x))
      if (y > x && std::binary_search(open.begin(), open.end(), y)) pairs.emplace_back(x, y);
  if (pairs.size() < 2) return;
  const SubstitutionEquivalence eq(t, open);
  std::set<std::pair<uint64_t, uint64_t>> kinds;
  // The two classes are put in order first, so a bond is the same kind whichever end it is read
  // from: (5,7) and (7,5) are one entry.
  for (const auto& [x, y] : pairs) kinds.insert(std::minmax(eq.classes.at(x), eq.classes.at(y)));
  if (kinds.size() > 1)
    throw_deferred_feature("an unlocanted bridge prefix where neighbouring positions differ (the name must give its "
                           "locants)");
}

// Joins the first two out-atoms of b to t, using both up, and returns the two atoms of t in that
// order. An out-atom's own locant decides its target; a serves only when the first has none. b
// remains a separate fragment, which the caller merges into t.
std::pair<int32_t, int32_t> form_bridge(BuildState& state, Frag& b, Frag& t, int32_t a) {
  const std::vector<int32_t> l = t.live_atom_list();
  if (l.size() == 1) throw std::runtime_error("Epoxides must be formed between two different atoms");
  if (b.out_atoms.size() < 2) throw std::runtime_error("Ring bridge fragment did not have two attachment points");
  const OutAtom first = b.out_atoms[0];
  if (!first.locant.empty()) a = t.atom_position_by_locant_or_throw(first.locant);
  // The out-atom was copied beforehand because removing it moves the second one to index 0, where
  // the code below reads it.
  b.remove_out_atom_at(0);
  state.add_bond(&b, first.atom, &t, a, first.valency);
  int32_t second_target = -1;
  if (!b.out_atoms[0].locant.empty()) {
    second_target = t.atom_position_by_locant_or_throw(b.out_atoms[0].locant);
  } else {
    const auto at = std::find(l.begin(), l.end(), a);
    int32_t preferred = l.back();
    // The search for the second end starts at the live atom listed after a, or before it when a is
    // last: among atoms 4, 5 and 6, a = 5 starts at 6 and a = 6 starts at 5.
    if (at != l.end()) preferred = at + 1 != l.end() ? *(at + 1) : *(at - 1);
    std::vector<int32_t> candidates = t.next_suitable_atom(preferred, 1, 1, true, false, nullptr);
    // The search may return a itself, which would put both ends of the bridge on one ring atom.
    std::erase(candidates, a);
    if (candidates.empty()) throw std::runtime_error("Unable to find suitable atom to form bridge");
    // Several candidates give only a warning, and the first is used.
    if (candidates.size() > 1) state.warnings.push_back("Addition of bridge to fragment");
    second_target = candidates.front();
  }
  const OutAtom second = b.out_atoms[0];
  b.remove_out_atom_at(0);
  // A one-atom bridge such as epoxy has the same atom at both ends, so equal targets would bond it
  // twice to one ring atom.
  if (first.atom == second.atom && second_target == a)
    throw std::runtime_error("Epoxides must be formed between two different atoms");
  auto spare = [](const Frag& f, int32_t x) { return size_t(x) < f.spare_valency.size() && f.spare_valency[size_t(x)]; };
  // The closing bond is double only when the bridge atom has spare valency and the ring atom has
  // none; otherwise the out-atom's own valency sets the order. An atom beyond the end of the spare
  // list counts as having none.
  const int order = spare(b, second.atom) && !spare(t, second_target) ? 2 : second.valency;
  state.add_bond(&b, second.atom, &t, second_target, order);
  for (int32_t x : b.live_atom_list())
    if (size_t(x) < b.in_ring.size()) b.in_ring[size_t(x)] = 0;
  return {a, second_target};
}

// The leading number of an atom's first locant, if the whole locant is digits, at most one
// lower-case letter, then apostrophes: 4a' gives 4, while N, 4ab and an empty locant give 0.
int numeric_locant_value(const Frag& f, int32_t atom) {
  const std::string l = f.first_locant_at(atom);
  size_t i = 0;
  while (i < l.size() && std::isdigit(static_cast<unsigned char>(l[i]))) ++i;
  if (i == 0) return 0;
  size_t j = i;
  if (j < l.size() && l[j] >= 'a' && l[j] <= 'z') ++j;
  while (j < l.size() && l[j] == '\'') ++j;
  return j == l.size() ? text_to_int(l.substr(0, i)) : 0;
}

// All bridges are built and merged before any is numbered, because the numbering order depends on
// the bridgeheads of the whole set. The multiplier and locant tokens used here, and the bridge
// tokens themselves, are removed from the tree.
void process_ring_bridges(BuildState& state, PtNode* c) {
  const std::vector<PtNode*> bridges = c->children_named("fusedRingBridge");
  if (bridges.empty()) return;
  PtNode* group = nullptr;
  for (PtNode* s = bridges.back()->next_sibling(); s && !group; s = s->next_sibling())
    if (s->name == "group") group = s;
  if (!group) throw std::runtime_error("Unable to find group for ring bridge to apply to");
  Frag* r = state.frag_of(group);
  if (!r) throw std::runtime_error("ZODEV Bug: ring bridge group had no fragment");
  // Atom 7a of these rings gives up its second label 8, so that the search for the first free
  // number below does not find 8 taken.
  if (group->value == "pyrrolizin" || group->value == "pyrrolizidin" || group->value == "pyrroliz")
    r->remove_locant(r->atom_position_by_locant_or_throw("7a"), "8");
  struct Record {
    std::vector<int32_t> atoms;
    int32_t first = -1, second = -1;
  };
  std::vector<Record> records;
  for (PtNode* b : bridges) {
    int copies = 1;
    std::vector<std::pair<std::string, std::string>> pairs;
    PtNode* p = b->previous_sibling();
    if (p && p->name == "multiplier") {
      copies = leading_number(p->attribute_or("value", ""));
      PtNode* before = p->previous_sibling();
      p->remove_from_parent();
      if (before && before->name == "colonOrSemiColonDelimitedLocant") {
        std::string text = before->value;
        if (!text.empty() && text[0] == '-') text.erase(0, 1);
        const std::vector<std::string> parts = split_string(text, ':');
        // Each copy needs its own pair: "1,4:5,8" with a multiplier of 2 gives (1,4) and (5,8).
        if (int(parts.size()) != copies)
          throw std::runtime_error("Mismatch between locant and multiplier counts (" + std::to_string(parts.size()) +
                                   " and " + std::to_string(copies) + "): " + before->value);
        for (const std::string& part : parts) {
          const std::vector<std::string> two = split_string(part, ',');
          if (two.size() != 2) throw std::runtime_error("Expected two locants per bridge, but was: " + before->value);
          pairs.emplace_back(two[0], two[1]);
        }
        before->remove_from_parent();
      }
    } else if (p && p->name == "locant") {
      const std::vector<std::string> two = split_string(p->value, ',');
      // A locant that does not split into exactly two stays in the tree, and the bridge is then
      // placed as an unlocanted one.
      if (two.size() == 2) {
        pairs.emplace_back(two[0], two[1]);
        p->remove_from_parent();
      }
    }
    for (int i = 0; i < copies; ++i) {
      Frag* f = state.build_smiles_fragment(b->attribute_or("value", ""), b, "none");
      std::pair<int32_t, int32_t> heads;
      // The pairs are either absent or one per copy, so indexing them by copy below stays in
      // range.
      if (pairs.empty()) {
        const int32_t preferred = r->default_in_atom >= 0 ? r->default_in_atom : r->first_atom_id();
        const std::vector<int32_t> found = r->next_suitable_atom(preferred, 1, 1, false, false, nullptr);
        if (found.empty()) throw std::runtime_error("Unable to find suitable atom to form bridge");
        if (found.size() > 1) state.warnings.push_back("Addition of bridge to: " + group->value);
        heads = form_bridge(state, *f, *r, found.front());
      } else {
        if (f->out_atoms.size() < 2) throw std::runtime_error("Ring bridge fragment did not have two attachment points");
        f->out_atoms[0].locant = pairs[size_t(i)].first;
        f->out_atoms[1].locant = pairs[size_t(i)].second;
        heads = form_bridge(state, *f, *r, r->default_in_atom >= 0 ? r->default_in_atom : r->first_atom_id());
      }
      // Whatever the merge appends past this size belongs to the bridge, which is how its atoms
      // are told from the ring's.
      const size_t before = r->atoms.size();
      state.merge_fragment_into(f, r, nullptr);
      Record rec{{}, heads.first, heads.second};
      for (size_t k = before; k < r->atoms.size(); ++k)
        if (r->graph.is_atom_live(r->atoms[k])) rec.atoms.push_back(r->atoms[k]);
      records.push_back(rec);
    }
    b->remove_from_parent();
  }
  // The first unused whole number, so letter locants do not count: a ring numbered 1 to 8 with 4a
  // and 8a starts its bridges at 9.
  int n = 1;
  while (r->atom_position_by_locant(std::to_string(n)) >= 0) ++n;
  // Bridges on higher-numbered bridgeheads are numbered first, and ties keep the order of the
  // name: for 1,4:5,8 the 5,8 bridge (8) goes before the 1,4 bridge (4).
  std::stable_sort(records.begin(), records.end(), [&](const Record& x, const Record& y) {
    return std::max(numeric_locant_value(*r, x.first), numeric_locant_value(*r, x.second)) >
           std::max(numeric_locant_value(*r, y.first), numeric_locant_value(*r, y.second));
  });
  for (const Record& rec : records) {
    std::vector<int32_t> atoms = rec.atoms;
    // Numbering starts from the end at the higher bridgehead. With heads 9 and 10 the list is
    // reversed, so the atom listed last gets the first free number; heads of equal value are
    // reversed too.
    if (!(numeric_locant_value(*r, rec.second) < numeric_locant_value(*r, rec.first)))
      std::reverse(atoms.begin(), atoms.end());
    for (int32_t a : atoms) r->add_locant(a, std::to_string(n++));
  }
}

}  // namespace quorvane::naming
