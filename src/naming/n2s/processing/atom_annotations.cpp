// What the name says about single atoms of a fragment: charge and oxidation-number
// specifiers (iron(3+), ferrous), the lambda convention (lambda5-phosphane), and the
// element-symbol locants (O, O', N, P, C) that later substitution addresses.
#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

#include "chem/smiles_writer.h"
#include "core/elements.h"
#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/component_processing.h"

namespace quorvane::naming {
namespace {

bool is_element_symbol_locant(const std::string& t, std::string& symbol, int& primes) {
  if (t.empty() || t[0] < 'A' || t[0] > 'Z') return false;
  size_t i = 1;
  if (i < t.size() && t[i] >= 'a' && t[i] <= 'z') ++i;
  symbol = t.substr(0, i);
  primes = 0;
  for (; i < t.size(); ++i) {
    if (t[i] != '\'') return false;
    ++primes;
  }
  return true;
}

struct ElementLocantWalk {
  Frag& f;
  std::map<std::string, int> next_prime;
  std::set<int32_t> taken;
  std::map<int32_t, int> order_to_current;

  std::string symbol_of(int32_t a) const { return element_symbol(f.graph.atoms[size_t(a)].elem); }

  void assign_next(int32_t a) {
    const std::string s = symbol_of(a);
    f.add_locant(a, s + std::string(size_t(next_prime[s]), '\''));
    ++next_prime[s];
  }

  // Neighbours in incident-bond order, their bond orders to the current atom noted.
  std::vector<int32_t> neighbours(int32_t a) {
    std::vector<int32_t> out;
    for (int32_t b : f.graph.incident_bonds(a)) {
      const int32_t n = f.graph.other_atom(b, a);
      order_to_current[n] = f.graph.bonds[size_t(b)].order;
      out.push_back(n);
    }
    return out;
  }

  void sort_by_attachment_preference(std::vector<int32_t>& atoms) {
    std::stable_sort(atoms.begin(), atoms.end(), [&](int32_t x, int32_t y) {
      if (order_to_current[x] != order_to_current[y]) return order_to_current[x] < order_to_current[y];
      int vx = 0, vy = 0;
      for (const OutAtom& o : f.out_atoms) {
        if (o.atom == x) vx += o.valency;
        if (o.atom == y) vy += o.valency;
      }
      if (vx != vy) return vx > vy;
      return f.free_valency(x) > f.free_valency(y);
    });
  }
};

// An amino acid's bare O names an oxygen of its side chain (O-methyltyrosine,
// O-acetylserine), never the acid's: a lone side-chain hydroxy oxygen takes it; with
// none (glycine, kynurenine) or several the token does not name (dopa: 3-O or 4-O?)
// no atom takes it, so the name is refused rather than read as an ester.
void reserve_amino_acid_oxygen(Frag& f, const std::vector<int32_t>& live, std::map<std::string, int>& next_prime) {
  if (!f.token || f.token->attribute_or("type", "") != "aminoAcid" || next_prime.count("O")) return;
  auto acyl_carbon = [&](int32_t c) {
    for (int32_t b : f.graph.incident_bonds(c))
      if (f.graph.bonds[size_t(b)].order == 2 && f.element(f.graph.other_atom(b, c)) == 8) return true;
    return false;
  };
  std::vector<int32_t> hydroxy;
  for (int32_t a : live) {
    if (f.element(a) != 8 || f.charge(a) != 0) continue;
    const std::vector<int32_t> b = f.graph.incident_bonds(a);
    if (b.size() == 1 && f.graph.bonds[size_t(b[0])].order == 1 && !acyl_carbon(f.graph.other_atom(b[0], a)))
      hydroxy.push_back(a);
  }
  if (hydroxy.size() == 1) f.add_locant(hydroxy.front(), "O");
  next_prime["O"] = 1;
}

// Which nitrogen a bare "N" names when the first one in line is a pyridine-type
// ring nitrogen that would lose its double bond: the ring's NH instead
// (N-methylcarbazole, 9-methyl-beta-carboline for N-methylnorharman, caffeine for
// N-methyltheobromine). -2 when that choice is not the name's to make: several NH,
// or a bare ring system whose NH could as well sit on a nitrogen one or two bonds
// away with another compound resulting (purine 7H or 9H); then no nitrogen is the
// bare N. -1 when the first nitrogen in line keeps it. The same test holds when the
// first in line is the NH, written ([nH] of indazole: 1- or 2-methyl) or still to
// be placed by the ring's double bonds (an odd count of them, tetrazole: 1- or
// 2-methyl, 1,2,4-triazole: 1- or 4-methyl); imidazole's or pyrazole's NH moves to
// its like. A ring nitrogen the name gives the indicated hydrogen ("N-methyl-
// 2H-indazole") is the bare N.
int32_t nitrogen_for_bare_n(const Frag& f, const std::vector<int32_t>& live, int32_t first) {
  if (f.token && f.token->parent) {
    std::vector<int32_t> named;
    for (const PtNode* h : f.token->parent->children_named("indicatedHydrogen")) {
      const int32_t a = f.atom_position_by_locant(h->attribute_or("locant", ""));
      if (a < 0) return -1;
      named.push_back(a);
    }
    if (named.size() == 1 && f.element(named.front()) == 7) return named.front();
    if (!named.empty()) return -1;
  }
  auto pyridine_type = [&](int32_t a) {
    const AtomRecord& r = f.graph.atoms[size_t(a)];
    return r.elem == 7 && r.aromatic && r.charge == 0 && r.explicit_h <= 0 && f.graph.neighbors(a).size() == 2;
  };
  auto written_nh = [&](int32_t a) {
    const AtomRecord& r = f.graph.atoms[size_t(a)];
    return r.elem == 7 && r.aromatic && r.charge == 0 && r.explicit_h > 0;
  };
  if (first < 0 || (!pyridine_type(first) && !written_nh(first))) return -1;
  std::vector<int32_t> nh, plain;
  bool bare_ring = true;
  int spare = 0;
  for (int32_t a : live) {
    bare_ring = bare_ring && f.graph.atoms[size_t(a)].aromatic;
    spare += f.spare(a) ? 1 : 0;
    if (written_nh(a)) nh.push_back(a);
    else if (pyridine_type(a)) plain.push_back(a);
  }
  if (nh.size() > 1) return written_nh(first) ? -1 : -2;
  // x carries the NH; the bare N goes to it unless the first in line is it.
  int32_t x = -1, keeper = -1;
  if (written_nh(first)) {
    x = first;
  } else if (!nh.empty()) {
    x = keeper = nh.front();
  } else if (spare % 2 == 1) {
    x = first;
  } else {
    return -1;
  }
  if (!bare_ring) return keeper;
  std::set<int32_t> near;
  for (int32_t y : f.graph.neighbors(x)) {
    near.insert(y);
    for (int32_t z : f.graph.neighbors(y)) near.insert(z);
  }
  MoleculeGraph own = f.graph;
  if (own.atoms[size_t(x)].explicit_h <= 0) own.atoms[size_t(x)].explicit_h = 1;
  std::string own_text;
  for (int32_t n : plain) {
    if (n == x || !near.count(n)) continue;
    MoleculeGraph moved = own;
    std::swap(moved.atoms[size_t(x)].explicit_h, moved.atoms[size_t(n)].explicit_h);
    try {
      if (own_text.empty()) own_text = write_smiles(own);
      if (write_smiles(moved) != own_text) return -2;
    } catch (const std::exception&) {
      return -2;
    }
  }
  return keeper;
}

// Whether a bare "N" on a ring parent could name more than one nitrogen of the
// ring or on it with a hydrogen to give up, with another compound for each:
// cytosine's N1 and N4, uracil's N1 and N3, adenine's N6 and N9 ("N-methylcytosine"
// says none of 1-, N4- or 3-methylcytosine). Piperazine's two NH are one, and an
// amine on a side chain (tryptamine's) stays the name's N.
bool bare_n_names_several_nitrogens(const Frag& f, const std::vector<int32_t>& atoms, const std::set<int32_t>& taken) {
  // An aromatic nitrogen owes its spare valence to a ring double bond: only its
  // written hydrogen ([nH]) is one to replace.
  const auto carries_replaceable_hydrogen = [&](int32_t a) {
    return f.spare(a) ? f.graph.atoms[size_t(a)].explicit_h > 0 : f.free_valency(a) > 0;
  };
  const auto on_ring = [&](int32_t a) {
    if (f.ring_atom(a)) return true;
    for (int32_t n : f.live_neighbours(a))
      if (f.ring_atom(n)) return true;
    return false;
  };
  std::vector<int32_t> open;
  bool ring = false;
  for (int32_t a : atoms)
    if (!taken.count(a) && f.element(a) == 7 && f.charge(a) == 0 && carries_replaceable_hydrogen(a) && on_ring(a)) {
      open.push_back(a);
      ring = ring || f.ring_atom(a);
    }
  return ring && open.size() >= 2 && !atoms_equivalent_for_substitution(f, open);
}

bool several_free_numbered_hydroxy_groups(const Frag& f, const std::vector<int32_t>& atoms, const std::set<int32_t>& taken) {
  static const std::regex primed_oxygen("O[0-9]+'+");
  // A sugar's oxygens carry no locants of their own: "O2" is the oxygen on carbon 2.
  const bool sugar = f.token && f.token->attribute_or("type", "") == "carbohydrate";
  int free = 0;
  for (int32_t a : atoms) {
    if (taken.count(a) || f.element(a) != 8 || f.charge(a) != 0 || f.free_valency(a) <= 0) continue;
    const std::vector<std::string>& ls = f.locants[size_t(a)];
    const auto on_numbered_carbon = [&] {
      for (int32_t b : f.graph.incident_bonds(a))
        if (f.has_numeric_locant(f.graph.other_atom(b, a))) return true;
      return false;
    };
    if (std::any_of(ls.begin(), ls.end(), [](const std::string& l) { return std::regex_match(l, primed_oxygen); }) ||
        (sugar && on_numbered_carbon()))
      ++free;
  }
  return free >= 2;
}

}  // namespace

void apply_charge_and_oxidation_specifiers(BuildState&, PtNode* group, Frag& f) {
  const int32_t a = f.first_atom_id();
  if (a < 0) return;
  if (group->attribute_or("subType", "") == "ousIcAtom") {
    const std::string states = group->attribute_or("commonOxidationStatesAndMax", "");
    if (states.empty()) throw std::runtime_error("commonOxidationStatesAndMax should be specified on: " + group->value);
    f.oxidation_numbers[a] = text_to_int(states.substr(0, states.find(':')));
  }
  PtNode* n = group->next_sibling();
  if (!n) return;
  // A state above the highest the element shows in its compounds (the number after
  // the ":" of its states) names no compound: sodium(II), iron(IX), and the charge
  // of a lone element ion, sodium(2+).
  const auto refuse_unknown_state = [&](int state) {
    const std::string states = group->attribute_or("commonOxidationStatesAndMax", "");
    const size_t colon = states.find(':');
    if (colon == std::string::npos || state <= text_to_int(states.substr(colon + 1))) return;
    std::string written = n->value;
    if (n->name == "oxidationNumberSpecifier")
      for (char& c : written) c = char(std::toupper(static_cast<unsigned char>(c)));
    throw std::runtime_error("The element never shows this oxidation state in its compounds: " + group->value + written);
  };
  if (n->name == "chargeSpecifier") {
    const int charge = text_to_int(n->attribute_or("value", ""));
    if (f.atom_count() == 1) refuse_unknown_state(charge);
    f.graph.atoms[size_t(a)].charge = int8_t(charge);
    n->remove_from_parent();
  } else if (n->name == "oxidationNumberSpecifier") {
    f.oxidation_numbers[a] = text_to_int(n->attribute_or("value", ""));
    refuse_unknown_state(f.oxidation_numbers[a]);
    // Mercury(I) is the Hg2(2+) pair (calomel, Hg2Cl2), which a lone atom does not give.
    if (f.element(a) == 80 && f.oxidation_numbers[a] == 1)
      throw std::runtime_error("mercury(I) compounds hold the Hg2(2+) pair; not read");
    n->remove_from_parent();
  }
}

void apply_lambda_convention(BuildState& state, PtNode* component) {
  for (PtNode* e : component->children_named("lambdaConvention")) {
    const std::vector<PtNode*> groups = component->children_named("group");
    Frag* f = groups.empty() ? nullptr : state.frag_of(groups.front());
    if (!f) throw std::runtime_error("Lambda convention with no group to apply it to");
    int32_t a = -1;
    if (const std::string* locant = e->attribute("locant")) {
      a = f->atom_position_by_locant_or_throw(*locant);
    } else {
      if (f->atom_count() != 1)
        throw std::runtime_error(
            "Ambiguous use of lambda convention. Fragment has more than 1 atom but no locant was specified for the lambda");
      a = f->first_atom_id();
    }
    const int v = a >= 0 ? lambda_bonding_number(e->attribute_or("lambda", "0"), f->element(a)) : 0;
    if (v > 0) f->explicit_valencies[a] = v;
    e->remove_from_parent();
  }
}

void assign_element_locants(Frag& f) {
  ElementLocantWalk w{f, {}, {}, {}};
  std::vector<int32_t> live;
  for (int32_t a = 0; a < f.graph.atom_slot_count; ++a)
    if (f.graph.is_atom_live(a)) live.push_back(a);
  for (int32_t a : live)
    for (const std::string& l : f.locants_at(a)) {
      std::string symbol;
      int primes = 0;
      if (!is_element_symbol_locant(l, symbol, primes)) continue;
      w.next_prime[symbol] = std::max(w.next_prime[symbol], primes + 1);
      w.taken.insert(a);
    }
  reserve_amino_acid_oxygen(f, live, w.next_prime);
  if (!w.next_prime.empty())
    for (int32_t a : live)
      if (w.next_prime.count(w.symbol_of(a))) w.taken.insert(a);
  const std::string type = f.token ? f.token->attribute_or("type", "") : "";
  if (type == "nonCarboxylicAcid" || type == "chalcogenAcidStem") {
    const int32_t v = f.first_atom_id();
    if (v < 0) return;
    std::set<int32_t> visited{v};
    std::vector<int32_t> work = w.neighbours(v);
    w.sort_by_attachment_preference(work);
    while (!work.empty()) {
      const int32_t a = work.front();
      work.erase(work.begin());
      visited.insert(a);
      if (!w.taken.count(a)) w.assign_next(a);
      std::vector<int32_t> next;
      for (int32_t n : w.neighbours(a))
        if (!visited.count(n)) next.push_back(n);
      w.sort_by_attachment_preference(next);
      work.insert(work.begin(), next.begin(), next.end());
    }
    if (!w.taken.count(v)) {
      const int bonds = bond_order_sum(f, v);
      int valency = f.atom_valency(v, bonds + f.explicit_out_valency(v));
      const int h = f.graph.atoms[size_t(v)].explicit_h;
      if (h > 0) valency = std::max(valency, h + bonds);
      if (bonds < valency) w.assign_next(v);
    }
    return;
  }
  std::vector<int32_t> roots;
  for (int32_t s : f.suffix_atoms) {
    if (!f.graph.is_atom_live(s) || std::find(roots.begin(), roots.end(), s) != roots.end()) continue;
    int root_order = -1;
    for (int32_t b : f.graph.incident_bonds(s))
      if (!f.suffix_atom_set.count(f.graph.other_atom(b, s))) root_order = f.graph.bonds[size_t(b)].order;
    if (root_order < 0) continue;
    w.order_to_current[s] = root_order;
    roots.push_back(s);
  }
  w.sort_by_attachment_preference(roots);
  std::set<int32_t> visited;
  std::vector<int32_t> work = roots;
  while (!work.empty()) {
    const int32_t a = work.front();
    work.erase(work.begin());
    visited.insert(a);
    if (!w.taken.count(a) && f.graph.atoms[size_t(a)].elem != 6) {
      w.assign_next(a);
      w.taken.insert(a);
    }
    std::vector<int32_t> next;
    for (int32_t n : w.neighbours(a))
      if (!visited.count(n) && f.suffix_atom_set.count(n)) next.push_back(n);
    w.sort_by_attachment_preference(next);
    work.insert(work.begin(), next.begin(), next.end());
  }
  std::vector<int32_t> all;
  for (int32_t a : f.atoms)
    if (f.graph.is_atom_live(a) && std::find(all.begin(), all.end(), a) == all.end()) all.push_back(a);
  for (int32_t a : live)
    if (std::find(all.begin(), all.end(), a) == all.end()) all.push_back(a);
  std::stable_sort(all.begin(), all.end(), [&](int32_t x, int32_t y) {
    const int zx = f.graph.atoms[size_t(x)].elem, zy = f.graph.atoms[size_t(y)].elem;
    if (zx != zy) return zx < zy;
    const bool fx = f.free_valency(x) > 0, fy = f.free_valency(y) > 0;
    if (fx != fy) return fx;
    const bool lx = f.locants_at(x).empty(), ly = f.locants_at(y).empty();
    return lx && !ly;
  });
  if (!w.next_prime.count("N")) {
    const auto first = std::find_if(all.begin(), all.end(),
                                    [&](int32_t a) { return !w.taken.count(a) && f.graph.atoms[size_t(a)].elem == 7; });
    int32_t bare = nitrogen_for_bare_n(f, live, first == all.end() ? -1 : *first);
    if (bare == -1 && bare_n_names_several_nitrogens(f, all, w.taken)) bare = -2;
    if (bare == -2) {
      // No nitrogen takes an element locant: "N-methylpurine" is refused.
      for (int32_t a : all)
        if (f.graph.atoms[size_t(a)].elem == 7) w.taken.insert(a);
    } else if (bare >= 0) {
      all.erase(std::find(all.begin(), all.end(), bare));
      all.insert(std::find_if(all.begin(), all.end(), [&](int32_t a) { return f.graph.atoms[size_t(a)].elem == 7; }),
                 bare);
    }
  }
  // The hydroxy groups of a sugar or nucleoside are told apart by the locants of
  // their carbons (O2, O6) or their own primed ones (O2', O5'): with two or more
  // free, a bare "O-" names none ("O-methyl-D-glucose", "O-methyladenosine").
  if (!w.next_prime.count("O") && several_free_numbered_hydroxy_groups(f, all, w.taken))
    for (int32_t a : all)
      if (f.graph.atoms[size_t(a)].elem == 8) w.taken.insert(a);
  std::vector<int32_t> carbons;
  for (int32_t a : all) {
    if (w.taken.count(a)) continue;
    if (f.graph.atoms[size_t(a)].elem != 6) w.assign_next(a);
    else carbons.push_back(a);
  }
  if (carbons.size() == 1) f.add_locant(carbons[0], "C");
}

}  // namespace quorvane::naming
