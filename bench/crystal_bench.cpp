// Bonds from 3D coordinates and crystal conversion at the sizes a large unit cell
// brings: the distance test runs on a hash grid, not over all pairs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "formats/crystal/bonds_from_3d.h"
#include "formats/crystal/crystal_import.h"

namespace {

using namespace quorvane;

// Methane-like units on a jittered lattice, about liquid density.
XyzFrame methane_box(int units) {
  XyzFrame f;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> jitter(-0.2, 0.2);
  const int side = int(std::ceil(std::cbrt(double(units))));
  const double offsets[4][3] = {{0.63, 0.63, 0.63}, {-0.63, -0.63, 0.63}, {-0.63, 0.63, -0.63}, {0.63, -0.63, -0.63}};
  for (int n = 0; n < units; ++n) {
    const double x = (n % side) * 4.0 + jitter(rng), y = (n / side % side) * 4.0 + jitter(rng),
                 z = (n / side / side) * 4.0 + jitter(rng);
    XyzAtom c;
    c.element = 6;
    c.x = x;
    c.y = y;
    c.z = z;
    f.atoms.push_back(c);
    for (const auto& o : offsets) {
      XyzAtom h;
      h.element = 1;
      h.x = x + o[0];
      h.y = y + o[1];
      h.z = z + o[2];
      f.atoms.push_back(h);
    }
  }
  return f;
}

void BM_BondsFrom3d(benchmark::State& state) {
  const XyzFrame f = methane_box(int(state.range(0)) / 5);
  for (auto _ : state) benchmark::DoNotOptimize(perceive_bonds_from_3d(f));
  state.SetLabel(std::to_string(f.atoms.size()) + " atoms");
}
BENCHMARK(BM_BondsFrom3d)->Arg(5000)->Unit(benchmark::kMillisecond);

// A P 1 cell of sodium acetate ion pairs, eight atoms each.
std::string acetate_cell(int pairs) {
  const double unit[8][4] = {{6, 0, 0, 0},       {6, 1.52, 0, 0},        {8, 2.145, 1.0825, 0},
                             {8, 2.15, -1.0912, 0}, {1, -0.36, 1.02, 0},   {1, -0.36, -0.51, 0.88},
                             {1, -0.36, -0.51, -0.88}, {11, 4.3, 0, 0}};
  const int side = int(std::ceil(std::cbrt(double(pairs))));
  const double a = side * 7.0;
  std::string t = "data_cell\n_space_group_name_H-M_alt 'P 1'\n_cell_length_a " + std::to_string(a) +
                  "\n_cell_length_b " + std::to_string(a) + "\n_cell_length_c " + std::to_string(a) +
                  "\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n";
  const char* names[] = {"C", "C", "O", "O", "H", "H", "H", "Na"};
  int k = 0;
  for (int n = 0; n < pairs; ++n)
    for (const auto& u : unit) {
      const double x = (n % side) * 7.0 + 1 + u[1], y = (n / side % side) * 7.0 + 1 + u[2],
                   z = (n / side / side) * 7.0 + 1 + u[3];
      t += std::string(names[&u - unit]) + std::to_string(++k) + " " + std::to_string(x / a) + " " +
           std::to_string(y / a) + " " + std::to_string(z / a) + "\n";
    }
  return t;
}

void BM_CrystalCellToMolecules(benchmark::State& state) {
  const std::string text = acetate_cell(int(state.range(0)) / 8);
  for (auto _ : state) {
    const CifImport im = import_cif_text(text, "cell.cif", 1);
    const CrystalDrawing d = crystal_molecules_for_drawing(im.blocks, im.selected);
    benchmark::DoNotOptimize(d.molecules.size());
  }
}
BENCHMARK(BM_CrystalCellToMolecules)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

// One site under 13824 symmetry operations (translations by twelfths of a 30 A
// cell): each copy is tested against the copies made before it.
std::string many_operations_cell() {
  std::string t = "data_many\n_cell_length_a 30\n_cell_length_b 30\n_cell_length_c 30\n"
                  "loop_\n_symmetry_equiv_pos_as_xyz\n";
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 24; ++j)
      for (int k = 0; k < 24; ++k)
        t += "x+" + std::to_string(i % 12) + "/12,y+" + std::to_string(j % 12) + "/12,z+" +
             std::to_string(k % 12) + "/12\n";
  return t + "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
             "O1 0.01 0.02 0.03\n";
}

void BM_ManyOperationsOnOneSite(benchmark::State& state) {
  const std::string text = many_operations_cell();
  for (auto _ : state) benchmark::DoNotOptimize(import_cif_text(text, "many.cif", 1).ok);
}
BENCHMARK(BM_ManyOperationsOnOneSite)->Unit(benchmark::kMillisecond);

// A periodic cubic grid of 512 atoms: 1025 rings to perceive.
void BM_CubicGridRings(benchmark::State& state) {
  std::string t = "data_grid8\n_cell_length_a 12\n_cell_length_b 12\n_cell_length_c 12\n"
                  "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                  "_atom_site_fract_y\n_atom_site_fract_z\n";
  int n = 0;
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      for (int k = 0; k < 8; ++k)
        t += "C" + std::to_string(++n) + " C " + std::to_string(i / 8.0) + " " +
             std::to_string(j / 8.0) + " " + std::to_string(k / 8.0) + "\n";
  for (auto _ : state) benchmark::DoNotOptimize(import_cif_text(t, "grid.cif", 1).ok);
}
BENCHMARK(BM_CubicGridRings)->Unit(benchmark::kMillisecond);
