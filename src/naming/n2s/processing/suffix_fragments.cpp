// Suffix fragments: the addgroup fragment of each suffix with its functional atoms
// and open valences, the acid rules that act on the group's hydroxy oxygens, and the
// one-atom suffix prefixes (carbox-, sulfon-) put between a suffix and its group.
#include <cctype>
#include <map>
#include <set>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"
#include "naming/n2s/processing/suffix_rules.h"

namespace quorvane::naming {
namespace {

// A hydroxy oxygen here is a neutral oxygen whose one bond is a single bond to the given atom. An
// oxygen already charged by charge_hydroxy_groups no longer qualifies, so the order of the
// callers' steps matters.
std::vector<int32_t> hydroxy_oxygens_of(const Frag& f, int32_t atom) {
  std::vector<int32_t> out;
  for (int32_t b : f.graph.incident_bonds(atom)) {
    const int32_t o = f.graph.other_atom(b, atom);
    const AtomRecord& r = f.graph.atoms[size_t(o)];
    if (r.elem == 8 && r.charge == 0 && f.graph.incident_bonds(o).size() == 1 && f.graph.bonds[size_t(b)].order == 1)
      out.push_back(o);
  }
  return out;
}

// The written locant wins over locantID, and the group's first atom is the fallback. A locant the
// group does not have also ends at the first atom, without a look at locantID.
int32_t attachment_atom(Frag& g, const PtNode* s) {
  if (const std::string* locant = s->attribute("locant")) {
    if (locant->find(',') == std::string::npos) {
      const int32_t a = g.atom_position_by_locant(*locant);
      if (a != -1) return a;
    }
    return g.first_atom_id();
  }
  if (const std::string* id = s->attribute("locantID")) {
    // A pair such as "1,5", as expand_polyacid_suffixes sets for a ring-closing suffix, names no
    // single atom and falls through to the first atom.
    if (id->find(',') == std::string::npos) return g.atom_id_at(text_to_int(*id));
    return g.first_atom_id();
  }
  return g.first_atom_id();
}

}  // namespace

void add_functional_atoms_to_hydroxy_groups(BuildState&, Frag& frag, int32_t atom) {
  for (int32_t o : hydroxy_oxygens_of(frag, atom)) frag.add_unique_index(o);
}

void charge_hydroxy_groups(Frag& frag, int32_t atom) {
  // The oxygens are collected before the first one is charged. A second call on the same atom
  // changes nothing, because the oxygens now carry -1 and are no longer found.
  for (int32_t o : hydroxy_oxygens_of(frag, atom)) {
    AtomRecord& r = frag.graph.atoms[size_t(o)];
    r.charge = int8_t(r.charge - 1);
    if (r.explicit_h > 0) --r.explicit_h;
  }
}

// Without ring modifications the fragment's ring flags give the answer. With them, the bonds are
// copied to an adjacency map, the cuts and moves are made there, and a search looks for a way back
// to the atom; the fragment itself stays as it is.
bool suffix_attachment_is_cyclic(Frag& g, PtNode* suffix, int32_t atom) {
  auto in_ring = [&] { return atom >= 0 && size_t(atom) < g.in_ring.size() && g.in_ring[size_t(atom)] != 0; };
  if (!suffix->parent) return in_ring();
  const std::vector<PtNode*> mods = suffix->parent->children_named("ringModification");
  if (mods.empty()) return in_ring();
  std::map<int32_t, std::set<int32_t>> adjacency;
  for (int32_t b = 0; b < g.graph.bond_slot_count; ++b) {
    if (!g.graph.is_bond_live(b)) continue;
    const BondRecord& r = g.graph.bonds[size_t(b)];
    adjacency[r.atom1].insert(r.atom2);
    adjacency[r.atom2].insert(r.atom1);
  }
  for (const PtNode* mod : mods) {
    std::vector<int32_t> positions;
    const std::string& t = mod->value;
    for (size_t i = 0; i < t.size();) {
      // Runs of digits are the positions and other characters merely separate them, so "5(4,3)"
      // gives 5, 4 and 3.
      if (!std::isdigit(static_cast<unsigned char>(t[i]))) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
      const int32_t a = g.atom_position_by_locant(t.substr(i, j - i));
      // A position the group lacks makes the edit impossible to model, so the unmodified ring
      // flags decide.
      if (a == -1) return in_ring();
      positions.push_back(a);
      i = j;
    }
    const std::string type = mod->attribute_or("type", "");
    if (type == "seco" && positions.size() >= 2) {
      // Each bond stands in the map once from either end, so a cut or a new bond must be made on
      // both sides.
      adjacency[positions[0]].erase(positions[1]);
      adjacency[positions[1]].erase(positions[0]);
    } else if (type == "abeo" && positions.size() >= 3) {
      // The bond from the first position moves from the second to the third: 5, 4, 3 cuts 5-4 and
      // joins 5-3.
      adjacency[positions[0]].erase(positions[1]);
      adjacency[positions[1]].erase(positions[0]);
      adjacency[positions[0]].insert(positions[2]);
      adjacency[positions[2]].insert(positions[0]);
    }
  }
  // Each neighbour b starts a search that may not pass through the atom. Coming back to it from a
  // node other than b closes a ring: in the triangle 0-1-2, starting at 1 reaches 2, which touches
  // 0. In the chain 0-1-2 the way back leads through b alone, so the answer is false.
  for (int32_t b : adjacency[atom]) {
    std::set<int32_t> visited{atom, b};
    std::vector<int32_t> stack{b};
    while (!stack.empty()) {
      const int32_t h = stack.back();
      stack.pop_back();
      for (int32_t n : adjacency[h]) {
        if (n == atom && h != b) return true;
        if (!visited.count(n)) {
          visited.insert(n);
          stack.push_back(n);
        }
      }
    }
  }
  return false;
}

void build_suffix_fragments(BuildState& state, const std::vector<PtNode*>& suffixes, Frag& g,
                            const std::string& group_type, const std::string& group_subtype) {
  const std::string key = suffix_type_key(group_type);
  for (PtNode* s : suffixes) {
    const std::string value = s->attribute_or("value", "");
    // Attachment atom and ring state are fixed before the suffix's instructions run, since
    // removeTerminalOxygen changes the group's graph. A later suffix in the list sees the group as
    // the earlier ones left it.
    const int32_t t = attachment_atom(g, s);
    const bool cyclic = suffix_attachment_is_cyclic(g, s, t);
    for (const SuffixInstruction& ins : applicable_suffix_instructions(key, value, group_subtype)) {
      if (ins.name == "addgroup") {
        Frag* f = state.build_smiles_fragment(ins.attribute_or("SMILES", ""), s, ins.attribute_or("labels", "none"));
        // The IDs in both lists count within the newly built fragment, not within the group, so
        // they go through f->atom_id_at.
        if (ins.has_attribute("functionalIDs"))
          for (const std::string& piece : split_at_commas(ins.attribute_or("functionalIDs", "")))
            f->functional_atoms.push_back(f->atom_id_at(text_to_int(piece)));
        if (ins.has_attribute("outIDs"))
          for (const std::string& piece : split_at_commas(ins.attribute_or("outIDs", "")))
            f->add_out_atom(f->atom_id_at(text_to_int(piece)), 1, true);
      } else if (ins.name == "addSuffixPrefixIfNonePresentAndCyclic") {
        // A prefix that is already set wins, and the acid-ending check is then skipped too. Here
        // the SMILES is just noted on the suffix; attach_suffix_prefixes builds it later.
        if (cyclic && !s->attribute("suffixPrefix")) {
          // The acid endings make a carboxylic acid of a ring only after a stem in "o"
          // ("benzoate", "naphthoic acid"); on a whole ring hydride name
          // ("porphyrinate", "imidazolate", "benzenic acid") they name no acid.
          if (s->value == "ate" || s->value == "ic acid" || s->value == "ic")
            throw std::runtime_error("An acid ending on a ring hydride names no carboxylic acid: " + s->value);
          s->set_attribute("suffixPrefix", ins.attribute_or("SMILES", ""));
        }
      } else if (ins.name == "addFunctionalAtomsToHydroxyGroups") {
        add_functional_atoms_to_hydroxy_groups(state, g, t);
      } else if (ins.name == "chargeHydroxyGroups") {
        charge_hydroxy_groups(g, t);
      } else if (ins.name == "removeTerminalOxygen") {
        const int order = ins.has_attribute("order") ? text_to_int(ins.attribute_or("order", "")) : 1;
        // A missing order, 0 or 1 all ask for bond order 1; 2 and above pass through unchanged.
        remove_terminal_oxygen(state, g, t, order < 2 ? 1 : order);
      }
    }
  }
}

void attach_suffix_prefixes(BuildState& state, const std::vector<PtNode*>& suffixes) {
  for (PtNode* s : suffixes) {
    const std::string* prefix = s->attribute("suffixPrefix");
    if (!prefix) continue;
    // The prefix fragment is registered under a throw-away element kept with the
    // build state, so that no other element's fragment is replaced.
    state.kept_elements.push_back(make_node("suffix"));
    Frag* pf = state.build_smiles_fragment(*prefix, state.kept_elements.back().get(), "none");
    const int32_t b = pf->first_atom_id();
    // The functional atoms must be noted before the charging below, because a charged oxygen is no
    // longer found as a hydroxy.
    add_functional_atoms_to_hydroxy_groups(state, *pf, b);
    if (s->value.ends_with("ate") || s->value.ends_with("at")) charge_hydroxy_groups(*pf, b);
    // The label "X" marks the prefix's linking atom across the merge, since b is an atom id of pf
    // and not of sf.
    pf->add_locant(b, "X");
    Frag* sf = state.frag_of(s);
    if (!sf) continue;
    const int32_t d = sf->first_atom_id();
    state.merge_fragment_into(pf, sf, nullptr);
    const int32_t x = sf->atom_position_by_locant("X");
    // The suffix's bonds move from its first atom d to x with their orders kept, so d-A and d=B
    // become x-A and x=B. The link x-d is added after the loop, or it would be moved as well.
    for (int32_t bond : sf->graph.incident_bonds(d)) {
      const int32_t other = sf->graph.other_atom(bond, d);
      sf->graph.add_bond(other, x, sf->graph.bonds[size_t(bond)].order, BT_SINGLE, BS_NONE, false);
      sf->graph.remove_bond(bond);
    }
    sf->graph.add_bond(x, d, 1, BT_SINGLE, BS_NONE, false);
  }
}

bool suffix_bonds_multiply_to_heteroatom(const PtNode* suffix, const std::string& group_type,
                                         const std::string& group_subtype) {
  try {
    for (const SuffixInstruction& ins :
         applicable_suffix_instructions(suffix_type_key(group_type), suffix->attribute_or("value", ""), group_subtype)) {
      if (ins.name != "addgroup") continue;
      // The trial fragment lives in a build state of its own, so the real one gains no fragment
      // from this question.
      BuildState scratch;
      Frag* f = scratch.build_smiles_fragment(ins.attribute_or("SMILES", ""), nullptr, "none");
      const int32_t d = f->first_atom_id();
      for (int32_t b : f->graph.incident_bonds(d)) {
        const int32_t n = f->graph.other_atom(b, d);
        // With d the fragment's first atom, d=O answers true, while d-O and d=C do not count.
        if (f->graph.atoms[size_t(n)].elem != 6 && f->graph.bonds[size_t(b)].order > 1) return true;
      }
      // The first addgroup decides alone. A suffix without one, or one whose rules or SMILES
      // throw, gets false.
      return false;
    }
  } catch (const std::exception&) {
  }
  return false;
}

}  // namespace quorvane::naming
