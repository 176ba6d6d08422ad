/*
 * Works out a reaction's element and charge balance from the molecules on the sheet. Each species
 * first becomes an entry with the formula, masses and charge of one molecule. A second pass
 * recounts those entries with their coefficients into one signed tally, reactants adding and
 * products subtracting. The reaction balances when both sides contributed and the whole tally is
 * zero. Otherwise positive counts are written as reactant excess and negative ones as product
 * excess.
 */
#include "reaction/reaction_balance.h"

#include <algorithm>

#include "core/elements.h"
#include "core/formula.h"

namespace quorvane {

namespace {

const MoleculeGraph* species_graph(const Sheet& sheet, int32_t fragment_id, const EditedStructure& edited) {
  const SheetObject* o = sheet.object_by_id(fragment_id);
  const PlacedFragment* f = o ? o->as_fragment() : nullptr;
  return f ? &edited.graph_of(*f) : nullptr;
}

}  // namespace

// Adds nothing when the id leads to no fragment, so the result may hold fewer entries than the
// reaction has species. The figures describe one molecule; the coefficient is stored beside them
// and applied only in the tally.
void add_balance_entry(const Sheet& sheet, const ReactionSpecies& species, uint8_t role, uint8_t below,
                       const EditedStructure& edited, BalanceResult& result) {
  const MoleculeGraph* g = species_graph(sheet, species.fragment_id, edited);
  if (!g) return;
  BalanceEntry e;
  e.role = role;
  e.below = below;
  e.fragment_id = species.fragment_id;
  e.atoms = species.atoms;
  e.coefficient = species.coefficient;
  const ElementCounts counts = ElementCounts::from_atoms(*g, species.atoms);
  e.formula = counts.charged_formula();
  e.average_mass = counts.average_mass();
  e.exact_mass = counts.monoisotopic_mass();
  for (int32_t a : species.atoms)
    if (g->is_atom_live(a)) e.charge += g->atoms[size_t(a)].charge;
  result.entries.push_back(std::move(e));
}

// Counts are written as absolute values, and slot 0, the charge, is left out because the loop
// starts at 1. With H at 2 and O at -1, sign +1 gives "H2" and sign -1 gives "O".
std::string excess_formula(const ElementTallies& tallies, int sign) {
  std::vector<int> elements;
  for (int z = 1; z <= 118; ++z)
    if (sign > 0 ? tallies[size_t(z)] > 0 : tallies[size_t(z)] < 0) elements.push_back(z);
  auto rank = [](int z) { return z == 6 ? 0 : z == 1 ? 1 : 2; };
  std::stable_sort(elements.begin(), elements.end(), [&](int a, int b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return element_symbol(a) < element_symbol(b);
  });
  std::string out;
  for (int z : elements) {
    out += element_symbol(z);
    const int64_t n = tallies[size_t(z)] < 0 ? -tallies[size_t(z)] : tallies[size_t(z)];
    if (n > 1) out += std::to_string(n);
  }
  return out;
}

BalanceResult reaction_balance(const Sheet& sheet, const PerceivedReaction& reaction, const EditedStructure& edited) {
  BalanceResult result;
  for (const ReactionSpecies& s : reaction.reactants) add_balance_entry(sheet, s, 0, 0, edited, result);
  for (const ReactionSpecies& s : reaction.above) add_balance_entry(sheet, s, 1, 0, edited, result);
  for (const ReactionSpecies& s : reaction.below) add_balance_entry(sheet, s, 1, 1, edited, result);
  for (const ReactionSpecies& s : reaction.products) add_balance_entry(sheet, s, 2, 0, edited, result);

  ElementTallies tally{};
  bool has_reactant = false, has_product = false;
  for (const BalanceEntry& e : result.entries) {
    if (e.role == 1) continue;
    const MoleculeGraph* g = species_graph(sheet, e.fragment_id, edited);
    if (!g) continue;
    const int64_t sign = e.role == 0 ? 1 : -1;
    (e.role == 0 ? has_reactant : has_product) = true;
    const ElementCounts counts = ElementCounts::from_atoms(*g, e.atoms);
    for (int z = 1; z <= 118; ++z) tally[size_t(z)] += sign * int64_t(counts.count_of(z)) * e.coefficient;
    tally[0] += sign * int64_t(e.charge) * e.coefficient;
  }
  bool zero = tally[0] == 0;
  for (int z = 1; z <= 118 && zero; ++z) zero = tally[size_t(z)] == 0;
  // A reaction with an empty side is not balanced and gets no text either, since there is nothing
  // to compare.
  result.balanced = has_reactant && has_product && zero;
  if (!result.balanced && has_reactant && has_product) {
    std::vector<std::string> parts;
    if (std::string r = excess_formula(tally, +1); !r.empty()) parts.push_back("reactants +" + r);
    if (std::string p = excess_formula(tally, -1); !p.empty()) parts.push_back("products +" + p);
    // std::to_string writes a minus itself, so only a positive charge needs its sign added.
    if (tally[0] != 0) parts.push_back("charge " + (tally[0] > 0 ? "+" + std::to_string(tally[0]) : std::to_string(tally[0])));
    for (size_t i = 0; i < parts.size(); ++i) result.text += (i ? ", " : "") + parts[i];
  }
  return result;
}

}  // namespace quorvane
