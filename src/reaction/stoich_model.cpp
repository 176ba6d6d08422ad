/*
 * Turns a perceived reaction into table rows and derives from them the figures a table shows.
 * collect_species builds fresh rows from structures and reagent texts; on a refresh
 * carry_over_amounts then copies the entered values across, pairing old and new rows through
 * match_rows. compute_amounts works from the rows alone and returns one result per row at the same
 * index, so it has to run again after any edit. Column numbers are positions in the two column
 * arrays, and cell_value and the painter's cell texts switch on the same numbers.
 */
#include "reaction/stoich_model.h"

#include <stdexcept>

#include "chem/smiles_reader.h"
#include "core/formula.h"
#include "reaction/reagent_labels.h"

namespace quorvane::stoichtab {

// A column's position is its number elsewhere, so inserting or moving one means changing
// cell_value, cell_is_interactive and reactant_cell_text with it.
const std::array<StoichColumn, 13> reactant_columns = {{
    {"formula", 22, 0},
    {"MW", 12, 0},
    {"exact", 15, 64},
    {"lim.", 9, 0},
    {"equiv", 10, 0},
    {"sample mg", 15, 0},
    {"%cont", 10, 1},
    {"conc M", 11, 2},
    {"d g/mL", 11, 4},
    {"vol mL", 11, 8},
    {"mmol", 12, 0},
    {"mass mg", 14, 0},
    {"rxn M", 11, 128},
}};

// Numbered apart from the reactant columns: equiv is 3 here but 4 there, which is why column
// functions also take the product flag.
const std::array<StoichColumn, 12> product_columns = {{
    {"formula", 22, 0},
    {"MW", 12, 0},
    {"exact", 15, 64},
    {"equiv", 10, 0},
    {"%conv", 10, 16},
    {"expect mg", 15, 0},
    {"exp mmol", 13, 0},
    {"recv mg", 13, 0},
    {"%purity", 11, 32},
    {"prod mg", 14, 0},
    {"mmol", 12, 0},
    {"%yield", 11, 0},
}};

// Label k belongs to mask bit 1 << k: the exact mass is entry 6, bit 64, and that bit switches the
// column in both arrays.
const std::array<const char*, 8> optional_column_labels = {
    "%Content (sample assay)", "Concentration (M)",         "Density (g/mL)",
    "Volume (mL)",             "%Conversion (products)",    "%Purity (products)",
    "Exact (monoisotopic) mass", "Reaction molarity (rxn M)"};

namespace {

bool is_product(const StoichEntry& e) { return e.role == 2; }

}  // namespace

// The top bit also keeps the key from being 0, which match_rows reads as no key.
uint64_t label_species_key(const std::string& text) {
  uint64_t h = 0x14650fb0739d0383ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h | 0x8000000000000000ull;
}

// Appends nothing when the id no longer leads to a fragment, so there can be fewer rows than
// species.
void add_species_entry(const Sheet& sheet, const ReactionSpecies& species, uint8_t role,
                       const EditedStructure& edited, std::vector<StoichEntry>& rows) {
  const SheetObject* o = sheet.object_by_id(species.fragment_id);
  const PlacedFragment* f = o ? o->as_fragment() : nullptr;
  if (!f) return;
  // Counts the species' own atoms only, not everything in the fragment's graph.
  const ElementCounts counts = ElementCounts::from_atoms(edited.graph_of(*f), species.atoms);
  StoichEntry e;
  e.role = role;
  e.formula = counts.charged_formula();
  e.average_mass = counts.average_mass();
  e.exact_mass = counts.monoisotopic_mass();
  e.equiv = double(species.coefficient);
  e.species_key = species_key(species);
  rows.push_back(std::move(e));
}

void collect_label_species(const Sheet& sheet, const std::vector<int32_t>& text_ids, std::vector<StoichEntry>& rows) {
  for (int32_t id : text_ids) {
    if (id <= 0) continue;
    const SheetObject* o = sheet.object_by_id(id);
    const PlacedText* t = o ? o->get_if<PlacedText>() : nullptr;
    if (!t) continue;
    for (const ReagentItem& piece : parse_reagent_list(t->text)) {
      if (piece.is_condition || piece.smiles.empty()) continue;
      // A piece whose SMILES cannot be parsed is dropped and the rest of the text is still read.
      // The row is pushed last, so a throw leaves no half-filled row behind.
      try {
        const ElementCounts counts = ElementCounts::from_graph(parse_smiles(piece.smiles));
        StoichEntry e;
        e.role = 1;
        e.label = piece.text;
        e.formula = counts.charged_formula();
        e.average_mass = counts.average_mass();
        e.exact_mass = counts.monoisotopic_mass();
        e.equiv = piece.amount > 0 ? piece.amount : 1;
        // With equiv 0 a solvent gets no planned amount in compute_amounts; it counts through its
        // volume instead.
        if (piece.is_solvent) e.limiting = LimitingMode::Solvent, e.equiv = 0;
        e.species_key = label_species_key(piece.text);
        rows.push_back(std::move(e));
      } catch (const std::exception&) {
      }
    }
  }
}

// The order matters: tables list a section's rows in this order, and match_rows pairs leftover
// rows by it.
std::vector<StoichEntry> collect_species(const Sheet& sheet, const PerceivedReaction& reaction,
                                         const EditedStructure& edited) {
  std::vector<StoichEntry> rows;
  for (const ReactionSpecies& s : reaction.reactants) add_species_entry(sheet, s, 0, edited, rows);
  for (const ReactionSpecies& s : reaction.above) add_species_entry(sheet, s, 1, edited, rows);
  for (const ReactionSpecies& s : reaction.below) add_species_entry(sheet, s, 1, edited, rows);
  collect_label_species(sheet, reaction.texts_above, rows);
  collect_label_species(sheet, reaction.texts_below, rows);
  for (const ReactionSpecies& s : reaction.products) add_species_entry(sheet, s, 2, edited, rows);
  return rows;
}

// Each pass runs over all rows before the next begins, so a row matched by key cannot lose its
// partner to an earlier row that merely has the same formula.
std::vector<int> match_rows(const std::vector<StoichEntry>& rows, const std::vector<StoichEntry>& previous,
                            bool by_place) {
  std::vector<char> used(previous.size(), 0);
  std::vector<int> match(rows.size(), -1);
  auto pass = [&](auto same) {
    for (size_t i = 0; i < rows.size(); ++i) {
      if (match[i] >= 0) continue;
      for (size_t j = 0; j < previous.size(); ++j)
        if (!used[j] && same(rows[i], previous[j])) {
          used[j] = 1, match[i] = int(j);
          break;
        }
    }
  };
  pass([](const StoichEntry& a, const StoichEntry& b) { return a.species_key != 0 && a.species_key == b.species_key; });
  pass([](const StoichEntry& a, const StoichEntry& b) { return a.role == b.role && a.formula == b.formula; });
  if (!by_place) return match;
  // A species whose structure was edited (its formula and its key changed)
  // keeps its place in its section: when a section has as many rows left over on
  // both sides, they pair in order.
  for (uint8_t role = 0; role <= 2; ++role) {
    // The used marks need no update here, since a row has one role and so is open in one section
    // only.
    std::vector<size_t> open_rows, open_previous;
    for (size_t i = 0; i < rows.size(); ++i)
      if (match[i] < 0 && rows[i].role == role) open_rows.push_back(i);
    for (size_t j = 0; j < previous.size(); ++j)
      if (!used[j] && previous[j].role == role) open_previous.push_back(j);
    // With unequal counts the pairing would be a guess, so these rows stay at -1 and start without
    // old amounts.
    if (open_rows.size() != open_previous.size()) continue;
    for (size_t k = 0; k < open_rows.size(); ++k) match[open_rows[k]] = int(open_previous[k]);
  }
  return match;
}

// Role, label, formula, masses and key stay those of the new row, so an edited structure shows its
// new mass beside the amounts already entered. Unmatched rows keep what collect_species gave them.
void carry_over_amounts(std::vector<StoichEntry>& rows, const std::vector<StoichEntry>& previous) {
  const std::vector<int> match = match_rows(rows, previous, true);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (match[i] < 0) continue;
    const StoichEntry& p = previous[size_t(match[i])];
    StoichEntry& e = rows[i];
    e.equiv = p.equiv;
    e.limiting = p.limiting;
    e.sample_mg = p.sample_mg;
    e.content_pct = p.content_pct;
    e.conc_m = p.conc_m;
    e.density_g_ml = p.density_g_ml;
    e.volume_ml = p.volume_ml;
    e.conversion_pct = p.conversion_pct;
    e.received_mg = p.received_mg;
    e.purity_pct = p.purity_pct;
  }
}

// Sums the entered volumes of all non-product rows, but returns 0 (unknown) unless a solvent
// volume is among them. A 5 mL solvent row and 1 mL of a reagent solution give 6; the reagent
// solution alone gives 0.
double reaction_volume(const std::vector<StoichEntry>& rows, double solvent_ml) {
  double sum = solvent_ml > 0 ? solvent_ml : 0;
  bool solvent = solvent_ml > 0;
  for (const StoichEntry& e : rows) {
    if (is_product(e) || !(e.volume_ml > 0)) continue;
    sum += e.volume_ml;
    if (e.limiting == LimitingMode::Solvent) solvent = true;
  }
  return solvent ? sum : 0;
}

// Works in three steps that build on each other: amounts from entered values, then the limiting
// row and the plan scaled from it, then molarities and actual equivalents. Without a limiting row
// it stops after the first step.
std::vector<StoichEntryResult> compute_amounts(const std::vector<StoichEntry>& rows, double solvent_ml) {
  std::vector<StoichEntryResult> out(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const StoichEntry& e = rows[i];
    StoichEntryResult& r = out[i];
    if (!(e.average_mass > 0)) continue;
    if (is_product(e)) {
      if (e.received_mg > 0) {
        r.mass_mg = e.received_mg * e.purity_pct / 100;
        r.mmol = r.mass_mg / e.average_mass;
        r.has_amount = true;
      }
    } else if (e.volume_ml > 0 && e.conc_m > 0) {
      // mL times mol/L is mmol directly. Volume with concentration takes precedence over an
      // entered sample mass.
      r.mmol = e.volume_ml * e.conc_m;
      r.mass_mg = r.mmol * e.average_mass;
      r.has_amount = true;
    } else {
      // A weighed sample goes before volume times density; 2 mL at 0.9 g/mL is 1800 mg. The
      // content percentage then reduces it to the pure mass.
      double sample = 0;
      if (e.sample_mg > 0)
        sample = e.sample_mg;
      else if (e.volume_ml > 0 && e.density_g_ml > 0)
        sample = e.volume_ml * e.density_g_ml * 1000;
      if (sample > 0) {
        r.mass_mg = sample * e.content_pct / 100;
        r.mmol = r.mass_mg / e.average_mass;
        r.has_amount = true;
      }
    }
  }
  // The first forced row with an amount wins. A forced row without one is passed over, and the
  // automatic choice below applies.
  int limiting = -1;
  for (size_t i = 0; i < rows.size() && limiting < 0; ++i)
    if (!is_product(rows[i]) && rows[i].limiting == LimitingMode::Forced && out[i].has_amount && rows[i].equiv > 0)
      limiting = int(i);
  if (limiting < 0) {
    double best = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      const StoichEntry& e = rows[i];
      if (is_product(e) || !out[i].has_amount || !(e.equiv > 0)) continue;
      if (e.limiting == LimitingMode::Excluded || e.limiting == LimitingMode::Solvent) continue;
      // The least mmol per equivalent limits: 2 mmol at 1 equiv gives 2, 3 mmol at 2 equiv gives
      // 1.5, so the second row is chosen. On a tie the earlier row stays.
      const double per = out[i].mmol / e.equiv;
      if (limiting < 0 || per < best) limiting = int(i), best = per;
    }
  }
  if (limiting < 0) return out;
  // The reaction scale in mmol per equivalent, 1.5 in that example; every plan below is a multiple
  // of it.
  const double B = out[size_t(limiting)].mmol / rows[size_t(limiting)].equiv;
  out[size_t(limiting)].is_limiting = true;
  for (size_t i = 0; i < rows.size(); ++i) {
    const StoichEntry& e = rows[i];
    StoichEntryResult& r = out[i];
    if (!(e.average_mass > 0) || !(e.equiv > 0)) continue;
    const double P = e.equiv * B;
    if (is_product(e)) {
      r.planned_mmol = P * e.conversion_pct / 100;
      r.planned_mg = r.planned_mmol * e.average_mass;
      r.has_plan = true;
      if (r.has_amount && P > 0) {
        // Yield is measured against full conversion, not against the expected amount: 0.9 mmol
        // obtained at scale 1.5 and 1 equiv is 60 %, whatever the conversion entered.
        r.yield_pct = r.mmol * 100 / P;
        r.has_yield = true;
      }
      continue;
    }
    r.planned_mmol = P;
    r.planned_mg = P * e.average_mass;
    r.has_plan = true;
    const double M = r.has_amount ? r.mass_mg : r.planned_mg;
    const double N = r.has_amount ? r.mmol : r.planned_mmol;
    // The gross mass for the wanted pure mass: 75 mg at 50 % content means weighing 150 mg.
    r.weigh_mg = e.content_pct > 0 ? M * 100 / e.content_pct : M;
    r.has_weigh = true;
    // A volume to add is worked out only where none was entered: 1.5 mmol of a 0.5 M solution is 3
    // mL.
    if (!(e.volume_ml > 0)) {
      if (e.conc_m > 0) {
        r.add_ml = N / e.conc_m;
        r.has_add = true;
      } else if (e.density_g_ml > 0) {
        r.add_ml = r.weigh_mg / 1000 / e.density_g_ml;
        r.has_add = true;
      }
    }
  }
  const double V = reaction_volume(rows, solvent_ml);
  for (size_t i = 0; i < rows.size(); ++i) {
    const StoichEntry& e = rows[i];
    StoichEntryResult& r = out[i];
    if (is_product(e) || e.limiting == LimitingMode::Solvent || !r.has_amount) continue;
    // The scale can be 0, for instance when a forced row has 0 % content, and must not divide.
    if (B > 0) {
      r.actual_equiv = r.mmol / B;
      r.has_actual_equiv = true;
    }
    if (V > 0) {
      r.rxn_molarity = r.mmol / V;
      r.has_molarity = true;
    }
  }
  return out;
}

// The pointer leads into the given entry, so writing through it edits the row. Where no default is
// set, 0 stands for not given.
double* cell_value(StoichEntry& e, int column, bool product, double& default_value) {
  default_value = 0;
  if (product) {
    switch (column) {
      case 3: default_value = 1; return &e.equiv;
      case 4: default_value = 100; return &e.conversion_pct;
      case 7: return &e.received_mg;
      case 8: default_value = 100; return &e.purity_pct;
      default: return nullptr;
    }
  }
  switch (column) {
    case 4: default_value = 1; return &e.equiv;
    case 5: return &e.sample_mg;
    case 6: default_value = 100; return &e.content_pct;
    case 7: return &e.conc_m;
    case 8: return &e.density_g_ml;
    case 9: return &e.volume_ml;
    default: return nullptr;
  }
}

// The limiting column holds a mode rather than a number, so cell_value has no pointer for it and
// it is let through first. For the rest a throwaway entry is asked, which keeps both functions in
// agreement.
bool cell_is_interactive(int column, bool product) {
  if (!product && column == 3) return true;
  StoichEntry probe;
  double d = 0;
  return cell_value(probe, column, product, d) != nullptr;
}

LimitingMode next_limiting_mode(LimitingMode mode) {
  switch (mode) {
    case LimitingMode::Auto: return LimitingMode::Forced;
    case LimitingMode::Forced: return LimitingMode::Excluded;
    case LimitingMode::Excluded: return LimitingMode::Solvent;
    default: return LimitingMode::Auto;
  }
}

}  // namespace quorvane::stoichtab
