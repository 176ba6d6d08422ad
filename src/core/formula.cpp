/*
 * Tallies the atoms of a graph into an ElementCounts and derives the Hill formula and two kinds of
 * mass from it. Both factories feed count_atom, which keeps isotope-labelled atoms apart from the
 * per-element counts. The formula merges the two again through count_of, while the masses add them
 * separately so that a label keeps its own mass.
 */
#include "core/formula.h"

#include <algorithm>

#include "core/elements.h"
#include "core/graph.h"

namespace quorvane {

namespace {

// Atoms outside 1 to 118 add nothing, not even their charge or hydrogens. Implicit hydrogens count
// as unlabelled even on a labelled atom: a carbon-13 with four of them adds (6, 13) to labelled
// and 4 to counts[1].
void count_atom(ElementCounts& c, const MoleculeGraph& g, int32_t id) {
  const AtomRecord& a = g.atoms[size_t(id)];
  if (a.elem < 1 || a.elem > 118) return;
  if (a.iso != 0)
    c.labelled.emplace_back(a.elem, a.iso);
  else
    ++c.counts[size_t(a.elem)];
  const int h = g.implicit_hydrogens(id);
  if (h > 0) c.counts[1] += h;
  c.charge += a.charge;
}

// Exact mass of a labelled atom: the isotope's mass when listed, else its mass number.
double labelled_mass(const std::pair<int32_t, int32_t>& l) {
  const double m = isotope_mass(l.first, l.second);
  return m > 0 ? m : double(l.second);
}

}  // namespace

ElementCounts ElementCounts::from_graph(const MoleculeGraph& graph) {
  ElementCounts c;
  for (int32_t id : graph.atom_slots()) count_atom(c, graph, id);
  return c;
}

// Dead ids are skipped, but an id listed twice is counted twice.
ElementCounts ElementCounts::from_atoms(const MoleculeGraph& graph, const std::vector<int32_t>& atoms) {
  ElementCounts c;
  for (int32_t id : atoms)
    if (graph.is_atom_live(id)) count_atom(c, graph, id);
  return c;
}

int ElementCounts::count_of(int element) const {
  if (element < 0 || element > 118) return 0;
  int n = counts[size_t(element)];
  for (const auto& l : labelled)
    if (l.first == element) ++n;
  return n;
}

// Carbon comes first, then hydrogen, then the rest by symbol. Without carbon, hydrogen is sorted
// with the others: two H, one S and four O give "H2O4S", and one H with one Cl gives "ClH".
std::string ElementCounts::hill_formula() const {
  auto term = [](const std::string& sym, int n) { return n >= 2 ? sym + std::to_string(n) : sym; };
  std::string out;
  const int c = count_of(6);
  if (c > 0) {
    out += term("C", c);
    const int h = count_of(1);
    if (h > 0) out += term("H", h);
  }
  std::vector<std::pair<std::string, int>> rest;
  for (int z = 1; z <= 118; ++z) {
    if (c > 0 && (z == 6 || z == 1)) continue;
    const int n = count_of(z);
    if (n > 0) rest.emplace_back(element_symbols[size_t(z)], n);
  }
  // Byte-wise order; a prefix sorts before the longer text.
  std::sort(rest.begin(), rest.end());
  for (const auto& [sym, n] : rest) out += term(sym, n);
  return out;
}

std::string ElementCounts::charged_formula() const {
  std::string out = hill_formula();
  if (charge == 0 || out.empty()) return out;
  out += charge > 0 ? '+' : '-';
  // The digit is left out for a single charge: +1 adds "+", -2 adds "-2".
  if (charge > 1 || charge < -1) out += std::to_string(charge > 0 ? charge : -charge);
  return out;
}

double ElementCounts::average_mass() const {
  double m = 0.0;
  for (int z = 1; z <= 118; ++z)
    if (counts[size_t(z)] > 0) m += counts[size_t(z)] * element_average_mass(z);
  for (const auto& l : labelled) m += labelled_mass(l);
  return m;
}

double ElementCounts::monoisotopic_mass() const {
  double m = 0.0;
  for (int z = 1; z <= 118; ++z) {
    if (counts[size_t(z)] <= 0) continue;
    const auto& list = isotope_table(z);
    // The front isotope is the most abundant one, which need not be the lightest. An element with
    // no listed isotopes falls back to its standard weight.
    m += counts[size_t(z)] * (list.empty() ? standard_atomic_weight[size_t(z)] : list.front().mass);
  }
  for (const auto& l : labelled) m += labelled_mass(l);
  return m;
}

}  // namespace quorvane
