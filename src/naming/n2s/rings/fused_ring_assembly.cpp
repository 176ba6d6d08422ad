// The fused-ring builder: the runs of fusion components among an element's groups,
// each fused onto its parent in the order and at the fusion level the name gives,
// multiplied parents included, merged into the base component and numbered; the
// base group then carries the whole fused name.
#include <cstdlib>
#include <set>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/rings/fused_ring_builder.h"
#include "naming/n2s/rings/fused_ring_numbering.h"

namespace quorvane::naming {
namespace {

bool holds(const std::string& text, char c) { return text.find(c) != std::string::npos; }

// A component without a fragment ends in a refusal of the name, so callers use the result without
// a null check.
Frag* component_frag(const BuildState& state, const PtNode* group) {
  Frag* f = state.frag_of(group);
  if (!f) throw_deferred_feature("fused ring: missing fragment for a component");
  return f;
}

// A level with no entry, or with a null one, is refused, so a prefix cannot be fused onto a
// component that was not recorded for its level.
Frag* in_scope(const std::map<int, Frag*>& scope, int level) {
  const auto it = scope.find(level);
  if (it == scope.end() || !it->second) throw_deferred_feature("fused ring: no component in scope to fuse onto");
  return it->second;
}

// `primes` has to be the count taken from the same letters: a larger number would wrap the
// unsigned length and leave the text uncut. "c'" with 1 gives "c".
std::string without_terminal_primes(const std::string& letters, int primes) {
  return letters.substr(0, letters.size() - size_t(primes));
}

}  // namespace

// A missing or unreadable value gives -1, which matches neither the 1 and 2 tested for
// unsaturators nor the "above 1" tested for multipliers, so callers need no separate error path.
int value_attribute_int(const PtNode* node) {
  const std::string* v = node->attribute("value");
  if (!v) return -1;
  try {
    return text_to_int(*v);
  } catch (const std::exception&) {
    return -1;
  }
}

// The multiplier has to stand directly before the group; a locant or a bracket in between means a
// count of 1. The node is returned only for a value above 1, so that callers can detach it from
// the tree.
std::pair<int, PtNode*> component_multiplier(const PtNode* group) {
  if (!group->parent || group->parent->index_of_child(group) <= 0) return {1, nullptr};
  PtNode* prev = group->previous_sibling();
  if (!prev || prev->name != "multiplier") return {1, nullptr};
  const int v = value_attribute_int(prev);
  return v > 1 ? std::make_pair(v, prev) : std::make_pair(1, static_cast<PtNode*>(nullptr));
}

// Makes an alkane-stem ring fully unsaturated when its ending locates nothing: no unsaturator, one
// of value 2 without a locant, or a 1 followed by such a 2. With another ending the tree and the
// fragment stay as they were.
void aromatise_cycloalkane_component(PtNode* group, Frag& frag) {
  std::vector<PtNode*> unsaturators;
  for (PtNode* n = group->next_sibling(); n && n->name == "unsaturator"; n = n->next_sibling()) unsaturators.push_back(n);
  bool aromatise = false;
  if (unsaturators.empty())
    aromatise = true;
  else if (unsaturators.size() == 1)
    aromatise = value_attribute_int(unsaturators[0]) == 2 && !unsaturators[0]->attribute("locant");
  else if (unsaturators.size() == 2)
    aromatise = value_attribute_int(unsaturators[0]) == 1 && value_attribute_int(unsaturators[1]) == 2 &&
                !unsaturators[1]->attribute("locant");
  if (!aromatise) return;
  // The nodes were collected first because detaching one during the sibling walk would cut the
  // walk short.
  for (PtNode* u : unsaturators) u->remove_from_parent();
  // The vector is indexed by atom slot and can be shorter than the slot count, so it is grown
  // before the writes.
  if (frag.spare_valency.size() < size_t(frag.graph.atom_slot_count))
    frag.spare_valency.resize(size_t(frag.graph.atom_slot_count), 0);
  for (int32_t a : frag.graph.atom_slots()) frag.spare_valency[size_t(a)] = 1;
}

// Works from the right end of `elements` while there are several parents, taking a bracket and its
// group per round, until one component joins them. Returns the index of the last element not
// consumed, or -1; a single parent at the start changes nothing. In benzo[1,2-c:3,4-c']difuran the
// parents are two furans, the one benzene takes both descriptors, and the result is -1.
int fuse_multi_parent(BuildState& state, std::vector<Frag*> parents, const std::vector<PtNode*>& elements,
                      std::vector<Frag*>& components, std::map<int, Frag*>& scope) {
  int r = int(elements.size()) - 1;
  if (r < 0 || parents.size() <= 1) return r;
  int total = 0;
  for (;;) {
    if (parents.size() == 1) {
      // The component that joined the parents is what later prefixes are fused onto, entered under
      // the number of components added so far.
      scope[total] = parents.front();
      return r;
    }
    PtNode* fusion = elements[size_t(r)];
    if (fusion->name != "fusion") throw_deferred_feature("fused ring: fusion bracket not found where fusion bracket expected");
    if (r < 1 || elements[size_t(r - 1)]->name != "group")
      throw_deferred_feature("fused ring: group not found where group expected");
    PtNode* group = elements[size_t(r - 1)];
    Frag* h = component_frag(state, group);
    // `total` counts the components of earlier rounds, so their locants and these differ in
    // primes. h is primed before it is copied, and copy i then gets i more.
    add_fusion_primes(*h, total);
    const auto [m, multiplier] = component_multiplier(group);
    if (multiplier) multiplier->remove_from_parent();
    std::vector<Frag*> level = {h};
    for (int i = 1; i < m; ++i) {
      Frag* copy = state.add_plain_fragment_copy(h);
      add_fusion_primes(*copy, i);
      level.push_back(copy);
    }
    total += m;
    // Either one component spans all the parents or there is one copy per parent; two copies on
    // three parents could not be paired.
    if (m > 1 && size_t(m) != parents.size())
      throw_deferred_feature("fused ring: mismatch between number of components and number of parents");
    const std::string text = fusion_descriptor_text(*fusion);
    const std::vector<std::string> descriptors = split_multiplied_descriptor(text);
    if (descriptors.empty()) throw_deferred_feature("fused ring: invalid fusion descriptor: " + text);
    if (descriptors.size() != parents.size())
      throw_deferred_feature("fused ring: number of locants disagrees with number of parents: " + text);
    for (size_t k = 0; k < descriptors.size(); ++k) {
      // A single component is fused onto one parent after the other, while copies pair off with
      // the parents. The count checks above keep both indexes in range.
      Frag* child = m < 2 ? h : level[k];
      Frag* parent = parents[k];
      const std::string& d = descriptors[k];
      if (holds(d, ':')) {
        fuse_higher_order(state, d, *child, *parent);
        continue;
      }
      const auto [locants, letters] = split_fusion_descriptor(d);
      std::string descriptor = d;
      if (!letters.empty()) {
        // Primes on the letters name the parent and must equal its index: in "1,2-c:3,4-c'" the
        // second descriptor has one prime and k is 1. They are cut off before the fusion, which
        // gets "3,4-c" and the parent itself.
        const int primes = count_terminal_primes(letters);
        const std::string plain = without_terminal_primes(letters, primes);
        descriptor = locants.empty() ? plain : locants + "-" + plain;
        if (primes != int(k)) throw_deferred_feature("fused ring: incorrect number of primes in fusion descriptor: " + descriptor);
      }
      fuse_first_order(state, descriptor, *child, *parent);
    }
    // The components just fused are the parents of the next group to the left, so a component
    // taken once ends the search for a common one.
    parents = level;
    components.insert(components.end(), level.begin(), level.end());
    r -= 2;
    if (r < 0) {
      if (parents.size() != 1) throw_deferred_feature("fused ring: incomplete multi-parent system");
      return r;
    }
  }
}

// `run` holds the groups from left to right with the base last, and `fusions[k]` is the bracket
// between run[k] and run[k + 1], or null. Prefixes are fused from right to left, because a prefix
// can be attached to the one after it.
void build_fused_system(BuildState& state, const std::vector<PtNode*>& run, const std::vector<PtNode*>& fusions) {
  FusionContext context;
  // The fusion calls take no context argument and work on the current one, so the guard has to
  // live until remove_fused_atoms has run.
  FusionScope scope_guard(context);
  const size_t n = run.size();
  PtNode* base_group = run.back();
  Frag* base = state.frag_of(base_group);
  if (!base) throw_deferred_feature("fused ring: missing fragment for the base component");
  check_fusion_component(*base);
  for (size_t k = 0; k + 1 < n; ++k) check_fusion_component(*component_frag(state, run[k]));

  // The name is put together before anything is fused, because multipliers leave the tree during
  // the fusion and brackets at the end.
  std::string name;
  for (size_t k = 0; k + 1 < n; ++k) {
    const auto [m, multiplier] = component_multiplier(run[k]);
    if (m > 1) name += multiplier->value;
    name += run[k]->value;
    if (fusions[k]) name += fusions[k]->value;
  }
  PtNode* base_prev = base_group->previous_sibling();
  const bool base_multiplied = base_prev && base_prev->name == "multiplier";
  if (base_multiplied) name += base_prev->value;
  name += base_group->value;

  // Prefixes and brackets in name order, without the base. A missing bracket leaves no gap, so two
  // groups can be neighbours here.
  std::vector<PtNode*> elements;
  for (size_t k = 0; k + 1 < n; ++k) {
    elements.push_back(run[k]);
    if (fusions[k]) elements.push_back(fusions[k]);
  }
  std::vector<Frag*> parents = {base};
  std::vector<Frag*> components;
  // Maps a nesting level to the component that a prefix at that level is fused onto; level 0 is
  // the base.
  std::map<int, Frag*> scope = {{0, base}};
  if (base_multiplied) {
    const int copies = text_to_int(base_prev->attribute_or("value", "1"));
    base_prev->remove_from_parent();
    // The copies are parents to fuse onto and also components, so that they are merged at the end;
    // the base itself starts as copy number 0 in `parents`.
    for (int i = 1; i < copies; ++i) {
      Frag* copy = state.add_plain_fragment_copy(base);
      parents.push_back(copy);
      components.push_back(copy);
    }
  }
  // `parents` is passed by value, so below it still lists the base and its copies, which the
  // primes on a bond letter index.
  int l = fuse_multi_parent(state, parents, elements, components, scope);
  if (l >= 0) {
    // A bracketed prefix already consumed took two elements. With four elements and l = 1 the
    // level is (4 - 1 - 1) / 2 = 1; with nothing consumed l is 3 and the level 0.
    int level = (int(elements.size()) - l - 1) / 2;
    while (l >= 0) {
      PtNode* fusion = nullptr;
      if (elements[size_t(l)]->name == "fusion") {
        fusion = elements[size_t(l)];
        --l;
      }
      if (l < 0 || elements[size_t(l)]->name != "group") throw_deferred_feature("fused ring: group not found where group expected");
      PtNode* group = elements[size_t(l)];
      Frag* c = component_frag(state, group);
      auto [m, multiplier] = component_multiplier(group);
      std::vector<std::string> descriptors;
      std::string text;
      if (fusion) {
        text = fusion_descriptor_text(*fusion);
        if (m == 1) {
          descriptors = {text};
        } else {
          descriptors = split_multiplied_descriptor(text);
          // A text that does not split is accepted only at the leftmost group: the component is
          // then taken once, and clearing the pointer keeps the multiplier in the tree.
          if (descriptors.empty()) {
            if (l != 0) throw_deferred_feature("fused ring: unexpected multiplier or incorrect fusion descriptor: " + text);
            descriptors = {text};
            m = 1;
            multiplier = nullptr;
          } else if (int(descriptors.size()) != m) {
            throw_deferred_feature("fused ring: multiplied fusion component descriptor count does not match the multiplier");
          }
        }
      }
      if (m > 1 && multiplier) multiplier->remove_from_parent();
      std::vector<Frag*> copies = {c};
      for (int i = 1; i < m; ++i) copies.push_back(state.add_fragment_copy(c, i));
      for (size_t i = 0; i < copies.size(); ++i) {
        Frag* copy = copies[i];
        components.push_back(copy);
        if (fusion && i < descriptors.size() && !holds(descriptors[i], ':')) {
          std::string d = descriptors[i];
          const std::vector<std::string> fields = split_string(d, ',');
          const int p = count_terminal_primes(fields.front());
          // A ring of like atoms needs no locants of its own. The primes cited for the parent run
          // one behind the level: "4,5" has p = 0 and fits level 1, while at level 2 it steps back
          // to 1. At level 0 the same text goes to the first-order branch.
          if (!holds(d, '-') && holds(d, ',') && all_ring_atoms_alike(*copy) && p != level) {
            // Only the parent's locants are cited: the child's fusion atoms are found.
            if (p + 1 != level) {
              if (p + 2 == level)
                --level;
              else
                throw_deferred_feature("fused ring: incorrect number of primes in fusion bracket: " + d);
            }
            add_fusion_primes(*copy, level);
            Frag* parent = in_scope(scope, level);
            const std::vector<int32_t> parent_atoms = atoms_for_locants(*parent, fields, -1);
            if (parent_atoms.size() < 2) throw_deferred_feature("fused ring: malformed fusion bracket (parent locants)");
            // Atoms in a row share one bond fewer than their number: two parent atoms ask for one
            // fusion bond, three for two.
            const std::vector<std::string> child_locants =
                implicit_fusion_locants(state, *copy, int(parent_atoms.size()) - 1);
            if (child_locants.empty())
              throw_deferred_feature("fused ring: could not find an implicit fusion bond on the attached component");
            fuse_by_locants(state, *copy, *parent, child_locants, fields);
          } else {
            auto [locants, letters] = split_fusion_descriptor(d);
            int primes = 0;
            if (!letters.empty()) {
              primes = count_terminal_primes(letters);
              const std::string plain = without_terminal_primes(letters, primes);
              d = locants.empty() ? plain : locants + "-" + plain;
            }
            if (primes >= int(parents.size())) throw_deferred_feature("fused ring: unexpected prime in fusion descriptor");
            // A lettered descriptor refers to the base or one of its copies, so the nesting starts
            // again and this component ends up at level 1.
            level = 0;
            fuse_first_order(state, d, *copy, *parents[size_t(primes)]);
          }
        } else if (fusion && i < descriptors.size()) {
          const std::string& d = descriptors[i];
          // Copy i carries i extra primes, which are taken off: "1',2':1,2" on the first copy
          // gives 1, and a second copy starting with 1'' gives 2 - 1 = 1. The result may be the
          // current level or one below it.
          const int p = count_terminal_primes(split_string(d, ',').front()) - int(i);
          if (p != level) {
            if (level == p + 1)
              --level;
            else
              throw_deferred_feature("fused ring: incorrect number of primes in fusion bracket: " + d);
          }
          // The descriptor cites the child's locants with their primes, so these are added before
          // the fusion looks them up.
          add_fusion_primes(*copy, level);
          fuse_higher_order(state, d, *copy, *in_scope(scope, level));
        } else {
          add_fusion_primes(*copy, level);
          Frag& onto = *in_scope(scope, level);
          // Without a descriptor the name must allow one product. The exception is a two-component
          // benzo name whose heteroatoms are located, since the locants decide where they end up.
          if (!(n == 2 && is_benzo_component(group) && benzo_heteroatoms_located(state, group, base_group, onto)))
            refuse_ambiguous_unlocanted_fusion(state, *copy, onto);
          fuse_first_order(state, std::nullopt, *copy, onto);
        }
      }
      ++level;
      // A multiplied component is not entered, as it offers no single parent to the next prefix.
      if (m == 1) scope[level] = c;
      --l;
    }
  }
  remove_fused_atoms(state);
  // These locants belong to the base component alone; number_fused_ring below numbers the whole
  // system.
  for (int32_t a : base->live_atom_list()) base->clear_locants_at(a);
  std::set<Frag*> merged;
  for (Frag* f : components) {
    // The set keeps a fragment listed twice from being merged twice, while the loop keeps the
    // order of fusion.
    if (f == base || !merged.insert(f).second) continue;
    state.merge_fragment_into(f, base, nullptr);
  }
  // The merged components are retired: their group elements leave the tree below.
  for (Frag* f : merged) state.remove_fragment(f);
  number_fused_ring(*base);
  // The base component's own NH is the system's only where the system needs
  // indicated hydrogen: indeno[1,2-c]pyrazole pairs fully, and its 2H (the
  // pyrazole's NH) would be a hydrogen more.
  base->fused_parent_needs_hydrogen = !mancude_parent_pairs_fully(*base);
  if (!base->fused_parent_needs_hydrogen) base->aromatic_hydrogen_atoms.clear();
  apply_retained_fused_numbering(name, *base);
  // Needs the final numbering and also the locant still in front of run[0], so it stands after the
  // numbering and before the groups are removed.
  if (n == 2 && !fusions[0] && is_benzo_component(run[0])) place_benzo_heteroatoms(state, run[0], *base);
  base_group->value = name;
  base_group->set_attribute("value", name);
  base_group->set_attribute("type", "ring");
  for (size_t k = 0; k + 1 < n; ++k) {
    if (fusions[k]) fusions[k]->remove_from_parent();
    run[k]->remove_from_parent();
  }
}

void build_fused_rings(BuildState& state, PtNode* element) {
  const std::vector<PtNode*> groups = element->children_named("group");
  // A multiplier before a parent ring with no fusion prefix and no multiplying
  // substituent in front of it multiplies nothing ("dinaphthalene",
  // "dibenzocycloheptene", "dicyclohexane", "diadamantane"): refused rather than
  // dropped. So is one before an amino acid ("diglycine", "diaminoadipic acid" read
  // as glycine and aminoadipic acid).
  if (element->name == "root" && !element->previous_sibling() && !groups.empty()) {
    const PtNode* g = groups.back();
    const PtNode* m = g->previous_sibling();
    if (m && m->name == "multiplier" && g->attribute_or("type", "") == "aminoAcid")
      throw_deferred_feature("a multiplier before an amino acid, with nothing for it to multiply");
    // Any ring: a retained one, a cyclic hydrocarbon stem (adamantane) or a chain
    // closed by "cyclo".
    const bool ring =
        g->attribute_or("type", "") == "ring" || g->attribute_or("subType", "") == "ring";
    if (m && m->name == "multiplier" && ring) {
      const PtNode* before = m->previous_sibling();
      while (before && (before->name == "fusion" || before->name == "locant")) before = before->previous_sibling();
      if (!before || before->name != "group")
        throw_deferred_feature("fused ring: a multiplier before a parent ring with no fusion prefix");
    }
  }
  if (groups.size() < 2) return;
  // This drops brackets that hold heteroatom locants, so it has to come before the runs are
  // collected, or they would be remembered as fusion descriptors.
  for (PtNode* g : groups)
    if (const Frag* f = state.frag_of(g); f && f->atom_count() <= 8) relocate_bracketed_heteroatoms(state, g);
  std::vector<std::vector<PtNode*>> runs = {{groups[0]}};
  std::vector<std::vector<PtNode*>> fusion_lists = {{}};
  for (size_t i = 1; i < groups.size(); ++i) {
    PtNode* g = groups[i];
    PtNode* e = g->previous_sibling();
    // A locant before benzo can place heteroatoms and does not separate it from the component
    // before.
    if (is_benzo_component(g) && e && e->name == "locant") e = e->previous_sibling();
    PtNode* remembered = nullptr;
    while (e && (e->name == "multiplier" || e->name == "fusion")) {
      // The walk goes backwards, so of several brackets the one nearest the previous group is
      // kept.
      if (e->name == "fusion") remembered = e;
      e = e->previous_sibling();
    }
    // Groups belong to one run when nothing but the nodes skipped above lies between them. A null
    // bracket is stored too, which keeps the list one shorter than its run.
    if (e == groups[i - 1] && g->attribute_or("subType", "") != "phane") {
      runs.back().push_back(g);
      fusion_lists.back().push_back(remembered);
    } else {
      runs.push_back({g});
      fusion_lists.push_back({});
    }
  }
  for (size_t r = 0; r < runs.size(); ++r) {
    std::vector<PtNode*>& run = runs[r];
    std::vector<PtNode*>& fusions = fusion_lists[r];
    if (run.size() < 2) continue;
    for (PtNode* g : run)
      if (g->attribute_or("subType", "") == "alkaneStem")
        if (Frag* f = state.frag_of(g)) aromatise_cycloalkane_component(g, *f);
    // The run can shrink to a single group here; build_fused_system then has nothing to fuse but
    // still numbers the ring.
    if (run.size() >= 3) fuse_benzo_components(state, run, fusions);
    build_fused_system(state, run, fusions);
  }
}

void process_fused_ring_components(BuildState& state, PtNode* component) { build_fused_rings(state, component); }

}  // namespace quorvane::naming
