// Unlocanted isotope labels of a whole compound ("toluene-d5", "triethylamine-d15",
// "(18O2)carbon dioxide"), placed once every fragment is bonded: a count names a
// place only when one group of the structure has exactly that many hydrogens (or
// atoms of the element), or when every choice is alike.
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "chem/sssr.h"
#include "naming/n2s/processing/structural_modifiers.h"

namespace quorvane::naming {
namespace {

// Hydrogens per atom; a set of them to label.
using HydrogenSet = std::map<int32_t, int>;

// The atoms reached from the seeds through neighbours that `enter` admits, in
// ascending order.
template <class Enter>
std::vector<int32_t> reached_from(const MoleculeGraph& g, const std::vector<int32_t>& seeds, Enter enter) {
  std::vector<char> seen(size_t(g.atom_slot_count), 0);
  std::vector<int32_t> stack, out;
  for (int32_t a : seeds)
    if (a >= 0 && g.is_atom_live(a)) stack.push_back(a);
  while (!stack.empty()) {
    const int32_t a = stack.back();
    stack.pop_back();
    if (seen[size_t(a)]) continue;
    seen[size_t(a)] = 1;
    out.push_back(a);
    for (int32_t n : g.neighbors(a))
      if (!seen[size_t(n)] && enter(n)) stack.push_back(n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool is_plain_hydrogen(const MoleculeGraph& g, int32_t a) {
  return g.atoms[size_t(a)].elem == 1 && g.atoms[size_t(a)].iso == 0;
}

// The hydrogens of each atom other than hydrogen: implicit ones and hydrogen atoms
// without a mass (the hydrogen of "hydrogen chloride").
HydrogenSet hydrogens_of(const MoleculeGraph& g, const std::vector<int32_t>& scope) {
  HydrogenSet out;
  for (int32_t a : scope) {
    if (g.atoms[size_t(a)].elem == 1) continue;
    int n = g.implicit_hydrogens(a);
    for (int32_t x : g.neighbors(a)) n += is_plain_hydrogen(g, x);
    if (n > 0) out[a] = n;
  }
  return out;
}

int size_of(const HydrogenSet& s) {
  int n = 0;
  for (const auto& [a, k] : s) n += k;
  return n;
}

HydrogenSet restricted(const HydrogenSet& all, const std::vector<int32_t>& atoms) {
  HydrogenSet out;
  for (int32_t a : atoms)
    if (const auto it = all.find(a); it != all.end()) out[a] = it->second;
  return out;
}

// The groups a label may name: the hydrogens on carbon and those on heteroatoms,
// of each ring and ring system, of each carbon, and of each chain of carbons
// outside rings.
std::vector<HydrogenSet> hydrogen_groups(const MoleculeGraph& g, const std::vector<int32_t>& scope,
                                         const HydrogenSet& all) {
  std::vector<HydrogenSet> groups(2);
  for (const auto& [a, k] : all) groups[g.atoms[size_t(a)].elem == 6 ? 0 : 1][a] = k;
  std::vector<char> in_scope(size_t(g.atom_slot_count), 0), in_ring(size_t(g.atom_slot_count), 0);
  for (int32_t a : scope) in_scope[size_t(a)] = 1;
  std::vector<std::vector<int32_t>> systems;
  for (const Ring& ring : sssr_in_any_order(g)) {
    if (ring.empty() || !in_scope[size_t(ring.front())]) continue;
    groups.push_back(restricted(all, ring));
    for (int32_t a : ring) in_ring[size_t(a)] = 1;
    // Rings that share an atom make one system.
    std::vector<int32_t> merged(ring.begin(), ring.end());
    for (auto it = systems.begin(); it != systems.end();) {
      if (std::any_of(ring.begin(), ring.end(), [&](int32_t a) { return std::count(it->begin(), it->end(), a) > 0; })) {
        merged.insert(merged.end(), it->begin(), it->end());
        it = systems.erase(it);
      } else {
        ++it;
      }
    }
    systems.push_back(std::move(merged));
  }
  for (const std::vector<int32_t>& s : systems) groups.push_back(restricted(all, s));
  const auto chain_carbon = [&](int32_t n) { return g.atoms[size_t(n)].elem == 6 && !in_ring[size_t(n)]; };
  for (const auto& [a, k] : all) {
    if (g.atoms[size_t(a)].elem != 6) continue;
    groups.push_back({{a, k}});
    if (!in_ring[size_t(a)]) groups.push_back(restricted(all, reached_from(g, {a}, chain_carbon)));
  }
  // A chain is found from each of its carbons: the copies are dropped by the caller.
  return groups;
}

// Whether the sets are images of one another, judged by the classes of their atoms.
bool alike(const Frag& f, const std::vector<int32_t>& scope, const std::vector<HydrogenSet>& sets) {
  const SubstitutionEquivalence eq(f, scope);
  std::set<std::vector<std::pair<uint64_t, int>>> signatures;
  for (const HydrogenSet& s : sets) {
    std::vector<std::pair<uint64_t, int>> sig;
    for (const auto& [a, k] : s) sig.emplace_back(eq.classes.at(a), k);
    std::sort(sig.begin(), sig.end());
    signatures.insert(sig);
  }
  return signatures.size() <= 1;
}

// The hydrogens a label of `count` names, or the refusal.
HydrogenSet hydrogens_to_label(const Frag& f, const std::vector<int32_t>& scope, const IsotopeSpec& spec,
                               const std::string& text) {
  const MoleculeGraph& g = f.graph;
  const HydrogenSet all = hydrogens_of(g, scope);
  const int total = size_of(all);
  if (spec.count > total) too_few_isotope_atoms(spec);
  if (spec.count == total) return all;
  std::vector<HydrogenSet> fits;
  if (spec.count == 1) {
    // One deuterium goes to the hydrogen that exchanges: the OH, NH or SH.
    const auto exchanges = [&](int32_t a) {
      const int z = g.atoms[size_t(a)].elem;
      return z == 7 || z == 8 || z == 16;
    };
    for (bool exchanging : {true, false}) {
      for (const auto& [a, k] : all)
        if (!exchanging || exchanges(a)) fits.push_back({{a, 1}});
      if (!fits.empty()) break;
    }
  } else {
    for (HydrogenSet& s : hydrogen_groups(g, scope, all))
      if (size_of(s) == spec.count && std::find(fits.begin(), fits.end(), s) == fits.end()) fits.push_back(std::move(s));
    // All but one ("benzene-d5"): the choice is of the one left.
    if (fits.empty() && spec.count == total - 1)
      for (const auto& [a, k] : all) {
        HydrogenSet s = all;
        if (--s[a] == 0) s.erase(a);
        fits.push_back(std::move(s));
      }
  }
  if (fits.empty() || !alike(f, scope, fits)) refuse_unplaced_isotope_label(text);
  return fits.front();
}

void label_hydrogens(Frag& f, int32_t atom, int count, int mass) {
  for (int32_t x : f.graph.neighbors(atom))
    if (count > 0 && is_plain_hydrogen(f.graph, x)) f.graph.atoms[size_t(x)].iso = int16_t(mass), --count;
  for (; count > 0; --count) add_isotope_hydrogen(f, atom, mass);
}

void apply_label(Frag& f, const std::vector<int32_t>& scope, const IsotopeSpec& spec, const std::string& text) {
  if (spec.element == 1) {
    for (const auto& [a, k] : hydrogens_to_label(f, scope, spec, text)) label_hydrogens(f, a, k, spec.mass);
    f.resize_atom_arrays();
    return;
  }
  std::vector<int32_t> atoms;
  for (int32_t a : scope)
    if (f.graph.atoms[size_t(a)].elem == spec.element) atoms.push_back(a);
  if (int(atoms.size()) < spec.count) too_few_isotope_atoms(spec);
  if (int(atoms.size()) > spec.count) {
    std::vector<HydrogenSet> each;
    for (int32_t a : atoms) each.push_back({{a, 1}});
    if (spec.count != 1 || !alike(f, scope, each)) refuse_unplaced_isotope_label(text);
  }
  for (int i = 0; i < spec.count; ++i) f.graph.atoms[size_t(atoms[size_t(i)])].iso = int16_t(spec.mass);
}

}  // namespace

void refuse_unplaced_isotope_label(const std::string& text) {
  throw std::runtime_error(
      "an unlocanted isotope label names neither all the atoms it could label nor those of one group, ring or atom "
      "alike (the name must give its locants): '" + text + "'");
}

void apply_whole_structure_labels(const BuildState& state, Frag& result,
                                  const std::unordered_map<const Frag*, std::vector<int32_t>>& positions) {
  for (const BuildState::WholeStructureLabel& label : state.whole_structure_labels) {
    const auto at = positions.find(state.absorbing_fragment(label.frag));
    if (at == positions.end()) throw std::runtime_error("ZODEV Bug: an isotope label's fragment is gone");
    const std::vector<int32_t> scope = reached_from(result.graph, at->second, [](int32_t) { return true; });
    apply_label(result, scope, parse_isotope_specification(label.type, label.text), label.text);
  }
}

}  // namespace quorvane::naming
