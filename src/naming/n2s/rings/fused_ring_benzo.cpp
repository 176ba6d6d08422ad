// Benzo components without a descriptor of their own: in a name of three or more
// components the benzene ring and the component after it become one component
// first; a locant written before "benzo" can place the heteroatoms of the result.
#include <cctype>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/rings/fused_ring_builder.h"
#include "naming/n2s/rings/fused_ring_numbering.h"

namespace quorvane::naming {

bool is_benzo_component(const PtNode* group) {
  return (group->value == "benz" || group->value == "benzo") && group->attribute_or("subType", "") == "fusionRing";
}

// Goes from right to left, so run[a + 1] has already taken in a benzo that followed it, and
// erasing at a leaves the lower indexes valid. The last group, the base, is not tested itself.
void fuse_benzo_components(BuildState& state, std::vector<PtNode*>& run, std::vector<PtNode*>& fusions) {
  for (int a = int(run.size()) - 2; a >= 0; --a) {
    PtNode* g = run[size_t(a)];
    if (!is_benzo_component(g)) continue;
    // A benzo with its own bracket, or with a multiplier as tested next, stays in the run for
    // build_fused_system.
    if (const PtNode* next = g->next_sibling(); next && next->name == "fusion") continue;
    if (const PtNode* prev = g->previous_sibling();
        prev && prev->name == "multiplier" && prev->attribute_or("type", "") != "group")
      continue;
    Frag* benzo = state.frag_of(g);
    Frag* following = state.frag_of(run[size_t(a) + 1]);
    if (!benzo || !following) throw_deferred_feature("fused ring: missing fragment for a benzo component");
    check_fusion_component(*benzo);
    check_fusion_component(*following);
    {
      // The pair has its own context, closed before the merge, so its atom mappings do not reach
      // the next pair or the main build.
      FusionContext context;
      FusionScope scope(context);
      if (!benzo_heteroatoms_located(state, g, run[size_t(a) + 1], *following)) refuse_ambiguous_unlocanted_fusion(state, *benzo, *following);
      fuse_first_order(state, std::nullopt, *benzo, *following);
      remove_fused_atoms(state);
    }
    for (int32_t atom : following->live_atom_list()) following->clear_locants_at(atom);
    state.merge_fragment_into(benzo, following, nullptr);
    state.remove_fragment(benzo);
    // The locants before benzo refer to the fused ring, so it is numbered before they are looked
    // up, and the benzo group stays in the tree until then.
    number_fused_ring(*following);
    place_benzo_heteroatoms(state, g, *following);
    g->remove_from_parent();
    // Both lists lose slot a, so fusions[k] still lies between run[k] and run[k + 1].
    run.erase(run.begin() + a);
    fusions.erase(fusions.begin() + a);
  }
}

// Accepts digits followed by primes: "3" and "3'" pass, "3a" and "N" do not.
bool benzo_locants_for_heteroatoms(const std::vector<std::string>& locants, const PtNode* benzo) {
  for (const std::string& l : locants) {
    size_t i = 0;
    while (i < l.size() && std::isdigit(static_cast<unsigned char>(l[i]))) ++i;
    if (i == 0) return false;
    while (i < l.size() && l[i] == '\'') ++i;
    if (i != l.size()) return false;
  }
  // When as many suffixes lack a locant as there are locants, the locants are left to the
  // suffixes: "3" with one such suffix is refused, with none it is accepted.
  size_t bare_suffixes = 0;
  if (benzo->parent)
    for (const PtNode* s : benzo->parent->children_named("suffix"))
      if (!s->attribute("locant")) ++bare_suffixes;
  return bare_suffixes != locants.size();
}

// Searches the parts to the right of `start`, and those inside brackets there, for an atom with
// this locant. The first pass skips brackets without a type; the second includes them and runs
// only if the first found nothing to examine.
bool locant_taken_by_later_part(const BuildState& state, const PtNode* start, const std::string& locant) {
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<const PtNode*> stack = {start};
    bool examined = false, first = true;
    while (!stack.empty()) {
      const PtNode* d = stack.back();
      stack.pop_back();
      if (d->parent) {
        bool after = false;
        for (const auto& child : d->parent->children) {
          const PtNode* x = child.get();
          if (x == d) {
            after = true;
            continue;
          }
          if (first && !after) continue;
          if (x->name == "bracket") {
            if (pass == 0 && !x->attribute("type")) continue;
            if (!x->children.empty()) stack.push_back(x->children.front().get());
            examined = true;
          } else if (x->name == "substituent" || x->name == "root") {
            const std::vector<PtNode*> groups = x->children_named("group");
            // The locant can sit on the ring or chain itself or on one of its suffixes, so the
            // fragments of both are searched.
            if (!groups.empty()) {
              std::vector<const Frag*> frags = {state.frag_of(groups.front())};
              for (const PtNode* s : x->children_named("suffix")) frags.push_back(state.frag_of(s));
              for (const Frag* f : frags)
                if (f && f->atom_position_by_locant(locant) >= 0) return true;
            }
            examined = true;
          }
        }
      }
      first = false;
    }
    if (examined) return false;
  }
  return false;
}

namespace {

// The heteroatom locants written before a benzo component ("3-benzazepine",
// "[2]benzofuran": they may stand in square brackets); empty when there are none.
std::vector<std::string> benzo_heteroatom_locants(const PtNode* benzo) {
  const PtNode* locant = benzo->parent ? benzo->previous_sibling() : nullptr;
  if (!locant) return {};
  std::string text = locant->value;
  // Square brackets count only around digits and commas: "[2]" becomes "2", while "[3,2-b]" is a
  // fusion descriptor and gives no locants.
  if (locant->name == "fusion" && text.size() > 2 && text.front() == '[' && text.back() == ']' &&
      text.find_first_not_of("0123456789,", 1) == text.size() - 1)
    text = text.substr(1, text.size() - 2);
  else if (locant->name != "locant")
    return {};
  std::vector<std::string> locants = split_string(text, ',');
  if (!benzo_locants_for_heteroatoms(locants, benzo)) return {};
  return locants;
}

}  // namespace

// Uses the same tests as place_benzo_heteroatoms, so that the ambiguity check is waived for
// locants that will be used. For "3-benzazepine" one locant meets one nitrogen.
bool benzo_heteroatoms_located(const BuildState& state, const PtNode* benzo, const PtNode* ring, const Frag& parent) {
  if (ring && ring->attribute("heteroatomLocants")) return true;
  const std::vector<std::string> locants = benzo_heteroatom_locants(benzo);
  if (locants.empty()) return false;
  size_t hetero = 0;
  for (int32_t a : parent.live_atom_list())
    if (parent.element(a) != 6) ++hetero;
  if (hetero != locants.size()) return false;
  const PtNode* locant = benzo->previous_sibling();
  // A lone locant at the very start may be a position on a later part instead, so it counts only
  // if no later part has it. The sibling exists here, because the locants were read from it.
  return !(locants.size() == 1 && !locant->previous_sibling() &&
           locant_taken_by_later_part(state, benzo->parent, locants[0]));
}

void place_benzo_heteroatoms(BuildState& state, PtNode* benzo, Frag& fused) {
  const std::vector<std::string> locants = benzo_heteroatom_locants(benzo);
  if (locants.empty()) return;
  PtNode* locant = benzo->previous_sibling();
  std::vector<int32_t> hetero;
  for (int32_t a : fused.live_atom_list())
    if (fused.element(a) != 6) hetero.push_back(a);
  // Several locants that do not match the heteroatoms are an error; a single one is left in the
  // tree for another use.
  if (hetero.size() != locants.size()) {
    if (locants.size() >= 2)
      throw std::runtime_error("Unable to assign all locants to benzo-fused ring or multiplier was missing");
    return;
  }
  if (locants.size() == 1 && !locant->previous_sibling() && locant_taken_by_later_part(state, benzo->parent, locants[0]))
    return;
  if (fused.proton_adjustment.size() < size_t(fused.graph.atom_slot_count))
    fused.proton_adjustment.resize(size_t(fused.graph.atom_slot_count), 0);
  struct Saved {
    int16_t elem;
    int8_t charge;
    int8_t proton;
  };
  std::vector<Saved> saved;
  // All heteroatoms become carbon before one is placed. Done one by one, a heteroatom moved onto
  // the old position of the next would be read as that next one, or wiped when its turn came.
  for (int32_t a : hetero) {
    AtomRecord& r = fused.atom_rec(a);
    saved.push_back({r.elem, r.charge, fused.proton_adjustment[size_t(a)]});
    r.elem = 6;
    r.charge = 0;
    r.explicit_h = -1;
    fused.proton_adjustment[size_t(a)] = 0;
  }
  // The heteroatoms, in the order of the atom list, take the locants in the order written. A
  // locant the fused ring lacks throws.
  for (size_t j = 0; j < locants.size(); ++j) {
    const int32_t a = fused.atom_position_by_locant_or_throw(locants[j]);
    AtomRecord& r = fused.atom_rec(a);
    r.elem = saved[j].elem;
    r.charge = saved[j].charge;
    r.explicit_h = -1;
    fused.proton_adjustment[size_t(a)] = saved[j].proton;
  }
  // The locant has been used up, so it must not stay to be read as a position for something else.
  locant->remove_from_parent();
}

}  // namespace quorvane::naming
