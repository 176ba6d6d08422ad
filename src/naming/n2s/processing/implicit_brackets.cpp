// Brackets the name leaves out: aminoacyl chains nest residue by residue, and a
// substituent written with two single locants before an unlocanted one
// (2-4-nitrophenyl...) is regrouped as 2-(4-nitrophenyl...).
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/valence_limits.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {
namespace {

// The "implicit" type tells these brackets from ones written in the name; several tests below
// treat the two differently.
std::unique_ptr<PtNode> implicit_bracket() {
  auto b = make_node("bracket");
  b->set_attribute("type", "implicit");
  return b;
}

}  // namespace

// Finds the group that follows in reading order, or null at the end of the molecule. From a group
// the search starts at its parent, so the rest of its own component is passed over.
PtNode* PtNode::next_group() const {
  const PtNode* p = name == "group" ? parent : this;
  while (p) {
    const PtNode* q = p->parent;
    if (!q || q->name == "molecule") return nullptr;
    // A last child has nothing after it on its level, so the search climbs until some ancestor has
    // a next sibling.
    if (q->children.back().get() == p) {
      p = q;
      continue;
    }
    // Goes down to the first leaf of the next subtree, then looks for a group among that leaf's
    // siblings; if there is none, the search goes on from the leaf.
    PtNode* leaf = p->next_sibling();
    while (!leaf->children.empty()) leaf = leaf->children.front().get();
    const std::vector<PtNode*> groups = leaf->parent->children_named("group");
    if (!groups.empty()) return groups.front();
    p = leaf;
  }
  return nullptr;
}

// Stereo descriptors between or before the locants are passed over; the first child of another
// kind ends the run.
std::vector<PtNode*> leading_locants(const PtNode* e) {
  std::vector<PtNode*> out;
  for (const auto& c : e->children) {
    if (c->name == "locant") out.push_back(c.get());
    else if (c->name != "stereoChemistry") break;
  }
  return out;
}

// A locant element such as "2,4" holds two texts and makes this false; an empty list gives true.
bool all_single_locants(const std::vector<PtNode*>& locants) {
  for (const PtNode* l : locants)
    if (split_at_commas(l->value).size() >= 2) return false;
  return true;
}

// For residues A, B and C before a further group, C first wraps A, B and C; B then finds just A
// before it inside that bracket and wraps the two, giving ((A B) C). Going from the last group
// back puts outer brackets into the list ahead of inner ones.
void bracket_aminoacyl_chains(const std::vector<PtNode*>& groups, std::vector<PtNode*>& brackets) {
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    PtNode* g = *it;
    // A residue with no group after it ends the chain and is not wrapped.
    if (g->attribute_or("type", "") != "aminoAcid" || !g->next_group()) continue;
    // A locant ahead of the residue, with or without a multiplier between, states its place, so
    // the residue is left as it stands.
    const PtNode* before = g->previous_sibling_skipping({"multiplier"});
    if (before && before->name == "locant") continue;
    PtNode* s = g->parent;
    std::vector<PtNode*> run;
    for (PtNode* p = s->previous_sibling(); p && (p->name == "substituent" || p->name == "bracket");
         p = p->previous_sibling())
      run.insert(run.begin(), p);
    if (run.empty()) continue;
    PtNode* holder = s->parent;
    // The index is read before anything is detached; the run is contiguous and starts here, so the
    // bracket lands in the place the run leaves.
    const size_t at = size_t(holder->index_of_child(run.front()));
    auto b = implicit_bracket();
    for (PtNode* r : run) b->add_child(r->detach_from_parent());
    b->add_child(s->detach_from_parent());
    brackets.push_back(holder->insert_child(at, std::move(b)));
  }
}

// For "2-4-nitrophenyl" the bracket receives the locant 2, then the nitro component still holding
// its 4, then phenyl. Both locants must be single and the next substituent must have none of its
// own, so "2,4-" is not touched.
void bracket_doubled_locant(PtNode* s, std::vector<PtNode*>& brackets) {
  PtNode* n = s->next_sibling();
  if (!n || n->name != "substituent") return;
  const std::vector<PtNode*> l = leading_locants(s);
  if (l.size() != 2 || !all_single_locants(l) || !leading_locants(n).empty()) return;
  PtNode* holder = s->parent;
  const size_t at = size_t(holder->index_of_child(s));
  auto b = implicit_bracket();
  while (true) {
    // Read before the child is detached. Stereo descriptors standing ahead of the first locant
    // move into the bracket with it.
    const bool last = s->children.front().get() == l[0];
    b->add_child(s->detach_child(0));
    if (last) break;
  }
  std::unique_ptr<PtNode> detached_s = s->detach_from_parent();
  std::unique_ptr<PtNode> detached_n = n->detach_from_parent();
  b->add_child(std::move(detached_s));
  b->add_child(std::move(detached_n));
  brackets.push_back(holder->insert_child(at, std::move(b)));
}

}  // namespace quorvane::naming

// Implicit bracketing of substituents: prefixes written before a joiner group
// (an alkane or acyl stem, a multi-radical, an element hydride) that belong to
// that group rather than to the parent are wrapped with it in a bracket.
namespace quorvane::naming {
namespace {

// A missing fragment counts as not having the locant.
bool has_locant_atom(const Frag* f, const std::string& locant) { return f && f->atom_position_by_locant(locant) >= 0; }

// Picks out locants with an element letter, such as "N", from numbers and Greek letters in lower
// case.
bool has_capital(const std::string& t) {
  for (char c : t)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

// Searches the components after `start`, then everything inside the brackets met on the way, for a
// fragment carrying the locant. In strict mode brackets without a type attribute are skipped.
// `examined` becomes true once a bracket has been entered or a component has been looked at in
// vain, which lets the caller tell "not found" from "nothing to search".
bool later_component_pass(BuildState& state, PtNode* start, const std::string& locant, bool strict, bool& examined) {
  std::vector<PtNode*> stack{start};
  bool first_level = true;
  while (!stack.empty()) {
    PtNode* e = stack.back();
    stack.pop_back();
    if (!e->parent) continue;
    PtNode* p = e->parent;
    const int i = p->index_of_child(e);
    for (size_t j = 0; j < p->children.size(); ++j) {
      PtNode* c = p->children[j].get();
      if (!is_substituent_bracket_or_root(c)) continue;
      // On the starting level the components up to and including `start` are not later ones;
      // inside a bracket all of its children count.
      if (first_level && int(j) <= i) continue;
      if (c->name == "bracket") {
        if (strict && !c->attribute("type")) continue;
        // The first child stands for its whole level, since a popped node has all children of its
        // parent scanned.
        if (!c->children.empty()) stack.push_back(c->children.front().get());
        examined = true;
        continue;
      }
      if (PtNode* g = first_group_child(c)) {
        if (has_locant_atom(state.frag_of(g), locant)) return true;
        // A locant may sit on a suffix atom rather than on the group's own skeleton.
        for (PtNode* s = g->next_sibling(); s; s = s->next_sibling())
          if ((s->name == "suffix" || s->name == "conjunctiveSuffixGroup") && has_locant_atom(state.frag_of(s), locant))
            return true;
      }
      examined = true;
    }
    first_level = false;
  }
  return false;
}

// Whether only one atom of an acyl joiner has a hydrogen a prefix could replace
// (acetyl's methyl); the acyl carbon itself, not yet given its yl, is no place.
bool one_substitutable_acyl_atom(const BuildState& state, const PtNode& j, const Frag& n) {
  if (j.attribute_or("subType", "") != "ylForAcyl") return false;
  int atoms = 0;
  // Acetyl gives 1 and passes; propionyl has two such carbons and does not.
  for (int32_t a : n.live_atom_list()) atoms += a != n.first_atom_id() && state.substitutable_hydrogen_count(&n, a) > 0;
  return atoms == 1;
}

// The fallback is used when the element has no value attribute: "1" counts it as a single unit,
// "0" keeps it from matching a positive count.
int multiplier_value(const PtNode* m, const char* fallback) { return text_to_int(m->attribute_or("value", fallback)); }

}  // namespace

// The strict answer stands if that pass found anything to look at. Brackets without a type are
// searched just when nothing else follows.
bool later_component_has_locant(BuildState& state, PtNode* start, const std::string& locant) {
  bool examined = false;
  if (later_component_pass(state, start, locant, true, examined)) return true;
  if (examined) return false;
  bool ignored = false;
  return later_component_pass(state, start, locant, false, ignored);
}

// What is left of the atom's valence after its bonds and its outgoing valency: a limit of 4 with 1
// used leaves 3. Atoms barred from carrying hydrogen have none, and an atom over its limit gives
// 0, not a negative number.
int Frag::free_valency(int32_t atom) const {
  if (size_t(atom) < may_carry_hydrogen.size() && may_carry_hydrogen[size_t(atom)] == 0) return 0;
  const int used = incoming_valency(atom) + explicit_out_valency(atom);
  const AtomRecord& r = graph.atoms[size_t(atom)];
  int limit = valence_for_charge(r.elem, r.charge);
  // The element's maximum stands in when the lookup by charge yields no positive limit.
  if (limit <= 0) limit = naming::max_valency(r.elem);
  return std::max(0, limit - used);
}

// Accepts null, so callers can pass next_sibling() straight in.
bool is_substituent_bracket_or_root(const PtNode* e) {
  return e && (e->name == "substituent" || e->name == "bracket" || e->name == "root");
}

bool is_alkane_or_acid_stem(const PtNode* g) {
  const std::string type = g->attribute_or("type", "");
  return (type == "chain" && g->attribute_or("subType", "") == "alkaneStem") || type == "acidStem";
}

// The first suffix decides, by its written text: "yl" passes, "ylidene" does not.
bool is_alkyl_group(const PtNode* g) {
  if (g->attribute_or("type", "") != "chain" || g->attribute_or("subType", "") != "alkaneStem") return false;
  const PtNode* s = g->next_sibling_named("suffix");
  return s && s->value == "yl";
}

// Exactly two children means a bare stem and its "ane" ending, as in ethane; a locant, prefix or
// suffix in the root makes this false.
bool is_plain_alkane_root(const PtNode* e) {
  if (!e || e->name != "root" || e->children.size() != 2) return false;
  const PtNode* g = e->children[0].get();
  const PtNode* u = e->children[1].get();
  return g->name == "group" && g->attribute_or("type", "") == "chain" && g->attribute_or("subType", "") == "alkaneStem" &&
         u->name == "unsaturator" && u->attribute_or("value", "") == "1";
}

// Walks back from `start` until the prefixes add up to exactly `count`, and returns the component
// where that happens. With 3, "tert-butyldimethyl" gives 3 - 2 - 1 = 0 and returns the tert-butyl.
// Too few or too many prefixes return `start` unchanged.
PtNode* joiner_run_start(PtNode* start, int count) {
  PtNode* c = start;
  while (true) {
    if (!c || (c->name != "substituent" && c->name != "bracket") || c->children.empty()) return start;
    PtNode* x = c->children.front().get();
    const bool had_locant = x->name == "locant";
    if (had_locant) {
      if (c->children.size() < 2) return start;
      x = c->children[1].get();
    }
    int e = 1;
    if (x->name == "multiplier") {
      e = multiplier_value(x, "1");
      x = x->next_sibling();
      if (!x) return start;
    }
    if (x->name != "group" && x->name != "substituent" && x->name != "bracket") return start;
    count -= e;
    if (count == 0) return c;
    // A component with a locant may open the run but not stand inside it, so the walk does not go
    // past one.
    if (count < 0 || had_locant) return start;
    c = c->previous_sibling();
  }
}

// True when the word ends in a substituent that accepts additive bonds and the prefix before the
// joiner starts with a locant; the caller then adds no bracket. A leading locant that resolves to
// the acceptor's first atom makes it false.
bool ends_at_additive_acceptor(BuildState& state, PtNode* w, PtNode* r) {
  if (!r || r->name != "substituent") return false;
  PtNode* g = first_group_child(r);
  if (!g || !g->attribute("acceptsAdditiveBonds") || is_substituent_bracket_or_root(r->next_sibling())) return false;
  if (w->children.empty() || w->children.front()->name != "locant") return false;
  const Frag* f = state.frag_of(g);
  for (PtNode* c = w; c; c = c->previous_sibling()) {
    if (c->name != "substituent" && c->name != "bracket") continue;
    if (c->children.empty() || c->children.front()->name != "locant") continue;
    if (f && f->atom_position_by_locant(c->children.front()->value) == f->first_atom_id()) return false;
  }
  return true;
}

// A siloxy joiner (-O-SiH3) takes up to three prefixes on its silicon, as a silyl
// one does: "tert-butyldimethylsiloxybenzene", "dimethylphenylsiloxy".
bool is_siloxy_joiner(const Frag& f) {
  // Silicon must have 3 valencies free, which is 4 less its bond to oxygen; a silicon that already
  // bears a substituent or an outgoing bond does not pass.
  if (f.atom_count() != 2) return false;
  int oxygen = 0, silicon = 0;
  for (int32_t a : f.live_atom_list()) {
    const int z = f.graph.atoms[size_t(a)].elem;
    if (z == 8) ++oxygen;
    else if (z == 14 && f.free_valency(a) == 3) ++silicon;
  }
  return oxygen == 1 && silicon == 1;
}

// True when the prefixes all fit on the hydride after the joiner, so none needs to go on the
// joiner. "dimethylphenylsilyl" has 2 + 1 = 3 prefixes for 4 - 1 = 3 places and passes;
// "trimethylphenylsilyl" has 4 and does not.
bool hydride_takes_all_prefixes(BuildState& state, PtNode* w, PtNode* j, PtNode* r) {
  if (!r || (r->name != "root" && r->name != "substituent") || r->children.empty() || w->children.empty()) return false;
  const PtNode* before = preceding_element(r->children.front().get());
  if (before && before->name == "hyphen") return false;
  const PtNode* m = w->children.front().get();
  if (m->name != "multiplier") return false;
  // A joiner with an atom other than carbon is not treated as one more plain prefix.
  if (const Frag* jf = state.frag_of(j))
    for (int32_t a : jf->live_atom_list())
      if (jf->graph.atoms[size_t(a)].elem != 6) return false;
  if (!m->attribute("value") || int_attribute(*m, "value") <= 1) return false;
  PtNode* g = first_group_child(r);
  const Frag* h = g ? state.frag_of(g) : nullptr;
  const bool siloxy = h && is_siloxy_joiner(*h);
  if (!h || (h->atom_count() != 1 && !siloxy)) return false;
  const std::string text = to_lower_ascii(g->value);
  bool stem = false;
  for (const char* p : {"sil", "germ", "stann", "plumb", "bor"}) stem = stem || text.starts_with(p);
  if (!stem) return false;
  // In a siloxy fragment the prefixes go on silicon, which need not be the first atom.
  int32_t atom = h->live_atom_list().front();
  for (int32_t a : h->live_atom_list())
    if (siloxy && h->graph.atoms[size_t(a)].elem == 14) atom = a;
  const int z = h->graph.atoms[size_t(atom)].elem;
  if (z != 5 && z != 14 && z != 32 && z != 50 && z != 82) return false;
  // Bonds the suffixes will use are taken off the hydride's room; an unknown suffix gives no
  // number to take off, so the answer is false.
  int suffix_valency = 0;
  for (const PtNode* s : r->children_named("suffix")) {
    const std::string v = s->attribute_or("value", "");
    if (v == "yl") suffix_valency += 1;
    else if (v == "ylidene") suffix_valency += 2;
    else if (v == "ylidyne") suffix_valency += 3;
    else return false;
  }
  // Counts back from the hydride, so the joiner itself is among the prefixes.
  int prefixes = 0;
  for (const PtNode* p = r->previous_sibling(); p; p = p->previous_sibling()) {
    if (p->name != "substituent" && p->name != "bracket") continue;
    const PtNode* first = p->children.empty() ? nullptr : p->children.front().get();
    prefixes += first && first->name == "multiplier" ? multiplier_value(first, "1") : 1;
  }
  return h->free_valency(atom) - suffix_valency >= prefixes;
}

// True leaves both chains as separate prefixes of what follows. Two chains with no locant in
// front, as in "ethylmethyl", take this path.
bool alkyl_chain_needs_no_bracket(BuildState& state, PtNode* j, PtNode* v, PtNode* w) {
  if (!is_alkane_or_acid_stem(j) || !is_alkane_or_acid_stem(v)) return false;
  // An acyl before an alkyl joiner is the joiner's ("carbamoylmethylbenzene" is
  // 2-phenylacetamide, as methoxycarbonylmethyl and carboxymethyl already read).
  if (v->attribute_or("type", "") == "acidStem" && is_alkyl_group(j)) return false;
  // A suffix with out atoms of its own gives the earlier group a further connection, so the
  // plain-chain reading does not apply.
  for (const PtNode* s = v->next_sibling(); s; s = s->next_sibling())
    if (s->name == "suffix")
      if (const Frag* f = state.frag_of(s); f && !f->out_atoms.empty()) return false;
  const PtNode* k = nullptr;
  for (const auto& c : w->children) {
    if (c->name == "stereoChemistry") continue;
    k = c.get();
    break;
  }
  if (!k || k->name != "locant") return true;
  const PtNode* m = k->next_sibling();
  if (m && m->name != "multiplier") m = nullptr;
  const std::vector<std::string> texts = split_at_commas(k->value);
  const Frag* jf = state.frag_of(j);
  bool every = jf != nullptr;
  for (const std::string& t : texts) every = every && jf->atom_position_by_locant(t) >= 0;
  // Between two alkyls, a locant the joiner lacks belongs to what follows, unless the multiplier
  // disagrees with the number of locants.
  if (!(every || (m && multiplier_value(m, "1") != int(texts.size()))) && is_alkyl_group(j) && is_alkyl_group(v))
    return true;
  // What remains counts as bracket-free just for a doubled prefix whose joiner is followed by a
  // single silicon atom.
  if (!m || multiplier_value(m, "1") != 2) return false;
  const PtNode* next = j->next_group();
  const Frag* nf = next ? state.frag_of(next) : nullptr;
  if (!nf || nf->atom_count() != 1) return false;
  return nf->graph.atoms[size_t(nf->live_atom_list().front())].elem == 14;
}

// Lets a joiner with nothing after it still be bracketed in an ester or acetal word, where the
// word as a whole is the group that attaches elsewhere.
bool is_two_component_ester_word(BuildState& state, PtNode* s, PtNode* w) {
  if (!s->parent || s->parent->name != "word" || s->parent->children.front().get() != w) return false;
  const std::string& rule = state.word_rule;
  return rule == "ester" || rule == "functionalClassEster" || rule == "multiEster" || rule == "acetal";
}

// "hydroxy(phenyl)phosphinoylbenzene", "chloro(phenyl)methylbenzene": an
// unlocanted prefix written straight before the bracketed prefix of a joiner that
// has room for both is the joiner's, with its outer brackets left out (on the
// parent it would stand at no stated position).
PtNode* unbracketed_prefix_before_bracket(PtNode* w, const Frag& joiner) {
  // Returns the earlier prefix if it belongs in the bracket too, else `w` itself.
  if (w->name != "bracket" || w->attribute_or("type", "") == "implicit" || w->children.empty()) return w;
  const std::string& inner = w->children.front()->name;
  if (inner == "locant" || inner == "multiplier" || inner == "stereoChemistry") return w;
  const PtNode* before = preceding_element(w->children.front().get());
  if (before && before->name == "hyphen") return w;
  PtNode* x = w->previous_sibling();
  if (!x || x->name != "substituent" || x->children.empty()) return w;
  const std::string& first = x->children.front()->name;
  if (first == "locant" || first == "multiplier" || first == "stereoChemistry") return w;
  const PtNode* g = first_group_child(x);
  if (!g || g->attribute("isAMultiRadical")) return w;
  // Two free valencies are needed, one for the bracketed prefix and one for the prefix before it.
  int room = 0;
  for (int32_t atom : joiner.live_atom_list()) room += joiner.free_valency(atom);
  return room >= 2 ? x : w;
}

// Here `s` holds the joiner `j`, `w` is the prefix before it and `r` the component after it. A run
// of tests first rules out readings in which the prefix belongs to what follows. Then the first
// component to enclose is chosen, its locant is either left on it or moved to the bracket, and the
// components are wrapped. The exits come before nodes are moved, so a declined name keeps its
// tree.
void insert_implicit_bracket(BuildState& state, PtNode* s, std::vector<PtNode*>& brackets) {
  if (s->children.empty()) return;
  const std::string& first_name = s->children.front()->name;
  // A joiner with its own locant, multiplier or stereo descriptor already begins a new unit, so
  // prefixes before it do not run into it.
  if (first_name == "locant" || first_name == "multiplier" || first_name == "stereoChemistry") return;
  PtNode* j = first_group_child(s);
  if (!j || !j->attribute("usableAsAJoiner")) return;
  PtNode* w = s->previous_sibling();
  if (!w || (w->name != "substituent" && w->name != "bracket")) return;
  Frag* n = state.frag_of(j);
  if (!n) return;
  // One out atom is kept for the bond onward and the rest can take prefixes: three out atoms give
  // 2. Joiners that do not accept additive bonds have 0.
  const int a = j->attribute("acceptsAdditiveBonds") ? int(n->out_atoms.size()) - 1 : 0;
  PtNode* r = s->next_sibling();
  if (r && a == 0 && w->name == "bracket" && w->attribute_or("type", "") != "implicit" && r->name == "bracket" &&
      !r->children.empty()) {
    const PtNode* f = r->children.front().get();
    if (f->name == "substituent" || f->name == "bracket") {
      const PtNode* before = preceding_element(f);
      if (before && before->name != "hyphen") return;
    }
  }
  if (!(is_substituent_bracket_or_root(r) || (!r && is_two_component_ester_word(state, s, w)))) return;
  // A hyphen straight before the joiner separates it from the prefix, unless the joiner takes
  // additive bonds.
  if (a == 0) {
    const PtNode* before = preceding_element(s->children.front().get());
    if (before && before->name == "hyphen") return;
  }
  if (hydride_takes_all_prefixes(state, w, j, r)) return;
  const std::vector<PtNode*> w_groups = w->descendants_named("group");
  if (w_groups.empty()) throw std::runtime_error("No group where group was expected");
  // The last group in the prefix is the one that stands next to the joiner.
  PtNode* v = w_groups.back();
  if (alkyl_chain_needs_no_bracket(state, j, v, w)) return;
  if (v->attribute("isAMultiRadical") && !v->attribute("acceptsAdditiveBonds") && !v->attribute("iminoLike")) return;
  if (j->attribute("isAMultiRadical")) {
    if (!j->attribute("acceptsAdditiveBonds") && !j->attribute("iminoLike")) return;
    bool any_free = false;
    for (int32_t atom : n->live_atom_list()) any_free = any_free || n->free_valency(atom) > 0;
    // A joiner with no room left, followed by a multiplier equal to its number of out atoms, links
    // that many copies of the next component: two out atoms before "di". Enclosing it with the
    // prefix would break up that link.
    if (!any_free && r && !r->children.empty() && r->children.front()->name == "multiplier" &&
        multiplier_value(r->children.front().get(), "0") == int(n->out_atoms.size())) {
      if (r->name == "root") return;
      if (r->name == "substituent")
        for (const PtNode* g : r->descendants_named("group"))
          if (g->attribute("isAMultiRadical")) return;
      if (r->name == "bracket" && !r->descendants_named("root").empty()) return;
    }
  }
  if (v->attribute("iminoLike") && j->attribute("iminoLike")) return;
  if (ends_at_additive_acceptor(state, w, r)) return;
  if (r && r->name == "root" && r->children.size() == 1 &&
      (r->children[0]->value == "amine" || r->children[0]->value == "amin") && !w->children.empty() &&
      w->children.front()->name == "locant")
    return;
  if (j->value == "sulf" && n->atom_count() == 1) {
    const PtNode* x = j->next_sibling_skipping({"unsaturator"});
    if (x && x->attribute_or("value", "") == "ylidene") {
      // Dropping the attribute keeps later calls from taking this group for a joiner.
      j->remove_attribute("usableAsAJoiner");
      return;
    }
  }
  // Without a locant straight before it, a perhalogeno prefix is enclosed just with an alkyl
  // joiner on a plain alkane root.
  const bool perhalogeno = v->attribute_or("subType", "") == "perhalogeno";
  if (perhalogeno) {
    const PtNode* before = v->previous_sibling();
    if ((!before || before->name != "locant") && !(is_alkyl_group(j) && r && is_plain_alkane_root(r))) return;
  }
  // `t` is the first component to enclose. A lone silicon or siloxy joiner tries to gather three
  // prefixes, and an additive one as many as it has bonds for.
  PtNode* t = w;
  if ((n->atom_count() == 1 && n->graph.atoms[size_t(n->first_atom_id())].elem == 14) || is_siloxy_joiner(*n))
    t = joiner_run_start(w, 3);
  else if (a > 1) t = joiner_run_start(w, a);
  if (t == w) t = unbracketed_prefix_before_bracket(w, *n);
  std::vector<PtNode*> stereo, moved;
  PtNode* locant = nullptr;
  for (const auto& c : t->children) {
    if (c->name == "stereoChemistry") {
      stereo.push_back(c.get());
    } else if (c->name == "locant" && !locant) {
      locant = c.get();
    } else {
      break;
    }
  }
  // Decides where the leading locant points: moved, it places the whole bracket on what follows;
  // left, it places the prefix on the joiner.
  bool move_locant = false;
  if (locant) {
    moved.push_back(locant);
    const std::vector<std::string> texts = split_at_commas(locant->value);
    PtNode* x = locant->next_sibling();
    const bool x_multiplier = x && x->name == "multiplier";
    for (const std::string& q : texts) {
      // In "2,4-dichlorophenyl" both locants exist on phenyl and stay with the chloro. The first
      // locant text that meets one of the conditions moves the whole element.
      if (n->atom_count() != 1) {
        // "2-chloroacetylpyridine": acetyl has one carbon that could take the chloro,
        // so a locant the parent also has is the parent's, not an idle one on acetyl.
        if (!has_locant_atom(n, q) || has_capital(q) || (texts.size() == 1 && x_multiplier) ||
            (texts.size() == 1 && !x_multiplier && one_substitutable_acyl_atom(state, *j, *n) &&
             later_component_has_locant(state, s, q))) {
          move_locant = true;
          break;
        }
      } else if (later_component_has_locant(state, s, q) || !has_locant_atom(n, q)) {
        // With a one-atom joiner the later component has first claim: in "4-chloromethylbenzoic
        // acid" the 4 is found on the acid, giving 4-(chloromethyl).
        move_locant = true;
        break;
      }
    }
    if (perhalogeno) move_locant = true;
    // Several locants need a multiplier to go with them, so the multiplier either moves too or the
    // locants stay.
    if (move_locant && texts.size() >= 2) {
      if (x_multiplier) {
        const PtNode* y = x->next_sibling_skipping({"multiplier"});
        if (!y) {
          move_locant = false;
        } else if ((y->name == "group" && x->attribute_or("type", "") == "group") || a == 1) {
          moved.push_back(x);
        } else if (locant->attribute_or("type", "") == "orthoMetaPara") {
          // The second text alone is kept, so "1,4" becomes "4", and the multiplier stays with the
          // prefix.
          locant->value = texts[1];
        } else if (n->atom_count() > 1) {
          return;
        } else {
          moved.push_back(x);
        }
      } else {
        move_locant = false;
      }
    }
  }
  // Children are added in reading order: stereo descriptors, then locant, then multiplier, then
  // the components.
  auto b = make_node("bracket");
  b->set_attribute("type", "implicit");
  for (PtNode* e : stereo) b->add_child(e->detach_from_parent());
  if (move_locant)
    for (PtNode* e : moved) b->add_child(e->detach_from_parent());
  // Without a locant, a leading multiplier still goes outside if it counts whole groups or the
  // joiner has a single additive bond.
  if (!locant && !t->children.empty()) {
    PtNode* m = t->children.front().get();
    if (m->name == "multiplier" && (a == 1 || m->attribute_or("type", "") == "group")) {
      const PtNode* next = m->next_sibling_skipping({"multiplier"});
      if (next && next->name == "group") b->add_child(m->detach_from_parent());
    }
  }
  PtNode* p = s->parent;
  const int h = p->index_of_child(t);
  const int k = p->index_of_child(s);
  // Each detach shifts the next component down to index h, so the index stays fixed while the
  // count runs from h to k.
  for (int i = h; i <= k; ++i) b->add_child(p->detach_child(size_t(h)));
  brackets.push_back(p->insert_child(size_t(h), std::move(b)));
}

}  // namespace quorvane::naming
