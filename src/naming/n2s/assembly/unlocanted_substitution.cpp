// Substituents without locants: the first fragment in scope with room takes the
// bond (a warning when the choice among its atoms is arbitrary); multiplied copies
// are placed together; perhalogeno replaces every substitutable hydrogen in scope.
#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"

namespace quorvane::naming {

std::vector<int32_t> candidate_atom_positions(const std::vector<std::pair<Frag*, int32_t>>& c) {
  std::vector<int32_t> out;
  out.reserve(c.size());
  for (const auto& e : c) out.push_back(e.second);
  return out;
}

bool is_polyoxometalate_element(int z) {
  return std::find(std::begin(kPolyoxometalateElements), std::end(kPolyoxometalateElements), z) !=
         std::end(kPolyoxometalateElements);
}

bool is_polyoxometalate_acid(const Frag& f) {
  if (!f.token || f.token->attribute_or("type", "") != "nonCarboxylicAcid") return false;
  const int32_t centre = f.first_atom_id();
  return centre >= 0 && is_polyoxometalate_element(f.element(centre));
}

// Whether atom a carries a double bond to an atom of one of the elements.
bool double_bonded_to(const Frag& f, int32_t a, std::initializer_list<int> elements) {
  for (int32_t b : f.graph.incident_bonds(a)) {
    const BondRecord& r = f.graph.bonds[size_t(b)];
    const int z = f.element(r.atom1 == a ? r.atom2 : r.atom1);
    if (r.order == 2 && std::find(elements.begin(), elements.end(), z) != elements.end()) return true;
  }
  return false;
}

bool acyl_atom(const Frag& s, int32_t a) {
  const int z = s.element(a);
  return (z == 6 || z == 16) && double_bonded_to(s, a, {8, 16, 7});
}

// An acyl-like substituent bonds out through a carbon or sulfur that carries a
// double bond to O, S or N (acetyl, glycyl, tosyl, Boc).
bool bonds_out_as_acyl(const Frag& s) {
  return !s.out_atoms.empty() && acyl_atom(s, s.out_atoms.front().atom);
}

// An unlocanted acyl on a saturated ring amine (acetylmorpholine, benzoylpiperidine)
// is the amide chemists mean: it goes to the ring's N-H, not to the lowest-locant
// carbon. The first such nitrogen in the ring's numbering, or -1.
int32_t ring_amine_nitrogen(const BuildState& state, const Frag& f) {
  for (int32_t a : f.live_atom_list()) {
    // Saturated, with its neighbours: no spare valency left for a ring double bond
    // (a hydro prefix may have cleared it: 2-acyl-1,2,3,4-tetrahydroisoquinoline).
    if (f.element(a) != 7 || f.charge(a) != 0 || !f.ring_atom(a) || f.spare(a) || f.is_reserved_atom(a) ||
        state.substitutable_hydrogen_count(&f, a) < 1)
      continue;
    bool single = true;
    for (int32_t b : f.graph.incident_bonds(a)) single = single && f.graph.bonds[size_t(b)].order == 1;
    for (int32_t y : f.live_neighbours(a)) single = single && !f.spare(y);  // not a pyrrole-like N
    if (single) return a;
  }
  return -1;
}

// An unlocanted alkyl on an aniline or an amide ("methylaniline",
// "dimethylacetamide", "dimethylbenzamide") is the N-alkyl compound chemists mean,
// not a ring or chain C-alkyl: all its copies go to the amino or amide nitrogen in
// fragments the prefix would otherwise go to (not an amide further down a bracket:
// "ethyl(3-acetamidopropyl)amino" puts the ethyl on the amino) when that nitrogen
// has a hydrogen for each (the nitrogen is kept for its suffix, but an N-alkyl
// leaves the suffix in place). The nitrogen, or none.
std::pair<Frag*, int32_t> amide_or_aniline_nitrogen(const BuildState& state,
                                                    const std::vector<std::pair<Frag*, int32_t>>& candidates,
                                                    const Frag& s, int count) {
  const std::pair<Frag*, int32_t> none{nullptr, -1};
  if (s.out_atoms.empty()) return none;
  // A straight-chain alkyl only: "tert-butylaniline" or "isopropylaniline" are as
  // often the ring-alkylated anilines.
  const int32_t out = s.out_atoms.front().atom;
  for (int32_t a : s.live_atom_list()) {
    if (s.element(a) != 6 || s.ring_atom(a) || s.spare(a)) return none;
    const std::vector<int32_t> bonds = s.graph.incident_bonds(a);
    for (int32_t b : bonds)
      if (s.graph.bonds[size_t(b)].order != 1) return none;
    if (bonds.size() > (a == out ? 1u : 2u)) return none;
  }
  // Several such nitrogens (urea, oxamide) leave copies that could be spread
  // over them: "dimethylurea" is as often 1,3 as 1,1, so the name says neither.
  std::pair<Frag*, int32_t> found = none;
  std::vector<Frag*> targets;
  for (const auto& [f, atom] : candidates)
    if (std::find(targets.begin(), targets.end(), f) == targets.end()) targets.push_back(f);
  for (Frag* f : targets) {
    for (int32_t n : f->live_atom_list()) {
      if (f->element(n) != 7 || f->charge(n) != 0 || f->ring_atom(n) ||
          state.substitutable_hydrogen_count(f, n) < count)
        continue;
      const std::vector<int32_t> heavy = f->live_neighbours(n);
      if (heavy.size() != 1 || f->element(heavy.front()) != 6) continue;
      const int32_t y = heavy.front();
      if (!double_bonded_to(*f, y, {8}) && !(f->ring_atom(y) && f->spare(y))) continue;
      if (count == 1) return {f, n};
      if (found.first) return none;
      found = {f, n};
    }
    if (found.first) return found;
  }
  return found;
}

// An amino acid's unlocanted prefix: an acyl group goes to its amino group (a
// peptide, N-acetylglycine); any other prefix could stand on the nitrogen, a
// side-chain heteroatom or a carbon (allylglycine is 2-aminopent-4-enoic acid,
// chlorophenylalanine has its chlorine on the ring, phosphoserine its phosphate on
// the side-chain oxygen), so the name must say which.
void refuse_unlocanted_amino_acid_prefix(const Frag& s, const Frag& parent) {
  if (!parent.token || parent.token->attribute_or("type", "") != "aminoAcid" || bonds_out_as_acyl(s)) return;
  throw_deferred_feature("an unlocanted prefix on the amino acid " + parent.token->value +
                         " (its N-, O-, S- or carbon locant is needed)");
}

// A ring whose unlocanted carbon prefixes long use puts on one atom (its token's
// "unlocantedPrefixAt": vinylcarbazole and ethylcarbazole are the 9-compounds);
// a heteroatom prefix there ("nitrocarbazole") or several prefixes have no one
// reading and are refused, as is every unlocanted prefix where the token says
// "none" (quinacridone, harmine, the aza nucleobases). Returns -1 when the ring
// has no such rule.
int32_t usual_prefix_atom(const BuildState& state, const Frag& s, const Frag& parent, int count) {
  const std::string* at = parent.token ? parent.token->attribute("unlocantedPrefixAt") : nullptr;
  if (!at) return -1;
  if (*at == "none")
    throw_deferred_feature("an unlocanted prefix on " + parent.token->value +
                           ", whose positions differ (the name must give its locant)");
  const int32_t a = parent.atom_position_by_locant(*at);
  if (count != 1 || s.out_atoms.empty() || s.element(s.out_atoms.front().atom) != 6 || a < 0 ||
      state.substitutable_hydrogen_count(&parent, a) < 1)
    throw_deferred_feature("an unlocanted prefix on " + parent.token->value + " (its positions are used alike: " +
                           "the name must give its locant)");
  return a;
}

// The pyrimidine bases carry substitutable hydrogens on nitrogen and carbon, and
// the unlocanted names chemists use mean a carbon (fluorouracil is 5-fluorouracil,
// methyluracil 6-methyluracil, methylcytosine 5-methylcytosine), never the first
// N-H: the few that are unambiguous are whole names in the grammar; any other
// needs its locant.
void refuse_unlocanted_nucleobase_prefix(const Frag& parent) {
  if (!parent.token) return;
  const std::string& v = parent.token->value;
  if (v == "uracil" || v == "thymine" || v == "cytosine")
    throw_deferred_feature("an unlocanted prefix on " + v + " (its locant is needed)");
}

// Phosphotungstic, phosphomolybdic and the other heteropoly acids are cluster anions
// (H3PW12O40), no tungstic acid with a phospho group on an oxygen: a prefix other
// than a halogen (chlorochromate) on such an oxoacid is refused.
void refuse_prefix_on_metal_oxoacid(const Frag& s, const Frag& parent) {
  if (!is_polyoxometalate_acid(parent) || s.out_atoms.empty()) return;
  const int e = s.element(s.out_atoms.front().atom);
  if (is_halogen_element(e)) return;
  throw_deferred_feature("a prefix on " + parent.token->value +
                         "ic acid (heteropoly acids such as phosphotungstic acid are cluster anions)");
}

// A carbon with two double bonds (allene, propadiene, butatriene).
bool has_cumulated_carbon(const Frag& f) {
  for (int32_t a : f.live_atom_list()) {
    if (f.element(a) != 6) continue;
    int doubles = 0;
    for (int32_t b : f.graph.incident_bonds(a)) doubles += f.graph.bonds[size_t(b)].order == 2;
    if (doubles >= 2) return true;
  }
  return false;
}

namespace {

// The atoms the first `count` placements bond to.
std::vector<int32_t> first_placed_atoms(const std::vector<std::pair<Frag*, int32_t>>& chosen, int count) {
  std::vector<int32_t> out;
  for (int i = 0; i < count && size_t(i) < chosen.size(); ++i) out.push_back(chosen[size_t(i)].second);
  return out;
}

// Whether `count` unlocanted copies have more than one placement among the slots:
// several refusals ask it of the same placement, and the answer is worked out once.
class PlacementAmbiguity {
 public:
  PlacementAmbiguity(const Frag& f, const std::vector<int32_t>& slots, int count) : f_(f), slots_(slots), count_(count) {}
  bool operator()() const {
    if (!known_) value_ = unlocanted_substitution_is_ambiguous(f_, slots_, count_), known_ = true;
    return value_;
  }

 private:
  const Frag& f_;
  const std::vector<int32_t>& slots_;
  int count_;
  mutable bool known_ = false, value_ = false;
};

}  // namespace

// Whether a carbon is an end of a carbon chain (one carbon neighbour).
bool chain_end_carbon(const Frag& f, int32_t a) {
  const std::vector<int32_t> n = f.graph.neighbors(a);
  return std::count_if(n.begin(), n.end(), [&](int32_t b) { return f.element(b) == 6; }) == 1;
}

// A whole-molecule name without locants (labels "none": camphor, acetic
// anhydride) gives an unlocanted prefix no position to go to when its atoms are not
// all alike: 'bromocamphor' or 'trifluoroacetic anhydride' would put it anywhere.
void refuse_unplaceable_prefix(const Frag& parent, const std::vector<int32_t>& candidates, int count) {
  if (!parent.token || parent.token->attribute_or("type", "") != "simpleGroup" ||
      parent.token->attribute_or("labels", "") != "none" || candidates.size() <= size_t(count))
    return;
  if (unlocanted_substitution_is_ambiguous(parent, candidates, count))
    throw_deferred_feature("an unlocanted prefix on " + parent.token->value + ", whose name has no locants");
}

// Multiplied copies doubled up on one atom while other atoms of that element could
// take them: "diaminoadipic acid" does not mean 2,2-diamino and "dichloroacetone"
// does not say 1,1 or 1,3, so such a name is refused rather than read as a guess.
// A gem placement stays where it is the only one (dichloroacetic acid,
// dimethylmalonic acid, trichloroethylene), fills every slot of its element
// (hexamethylcyclotrisilazane, dimethylphosphinothioyl), or is three halogens that
// make a methyl a trihalomethyl (trifluoroethanol, trifluoroacetone).
void refuse_guessed_gem_placement(const Frag& sub, const Frag& f, const std::vector<std::pair<Frag*, int32_t>>& c,
                                  const std::vector<int32_t>& slots, int count, const PlacementAmbiguity& ambiguous) {
  std::vector<int32_t> chosen = first_placed_atoms(c, count);
  std::sort(chosen.begin(), chosen.end());
  if (std::adjacent_find(chosen.begin(), chosen.end()) == chosen.end()) return;
  // An alkyl on an end of an alkane chain would lengthen the chain: those ends are
  // no place for it, and a placement there is no reading (dimethylpropane is 2,2).
  if (f.token && f.token->attribute_or("subType", "") == "alkaneStem" && !sub.out_atoms.empty() &&
      sub.element(sub.out_atoms.front().atom) == 6 && !sub.ring_atom(sub.out_atoms.front().atom)) {
    const auto chain_end = [&](int32_t a) { return chain_end_carbon(f, a); };
    if (std::any_of(chosen.begin(), chosen.end(), chain_end))
      throw_deferred_feature("unlocanted multiplied prefixes that would share one atom among several possible");
    std::vector<int32_t> inner;
    for (int32_t a : slots)
      if (!chain_end(a)) inner.push_back(a);
    if (int(inner.size()) == count || !unlocanted_substitution_is_ambiguous(f, inner, count)) return;
  }
  std::vector<int> elements;
  for (int32_t a : chosen) elements.push_back(f.element(a));
  const auto alike = std::count_if(slots.begin(), slots.end(), [&](int32_t a) {
    return std::find(elements.begin(), elements.end(), f.element(a)) != elements.end();
  });
  if (alike <= count || !ambiguous()) return;
  const std::vector<int32_t> sub_atoms = sub.live_atom_list();
  const int z = sub_atoms.size() == 1 ? sub.element(sub_atoms.front()) : 0;
  const bool halogen = is_halogen_element(z);
  const bool trihalomethyls = halogen && std::all_of(chosen.begin(), chosen.end(), [&](int32_t a) {
    const auto here = std::count(chosen.begin(), chosen.end(), a);
    return here >= 3 && here == std::count(slots.begin(), slots.end(), a) && f.element(a) == 6;
  });
  if (!trihalomethyls)
    throw_deferred_feature("unlocanted multiplied prefixes that would share one atom among several possible");
}

// A benzene with a side chain in its retained name (toluene, anisole, styrene):
// an unlocanted prefix may stand on the ring or the side chain ('chlorotoluene',
// 'nitrotoluene'), so one that would land on the side chain is refused unless it
// takes every substitutable position (octafluorotoluene).
void refuse_side_chain_prefix(const std::vector<std::pair<Frag*, int32_t>>& chosen, size_t slots, int count) {
  const Frag& f = *chosen.front().first;
  if (!f.token || f.token->attribute_or("unlocantedOnRingOnly", "") != "yes" || slots <= size_t(count)) return;
  for (int i = 0; i < count && size_t(i) < chosen.size(); ++i)
    if (!f.ring_atom(chosen[size_t(i)].second))
      throw_deferred_feature("an unlocanted prefix on " + f.token->value +
                             " (ring or side chain: the name must give its locant)");
}

// A ring whose positions are not all alike gives an unlocanted prefix no one
// place: "methylpyridine", "dichlorobenzene", "methylthiophene" and
// "methylcyclohexanamine" each name several isomers, so the lowest locants would be
// a guess. The placement stands where it substitutes every ring position
// (pentafluorotoluene), or every position of its element's ring atoms with some atom
// taking two (hexamethylcyclotrisilazane).
void refuse_guessed_ring_placement(const std::vector<std::pair<Frag*, int32_t>>& chosen,
                                   const std::vector<int32_t>& slots, int count, const PlacementAmbiguity& ambiguous) {
  const Frag& f = *chosen.front().first;
  if (!f.ring_atom(chosen.front().second) || !ambiguous()) return;
  std::vector<int32_t> picked = first_placed_atoms(chosen, count);
  std::sort(picked.begin(), picked.end());
  const auto ring_slots_where = [&](auto keep) {
    std::vector<int32_t> out;
    for (int32_t a : slots)
      if (f.ring_atom(a) && keep(a)) out.push_back(a);
    std::sort(out.begin(), out.end());
    return out;
  };
  if (picked == ring_slots_where([](int32_t) { return true; })) return;
  const bool gem = std::adjacent_find(picked.begin(), picked.end()) != picked.end();
  const auto same_element = [&](int32_t a) {
    return std::any_of(picked.begin(), picked.end(), [&](int32_t p) { return f.element(p) == f.element(a); });
  };
  if (gem && picked == ring_slots_where(same_element)) return;
  throw_deferred_feature("an unlocanted prefix on a ring whose positions differ (the name must give its locant)");
}

// A plain alkyl group (methyl, ethyl, tert-butyl) on its out atom.
bool is_alkyl_substituent(const Frag& s) {
  if (s.out_atoms.empty() || s.element(s.out_atoms.front().atom) != 6) return false;
  for (int32_t a : s.live_atom_list())
    if (s.element(a) != 6 || s.ring_atom(a)) return false;
  return true;
}

// One unlocanted prefix on a carbon chain whose carbons differ: "chloropropane",
// "chlorobutyric acid" and "indolylpropionic acid" each name several isomers and are
// refused. An alkyl on an alkane keeps off the chain's ends, which would only
// lengthen it ("methylbutane" is 2-methylbutane, never pentane); where the inner
// carbons still differ ("methylpentane") the name is refused too. Returns the atom
// to take the prefix.
int32_t chain_placement_or_refuse(const Frag& s, const Frag& f, const std::vector<int32_t>& slots) {
  if (is_alkyl_substituent(s) && f.token && f.token->attribute_or("subType", "") == "alkaneStem") {
    std::vector<int32_t> inner;
    for (int32_t a : slots)
      if (!chain_end_carbon(f, a)) inner.push_back(a);
    if (!inner.empty() && !unlocanted_substitution_is_ambiguous(f, inner, 1)) return inner.front();
  }
  // A heteroatom prefix keeps off a carbon that already carries a heteroatom: no one
  // means the hemiacetal or the alpha-halo alcohol ("methoxyethanol" and
  // "chloroethanol" are the 2-compounds; they had read as 1-methoxyethanol).
  if (!s.out_atoms.empty() && s.element(s.out_atoms.front().atom) != 6) {
    std::vector<int32_t> bare;
    for (int32_t a : slots) {
      const std::vector<int32_t> n = f.graph.neighbors(a);
      if (std::none_of(n.begin(), n.end(), [&](int32_t b) { return f.element(b) != 6 && f.element(b) != 1; }))
        bare.push_back(a);
    }
    if (!bare.empty() && bare.size() < slots.size() && !unlocanted_substitution_is_ambiguous(f, bare, 1))
      return bare.front();
  }
  throw_deferred_feature("an unlocanted prefix on a chain whose carbons differ (the name must give its locant)");
}

// Multiplied copies spread over a carbon chain whose carbons differ
// ("dichloroethene" is 1,1- or 1,2-, "dibromopropane" 1,2- or 1,3-) name several
// isomers; a placement that doubles up is judged by refuse_guessed_gem_placement.
void refuse_spread_chain_placement(const std::vector<std::pair<Frag*, int32_t>>& chosen,
                                   int count, const PlacementAmbiguity& ambiguous) {
  const Frag& f = *chosen.front().first;
  std::vector<int32_t> picked = first_placed_atoms(chosen, count);
  std::sort(picked.begin(), picked.end());
  if (std::adjacent_find(picked.begin(), picked.end()) != picked.end()) return;
  for (int32_t a : picked)
    if (f.ring_atom(a)) return;
  if (ambiguous())
    throw_deferred_feature("unlocanted multiplied prefixes on a chain whose atoms differ (the name must give their locants)");
}

// Copies doubled up on one heteroatom of a parent while a twin of it (urea's other
// nitrogen) takes none: "diphenylurea" is 1,1- or 1,3-diphenylurea, which the
// default atom of the parent does not settle.
void refuse_gem_beside_an_unused_twin(const BuildState& state, const std::vector<std::pair<Frag*, int32_t>>& chosen,
                                      int count) {
  const Frag& f = *chosen.front().first;
  if (!f.out_atoms.empty() || !f.token || !f.token->parent || f.token->parent->name != "root") return;
  const std::vector<int32_t> picked = first_placed_atoms(chosen, count);
  std::vector<int32_t> open;
  for (int32_t a : f.live_atom_list())
    if (state.substitutable_hydrogen_count(&f, a) > 0) open.push_back(a);
  if (open.size() < 2) return;
  const SubstitutionEquivalence eq(f, open);
  for (int32_t x : picked) {
    if (f.element(x) == 6 || std::count(picked.begin(), picked.end(), x) < 2 || !eq.classes.count(x)) continue;
    for (int32_t y : open)
      if (y != x && f.element(y) == f.element(x) && eq.classes.at(y) == eq.classes.at(x) &&
          std::count(picked.begin(), picked.end(), y) == 0)
        throw_deferred_feature("unlocanted multiplied prefixes doubled on one of two like atoms (the name must give their locants)");
  }
}

// An unlocanted heteroatom prefix written straight before an unlocanted ring
// prefix ("nitrophenylacetic acid", "chlorophenylhydrazine") is, as chemists write
// it, the ring's, with its ring position unsaid; read literally it would go to the
// parent's carbon or nitrogen (2-nitro-2-phenylacetic acid, N-chloro-N-phenyl-
// hydrazine), which no one means. Refused. On P, Si, B and other element parents
// the literal reading is the usual one (chlorodiphenylphosphine).
void refuse_prefix_meant_for_the_ring_after_it(const PtNode* e, const Frag& s, const Frag& parent, int32_t atom) {
  if (s.out_atoms.empty() || s.element(s.out_atoms.front().atom) == 6) return;
  const int z = parent.element(atom);
  if (z != 6 && z != 7 && z != 8) return;
  const PtNode* next = e->next_sibling();
  while (next && next->name == "hyphen") next = next->next_sibling();
  // A multiplied ring prefix ("chlorodiphenylmethane") is read literally.
  if (!next || next->name != "substituent" || next->attribute("locant") || next->attribute("multiplier") ||
      e->attribute("multiplier"))
    return;
  const std::vector<PtNode*> groups = next->children_named("group");
  if (groups.empty() || groups.front()->attribute_or("type", "") != "ring") return;
  // The copies of a multiplied prefix stand side by side once expanded.
  if (const PtNode* after = next->next_sibling(); after && after->name == "substituent") {
    const std::vector<PtNode*> twin = after->children_named("group");
    if (!twin.empty() && twin.front()->value == groups.front()->value &&
        twin.front()->attribute_or("value", "") == groups.front()->attribute_or("value", ""))
      return;
  }
  for (const PtNode* c = next->children.empty() ? nullptr : next->children.front().get(); c; c = c->next_sibling())
    if (c->name == "locant" || c->name == "openbracket" || c->name == "multiplier") return;
  throw_deferred_feature("an unlocanted prefix before a ring prefix (on the ring, at a position the name does not give)");
}

std::vector<std::pair<Frag*, int32_t>> BuildState::candidates_in_groups(const std::vector<PtNode*>& groups, int count,
                                                                        int valency, bool no_fallback) const {
  for (size_t i = 0; i < groups.size(); ++i) {
    Frag* f = frag_of(groups[i]);
    if (!f) continue;
    if (groups[i]->parent && groups[i]->parent->name == "root")
      for (size_t j = i + 1; j < groups.size(); ++j)
        if (groups[j]->parent && groups[j]->parent->name == "root")
          throw_deferred_feature("substitution onto multiple root groups at once");
    const PromisedValency promised = queued_valency(f);
    const std::vector<int32_t> slots = f->next_suitable_atom(f->default_in_atom, count, valency, true, no_fallback,
                                                             promised.empty() ? nullptr : &promised);
    if (slots.empty()) continue;
    std::vector<std::pair<Frag*, int32_t>> out;
    for (int32_t a : slots) out.emplace_back(f, a);
    return out;
  }
  return {};
}

std::vector<std::pair<Frag*, int32_t>> BuildState::unlocanted_substitution_candidates(const PtNode* element, int count,
                                                                                     int valency) const {
  const auto [u, l] = groups_in_substitution_scope(element);
  for (const auto* list : {&u, &l})
    for (bool no_fallback : {true, false}) {
      auto c = candidates_in_groups(*list, count, valency, no_fallback);
      if (!c.empty()) return c;
    }
  return {};
}

void BuildState::unlocanted_substitution(PtNode* e) {
  PtNode* g = group_of_element(e);
  if (!g || g->attribute("resolved")) return;
  Frag* s = frag_of_or_throw(g);
  if (s->out_atoms.empty()) return;
  if (e->attribute("locant"))
    throw std::runtime_error(
        "Substituent has an unused outAtom and has a locant but locanted substitution should already have been "
        "performed!");
  if (s->out_atoms.size() > 1) s->merge_out_atoms_for_substitution(g);
  if (e->attribute("multiplier")) {
    resolve_multiplied_element(*this, e);
    return;
  }
  if (g->attribute_or("subType", "") == "perhalogeno") {
    apply_perhalogeno(s, e);
    g->set_attribute("resolved", "yes");
    return;
  }
  std::vector<std::pair<Frag*, int32_t>> c;
  if (g->attribute_or("subType", "") == "phospho" && s->out_atoms.front().valency == 1) {
    for (Frag* f : fragments_in_scope(e)) {
      for (int32_t a : f->live_atom_list()) {
        const std::vector<int32_t> bonds = f->graph.incident_bonds(a);
        if (f->element(a) == 8 && f->charge(a) == 0 && bonds.size() == 1 && f->graph.bonds[size_t(bonds[0])].order == 1) {
          c = {{f, a}};
          break;
        }
      }
      if (!c.empty()) break;
    }
  }
  if (c.empty()) {
    c = unlocanted_substitution_candidates(e, 1, s->out_atoms.front().valency);
    if (c.empty()) throw std::runtime_error("Unlocanted substitution failed: unable to find suitable atom to bond to!");
    refuse_unlocanted_amino_acid_prefix(*s, *c.front().first);
    refuse_unlocanted_nucleobase_prefix(*c.front().first);
    refuse_unplaceable_prefix(*c.front().first, candidate_atom_positions(c), 1);
    if (bonds_out_as_acyl(*s)) {
      Frag* f = c.front().first;
      if (const int32_t n = ring_amine_nitrogen(*this, *f); n >= 0) c = {{f, n}};
    }
    if (const int32_t a = usual_prefix_atom(*this, *s, *c.front().first, 1); a >= 0) c = {{c.front().first, a}};
    if (const auto n = amide_or_aniline_nitrogen(*this, c, *s, 1); n.first) c = {n};
  }
  // A bridge like epoxy carries its locants on its own out atoms.
  const bool bridge = s->token && s->token->attribute_or("subType", "") == "epoxyLike";
  const bool bridge_placed = bridge && std::all_of(s->out_atoms.begin(), s->out_atoms.end(),
                                                   [](const OutAtom& o) { return !o.locant.empty(); });
  if (!bridge_placed) refuse_side_chain_prefix(c, c.size(), 1);
  refuse_prefix_on_metal_oxoacid(*s, *c.front().first);
  refuse_prefix_meant_for_the_ring_after_it(e, *s, *c.front().first, c.front().second);
  if (c.size() >= 2 && !bridge) {
    const std::vector<int32_t> slots = candidate_atom_positions(c);
    const PlacementAmbiguity ambiguous(*c.front().first, slots, 1);
    if (ambiguous()) {
      refuse_guessed_ring_placement(c, slots, 1, ambiguous);
      Frag* f = c.front().first;
      if (!f->ring_atom(c.front().second) && f->element(c.front().second) == 6)
        c = {{f, chain_placement_or_refuse(*s, *f, slots)}};
      else
        warnings.push_back("Ambiguous location for unlocanted substitution");
    }
  }
  form_substitutive_bond(s, c.front().first, c.front().second);
  g->set_attribute("resolved", "yes");
}

void BuildState::multiplied_unlocanted_substitution(const std::vector<PtNode*>& copies) {
  const int w = int(copies.size());
  PtNode* e0 = copies.front();
  PtNode* g0 = group_of_element(e0);
  Frag* s0 = frag_of_or_throw(g0);
  if (s0->out_atoms.empty()) return;
  if (e0->attribute("locant"))
    throw std::runtime_error(
        "Substituent has an unused outAtom and has a locant but locanted substitution should already been "
        "performed!");
  if (g0->attribute_or("subType", "") == "perhalogeno") throw std::runtime_error(g0->value + " cannot be multiplied");
  if (s0->out_atoms.size() > 1) s0->merge_out_atoms_for_substitution(g0);
  std::vector<std::pair<Frag*, int32_t>> c = unlocanted_substitution_candidates(e0, w, s0->out_atoms.front().valency);
  if (c.empty()) throw std::runtime_error("Unlocanted substitution failed: unable to find suitable atom to bond to!");
  if (int(c.size()) < w) throw std::runtime_error("Unlocanted substitution failed: insufficient atoms to bond to!");
  refuse_unlocanted_amino_acid_prefix(*s0, *c.front().first);
  refuse_unlocanted_nucleobase_prefix(*c.front().first);
  refuse_prefix_on_metal_oxoacid(*s0, *c.front().first);
  const std::vector<int32_t> slots = candidate_atom_positions(c);
  // Every frag the placement moves to below is c's first, so one answer serves all.
  const PlacementAmbiguity ambiguous(*c.front().first, slots, w);
  refuse_unplaceable_prefix(*c.front().first, slots, w);
  usual_prefix_atom(*this, *s0, *c.front().first, w);
  const auto on_nitrogen = amide_or_aniline_nitrogen(*this, c, *s0, w);
  if (on_nitrogen.first)
    c.assign(size_t(w), on_nitrogen);
  else if (int(c.size()) > w) {
    Frag* f = c.front().first;
    if (ambiguous()) {
      // "dimethylallene" is 1,1- or 1,3-: on a cumulene the choice of ends is the
      // isomer, so the name must say it.
      if (has_cumulated_carbon(*f))
        throw_deferred_feature(
            "unlocanted multiplied prefixes on a cumulene, whose positions are open");
      warnings.push_back("Ambiguous location for multiplied unlocanted substitution");
      const std::vector<int32_t> d = choose_equivalent_atoms(*f, slots, w);
      if (!d.empty()) {
        c.clear();
        for (int32_t x : d) c.emplace_back(f, x);
      }
    }
  }
  // The refusals judge a guessed placement among the slots, which the nitrogen is not.
  if (!on_nitrogen.first) {
    refuse_side_chain_prefix(c, slots.size(), w);
    refuse_guessed_gem_placement(*s0, *c.front().first, c, slots, w, ambiguous);
    refuse_guessed_ring_placement(c, slots, w, ambiguous);
    refuse_spread_chain_placement(c, w, ambiguous);
    refuse_gem_beside_an_unused_twin(*this, c, w);
  }
  form_substitutive_bond(s0, c[0].first, c[0].second);
  g0->set_attribute("resolved", "yes");
  for (int i = 1; i < w; ++i) {
    PtNode* gi = group_of_element(copies[size_t(i)]);
    Frag* si = frag_of_or_throw(gi);
    if (si->out_atoms.size() > 1) si->merge_out_atoms_for_substitution(gi);
    form_substitutive_bond(si, c[size_t(i)].first, c[size_t(i)].second);
    gi->set_attribute("resolved", "yes");
  }
}

void BuildState::apply_perhalogeno(Frag* x, PtNode* e) {
  std::vector<std::pair<Frag*, int32_t>> slots;
  for (Frag* f : fragments_in_scope(e)) {
    convert_spare_valencies(f);
    const PromisedValency queued = queued_valency(f);
    for (int32_t a : f->graph.atom_slots()) {
      const int h = substitutable_hydrogen_count(f, a);
      auto it = queued.find(a);
      if (h > 0 && !f->is_unpreferred_atom(a, it == queued.end() ? 0 : it->second))
        for (int k = 0; k < h; ++k) slots.emplace_back(f, a);
    }
  }
  if (slots.empty()) throw std::runtime_error("Failed to find any substitutable hydrogen to apply perhalogeno to!");
  std::vector<Frag*> halogens{x};
  for (size_t i = 1; i < slots.size(); ++i) halogens.push_back(add_plain_fragment_copy(x));
  for (size_t i = 0; i < slots.size(); ++i) {
    Frag* h = halogens[i];
    if (h->out_atoms.empty()) throw std::runtime_error("perhalogeno: halogen without an out atom");
    const int32_t atom = h->out_atoms.front().atom;
    h->remove_out_atom_at(0);
    add_bond(h, atom, slots[i].first, slots[i].second, 1);
  }
  for (size_t i = 1; i < halogens.size(); ++i) merge_fragment_into(halogens[i], x, nullptr);
}

}  // namespace quorvane::naming
