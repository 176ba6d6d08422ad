// Which atom or bond of the built structure a descriptor names: the fragments
// searched for its locant, the racemic and relative prefixes, and the alpha and
// beta descriptors read against the parent's clockwise ring ordering.
#include <algorithm>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/stereo/name_stereo.h"

namespace quorvane::naming {

// Turns the position of a descriptor in the parse tree, plus its locant, into an atom or bond of
// the built structure. Candidate fragments are listed in order of preference, searched by locant,
// and the first usable hit is taken, so the order of each list decides the answer. Locanted
// descriptors only report their atom or bond to the caller; racemic, relative, alpha and beta
// prefixes write parities or stereo groups to the graph themselves. StereoRun carries the shared
// state: the atom map, the registry of centres and bonds, the assigned atoms and the faces already
// named.
void append_group_fragments(StereoRun& run, const PtNode* node, std::vector<const Frag*>& list) {
  const std::vector<PtNode*> groups = node->descendants_named("group");
  for (auto it = groups.rbegin(); it != groups.rend(); ++it)
    if (const Frag* f = run.state.frag_of(*it)) list.push_back(f);
}

// Returns the fragments in search order. A fragment may appear twice, through fragments_under and
// again through its group; that costs only a repeated failure, since the search stops at the first
// match.
std::vector<const Frag*> candidate_fragments_for_descriptor(StereoRun& run, const PtNode* element, bool ez) {
  std::vector<const Frag*> out;
  const PtNode* p = element->parent;
  if (!p) return out;
  const PtNode* w = p->parent;
  const bool in_word = w && (w->name == "word" || w->name == "bracket");
  // The first part of its word or bracket: what stands before it there may only be
  // the bracket's own locant and descriptors ("(2S)-1-[(2S)-2-methyl...propanoyl]").
  bool first = in_word;
  // Only an earlier substituent, bracket or root ends the walk with first false; locants and
  // stereo elements in front of the part leave it true.
  if (in_word)
    for (const PtNode* s = p->previous_sibling(); s && first; s = s->previous_sibling())
      first = s->name != "substituent" && s->name != "bracket" && s->name != "root";
  // A descriptor written before the substituents of a word ((2S)-2-hydroxypropanoic
  // acid) stands in the first substituent, but its locants are those of the parent
  // the word ends in: the parts after it come first, the last one (the parent)
  // before the rest ("(1R,2S,5R)-5-methyl-2-(propan-2-yl)cyclohexyl 2-chloropropanoate",
  // "(2Z)-3-(phenyldiazenyl)but-2-enoate"). In a bracketed substituent
  // ([(1R)-2-amino-1-hydroxyethyl]) they are the parts of the bracket, whose
  // locants are the substituent's own.
  if (first) {
    // Siblings are collected left to right and visited right to left, so with parts A, B, C after
    // the element's own, C is searched first and A last.
    std::vector<const PtNode*> after;
    for (const PtNode* s = p->next_sibling(); s; s = s->next_sibling()) after.push_back(s);
    for (auto it = after.rbegin(); it != after.rend(); ++it) append_group_fragments(run, *it, out);
  }
  // The element's own part follows the later ones when it stands first in its word; otherwise it
  // heads the list.
  for (const Frag* f : run.state.fragments_under(p)) out.push_back(f);
  append_group_fragments(run, p, out);
  if (!in_word) return out;
  // R and S may also reach into the words that follow, but only from the first part of a word, and
  // after everything in the word itself has been tried.
  if (w->name == "word" && !ez) {
    if (first)
      for (const PtNode* s = w->next_sibling(); s; s = s->next_sibling())
        if (s->name == "word") append_group_fragments(run, s, out);
  } else if (w->name == "word" && w->attribute_or("type", "") == "substituent" && w->parent) {
    // Only E and Z get here, because R and S in a word took the branch above. From a substituent
    // word the search goes on to the full words beside it.
    for (const auto& c : w->parent->children)
      if (c->name == "word" && c->attribute_or("type", "") == "full") append_group_fragments(run, c.get(), out);
  }
  return out;
}

// Looks the locant up in one fragment and translates the hit to the structure. The outputs atom
// and bond are written only on success, so a caller can try fragment after fragment with the same
// variables.
bool match_locant_in_fragment(StereoRun& run, const Frag* frag, const StereoDescriptor& d, bool any_atom,
                              int32_t& atom, int32_t& bond) {
  if (!frag || !run.atom_map.count(frag)) return false;
  int32_t hit = -1;
  int hits = 0;
  for (int32_t a : frag->live_atom_list()) {
    // Atoms beyond the end of the locant table count as having no locants.
    const auto& l = frag->locants.size() > size_t(a) ? frag->locants[size_t(a)] : std::vector<std::string>{};
    if (std::find(l.begin(), l.end(), d.locant) == l.end()) continue;
    hit = a;
    ++hits;
  }
  // The locant must sit on exactly one live atom; a locant found twice is treated like one not
  // found.
  if (hits != 1) return false;
  const int32_t p = run.structure_atom(frag, size_t(hit));
  if (p < 0) return false;
  if (d.letter == 'E' || d.letter == 'Z') {
    // The first free bond at the atom is taken, so either end of a double bond may carry the
    // locant. any_atom has no effect on E and Z.
    for (int32_t b : run.graph.incident_bonds(p))
      if (run.registry.free_bonds.count(b)) {
        atom = p;
        bond = b;
        return true;
      }
    return false;
  }
  // With any_atom the atom need not be a free registered centre; the caller uses this for R and S
  // it defers to solve_deferred_centres.
  if (!any_atom && !run.registry.free_centres.count(p)) return false;
  atom = p;
  return true;
}

bool place_locanted_descriptor(StereoRun& run, const PtNode* element, const StereoDescriptor& d, bool any_atom,
                               int32_t& atom, int32_t& bond) {
  const bool ez = d.letter == 'E' || d.letter == 'Z';
  // A descriptor of a multiplied copy names the copy's primed atoms.
  StereoDescriptor primed = d;
  // Locant 2 with the primes attribute ' is searched as 2'. The change is made on a copy, so the
  // caller's messages still show the locant as written.
  primed.locant += element->attribute_or("locantPrimes", "");
  for (const Frag* f : candidate_fragments_for_descriptor(run, element, ez))
    if (match_locant_in_fragment(run, f, primed, any_atom, atom, bond)) return true;
  return false;
}

bool is_locanted_stereo_element(const PtNode* element) {
  if (element->attribute("locant")) return true;
  if (element->attribute_or("type", "") != "stereochemistryBracket") return false;
  const std::vector<StereoDescriptor> list = parse_stereo_descriptors(element->value);
  // Needed because all_of is true for an empty list, which would make a bracket with no
  // descriptors count as locanted.
  if (list.empty()) return false;
  // One descriptor without a locant is enough to make the whole bracket unlocanted.
  return std::all_of(list.begin(), list.end(), [](const StereoDescriptor& d) { return !d.locant.empty(); });
}

void collect_group_atoms(StereoRun& run, const PtNode* node, std::vector<int32_t>& atoms) {
  if (!node) return;
  for (const PtNode* g : node->descendants_named("group"))
    if (const Frag* f = run.state.frag_of(g))
      for (int32_t a : run.structure_atoms(f)) atoms.push_back(a);
}

// Gathers the atoms the prefix covers, then splits them into centres with a parity and candidates
// without one. With two or more open candidates neither branch below runs and the graph stays as
// it was.
void apply_racemic_or_relative(StereoRun& run, const PtNode* element, uint8_t group_type) {
  std::vector<int32_t> atoms;
  const PtNode* parent = element->parent;
  collect_group_atoms(run, parent, atoms);
  const PtNode* word = parent;
  while (word && word->name != "word") word = word->parent;
  if (word) {
    for (const PtNode* s = word->next_sibling(); s; s = s->next_sibling())
      if (s->name == "word") collect_group_atoms(run, s, atoms);
    // From a substituent or bracket the prefix covers its whole word, which collects the parent's
    // atoms a second time.
    if (parent && (parent->name == "substituent" || parent->name == "bracket")) collect_group_atoms(run, word, atoms);
  }
  // Sorting first is required, since unique drops only neighbouring duplicates: 5, 3, 5 becomes 3,
  // 5.
  std::sort(atoms.begin(), atoms.end());
  atoms.erase(std::unique(atoms.begin(), atoms.end()), atoms.end());
  std::vector<int32_t> defined, open;
  for (int32_t a : atoms) {
    if (run.graph.atoms[size_t(a)].chirality != 0)
      defined.push_back(a);
    else if (is_stereocentre_candidate(run.graph, a))
      open.push_back(a);
  }
  if (open.empty()) {
    for (int32_t a : defined) run.graph.set_stereo_group(a, pack_stereo_group(group_type, 1));
  } else if (open.size() == 1) {
    // The letter R is only a representative: the group type set next says that the centre is
    // racemic or relative.
    stamp_atom_rs(run.graph, open.front(), 'R');
    run.graph.set_stereo_group(open.front(), pack_stereo_group(group_type, 1));
  }
}

// ---- alpha and beta ------------------------------------------------------------------------------

void apply_alpha_beta(StereoRun& run, const PtNode* element, const std::string& locant, const std::string& value,
                      bool hydrogen_form) {
  if (locant.empty()) throw_deferred_feature("alpha/beta stereochemistry without a locant");
  const PtNode* parent = element->parent;
  // The part holding the descriptor is searched before the parts after it, the reverse of the
  // order used for R and S in a leading part.
  std::vector<const Frag*> candidates;
  if (parent) {
    for (const Frag* f : run.state.fragments_under(parent)) candidates.push_back(f);
    append_group_fragments(run, parent, candidates);
  }
  const Frag* substituent = nullptr;
  if (parent && parent->name == "substituent") {
    const std::vector<PtNode*> groups = parent->children_named("group");
    if (!groups.empty()) substituent = run.state.frag_of(groups.front());
  }
  // The descriptor of a prefix (17beta-hydroxy, 17beta-(acetyloxy)) names the atom
  // of the parent the prefix stands on: the parts after it, the last one (the
  // parent) first.
  if (parent && (parent->name == "substituent" || parent->name == "bracket")) {
    std::vector<const PtNode*> after;
    for (const PtNode* s = parent->next_sibling(); s; s = s->next_sibling()) after.push_back(s);
    for (auto it = after.rbegin(); it != after.rend(); ++it) append_group_fragments(run, *it, candidates);
  }
  MoleculeGraph& g = run.graph;
  for (const Frag* f : candidates) {
    if (!run.atom_map.count(f)) continue;
    const int32_t u = f->atom_position_by_locant(locant);
    if (u < 0) continue;
    const int32_t p = run.structure_atom(f, size_t(u));
    // The centre must be registered but need not be free, so a second descriptor on the same atom
    // gets through to the agreement checks below.
    if (p < 0 || !is_registered_centre(run.registry, p)) continue;
    // Xi removes the configuration and needs no ring ordering, so it is handled before the
    // ordering is required.
    if (value == "xi") {
      g.clear_atom_stereo(p);
      return;
    }
    if (value != "alpha" && value != "beta")
      throw_deferred_feature("malformed alpha/beta stereochemistry value '" + value + "'");
    const std::string* ordering = f->token ? f->token->attribute("alphaBetaClockWiseAtomOrdering") : nullptr;
    if (!ordering) throw_deferred_feature("identified fragment is not known to be able to support alpha/beta stereochemistry");
    const std::vector<std::string> order = split_slash_locant_list(*ordering);
    // The ordering is searched by the atom's first locant, which may differ from the one the name
    // used.
    const std::string k = f->first_locant_at(u);
    if (k.empty()) throw_deferred_feature("alpha/beta stereocentre has no locant");
    const auto kit = std::find(order.begin(), order.end(), k);
    if (order.empty() || kit == order.end() || !f->ring_atom(u))
      throw_deferred_feature("unsupported stereocentre type for alpha/beta stereochemistry");
    const size_t i = size_t(kit - order.begin());
    std::vector<int32_t> n = neighbours_with_implicit_h_marker(g, p);
    if (n.size() != 4) throw_deferred_feature("unsupported stereocentre type for alpha/beta stereochemistry");
    const auto atom_of = [&](const std::string& l) {
      const int32_t fa = f->atom_position_by_locant(l);
      return fa < 0 ? -1 : run.structure_atom(f, size_t(fa));
    };
    // y is the ring atom before the centre and x the one after, wrapping at the ends: in 1/2/3/4,
    // position 1 has y at 4 and x at 2.
    const int32_t y = atom_of(order[i == 0 ? order.size() - 1 : i - 1]);
    const int32_t x = atom_of(order[i + 1 == order.size() ? 0 : i + 1]);
    if (y < 0 || x < 0) throw_deferred_feature("alpha/beta ring ordering names an unknown locant");
    for (int32_t r : {y, x})
      if (const auto it = std::find(n.begin(), n.end(), r); it != n.end()) n.erase(it);
    // Two neighbours remain only if both y and x are really bonded to the centre.
    if (n.size() != 2) throw_deferred_feature("alpha/beta stereochemistry could not be determined at position " + locant);
    const int32_t z = n[0], w = n[1];
    const auto hydrogen = [&g](int32_t e) { return e == -1 || g.atoms[size_t(e)].elem == 1; };
    const auto ordered_ring_atom = [&](int32_t e) {
      if (e < 0) return false;
      for (int32_t fa : f->live_atom_list())
        if (run.structure_atom(f, size_t(fa)) == e)
          return std::find(order.begin(), order.end(), f->first_locant_at(fa)) != order.end();
      return false;
    };
    const auto belongs = [&](const Frag* frag, int32_t e) {
      const std::vector<int32_t> atoms = run.structure_atoms(frag);
      return std::find(atoms.begin(), atoms.end(), e) != atoms.end();
    };
    int32_t s1, s2;
    bool h2 = false;
    // At a ring fusion the third neighbour is in the ordering as well. It takes s1, leaving the
    // group the descriptor speaks of in s2; elsewhere that group is s1 and the other one s2.
    if (ordered_ring_atom(z)) {
      s1 = z, s2 = w, h2 = hydrogen(w);
    } else if (ordered_ring_atom(w)) {
      s1 = w, s2 = z, h2 = hydrogen(z);
    } else if (hydrogen(z) && !hydrogen(w)) {
      s1 = w, s2 = z;
    } else if (!hydrogen(z) && hydrogen(w)) {
      s1 = z, s2 = w;
    } else if (substituent && substituent != f && z >= 0 && belongs(substituent, z)) {
      s1 = z, s2 = w;
    } else if (substituent && substituent != f && w >= 0 && belongs(substituent, w)) {
      s1 = w, s2 = z;
    } else if (parent->name == "root" && z >= 0 && w >= 0 && belongs(f, z) != belongs(f, w)) {
      // In the parent's own locants (17alpha-ethynyl...-3,17beta-diol) the
      // descriptor is that of the parent's own group, the suffix's atom; a prefix
      // carries its own.
      s1 = belongs(f, z) ? z : w, s2 = s1 == z ? w : z;
    } else {
      throw_deferred_feature("alpha/beta stereochemistry could not be determined at position " + locant);
    }
    if (hydrogen_form && !hydrogen(z) && !hydrogen(w))
      throw_deferred_feature("alpha/beta of a hydrogen at position " + locant + ", which carries none");
    bool a = value == "alpha";
    // The hydrogen form states the hydrogen's face. Where s1 is the group opposite the hydrogen
    // the face is reversed; where the hydrogen is itself s2 at a fusion atom it stands.
    if (hydrogen_form && !h2) a = !a;
    std::vector<int32_t> frame = {y, s1, s2, x};
    const auto marker = std::find(frame.begin(), frame.end(), -1);
    // An implicit hydrogen is left out of the reference order and counted as its second place.
    // Moving it there is one swap, which reverses the parity: {4, 9, -1, 6} with alpha becomes {4,
    // -1, 9, 6}, then {4, 9, 6} with chirality 2.
    if (marker != frame.end()) {
      if (marker != frame.begin() + 1) {
        std::iter_swap(marker, frame.begin() + 1);
        a = !a;
      }
      frame.erase(frame.begin() + 1);
    }
    // Two groups on one atom both alpha, or both beta ("17alpha-ethynyl-
    // 17alpha-hydroxy"), say two things at once.
    const int sign = a ? 1 : -1;
    if (const auto seen = run.faces.find(p); seen != run.faces.end()) {
      if (!frames_agree(seen->second.first, seen->second.second, frame, sign))
        throw std::runtime_error("Two alpha/beta descriptors put the groups of position " + locant +
                                 " on one face: the name contradicts itself");
    } else {
      run.faces.emplace(p, std::make_pair(frame, sign));
    }
    // An R or S the name gave this centre must agree with the face it now takes.
    const char before = run.assigned.count(p) ? round_trip_cip_label(g, p, g.atoms[size_t(p)].chirality) : 0;
    // The parity has meaning only against this neighbour order, so the two must be set together.
    g.set_reference_order(p, frame);
    g.atoms[size_t(p)].chirality = a ? 1 : 2;
    if (before != 0) {
      const char after = round_trip_cip_label(g, p, g.atoms[size_t(p)].chirality);
      if (after != 0 && after != before) throw_deferred_feature("conflicting stereo re-assignment on atom");
    }
    return;
  }
  // Reached when no candidate has the locant on a registered centre.
  throw_deferred_feature("could not find the atom alpha/beta '" + locant + "' refers to");
}

}  // namespace quorvane::naming
