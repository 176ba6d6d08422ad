// A sheet of 50 drawn reactions (five rows of ten steps, each step a drug-sized
// starting material and reagent, a "+" sign, a reagent text above the arrow and a
// product): reading them off the sheet, their balance and their atom mapping is
// what the Reaction panel does every frame (aim: well under 20 ms for the whole
// sheet); Analyze Stoichiometry places or refreshes the 50 tables.
#include <benchmark/benchmark.h>

#include "chem/smiles_reader.h"
#include "reaction/atom_mapping.h"
#include "reaction/reaction_balance.h"
#include "reaction/stoich_analysis.h"

using namespace quorvane;

namespace {

// No layout is run: the atoms are spread evenly from 0 to width in the fragment's own coordinates,
// with y cycling through 0, 1 and 2, and x0 and y only place the fragment. Four atoms over a width
// of 30 get x = 0, 10, 20, 30 and y = 0, 1, 2, 0. The step divides by n - 1, so a molecule needs
// at least two atoms.
PlacedFragment molecule(int32_t id, const char* smiles, float x0, float y, float width) {
  PlacedFragment f;
  f.id = id;
  f.graph = parse_smiles(smiles);
  f.x = x0, f.y = y, f.scale = 1;
  int n = 0;
  // The atoms are counted first because the step between them depends on the total.
  for (int32_t a : f.graph.atom_slots()) (void)a, ++n;
  int i = 0;
  for (int32_t a : f.graph.atom_slots()) {
    f.graph.atoms[size_t(a)].x = width * float(i++) / float(n - 1);
    f.graph.atoms[size_t(a)].y = float(i % 3);
  }
  return f;
}

// Each step adds six objects, so the sheet holds 300 with ids 1 to 300 in drawing order.
Sheet fifty_reactions() {
  Sheet s;
  s.page_width = 2000, s.page_height = 1000;
  int32_t id = 1;
  for (int row = 0; row < 5; ++row)
    for (int col = 0; col < 10; ++col) {
      // Steps are 180 apart across and 160 down: row 2, column 3 starts at x = 540, y = 380. A
      // step is 153 wide (108 + 45), which leaves a gap of 27 before the next one in the row.
      const float x = 180 * float(col), y = 60 + 160 * float(row);
      s.objects.emplace_back(molecule(id++, "COc1ccc(CC(=O)O)cc1", x, y, 30));
      PlacedText plus;
      plus.id = id++, plus.x = x + 35, plus.y = y - 2, plus.text = "+", plus.talign = 1;
      s.objects.emplace_back(plus);
      s.objects.emplace_back(molecule(id++, "NCc1ccc(Cl)cc1", x + 40, y, 25));
      PlacedArrow a;
      // The second molecule ends at x + 65 and the product starts at x + 108, so the arrow from 72
      // to 102 touches neither. Its centre, 87, is also where the reagent text is placed.
      a.id = id++, a.x1 = x + 72, a.x2 = x + 102, a.y1 = a.y2 = y + 1, a.cx = x + 87, a.cy = y + 1;
      s.objects.emplace_back(a);
      PlacedText reagents;
      reagents.id = id++, reagents.x = x + 87, reagents.y = y - 9, reagents.talign = 1, reagents.font_size = 7;
      reagents.text = "HATU (1.2 equiv), DIPEA, DMF";
      s.objects.emplace_back(reagents);
      s.objects.emplace_back(molecule(id++, "COc1ccc(CC(=O)NCc2ccc(Cl)cc2)cc1", x + 108, y, 45));
    }
  return s;
}

// Flattens the species of each side into one atom list, maps left onto right and derives the bond
// changes from the pairs. The reactions must come from this same sheet, since fragment ids are
// looked up and used without a check, and the lists point into the sheet's graphs.
void map_all(const Sheet& sheet, const std::vector<PerceivedReaction>& reactions) {
  for (const PerceivedReaction& r : reactions) {
    std::vector<ReactionAtomRef> left, right;
    for (const auto& [side, out] : {std::pair{&r.reactants, &left}, std::pair{&r.products, &right}})
      for (const ReactionSpecies& sp : *side) {
        const PlacedFragment* f = sheet.object_by_id(sp.fragment_id)->as_fragment();
        for (int32_t atom : sp.atoms) out->push_back({&f->graph, sp.fragment_id, atom});
      }
    const AtomMappingResult m = map_reaction_atoms(left, right, {});
    benchmark::DoNotOptimize(reaction_bond_changes(left, right, m.pairs));
  }
}

void BM_PerceiveBalanceAndMap50(benchmark::State& state) {
  const Sheet sheet = fifty_reactions();
  const std::vector<PlacedArrow> arrows = sheet_arrows(sheet);
  for (auto _ : state) {
    const std::vector<PerceivedReaction> reactions = perceive_reactions(sheet, arrows);
    // Guards the measurement: if the drawn steps were no longer read as 5 x 10 reactions, the time
    // would describe other work.
    if (reactions.size() != 50) state.SkipWithError("not 50 reactions");
    for (const PerceivedReaction& r : reactions) benchmark::DoNotOptimize(reaction_balance(sheet, r));
    map_all(sheet, reactions);
  }
}
BENCHMARK(BM_PerceiveBalanceAndMap50)->Unit(benchmark::kMillisecond);

// Perception alone; the difference from BM_PerceiveBalanceAndMap50 is the cost of balance and
// mapping.
void BM_Perceive50(benchmark::State& state) {
  const Sheet sheet = fifty_reactions();
  const std::vector<PlacedArrow> arrows = sheet_arrows(sheet);
  for (auto _ : state) benchmark::DoNotOptimize(perceive_reactions(sheet, arrows));
}
BENCHMARK(BM_Perceive50)->Unit(benchmark::kMillisecond);

void BM_AnalyzeStoichiometry50(benchmark::State& state) {
  const Sheet drawn = fifty_reactions();
  for (auto _ : state) {
    state.PauseTiming();
    // Every iteration starts from the sheet without tables, otherwise the first pass would find
    // those of the iteration before. The copy is made while the timer is paused.
    Sheet sheet = drawn;
    // Far above the drawn ids, which end at 300, so ids handed out from here do not collide with
    // them.
    int32_t next_id = 100000;
    state.ResumeTiming();
    for (int pass = 0; pass < 2; ++pass) {  // places the tables, then refreshes them
      // Arrows and reactions are read again in each pass, because the first pass has changed the
      // sheet; this reading is part of the measured time.
      const std::vector<PlacedArrow> arrows = sheet_arrows(sheet);
      const auto counts = stoichtab::analyze_stoichiometry(sheet, arrows, perceive_reactions(sheet, arrows), {}, {}, {},
                                                           next_id);
      benchmark::DoNotOptimize(counts);
    }
  }
}
BENCHMARK(BM_AnalyzeStoichiometry50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
