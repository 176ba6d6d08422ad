// Suffix rules on the group: each suffix's fragment is joined at the atom its
// locant names (or at the first suitable atom, with a warning when that is a
// guess), charges and open valences are placed, cycle-forming suffixes close their
// ring, and the suffix fragments are merged into the group's fragment.
#include <algorithm>
#include <stdexcept>

#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/processing/suffix_rules.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

struct SuffixValueGroup {
  std::string value;
  std::vector<PtNode*> suffixes;
};

// The queued bonds joining two fragments, each with the first fragment's atom.
std::vector<int32_t> queued_bond_atoms(const BuildState& state, const Frag* sf, const Frag* g) {
  std::vector<int32_t> out;
  for (const InterFragmentBond& q : state.pending_bonds) {
    if (q.frag_a == sf && q.frag_b == g) out.push_back(q.atom_a);
    else if (q.frag_b == sf && q.frag_a == g) out.push_back(q.atom_b);
  }
  return out;
}

void change_charge_on(Frag& f, int32_t target, int charge, int protons) {
  AtomRecord& r = f.graph.atoms[size_t(target)];
  r.charge = int8_t(r.charge + charge);
  if (r.explicit_h != -1) r.explicit_h = int8_t(r.explicit_h + protons);
  if (size_t(target) < f.proton_adjustment.size())
    f.proton_adjustment[size_t(target)] = int8_t(f.proton_adjustment[size_t(target)] + protons);
}

// An ylium takes a hydride off the parent: a ring nitrogen has none to give up for a
// cation ("acridinylium", "pyrrol-1-ylium" would be nitrenium ions no name means).
void refuse_ylium_on_ring_nitrogen(const Frag& f, int32_t target, int charge, int protons) {
  if (charge == 1 && protons == -1 && f.element(target) == 7 && f.ring_atom(target))
    throw std::runtime_error("ylium on a ring nitrogen: it has no hydride to give up");
}

// The N-H of a saturated ring amine (azetidine, piperidine, morpholine).
bool is_ring_amine_nitrogen(const Frag& g, int32_t a) {
  if (g.element(a) != 7 || g.charge(a) != 0 || !g.ring_atom(a)) return false;
  for (int32_t b : g.graph.incident_bonds(a))
    if (g.graph.bonds[size_t(b)].order != 1 || is_aromatic_bond(g.graph.bonds[size_t(b)])) return false;
  return true;
}

// An unlocanted suffix would go to a ring amine's nitrogen, which its numbering puts
// first, where the name may mean a carbon. A carboxylic acid takes the lowest carbon
// (an N-carboxylic acid is no stable compound: "azetidinecarboxylic acid" is
// azetidine-2-carboxylic acid); any other suffix ("piperidinol", "piperidinecarbonyl
// chloride", "ethyl piperidinecarboxylate", where the N reading is as likely), or more
// than one, says neither N nor which carbon: refused.
void keep_suffix_off_ring_amine(const Frag& g, int n, const std::string& suffix, std::vector<int32_t>& candidates) {
  const auto on_nitrogen = [&](int32_t c) { return is_ring_amine_nitrogen(g, c); };
  if (std::none_of(candidates.begin(), candidates.begin() + n, on_nitrogen)) return;
  std::vector<int32_t> carbons;
  for (int32_t c : candidates)
    if (!on_nitrogen(c) && g.element(c) == 6) carbons.push_back(c);
  if (suffix != "carboxylic" || n > 1 || carbons.empty())
    throw_deferred_feature("an unlocanted suffix that would go to a ring amine's nitrogen");
  candidates = carbons;
}

// A ring token that is a whole-name ketone (tropinone, dimedone) gives a suffix no
// position: "tropinonic acid" or "dimedonol" would put it on a carbon the name never
// meant. Such a token takes a suffix only where it says (suffixAppliesTo).
void refuse_suffix_on_whole_name_ketone(const PtNode& group, const std::string& suffix) {
  if (group.attribute_or("type", "") != "ring" || group.attribute("suffixAppliesTo")) return;
  const std::string& smiles = group.attribute_or("value", "");
  if (smiles.find("=O") == std::string::npos && smiles.find("=S") == std::string::npos) return;
  throw_deferred_feature("the suffix '" + suffix + "' on " + group.value + ", a ring named as a whole");
}

// Copies of an unlocanted suffix go to different atoms while there are enough:
// "ethanediol" is ethane-1,2-diol, never the gem-diol, the lowest locants (1,1)
// would give.
void spread_multiplied_suffix(const Frag& g, int n, std::vector<int32_t>& candidates) {
  std::vector<int32_t> distinct;
  for (int32_t c : candidates)
    if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
  if (int(distinct.size()) >= n && distinct.size() < candidates.size() && g.atom_count() > 1) candidates = distinct;
}

std::vector<int32_t> dummy_atoms(const Frag& f) {
  std::vector<int32_t> out;
  for (int32_t a : f.atoms)
    if (f.graph.is_atom_live(a) && f.graph.atoms[size_t(a)].elem == 0) out.push_back(a);
  return out;
}

}  // namespace

void Frag::clear_aromatic_system(int32_t atom) {
  std::vector<uint8_t> visited(size_t(graph.atom_slot_count), 0);
  std::vector<int32_t> stack{atom};
  visited[size_t(atom)] = 1;
  while (!stack.empty()) {
    const int32_t a = stack.back();
    stack.pop_back();
    graph.atoms[size_t(a)].aromatic = 0;
    for (int32_t b : graph.incident_bonds(a)) {
      BondRecord& r = graph.bonds[size_t(b)];
      if (!r.aromatic && r.bond_type != BT_AROMATIC) continue;
      r.aromatic = 0;
      r.bond_type = r.order == 2 ? BT_DOUBLE : BT_SINGLE;
      const int32_t o = graph.other_atom(b, a);
      if (!visited[size_t(o)]) {
        visited[size_t(o)] = 1;
        stack.push_back(o);
      }
    }
  }
}

int free_carbon_valency(const Frag& frag, int32_t atom) { return 4 - bond_order_sum(frag, atom); }

void bond_dummy_atom_to_group(BuildState& state, Frag& sf, Frag& g, int32_t group_atom, int32_t dummy) {
  for (int32_t b : sf.graph.incident_bonds(dummy)) {
    const int32_t x = sf.graph.other_atom(b, dummy);
    const int o = sf.graph.bonds[size_t(b)].order;
    sf.adjust_explicit_hydrogens(x, o);
    state.add_bond(&g, group_atom, &sf, x, o);
    sf.graph.remove_bond(b);
  }
}

void form_suffix_cycle(BuildState& state, Frag& sf, PtNode* s, Frag& g, const std::string& type) {
  const std::vector<int32_t> r = dummy_atoms(sf);
  if (r.size() != 2) throw std::runtime_error("ZODEV bug: Incorrect number of R atoms associated with cyclic suffix");
  if (sf.graph.incident_bonds(r[0]).empty() || sf.graph.incident_bonds(r[1]).empty())
    throw std::runtime_error("ZODEV Bug: Dummy atoms in suffix should have at least one bond to them");
  int32_t a = -1, b = -1;
  if (const std::string* locant = s->attribute("locant")) {
    const std::vector<std::string> parts = split_at_commas(*locant);
    if (parts.size() == 2) {
      a = g.atom_position_by_locant_or_throw(parts[0]);
      b = g.atom_position_by_locant_or_throw(parts[1]);
      if (type != "carbohydrate" && g.graph.atoms[size_t(a)].elem == 6 && g.graph.atoms[size_t(b)].elem == 6) {
        const int v = bond_order_sum(sf, r[0]), w = bond_order_sum(sf, r[1]);
        if (v != w && free_carbon_valency(g, a) < v && free_carbon_valency(g, b) >= v && free_carbon_valency(g, a) >= w)
          std::swap(a, b);
      }
    } else if (parts.size() == 1) {
      a = g.atom_position_by_locant_or_throw("1");
      b = g.atom_position_by_locant_or_throw(parts[0]);
    } else {
      throw std::runtime_error("Incorrect number of locants associated with cycle forming suffix, expected 2 found: " +
                               std::to_string(parts.size()));
    }
  } else if (const std::string* ids = s->attribute("locantID")) {
    const std::vector<std::string> parts = split_at_commas(*ids);
    if (parts.size() != 2) throw std::runtime_error("ZODEV bug: Should be exactly 2 locants associated with a cyclic suffix");
    a = g.atom_id_at(text_to_int(parts[0]));
    b = g.atom_id_at(text_to_int(parts[1]));
  } else {
    const int n = numbered_chain_length(g);
    if (n < 2 || n != g.atom_count()) throw_deferred_feature("unlocanted cycle-forming suffix");
    a = g.atom_position_by_locant_or_throw("1");
    b = g.atom_position_by_locant_or_throw(std::to_string(n));
  }
  if (a == b)
    throw std::runtime_error("cycle forming suffix: " + s->value +
                             " attempted to form a cycle involving the same atom twice!");
  if (type != "carbohydrate") {
    const std::vector<int32_t> bn = g.graph.neighbors(b);
    const std::vector<int32_t> rn = sf.graph.neighbors(r[1]);
    if (g.graph.atoms[size_t(b)].elem == 8 && bn.size() == 1 && rn.size() == 1 && sf.graph.atoms[size_t(rn[0])].elem == 8) {
      g.remove_atom_with_bonds(b);
      b = bn[0];
    }
  } else {
    // The carbonyl carbon loses its oxo oxygen, and its hydroxy when it is an acid
    // carbon; an aldose's C1 has none.
    remove_terminal_oxygen(state, g, a, 2);
    for (const BondedPartner& p : state.bonded_partners(&g, a)) {
      const AtomRecord& rec = p.frag->graph.atoms[size_t(p.atom)];
      if (rec.elem == 8 && rec.charge == 0 && p.order == 1 && state.bond_count_with_pending(p.frag, p.atom) == 1) {
        remove_terminal_oxygen(state, g, a, 1);
        break;
      }
    }
    std::vector<BondedPartner> hydroxy;
    for (const BondedPartner& p : state.bonded_partners(&g, b)) {
      const AtomRecord& rec = p.frag->graph.atoms[size_t(p.atom)];
      if (rec.elem == 8 && rec.charge == 0 && p.order == 1 && state.bond_count_with_pending(p.frag, p.atom) == 1 &&
          p.frag->out_atom_index(p.atom) < 0)
        hydroxy.push_back(p);
    }
    if (hydroxy.size() != 1)
      throw std::runtime_error(
          "The second locant of a carbohydrate lactone should point to a carbon in the chain with a hydroxyl group");
    if (hydroxy[0].queue_index < 0) state.remove_terminal_atom(hydroxy[0].frag, hydroxy[0].atom);
    else state.remove_atom(hydroxy[0].frag, hydroxy[0].atom);
  }
  bond_dummy_atom_to_group(state, sf, g, a, r[0]);
  bond_dummy_atom_to_group(state, sf, g, b, r[1]);
  sf.remove_atom_with_bonds(r[1]);
}

// A benzene with a side chain in its retained name (toluene, anisole, styrene)
// takes an unlocanted suffix on the ring, never on the side chain; which ring
// atom is open except for the sulfonic acids and their derivatives of toluene
// ("toluenesulfonic acid", "toluenesulfonamide"), which chemists use for the
// 4-isomer alone (the group's "sulfonSuffixAppliesTo"). Returns -1 when the group
// has no such rule.
bool is_sulfonyl_suffix(const PtNode* s) {
  const std::string v = s->attribute_or("value", "");
  return s->attribute_or("suffixPrefix", "") == "S=O" || v == "sulfonyl" || v == "sulfonamido";
}

int32_t unlocanted_side_chain_stem_atom(Frag& g, const PtNode* group, const PtNode* s, int count) {
  if (group->attribute_or("unlocantedOnRingOnly", "") != "yes") return -1;
  const std::string* para = group->attribute("sulfonSuffixAppliesTo");
  if (para && count == 1 && is_sulfonyl_suffix(s)) return g.atom_id_at(text_to_int(*para));
  throw_deferred_feature("an unlocanted suffix on " + group->value +
                         " (ring or side chain: the name must give its locant)");
}

int32_t suffix_attachment_atom(Frag& g, PtNode* s, const std::string& key) {
  if (const std::string* l = s->attribute("locant")) return g.atom_position_by_locant_or_throw(*l);
  if (const std::string* id = s->attribute("locantID")) return g.atom_id_at(text_to_int(*id));
  if (const std::string* id = s->attribute("defaultLocantID")) return g.atom_id_at(text_to_int(*id));
  if (key == "acidStem" || key == "nonCarboxylicAcid" || key == "chalcogenAcidStem") return g.first_atom_id();
  return -1;
}

// An unlocanted "yl" on a ring whose groups chemists use at several positions
// goes to the ring's first free atom unless its token says otherwise: the
// position long use fixes ("carbazolyl" is carbazol-9-yl, "indolyl" indol-3-yl),
// or "none" where usage is split (naphthyl, anthryl, quinolyl): refused, as is
// any other unlocanted suffix there (naphthol, quinolinol). "noneForYl" refuses the
// group alone: the ring amines' other suffixes keep their rules (pyrrolidinone).
void add_unlocanted_out_atom(Frag& g, const PtNode* group, int valency) {
  const std::string* usual = group->attribute("unlocantedYl");
  if (!usual) {
    g.add_out_atom(g.first_atom_id(), valency, false);
    return;
  }
  if (*usual == "none" || *usual == "noneForYl")
    throw_deferred_feature("an unlocanted " + group->value + "yl group (used at several positions: the name must " +
                           "give its locant)");
  // The usual place of the yl holds no ylidene it has no room for (adamantylidene
  // is the 2-ylidene): that goes to the first atom that can take it.
  const int32_t usual_atom = g.atom_position_by_locant_or_throw(*usual);
  if (g.free_valency(usual_atom) < valency) {
    g.add_out_atom(g.first_atom_id(), valency, false);
    return;
  }
  g.add_out_atom(usual_atom, valency, true);
}

void apply_unlocanted_charge(BuildState&, Frag& g, int charge, int protons) {
  std::vector<int32_t> classes[4];  // nitrogen, other, carbon, charged
  for (int32_t a = 0; a < g.graph.atom_slot_count; ++a) {
    if (!g.graph.is_atom_live(a)) continue;
    const AtomRecord& r = g.graph.atoms[size_t(a)];
    if (r.charge != 0) classes[3].push_back(a);
    else if (r.elem == 7) classes[0].push_back(a);
    else if (r.elem == 6) classes[2].push_back(a);
    else classes[1].push_back(a);
  }
  for (const auto& c : classes) {
    if (c.empty()) continue;
    if (c.size() > 1) throw_deferred_feature("ambiguous charge suffix target (multiple candidate atoms)");
    refuse_ylium_on_ring_nitrogen(g, c[0], charge, protons);
    change_charge_on(g, c[0], charge, protons);
    return;
  }
  throw std::runtime_error("ZODEV Bug: List of atoms to add charge suffix to was empty");
}

void merge_suffix_fragments(BuildState& state, Frag& g, std::vector<Frag*>& pending) {
  for (Frag* sf : pending) {
    sf->remove_atom_with_bonds(sf->first_atom_id());
    for (int32_t a = 0; a < sf->graph.atom_slot_count; ++a) {
      if (!sf->graph.is_atom_live(a)) continue;
      std::erase_if(sf->locants_at(a), [&](const std::string& l) {
        return !l.empty() && l[0] >= '0' && l[0] <= '9' && g.atom_position_by_locant(l) != -1;
      });
    }
    const int32_t before = g.graph.atom_slot_count;
    state.merge_fragment_into(sf, &g, nullptr);
    for (int32_t a = before; a < g.graph.atom_slot_count; ++a)
      if (g.graph.is_atom_live(a)) {
        g.suffix_atoms.push_back(a);
        g.suffix_atom_set.insert(a);
      }
  }
  pending.clear();
}

void apply_suffix_rules(BuildState& state, PtNode* group, const std::vector<PtNode*>& suffixes) {
  Frag* g = state.frag_of(group);
  if (!g) throw std::runtime_error("ZODEV Bug: group to apply suffixes to had no fragment");
  const std::string type = group->attribute_or("type", "");
  const std::string sub = group->attribute_or("subType", "");
  const std::string key = suffix_type_key(type);
  std::vector<SuffixValueGroup> groups;
  for (PtNode* s : suffixes) {
    const std::string v = s->attribute_or("value", "");
    auto it = std::find_if(groups.begin(), groups.end(), [&](const SuffixValueGroup& x) { return x.value == v; });
    if (it == groups.end()) groups.push_back({v, {s}});
    else it->suffixes.push_back(s);
    Frag* f = state.frag_of(s);
    if (!f) continue;
    if (PtNode* next = s->next_sibling();
        next && next->name == "isotopeSpecification" && next->attribute_or("type", "") == "boughtonSystem")
      apply_suffix_isotope_specification(state, *f, next, false);
    for (PtNode* before = s->previous_sibling();
         before && before->name == "isotopeSpecification" && before->attribute_or("type", "") == "iupacSystem";) {
      PtNode* earlier = before->previous_sibling();
      apply_suffix_isotope_specification(state, *f, before, true);
      before = earlier;
    }
  }
  std::vector<Frag*> pending;
  for (const SuffixValueGroup& vg : groups) {
    const std::vector<SuffixInstruction> instructions = applicable_suffix_instructions(key, vg.value, sub);
    std::vector<int32_t> candidates;
    bool computed = false;
    for (size_t i = 0; i < vg.suffixes.size(); ++i) {
      PtNode* s = vg.suffixes[i];
      Frag* sf = nullptr;
      for (const SuffixInstruction& ins : instructions) {
        if (ins.name == "addgroup") {
          if (sf) throw std::runtime_error("ZODEV bug: Suffix may only have one addgroup rule: " + s->value);
          sf = state.frag_of(s);
          if (!sf) throw std::runtime_error("ZODEV Bug: Suffix was expected to have an associated fragment but it wasn't found");
          const int32_t d = sf->first_atom_id();
          if (sf->graph.incident_bonds(d).empty())
            throw std::runtime_error("ZODEV Bug: Dummy atom in suffix should have at least one bond to it");
          if (s->attribute_or("subType", "") == "cycleformer") {
            form_suffix_cycle(state, *sf, s, *g, type);
            continue;
          }
          const int n_valency = bond_order_sum(*sf, d);
          int32_t a = suffix_attachment_atom(*g, s, key);
          if (a == -1) a = unlocanted_side_chain_stem_atom(*g, group, s, int(vg.suffixes.size()));
          if (a == -1 && group->attribute_or("unlocantedYl", "") == "none")
            throw_deferred_feature("an unlocanted suffix on " + group->value + " (used at several positions: the " +
                                   "name must give its locant)");
          if (a == -1) {
            refuse_suffix_on_whole_name_ketone(*group, vg.value);
            if (!computed) {
              const int n = int(vg.suffixes.size());
              candidates = g->next_suitable_atom(g->first_atom_id(), n, n_valency, true, true, nullptr);
              if (candidates.empty()) throw std::runtime_error("No suitable atom found to attach " + vg.value + " suffix");
              for (int32_t c : candidates)
                if (std::find(g->functional_atoms.begin(), g->functional_atoms.end(), c) != g->functional_atoms.end())
                  throw std::runtime_error("No suitable atom found to attach suffix");
              computed = true;
              const int32_t first = g->first_atom_id();
              if (size_t(first) < g->in_ring.size() && g->in_ring[size_t(first)])
                keep_suffix_off_ring_amine(*g, n, vg.value, candidates);
              if (ins.attribute_or("ketoneLocant", "") == "yes" &&
                  !(size_t(first) < g->in_ring.size() && g->in_ring[size_t(first)])) {
                std::vector<int32_t> kept;
                for (int32_t c : candidates) {
                  const std::vector<int32_t> bonds = g->graph.incident_bonds(c);
                  if (bonds.size() != 2) continue;
                  bool plain = true;
                  for (int32_t b : bonds)
                    plain = plain && g->graph.bonds[size_t(b)].order == 1 &&
                            g->graph.atoms[size_t(g->graph.other_atom(b, c))].elem == 6;
                  if (plain) kept.push_back(c);
                }
                if (int(kept.size()) >= n) candidates = kept;
              }
              const bool stem_start = (sub == "alkaneStem" || sub == "heteroStem") && candidates.front() == first;
              if (n >= 2) spread_multiplied_suffix(*g, n, candidates);
              if (!(n == 1 && stem_start) && n < int(candidates.size())) {
                // One suffix on a saturated ring amine keeps the carbon beside the
                // nitrogen (pyrrolidinone, azetidinecarboxylic acid).
                const bool ring_amine = n == 1 && std::any_of(g->atoms.begin(), g->atoms.end(), [&](int32_t x) {
                  return g->graph.is_atom_live(x) && is_ring_amine_nitrogen(*g, x);
                });
                if (!ring_amine && unlocanted_substitution_is_ambiguous(*g, candidates, n))
                  throw_deferred_feature("an unlocanted " + vg.value + " suffix on " + group->value +
                                         ", whose positions differ (the name must give its locant)");
                state.warnings.push_back("Addition of " + vg.value + " suffix to: " + group->value);
              }
            }
            a = candidates[i];
          }
          // "-ic acid" and "-ate" on a hydride end its chain in a carboxy group: on
          // silicon, boron or phosphorus ("disilanic acid") they name no known acid.
          if (key == "standardGroup" && g->element(a) != 6 &&
              (vg.value == "ic" || vg.value == "ate" || vg.value.rfind("ic_", 0) == 0))
            throw std::runtime_error("An acid ending on a chain that does not end in carbon names no known acid: " +
                                     group->value);
          for (int32_t b : sf->graph.incident_bonds(d)) {
            const int32_t x = sf->graph.other_atom(b, d);
            const int o = sf->graph.bonds[size_t(b)].order;
            sf->adjust_explicit_hydrogens(x, o);
            state.add_bond(g, a, sf, x, o);
            sf->graph.remove_bond(b);
            if (o + g->incoming_valency(a) >= 3 && (vg.value == "aldehyde" || vg.value == "al" || vg.value == "aldoxime")) {
              if (sf->first_locant_at(x) == "X") sf->reserved_atoms.insert(x);
              else g->reserved_atoms.insert(a);
            }
          }
        } else if (ins.name == "changecharge") {
          const int c = text_to_int(ins.attribute_or("charge", "0"));
          const int p = text_to_int(ins.attribute_or("protons", "0"));
          if (s->attribute("suffixPrefix")) {
            if (!sf)
              throw std::runtime_error(
                  "ZODEV bug: ordering of elements in suffixRules.xml wrong; changeCharge found before addGroup");
            const std::vector<int32_t> atoms = queued_bond_atoms(state, sf, g);
            if (atoms.size() != 1) throw std::runtime_error("ZODEV bug: Wrong number of bonds between suffix and group");
            change_charge_on(*sf, atoms[0], c, p);
          } else {
            const int32_t a = suffix_attachment_atom(*g, s, key);
            if (a == -1) {
              apply_unlocanted_charge(state, *g, c, p);
            } else {
              const AtomRecord& r = g->graph.atoms[size_t(a)];
              if (c >= 1 && p >= 1 && r.aromatic && r.elem == 6 && !g->graph.incident_bonds(a).empty()) {
                state.convert_spare_valencies(g);
                g->clear_aromatic_system(a);
              }
              refuse_ylium_on_ring_nitrogen(*g, a, c, p);
              change_charge_on(*g, a, c, p);
            }
          }
        } else if (ins.name == "setOutAtom") {
          const int v = text_to_int(ins.attribute_or("outValency", "1"));
          if (s->attribute("suffixPrefix")) {
            if (!sf)
              throw std::runtime_error(
                  "ZODEV bug: ordering of elements in suffixRules.xml wrong; setOutAtom found before addGroup");
            const std::vector<int32_t> atoms = queued_bond_atoms(state, sf, g);
            for (int32_t x : atoms) sf->add_out_atom(x, v, true);
            if (atoms.size() != 1) throw std::runtime_error("ZODEV bug: Wrong number of bonds between suffix and group");
          } else {
            if (!pending.empty()) merge_suffix_fragments(state, *g, pending);
            int32_t a = suffix_attachment_atom(*g, s, key);
            if (a == -1) a = unlocanted_side_chain_stem_atom(*g, group, s, int(vg.suffixes.size()));
            if (a == -1) add_unlocanted_out_atom(*g, group, v);
            else g->add_out_atom(a, v, true);
          }
        } else if (ins.name == "setAcidicElement") {
          // "ethanethioic S-acid": the infix or prefix step has put the named chalcogen
          // on the acid's hydroxy. Without an element the rule names nothing it can
          // place; a letter that no acid atom carries ("thioacetic Se-acid", "acetic
          // S-acid") names another compound.
          const std::string element = ins.attribute_or("element", "");
          if (element.empty()) throw_deferred_feature("setAcidicElement suffix rule");
          const int z = element_number(element);
          if (sf && std::none_of(sf->functional_atoms.begin(), sf->functional_atoms.end(), [&](int32_t a) {
                return sf->graph.is_atom_live(a) && sf->graph.atoms[size_t(a)].elem == z;
              }))
            throw std::runtime_error("ZODEV: the " + element + "-acid of " + group->value +
                                     " has no acid " + element + " atom");
        }
      }
      if (sf) pending.push_back(sf);
    }
  }
  merge_suffix_fragments(state, *g, pending);
}

}  // namespace quorvane::naming
