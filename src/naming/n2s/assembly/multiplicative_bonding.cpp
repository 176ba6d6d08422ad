// Multiplicative nomenclature: one copy of the multiplied unit per out-atom of the
// substituent side, copy k with k primes on its locants; copies that carry further
// out-atoms become the terminal fragments of the next multiplied element.
#include <algorithm>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/assembly/structure_building.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

PtNode* first_group_child(const PtNode* x) {
  for (const auto& c : x->children)
    if (c->name == "group") return c.get();
  return nullptr;
}

[[noreturn]] void misassigned() {
  throw std::runtime_error("Locants for inAtoms on the root were either misassigned to the root or were invalid");
}

// An amide nitrogen of a multiplied unit with room for the bridge: a neutral
// nitrogen outside rings bonded only to the carbon of a C=O.
int32_t open_amide_nitrogen(const Frag& t, int valency) {
  for (int32_t n : t.graph.atom_slots()) {
    if (t.element(n) != 7 || t.charge(n) != 0 || t.ring_atom(n) || t.free_valency(n) < valency) continue;
    const std::vector<int32_t> nb = t.graph.neighbors(n);
    if (nb.size() != 1 || t.element(nb.front()) != 6) continue;
    for (int32_t b : t.graph.incident_bonds(nb.front())) {
      const int32_t o = t.graph.other_atom(b, nb.front());
      if (t.element(o) == 8 && t.graph.bonds[size_t(b)].order == 2) return n;
    }
  }
  return -1;
}

// An unlocanted amide multiplied by a hydrocarbon bridge: chemists join an
// alkylene or alkylidene at the nitrogens ("methylenebisacrylamide",
// "ethylenebisstearamide" are the N,N'-compounds); an arylene or unsaturated
// bridge is as often on the acid's chain (1,4-phenylenediacetamide beside
// N,N'-1,4-phenylenebisacetamide), so that name is refused. Heteroatom bridges
// keep the carbon of the parent (2,2'-oxydiacetamide). Returns -1 when no such
// rule applies.
int32_t bridged_amide_atom(const Frag& bridge, const Frag& t, int valency) {
  bool alkylene = true;
  for (int32_t a : bridge.graph.atom_slots()) {
    if (bridge.element(a) != 6) return -1;
    if (bridge.ring_atom(a) || bridge.spare(a)) alkylene = false;
  }
  for (int32_t b : bridge.graph.bond_slots())
    if (bridge.graph.bonds[size_t(b)].order != 1 || bridge.graph.bonds[size_t(b)].aromatic) alkylene = false;
  const int32_t n = open_amide_nitrogen(t, valency);
  if (n < 0) return -1;
  if (!alkylene)
    throw_deferred_feature("an unlocanted amide multiplied by a ring or unsaturated bridge (on the nitrogen or the "
                           "chain: the name must give its locants)");
  return n;
}

// A multiplied ring group whose own free valence has no locant
// ("methylenediphenyl diisocyanate", MDI): on benzene the bridge stands para to it,
// the 4,4'-compound chemists mean; on another ring the name is refused. Returns -1
// when the unit's free valence is placed or off the ring.
int32_t bridge_atom_of_unlocanted_ring_group(const Frag& t, int k) {
  int32_t open = -1;
  for (const OutAtom& o : t.out_atoms)
    if (!o.set_explicitly && t.ring_atom(o.atom)) open = o.atom;
  if (open < 0) return -1;
  const std::string primes(size_t(k), '\'');
  int ring = 0, carbons = 0;
  for (int32_t a : t.graph.atom_slots())
    if (t.ring_atom(a)) {
      ++ring;
      carbons += t.element(a) == 6 ? 1 : 0;
    }
  const int32_t para = t.atom_position_by_locant("4" + primes);
  if (ring != 6 || carbons != 6 || t.atom_position_by_locant("1" + primes) != open || para < 0 ||
      t.free_valency(para) < 1)
    throw_deferred_feature("a multiplied ring group without the locant of its free valence");
  return para;
}

// A multiplied benzene with one group at its position 1 (aniline, phenol, benzoic
// acid): an unlocanted bridge stands para to it, as chemists write
// methylenedianiline, oxydianiline and sulfonyldiphenol for the 4,4'-compounds.
// Returns -1 for any other parent.
int32_t para_atom_of_substituted_benzene(const Frag& t, int k, int valency) {
  const std::string primes(size_t(k), '\'');
  const int32_t first = t.atom_position_by_locant("1" + primes);
  const int32_t para = t.atom_position_by_locant("4" + primes);
  if (first < 0 || para < 0 || t.free_valency(para) < valency) return -1;
  int ring = 0, carbons = 0;
  for (int32_t a : t.graph.atom_slots()) {
    if (!t.ring_atom(a)) continue;
    ++ring;
    carbons += t.element(a) == 6 && t.spare(a) ? 1 : 0;
    for (int32_t y : t.live_neighbours(a))
      if (!t.ring_atom(y) && a != first) return -1;
  }
  bool group = false;
  for (int32_t y : t.live_neighbours(first)) group = group || !t.ring_atom(y);
  return ring == 6 && carbons == 6 && group ? para : -1;
}

// An acyl or sulfonyl link multiplying an azole joins its ring N-H, as the azolides
// chemists name so: sulfonyldiimidazole and carbonyldibenzotriazole are the
// 1,1'-compounds (they went to the ring carbons). The nitrogen, or -1.
int32_t azole_nitrogen_for_acyl_link(const BuildState& state, const Frag& s, int32_t s_atom, const Frag& t) {
  if (!acyl_atom(s, s_atom)) return -1;
  // The pyrrole-type nitrogen: an aromatic ring N written with its hydrogen.
  for (int32_t a : t.aromatic_hydrogen_atoms)
    if (t.element(a) == 7 && t.charge(a) == 0 && state.substitutable_hydrogen_count(&t, a) >= 1) return a;
  return -1;
}

// A multiplied ring whose "yl" long use places (indole at 3, carbazole at 9) takes
// an unlocanted bridge there: methylenediindole is the 3,3'-compound (it went to the
// 2-positions). Where usage is split (naphthalene, quinoline) the name is refused, as
// an unlocanted naphthyl is. Returns -1 for a ring without such a position.
int32_t usual_atom_of_multiplied_ring(const PtNode& g, const Frag& t, int k) {
  const std::string* usual = g.attribute("unlocantedYl");
  if (!usual) return -1;
  if (*usual == "none")
    throw_deferred_feature("a bridge between two " + g.value + " rings without its locants (used at several positions)");
  const int32_t a = t.atom_position_by_locant(*usual + std::string(size_t(k), '\''));
  return a >= 0 && t.free_valency(a) >= 1 ? a : -1;
}

}  // namespace

std::vector<PtNode*> following_siblings_named(const PtNode* e, std::initializer_list<std::string_view> names) {
  std::vector<PtNode*> out;
  if (!e->parent) return out;
  const int at = e->parent->index_of_child(e);
  for (size_t i = size_t(at + 1); i < e->parent->children.size(); ++i) {
    PtNode* c = e->parent->children[i].get();
    for (std::string_view n : names)
      if (c->name == n) {
        out.push_back(c);
        break;
      }
  }
  return out;
}

void add_primes_to_stereo_locants(PtNode* e, const std::string& primes) {
  for (PtNode* s : e->descendants_named("stereoChemistry")) {
    if (const std::string* l = s->attribute("locant"))
      s->set_attribute("locant", *l + primes);
    else
      s->set_attribute("locantPrimes", s->attribute_or("locantPrimes", "") + primes);
  }
}

std::string chain_end_locant(const Frag& f, int p) {
  const std::string primes(size_t(p), '\'');
  int32_t prev = f.atom_position_by_locant("1" + primes);
  if (prev < 0) return {};
  int n = 1;
  while (true) {
    const int32_t next = f.atom_position_by_locant(std::to_string(n + 1) + primes);
    if (next < 0) break;
    const std::vector<int32_t> nb = f.graph.neighbors(prev);
    if (std::find(nb.begin(), nb.end(), next) == nb.end()) break;
    prev = next;
    ++n;
  }
  return n >= 2 ? std::to_string(n) + primes : std::string();
}

PtNode* multiplicative_group_of_bracket(BuildState& state, PtNode* b) {
  if (b->name != "bracket") throw std::runtime_error("Input to this function should be a bracket");
  for (PtNode* g : b->descendants_named("group")) {
    Frag* f = state.frag_of(g);
    if (!f) continue;
    if (g->attribute("isAMultiRadical") &&
        (f->out_atoms.size() >= 2 || (f->out_atoms.size() == 1 && g->attribute("resolved"))))
      return g;
  }
  return nullptr;
}

std::vector<int32_t> atoms_for_default_in_locant(BuildState& state, PtNode* g, int v, int k) {
  Frag* f = state.frag_of(g);
  if (!f) return {};
  if (g->attribute_or("usableAsAJoiner", "") == "yes" && f->default_in_atom == -1 && g->parent) {
    PtNode* before = g->previous_sibling();
    if (before && before->name == "multiplier") {
      const std::string c = chain_end_locant(*f, k);
      if (!c.empty()) {
        const int32_t atom = f->atom_position_by_locant(c);
        if (atom < 0)
          throw std::runtime_error("Multiplicative nomenclature: chain-end locant " + c + " could not be resolved");
        return f->next_suitable_atom(atom, 1, v, true, false, nullptr);
      }
    }
  }
  // A multiplied open-chain hydrocarbon monoacid with a trivial name joins at the far
  // end of its chain: "1,4-phenylenediacrylic acid" and "thiodipropionic acid" are the
  // 3,3'-compounds, as chemists write them. A branched one has no single far end and
  // joins at its alpha carbon (azobisisobutyronitrile is the 2,2'-compound).
  const std::string stem = g->attribute_or("value", "");
  if (g->attribute_or("type", "") == "acidStem" && !g->attribute("suffixAppliesTo") && f->default_in_atom == -1 &&
      stem.find_first_not_of("C=#/\\") == std::string::npos) {
    const std::string c = chain_end_locant(*f, k);
    const int32_t atom = c.empty() ? -1 : f->atom_position_by_locant(c);
    if (atom >= 0) {
      std::vector<int32_t> end = f->next_suitable_atom(atom, 1, v, true, false, nullptr);
      if (!end.empty() && end.front() == atom) return end;
    }
  }
  return f->next_suitable_atom(f->default_in_atom, 1, v, true, false, nullptr);
}

void form_multiplicative_bonds(BuildState& state, WordGroups& r, PtNode* e) {
  const int m = text_to_int(e->attribute_or("multiplier", "0"));
  if (m != r.out_atom_count())
    throw std::runtime_error("Multiplication bond formation failure: number of outAtoms disagree with multiplier(multiplier: " +
                             std::to_string(m) + ", outAtom count: " + std::to_string(r.out_atom_count()) + ")");
  e->remove_attribute("multiplier");
  const std::string* in_attr = e->attribute("inLocants");
  const bool has_in = in_attr != nullptr;
  std::vector<std::string> in_locants;
  if (has_in) {
    if (*in_attr == "default") {
      in_locants.assign(size_t(m), "default");
    } else {
      in_locants = split_string(*in_attr, ',');
      if (int(in_locants.size()) != m)
        throw std::runtime_error("Mismatch between multiplier and number of inLocants in multiplicative nomenclature");
    }
  }
  WordGroups next_terminals;
  std::vector<std::unique_ptr<PtNode>> copies(size_t(std::max(0, m - 1)));
  for (int k = m - 1; k >= 0; --k) {
    PtNode* u = e;
    if (k >= 1) {
      copies[size_t(k - 1)] = state.clone_with_fragments(e, k);
      u = copies[size_t(k - 1)].get();
      add_primes_to_stereo_locants(u, std::string(size_t(k), '\''));
    }
    PtNode* g = nullptr;
    if (u->name != "bracket") {
      g = first_group_child(u);
      if (!g) throw std::runtime_error("Multiplicative nomenclature: no group to bond to");
    } else {
      g = multiplicative_group_of_bracket(state, u);
      if (!g) {
        const std::vector<PtNode*> groups = u->descendants_named("group");
        if (!has_in)
          throw std::runtime_error(
              "ZODEV Bug? in locants must be specified for a multiplied root in multiplicative nomenclature");
        if (in_locants.front() != "default") {
          for (auto it = groups.rbegin(); it != groups.rend() && !g; ++it) {
            Frag* f = state.frag_of(*it);
            if (!f) continue;
            for (const std::string& l : in_locants)
              if (f->atom_position_by_locant(l) >= 0) {
                g = *it;
                break;
              }
          }
          if (!g) misassigned();
        } else {
          if (groups.empty()) throw std::runtime_error("Multiplied root has no group");
          g = groups.back();
        }
      }
    }
    Frag* t = state.frag_of(g);
    if (!t) throw std::runtime_error("Multiplicative nomenclature: group built no fragment");
    Frag* s = r.out_atoms[size_t(k)].first;
    if (s->token && !s->token->attribute("resolved")) {
      if (s->token->parent) apply_unlocanted_modifiers(state, s->token->parent);
      s->token->set_attribute("resolved", "yes");
    }
    if (!has_in) {
      form_additive_bond(state, s, t);
    } else {
      if (PtNode* ug = u->name == "bracket" ? bracket_group(u) : first_group_child(u)) ug->set_attribute("resolved", "yes");
      if (g->attribute("isAMultiRadical")) {
        if (in_locants.empty() || in_locants.back() != "default")
          throw std::runtime_error(
              "inLocants should not be specified for a multiradical parent in multiplicative nomenclature");
        form_additive_bond(state, s, t);
      } else {
        const OutAtom out = r.out_atom(k);
        int32_t target_atom = -1;
        for (int i = int(in_locants.size()) - 1; i >= 0 && target_atom < 0; --i) {
          const std::string& l = in_locants[size_t(i)];
          if (l == "default" && (target_atom = bridged_amide_atom(*s, *t, out.valency)) >= 0) {
          } else if (l == "default" && (target_atom = bridge_atom_of_unlocanted_ring_group(*t, k)) >= 0) {
          } else if (l == "default" && (target_atom = para_atom_of_substituted_benzene(*t, k, out.valency)) >= 0) {
          } else if (l == "default" && (target_atom = usual_atom_of_multiplied_ring(*g, *t, k)) >= 0) {
          } else if (l == "default") {
            const std::vector<int32_t> c = atoms_for_default_in_locant(state, g, out.valency, k);
            if (c.empty()) throw std::runtime_error("No suitable atom found for multiplicative operation");
            refuse_unplaceable_prefix(*t, c, 1);
            // A link between two ring amines joins their nitrogens, as in the
            // amide rule for acyls: dithiodimorpholine and carbonyldimorpholine
            // are the 4,4'-compounds (they went to the ring's 2-carbon).
            target_atom = out.valency == 1 ? ring_amine_nitrogen(state, *t) : -1;
            if (target_atom < 0 && out.valency == 1)
              target_atom = azole_nitrogen_for_acyl_link(state, *s, out.atom, *t);
            if (target_atom < 0 && unlocanted_substitution_is_ambiguous(*t, c, 1))
              state.warnings.push_back("Connection to multiplied group: " + g->value);
            if (target_atom < 0) target_atom = c.front();
          } else if (t->atom_position_by_locant(l) >= 0) {
            target_atom = t->atom_position_by_locant(l);
          } else {
            continue;
          }
          in_locants.erase(in_locants.begin() + i);
        }
        if (target_atom < 0) misassigned();
        const int32_t s_atom = state.out_atom_position(s, out);
        r.take_out_atom(k);
        state.add_bond(s, s_atom, t, target_atom, out.valency);
      }
    }
    if (u->name == "bracket") state.apply_unlocanted_and_substitutive(u);
    if (!has_in) next_terminals.append(state.word_groups(u));
  }
  if (next_terminals.frags.size() == 1)
    throw std::runtime_error("Multiplicative nomenclature cannot yield only one temporary terminal fragment");
  if (next_terminals.frags.size() >= 2) {
    std::vector<PtNode*> after = following_siblings_named(e, {"substituent", "bracket", "root"});
    PtNode* next = nullptr;
    if (!after.empty()) {
      next = after.front();
    } else {
      if (!e->parent || e->parent->name != "bracket")
        throw std::runtime_error("Could not find suitable element to continue multiplicative nomenclature");
      after = following_siblings_named(e->parent, {"substituent", "bracket", "root"});
      if (!after.empty()) next = after.front();
    }
    if (!next || !next->attribute("multiplier"))
      throw std::runtime_error(
          "Multiplier not found where multiplier was expected for successful multiplicative nomenclature");
    form_multiplicative_bonds(state, next_terminals, next);
  }
  PtNode* p = e->parent;
  size_t at = size_t(p->index_of_child(e)) + 1;
  for (auto& c : copies) p->insert_child(at++, std::move(c));
}

}  // namespace quorvane::naming
