/*
 * Builds one order of compound indices and numbers along it. Reading ranks come first; in reaction
 * order the reactions are sorted by the best rank among their reactants and products, their
 * species are taken in turn, and compounds not taken that way follow in reading order. The shared
 * taken flags keep a compound that occurs in several reactions at its first place.
 * catalytic_cycle_reactions turns cycle tags on atoms into records of the same form, whose
 * cycle_key gives all steps of a cycle one sort key.
 */
#include "reaction/compound_numbering.h"

#include <algorithm>
#include <limits>
#include <set>

namespace quorvane {

namespace {

constexpr size_t kNoRank = std::numeric_limits<size_t>::max();

float centre_x(const ReactionSpecies& s) { return (s.box[0] + s.box[2]) / 2; }
float centre_y(const ReactionSpecies& s) { return (s.box[1] + s.box[3]) / 2; }

// A species without atoms counts as starting at atom 0, so comparing never reads an empty list.
int32_t first_atom(const ReactionSpecies& s) { return s.atoms.empty() ? 0 : s.atoms.front(); }

}  // namespace

int find_species_index(const std::vector<ReactionSpecies>& compounds, const ReactionSpecies& species) {
  for (size_t i = 0; i < compounds.size(); ++i)
    if (compounds[i].fragment_id == species.fragment_id && first_atom(compounds[i]) == first_atom(species))
      return int(i);
  return -1;
}

// Species without a box are left out; they keep kNoRank and number_compounds numbers them only if
// a reaction takes them.
std::vector<size_t> compound_reading_order(const std::vector<ReactionSpecies>& species, float tol) {
  std::vector<size_t> sorted;
  for (size_t i = 0; i < species.size(); ++i)
    if (species[i].has_box) sorted.push_back(i);
  std::sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
    const float ya = centre_y(species[a]), yb = centre_y(species[b]);
    if (ya != yb) return ya < yb;
    const float xa = centre_x(species[a]), xb = centre_x(species[b]);
    if (xa != xb) return xa < xb;
    // The index settles full ties, since std::sort alone promises no order for them.
    return a < b;
  });
  std::vector<size_t> out;
  for (size_t i = 0; i < sorted.size();) {
    const float top = centre_y(species[sorted[i]]);
    // The distance is taken from the topmost centre of the row, not from the previous one, so a
    // row cannot creep downwards: with a tolerance of 8, centres at 0, 6 and 12 give a row of two
    // and a new row at 12.
    size_t j = i + 1;
    while (j < sorted.size() && centre_y(species[sorted[j]]) - top <= tol) ++j;
    std::vector<size_t> row(sorted.begin() + long(i), sorted.begin() + long(j));
    std::sort(row.begin(), row.end(), [&](size_t a, size_t b) {
      const float xa = centre_x(species[a]), xb = centre_x(species[b]);
      return xa != xb ? xa < xb : a < b;
    });
    out.insert(out.end(), row.begin(), row.end());
    i = j;
  }
  return out;
}

void take_species_in_reading_order(const std::vector<ReactionSpecies>& compounds,
                                   const std::vector<ReactionSpecies>& list, const std::vector<size_t>& rank,
                                   std::vector<char>& taken, std::vector<size_t>& order) {
  std::vector<size_t> found;
  for (const ReactionSpecies& s : list)
    if (const int i = find_species_index(compounds, s); i >= 0) found.push_back(size_t(i));
  // Unranked compounds share kNoRank, so they come last and keep their order in the list.
  std::stable_sort(found.begin(), found.end(), [&](size_t a, size_t b) { return rank[a] < rank[b]; });
  for (size_t i : found)
    if (!taken[i]) {
      taken[i] = 1;
      order.push_back(i);
    }
}

std::vector<NumberedCompound> number_compounds(const std::vector<ReactionSpecies>& compounds,
                                               const std::vector<PerceivedReaction>& reactions,
                                               const CompoundNumberingOptions& options) {
  const std::vector<size_t> reading = compound_reading_order(compounds, options.row_tolerance_mm);
  std::vector<size_t> rank(compounds.size(), kNoRank);
  for (size_t k = 0; k < reading.size(); ++k) rank[reading[k]] = k;
  std::vector<char> taken(compounds.size(), 0);
  std::vector<size_t> order;

  if (options.reaction_order && !reactions.empty()) {
    // Species above or below the arrow do not count here, and a reaction that matches no ranked
    // compound gets kNoRank and sorts last.
    auto own_key = [&](const PerceivedReaction& r) {
      size_t key = kNoRank;
      for (const auto* list : {&r.reactants, &r.products})
        for (const ReactionSpecies& s : *list)
          if (const int i = find_species_index(compounds, s); i >= 0) key = std::min(key, rank[size_t(i)]);
      return key;
    };
    std::vector<size_t> keys(reactions.size());
    for (size_t i = 0; i < reactions.size(); ++i) {
      keys[i] = own_key(reactions[i]);
      if (reactions[i].cycle_key == 0) continue;
      // Each step takes the lowest key found around its cycle: steps with keys 4, 1 and 6 all sort
      // as 1, and the stable sort then leaves them in the order they were passed.
      size_t k = kNoRank;
      for (const PerceivedReaction& other : reactions)
        if (other.cycle_key == reactions[i].cycle_key) k = std::min(k, own_key(other));
      keys[i] = k;
    }
    std::vector<size_t> idx(reactions.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    for (size_t i : idx) {
      const PerceivedReaction& r = reactions[i];
      take_species_in_reading_order(compounds, r.reactants, rank, taken, order);
      if (options.number_reagents) {
        take_species_in_reading_order(compounds, r.above, rank, taken, order);
        take_species_in_reading_order(compounds, r.below, rank, taken, order);
      }
      take_species_in_reading_order(compounds, r.products, rank, taken, order);
    }
  }
  // Marks what stands at an arrow so that the final pass leaves it without a number. In reaction
  // order, a compound already taken as a reactant or product keeps its place.
  std::vector<char> reagent(compounds.size(), 0);
  if (!options.number_reagents)
    for (const PerceivedReaction& r : reactions)
      for (const auto* list : {&r.above, &r.below})
        for (const ReactionSpecies& s : *list)
          if (const int i = find_species_index(compounds, s); i >= 0) reagent[size_t(i)] = 1;
  for (size_t i : reading)
    if (!reagent[i] && !taken[i]) {
      taken[i] = 1;
      order.push_back(i);
    }

  std::vector<NumberedCompound> out;
  for (size_t k = 0; k < order.size(); ++k) {
    const ReactionSpecies& s = compounds[order[k]];
    NumberedCompound n;
    n.fragment_id = s.fragment_id;
    n.atoms = s.atoms;
    n.box = s.box;
    n.has_box = s.has_box;
    n.coefficient = s.coefficient;
    // Numbers follow the position in the order without gaps: with a start of 5 the third compound
    // gets 7.
    n.number = options.start + int32_t(k);
    n.caption_x = (s.box[0] + s.box[2]) / 2;
    // y grows downwards, so box[3] is the lower edge and the caption goes below it.
    n.caption_y = s.box[3] + options.gap_mm;
    out.push_back(std::move(n));
  }
  return out;
}

std::vector<PerceivedReaction> catalytic_cycle_reactions(const Sheet& sheet, const EditedStructure& edited) {
  std::vector<PerceivedReaction> out;
  if (sheet.cycles.empty()) return out;
  const std::vector<ReactionSpecies> species = collect_sheet_species(sheet, edited);
  std::vector<std::set<uint16_t>> tags(species.size());
  for (size_t i = 0; i < species.size(); ++i) {
    const SheetObject* o = sheet.object_by_id(species[i].fragment_id);
    const PlacedFragment* f = o ? o->as_fragment() : nullptr;
    if (!f) continue;
    const MoleculeGraph& g = edited.graph_of(*f);
    // Tag 0 means that the atom belongs to no cycle; a species can collect several tags and so
    // appear in more than one step.
    for (int32_t a : species[i].atoms)
      if (g.is_atom_live(a) && g.atoms[size_t(a)].cycle_tag != 0) tags[i].insert(g.atoms[size_t(a)].cycle_tag);
  }
  auto carrying = [&](uint16_t tag, std::vector<ReactionSpecies>& to) {
    for (size_t i = 0; i < species.size(); ++i)
      if (tags[i].count(tag)) to.push_back(species[i]);
  };
  for (const CatalyticCycle& c : sheet.cycles) {
    const size_t n = c.nodes.size();
    if (n < 2) continue;
    // The cycle id moves up by one byte to leave room for the node key below it: id 2 gives 512,
    // and with node key 3 the tag is 515.
    const uint16_t key = uint16_t(c.id) << 8;
    for (size_t i = 0; i < n; ++i) {
      PerceivedReaction r;
      r.arrow_index = -1;
      // A step without a record of its own counts as not reversible.
      r.arrow_kind = i < c.steps.size() && c.steps[i].reversible ? uint8_t(ARROW_EQUILIBRIUM) : uint8_t(ARROW_SIMPLE);
      r.cycle_key = c.id;
      r.cycle_step = int32_t(i);
      carrying(uint16_t(key | c.nodes[i]), r.reactants);
      // The modulo closes the ring: with three nodes, step 2 leads from node 2 back to node 0.
      carrying(uint16_t(key | c.nodes[(i + 1) % n]), r.products);
      for (const CycleBranch& b : c.branches) {
        if (b.step != int32_t(i) || b.label) continue;
        // Branch species use low bytes from 128 up, two for each branch key: key 3 gives 134 for
        // the reagent and 135 for the product.
        if (b.reagent) carrying(uint16_t(key | uint8_t((128 + 2 * b.key) % 256)), r.reactants);
        if (b.product) carrying(uint16_t(key | uint8_t((129 + 2 * b.key) % 256)), r.products);
      }
      // A step needs a species on one side at least; cycle_step keeps the original index, so the
      // steps returned may have gaps.
      if (!r.reactants.empty() || !r.products.empty()) out.push_back(std::move(r));
    }
  }
  return out;
}

}  // namespace quorvane
