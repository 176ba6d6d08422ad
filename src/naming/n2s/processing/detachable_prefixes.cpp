// Prefixes alphabetised among the substituents that belong to a later component:
// hydro, subtractive and ring-bridge prefixes leave their group-less substituent;
// multiplied unsaturators, suffixes and replacement prefixes become one element per
// unit; a bare deoxy before a nucleoside removes its 2' oxygen, a bare dideoxy its
// 2' and 3' oxygens.
#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {
namespace {

// Rewrites the tree so that prefixes stand in the component they act on, one element per unit, and
// then carries out the deoxy prefixes of nucleosides. The three detachable steps return false when
// the substituent has no prefix of their kind; otherwise they choose a target among the following
// siblings, move the content there and remove the substituent, or throw. Multiplier expansion
// writes the locant and multiplied attributes, and the nucleoside step reads both from the
// prefixes standing directly before the group. Prefixes must therefore have been moved and
// expanded before that step runs.
PtNode* group_child(const PtNode* e) {
  const std::vector<PtNode*> g = e->children_named("group");
  return g.empty() ? nullptr : g.front();
}

// Moves the prefix substituent's content to the target group's component.
void move_to_target(PtNode* s, PtNode* target_group, std::initializer_list<std::string_view> accepted,
                    const std::string& unexpected) {
  // Both branches walk the children from the back and insert each at index 0, which keeps their
  // order and leaves the lower indices valid after a detach. When the target is in the next
  // component, everything but hyphens goes there, whatever its name.
  PtNode* t = target_group->parent;
  PtNode* n = s->next_sibling();
  if (t == n) {
    for (int i = int(s->children.size()) - 1; i >= 0; --i)
      if (s->children[size_t(i)]->name != "hyphen") n->insert_child(0, s->detach_child(size_t(i)));
  } else {
    // For a target further on, only accepted names go to it, while a stereo descriptor goes to the
    // next component. Since the walk runs backwards, accepted terms must stand after the
    // descriptor: with stereoChemistry then hydro, the hydro reaches the target, but a hydro left
    // of the descriptor throws.
    bool accepting = true;
    for (int i = int(s->children.size()) - 1; i >= 0; --i) {
      PtNode* c = s->children[size_t(i)].get();
      if (c->name == "hyphen") continue;
      const bool is_accepted = std::find(accepted.begin(), accepted.end(), c->name) != accepted.end();
      if (accepting && is_accepted) {
        t->insert_child(0, s->detach_child(size_t(i)));
      } else if (c->name == "stereoChemistry") {
        n->insert_child(0, s->detach_child(size_t(i)));
        accepting = false;
      } else {
        throw std::runtime_error(unexpected + c->value);
      }
    }
  }
  // Only hyphens are left in the substituent by now. The callers return without reading it again,
  // and new code after the call must not use it either.
  s->remove_from_parent();
}

}  // namespace

PtNode* first_group_child(const PtNode* e) { return group_child(e); }

bool group_has_ring_atom(BuildState& state, const PtNode* group) {
  const Frag* f = group ? state.frag_of(group) : nullptr;
  if (!f) return false;
  // The ring flags may be fewer than the atom ids, so an atom beyond their end counts as not in a
  // ring.
  for (int32_t a : f->live_atom_list())
    if (size_t(a) < f->in_ring.size() && f->in_ring[size_t(a)]) return true;
  return false;
}

bool process_detachable_hydro(BuildState& state, PtNode* s) {
  const std::vector<PtNode*> hydros = s->children_named("hydro");
  if (hydros.empty()) return false;
  PtNode* n = s->next_sibling();
  if (!n) throw std::runtime_error("Cannot find ring for hydro substituent to apply to");
  PtNode* target = nullptr;
  PtNode* h = group_child(n);
  if (h && group_has_ring_atom(state, h)) {
    // The next component's ring takes the prefix if a single locant, one without a comma, precedes
    // the first hydro, or if the ring has no locant of its own in front.
    const PtNode* before = hydros.front()->previous_sibling();
    const PtNode* own = h->previous_sibling_named("locant");
    bool take = before && before->name == "locant" && before->value.find(',') == std::string::npos;
    take = take || !own;
    // A ring with its own locant still qualifies when that locant is one the ring's name expects
    // in front of it, as it then does not place the ring on something else.
    if (!take && own && h->attribute("frontLocantsExpected")) {
      const std::vector<std::string> expected = split_at_commas(*h->attribute("frontLocantsExpected"));
      take = std::find(expected.begin(), expected.end(), own->value) != expected.end();
    }
    // Benzo counts as a ring in its own right only when no fusion element follows it.
    if (!take && h->attribute_or("subType", "") == "fusionRing" && (h->value == "benzo" || h->value == "benz")) {
      const PtNode* next = h->next_sibling();
      take = !next || next->name != "fusion";
    }
    if (take) target = h;
  }
  // Otherwise the last ring after the substituent is taken, searching from the end of the parent
  // back. This can come round to the next component again when it holds the only ring.
  if (!target) {
    PtNode* p = s->parent;
    for (int i = int(p->children.size()) - 1; i >= 0 && p->children[size_t(i)].get() != s; --i) {
      PtNode* g = group_child(p->children[size_t(i)].get());
      if (g && group_has_ring_atom(state, g)) {
        target = g;
        break;
      }
    }
  }
  if (!target) throw std::runtime_error("Cannot find ring for hydro substituent to apply to");
  // A label before the hydro prefixes ("(2H8)tetrahydrofuran") is the ring's.
  move_to_target(s, target, {"hydro", "isotopeSpecification"}, "Unexpected term found before detachable hydro prefix: ");
  return true;
}

// Biochemical, carbohydrate and amino acid groups come before all others. The first of them
// without a locant in front wins at once; failing that, the last one with a locant, and only then
// the last ordinary group. For an ordinary group, a locanted sugar and another ordinary group in
// turn, the sugar is chosen.
PtNode* find_subtractive_prefix_target(PtNode* s) {
  PtNode* special = nullptr;
  PtNode* ordinary = nullptr;
  for (PtNode* c = s->next_sibling(); c; c = c->next_sibling()) {
    PtNode* g = group_child(c);
    if (!g) continue;
    const std::string type = g->attribute_or("type", "");
    if (g->attribute_or("subType", "") == "biochemical" || type == "carbohydrate" || type == "aminoAcid") {
      if (!g->previous_sibling_named("locant")) return g;
      special = g;
    } else {
      ordinary = g;
    }
  }
  return special ? special : ordinary;
}

bool process_detachable_subtractive_prefix(PtNode* s) {
  const std::vector<PtNode*> prefixes = s->children_named("subtractivePrefix");
  if (prefixes.empty()) return false;
  PtNode* target = s->next_sibling() ? find_subtractive_prefix_target(s) : nullptr;
  if (!target) throw std::runtime_error("Unable to find group for: " + prefixes.front()->value + " to apply to!");
  move_to_target(s, target, {"subtractivePrefix"}, "Unexpected term found before detachable substractive prefix: ");
  return true;
}

bool process_detachable_ring_bridge(BuildState& state, PtNode* s) {
  const std::vector<PtNode*> bridges = s->children_named("fusedRingBridge");
  if (bridges.empty()) return false;
  const std::string missing = "Unable to find group for: " + bridges.front()->value + " to apply to!";
  PtNode* n = s->next_sibling();
  if (!n) throw std::runtime_error(missing);
  PtNode* target = nullptr;
  // Holds the latest group passed over, whether a ring with a locant in front or no ring at all,
  // and serves only when no ring without a locant is found.
  PtNode* remembered = nullptr;
  for (PtNode* c = n; c && !target; c = c->next_sibling()) {
    PtNode* g = group_child(c);
    if (!g) continue;
    if (group_has_ring_atom(state, g) && !g->previous_sibling_named("locant")) target = g;
    else remembered = g;
  }
  if (!target) target = remembered;
  if (!target) throw std::runtime_error(missing);
  // Locants are on the accepted list here, so a bridge keeps its own positions when it moves past
  // other components.
  move_to_target(s, target, {"fusedRingBridge", "colonOrSemiColonDelimitedLocant", "locant"},
                 "Unexpected term found before detachable ring bridge: ");
  return true;
}

void expand_multiplied_elements(PtNode* component) {
  for (PtNode* m : component->children_named("multiplier")) {
    PtNode* p = m->previous_sibling();
    std::vector<std::string> locants;
    bool have_locants = false;
    if (p && p->name == "locant") {
      locants = split_at_commas(p->value);
      have_locants = true;
    } else if (p && p->name == "colonOrSemiColonDelimitedLocant") {
      // Here each unit may have several positions: "2,3:5,6" gives the two units "2,3" and "5,6".
      locants = split_string(strip_trailing_hyphen(p->value), ':');
      have_locants = true;
    }
    PtNode* t = m->next_sibling();
    if (!t) continue;
    const std::string& name = t->name;
    // A heteroatom is not repeated when its multiplier is of type group. Multipliers before other
    // elements stay in the tree untouched.
    const bool multipliable = name == "unsaturator" || name == "suffix" || name == "subtractivePrefix" ||
                              name == "hydro" || (name == "heteroatom" && m->attribute_or("type", "") != "group");
    if (!multipliable) continue;
    const int n = int_attribute(*m, "value");
    // Set before cloning so that the copies have it too; apply_nucleoside_deoxy uses it to
    // recognise a dideoxy.
    if (n > 1) t->set_attribute("multiplied", "multiplied");
    // Locants are handed out only if there is exactly one per unit. Otherwise the locant element
    // stays in the tree and the units get none from it.
    const bool placed = have_locants && int(locants.size()) == n;
    // Each copy goes in straight after the original, so counting down gives reading order. For
    // locants 2,3,4 the copy for 4 is inserted first, then the one for 3 before it, and the
    // original takes 2.
    for (int k = n - 1; k >= 1; --k) {
      std::unique_ptr<PtNode> copy = t->clone();
      if (placed) copy->set_attribute("locant", locants[size_t(k)]);
      t->insert_after(std::move(copy));
    }
    m->remove_from_parent();
    if (placed) {
      t->set_attribute("locant", locants[0]);
      p->remove_from_parent();
    }
  }
}

void apply_deoxy_at_locant(BuildState& state, Frag& f, int element, const std::string& locant) {
  const int32_t x = f.atom_position_by_locant_or_throw(locant);
  // The atom to go is a terminal neighbour of the located atom, not the located atom itself; if
  // there are several, the first is taken.
  const std::vector<int32_t> t = f.terminal_atoms_of_element(f.graph.neighbors(x), element);
  if (t.empty())
    throw std::runtime_error("Unable to find terminal atom of type: " + element_symbol(element) + " at locant " + locant +
                             " for subtractive nomenclature");
  const int32_t a = t.front();
  const int z = f.graph.atoms[size_t(a)].elem;
  const auto it = std::find(f.functional_atoms.begin(), f.functional_atoms.end(), a);
  // An oxygen, sulfur, selenium or tellurium that was a functional atom gives up that entry and
  // its neighbour is recorded instead. This comes before the removal because the neighbour is
  // found through the bond that the removal takes away.
  if ((z == 8 || z == 16 || z == 34 || z == 52) && it != f.functional_atoms.end()) {
    f.functional_atoms.erase(it);
    const std::vector<int32_t> nbrs = f.graph.neighbors(a);
    if (!nbrs.empty()) f.add_unique_index(nbrs.front());
  }
  state.remove_terminal_atom(&f, a);
}

namespace {

// The nucleoside stems a bare deoxy may stand before; thymidine is the 2'-deoxy
// nucleoside already.
struct NucleosideStem {
  std::string_view stem;
  bool two_prime_deoxy;
};
constexpr NucleosideStem kNucleosideStems[] = {{"adenosin", false}, {"cytidin", false}, {"guanosin", false},
                                               {"inosin", false},   {"uridin", false},  {"xanthosin", false},
                                               {"thymidin", true}};

// One final e is dropped, so "adenosine" and "adenosin" both match; the rest must equal a stem
// exactly. Other names give null, and the caller then leaves the group alone.
const NucleosideStem* nucleoside_stem(std::string_view text) {
  if (!text.empty() && text.back() == 'e') text.remove_suffix(1);
  for (const NucleosideStem& n : kNucleosideStems)
    if (n.stem == text) return &n;
  return nullptr;
}

bool is_deoxy(const PtNode* d) {
  return d->name == "subtractivePrefix" && d->attribute_or("type", "") == "deoxy" && d->attribute_or("value", "") == "O";
}

// The subtractive prefixes straight before the group, in reading order.
std::vector<PtNode*> subtractive_run(PtNode* g) {
  std::vector<PtNode*> run;
  // Any other element, a hyphen included, ends the run.
  for (PtNode* d = g->previous_sibling(); d && d->name == "subtractivePrefix"; d = d->previous_sibling())
    run.insert(run.begin(), d);
  return run;
}

}  // namespace

// A bare deoxy before a nucleoside is 2'-deoxy, a bare dideoxy 2',3'-dideoxy
// (2',3'-dideoxycytidine); on thymidine the 2' oxygen is gone already, so a deoxy
// there at 2', locanted or not, only says so (deoxythymidine is thymidine).
void apply_nucleoside_deoxy(BuildState& state, const std::vector<PtNode*>& groups) {
  for (PtNode* g : groups) {
    const NucleosideStem* n = nucleoside_stem(g->value);
    Frag* f = n ? state.frag_of(g) : nullptr;
    if (!f) continue;
    std::vector<PtNode*> run = subtractive_run(g);
    if (n->two_prime_deoxy)
      for (PtNode* d : run)
        if (is_deoxy(d) && d->attribute_or("locant", "") == "2'") d->remove_from_parent();
    // Read again because the loop above may have removed elements that the old list still points
    // to.
    run = subtractive_run(g);
    const auto bare = [](const PtNode* d) { return is_deoxy(d) && !d->attribute("locant"); };
    std::vector<std::string> locants;
    // The multiplied mark separates a dideoxy from two deoxy prefixes written one by one. Those,
    // and prefixes with a locant, stay in the tree: in 2',3'-dideoxythymidine the 2' unit is
    // dropped above and the 3' unit is left as it is.
    if (run.size() == 1 && bare(run[0]))
      locants = {"2'"};
    else if (run.size() == 2 && bare(run[0]) && bare(run[1]) && run[0]->attribute("multiplied"))
      locants = {"2'", "3'"};
    else
      continue;
    // Element 8 is oxygen. For a bare dideoxy on thymidine only the 3' oxygen is removed, since
    // looking for one at 2' would throw.
    for (const std::string& l : locants)
      if (!(n->two_prime_deoxy && l == "2'")) apply_deoxy_at_locant(state, *f, 8, l);
    // The prefixes have now taken effect, so they leave the tree and cannot be applied twice.
    for (PtNode* d : run) d->remove_from_parent();
  }
}

}  // namespace quorvane::naming
