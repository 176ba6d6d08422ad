// Bonds from 3D coordinates and crystal conversion at the sizes a large unit cell
// brings: the distance test runs on a hash grid, not over all pairs. Also the
// interface thread's part of opening files in the editor: crystal files, and
// molfiles of long chains at sizes a factor 4 apart (a linear cost grows
// fourfold there, a quadratic one sixteenfold).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "formats/crystal/bonds_from_3d.h"
#include "formats/crystal/crystal_import.h"
#include "formats/crystal/crystal_read.h"
#include "formats/molfile/molfile_writer.h"
#include "gui/objects/template_loader.h"
#include "layout2d/coordgen_layout.h"
#include "platform/files.h"
#include "program/frame_loop.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"
#include "workspace/files/open_by_type.h"
#include "workspace/sheets/background_layout.h"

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
    const test::CrystalRead im = test::read_crystal_block(text);
    const CrystalDrawing d = crystal_molecules_for_drawing(im.blocks, 0);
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
  for (auto _ : state) benchmark::DoNotOptimize(test::read_crystal_block(text).load.ok);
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
  for (auto _ : state) benchmark::DoNotOptimize(test::read_crystal_block(t).load.ok);
}
BENCHMARK(BM_CubicGridRings)->Unit(benchmark::kMillisecond);

// The ring search alone over the built grid: one cell (512 atoms, 1025 rings),
// and eight (4096 atoms), which the search refuses as past its budget.
void BM_CubicGridRingSearch(benchmark::State& state) {
  std::vector<unsigned char> bytes;
  std::vector<CifBlock> blocks;
  std::string error = "cannot read the grid";
  if (!read_file_bytes(QV_TEST_DATA_DIR "/crystal_corpus/cubic-grid8.cif", bytes) ||
      !read_cif_file(std::string(bytes.begin(), bytes.end()), blocks, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const CrystalBlockLoad load = build_crystal_block(blocks, 0, int(state.range(0)));
  size_t rings = 0;
  for (auto _ : state) {
    try {
      rings = find_sssr(load.graph).size();
    } catch (const std::runtime_error&) {
      rings = 0;
    }
  }
  state.SetLabel(std::to_string(load.graph.live_atom_count) + " atoms, " + std::to_string(rings) + " rings");
}
BENCHMARK(BM_CubicGridRingSearch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The interface thread's part of opening a file in the editor: the open call,
// then whole frames (draw_frame_ui on a headless user interface) until the
// drawing is settled: no layout running off the frame and a frame that perceives
// no rings. "longest_ms" is the longest the frame loop waited on one step (the
// open call or a frame), "frames" the frames drawn meanwhile; the time is the
// wall time to the settled drawing, "searches" the ring searches the interface
// thread ran meanwhile.
void BM_OpenFileFrames(benchmark::State& state, const std::string& path) {
  double longest = 0;
  int frames = 0;
  uint64_t searches = 0;
  // Settings and recovery files go to a scratch folder, never beside the program.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() /
      ("qv-crystal-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::filesystem::create_directories(scratch);
  quorvane::set_exe_folder_override(scratch.string());
  for (auto _ : state) {
    state.PauseTiming();
    auto ui = std::make_unique<qvtest::ImGuiHarness>(ImVec2(1600, 1000));
    auto app = std::make_unique<qvtest::TestApp>();
    state.ResumeTiming();
    auto timed = [&](auto&& step) {
      const auto t0 = std::chrono::steady_clock::now();
      step();
      longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    };
    longest = 0;
    frames = 0;
    const uint64_t start = quorvane::sssr_perception_count();
    timed([&] { open_files_by_type(*app, {path}); });
    uint64_t perceived = quorvane::sssr_perception_count();
    for (int quiet = 0; quiet < 2 && frames < 2000; ++frames) {
      timed([&] { ui->frame([&] { draw_frame_ui(*app); }); });
      const uint64_t now = quorvane::sssr_perception_count();
      quiet = background_layout_running(*app) || now != perceived ? 0 : quiet + 1;
      perceived = now;
      if (background_layout_running(*app)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    searches = quorvane::sssr_perception_count() - start;
    state.PauseTiming();
    reset_template_loader();  // the frames started it: it must not outlive the editor
    app.reset();
    ui.reset();
    state.ResumeTiming();
  }
  quorvane::set_exe_folder_override("");
  std::filesystem::remove_all(scratch);
  state.counters["searches"] = double(searches);
  state.counters["longest_ms"] = longest;
  state.counters["frames"] = frames;
}
BENCHMARK_CAPTURE(BM_OpenFileFrames, cubic_grid8, QV_TEST_DATA_DIR "/crystal_corpus/cubic-grid8.cif")
    ->Unit(benchmark::kMillisecond)->UseRealTime();
// An in/out bicycle whose stereocentres take the 3D check to its time limit.
BENCHMARK_CAPTURE(BM_OpenFileFrames, inout_bicyclo16, QV_TEST_DATA_DIR "/crystal_corpus/cif-inout-bicyclo16.cif")
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// A molfile of a long chain, written once (untimed) and opened: range 0 is 0 for
// a zigzag of carbons drawn on a line (wider than 10,000 bonds at 25,600), 1 for
// para-linked benzene rings as the layout draws them; range 1 the atoms.
void BM_OpenMolfileFrames(benchmark::State& state) {
  const int kind = int(state.range(0)), atoms = int(state.range(1));
  MoleculeGraph g;
  if (kind == 0) {
    for (int i = 0; i < atoms; ++i) {
      g.add_atom(6, 0, 0, 0, -1, 0, false, 0.866f * float(i), i % 2 ? 0.5f : 0.0f, 0.0f);
      if (i > 0) g.add_bond(i - 1, i);
    }
  } else {
    std::string smiles = "c1ccc(cc1)";
    for (int i = 6; i < atoms; i += 6) smiles += "-c1ccc(cc1)";
    g = parse_smiles(smiles);
    layout_2d(g, 1.0f);
  }
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qv-open-bench-" + std::to_string(kind) + "-" +
                                                std::to_string(atoms) + ".mol");
  {
    std::ofstream out(path);
    write_molfile(g, out, "chain", true, nullptr, 0);
  }
  BM_OpenFileFrames(state, path.string());
  std::filesystem::remove(path);
  state.SetLabel((kind == 0 ? "carbon chain, " : "benzene chain, ") + std::to_string(g.live_atom_count) +
                 " atoms");
}
BENCHMARK(BM_OpenMolfileFrames)
    ->Args({0, 6400})
    ->Args({0, 25600})
    ->Args({1, 6144})
    ->Args({1, 24576})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

