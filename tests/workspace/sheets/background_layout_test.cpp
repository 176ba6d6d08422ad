#include "workspace/sheets/background_layout.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "chem/smiles_reader.h"
#include "layout2d/coordgen_layout.h"
#include "support/test_app.h"

namespace {

using quorvane::MoleculeGraph;

bool placed(const MoleculeGraph& g) {
  for (int32_t a : g.atom_slots())
    if (!std::isfinite(g.atoms[size_t(a)].x) || !std::isfinite(g.atoms[size_t(a)].y)) return false;
  return g.live_atom_count > 0;
}

// Frames until the layout is done, with a bound that only catches a hang.
int frames_until_done(qvtest::TestApp& app) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  int frames = 0;
  while (pump_background_layout(app) && std::chrono::steady_clock::now() < give_up) {
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return frames;
}

// A small structure is laid out at once; a large one goes to a worker while the
// frames go on with a progress line, and its continuation runs on the frame that
// finds it done.
TEST(BackgroundLayout, SmallAtOnceLargeOffTheFrameWithProgress) {
  qvtest::TestApp app;
  MoleculeGraph got;
  int calls = 0;
  auto keep = [&](AppState&, MoleculeGraph&& g) {
    got = std::move(g);
    ++calls;
  };
  EXPECT_TRUE(lay_out_then(app, quorvane::parse_smiles("CCO"), "ethanol", keep));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(placed(got));
  EXPECT_FALSE(background_layout_running(app));

  const MoleculeGraph chain = quorvane::parse_smiles(std::string(300, 'C'));
  ASSERT_TRUE(layout_goes_off_frame(chain));
  EXPECT_FALSE(lay_out_then(app, chain, "the chain", keep));
  EXPECT_EQ(calls, 1);  // not yet: the frame goes on
  EXPECT_TRUE(background_layout_running(app));
  EXPECT_EQ(app.status_text.rfind("laying out the chain (300 atoms) ... ", 0), 0u) << app.status_text;
  frames_until_done(app);
  EXPECT_FALSE(background_layout_running(app));
  ASSERT_EQ(calls, 2);
  EXPECT_EQ(got.live_atom_count, 300);
  EXPECT_TRUE(placed(got));
}

// A layout started while another runs replaces it: only the newer continuation runs.
TEST(BackgroundLayout, ANewerLayoutReplacesARunningOne) {
  qvtest::TestApp app;
  std::string last;
  int calls = 0;
  auto named = [&](const char* name) {
    return [&, name](AppState&, MoleculeGraph&&) {
      last = name;
      ++calls;
    };
  };
  lay_out_then(app, quorvane::parse_smiles(std::string(400, 'C')), "first", named("first"));
  lay_out_then(app, quorvane::parse_smiles(std::string(150, 'C')), "second", named("second"));
  frames_until_done(app);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(last, "second");
}

// Several structures, small ones too, are laid out one after the other off the
// frame and handed back together, in their order, on a later frame.
TEST(BackgroundLayout, SeveralStructuresGoOffTheFrameTogether) {
  qvtest::TestApp app;
  std::vector<MoleculeGraph> graphs;
  for (const char* smiles : {"CCO", "c1ccccc1", "CC(=O)N"}) graphs.push_back(quorvane::parse_smiles(smiles));
  std::vector<MoleculeGraph> got;
  lay_out_all_then(app, graphs, "the drawing", [&](AppState&, std::vector<MoleculeGraph>&& laid) { got = std::move(laid); });
  EXPECT_TRUE(got.empty());  // never at once
  EXPECT_EQ(app.status_text.rfind("laying out the drawing (13 atoms) ... ", 0), 0u) << app.status_text;
  frames_until_done(app);
  ASSERT_EQ(got.size(), 3u);
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].live_atom_count, graphs[i].live_atom_count) << i;
    EXPECT_TRUE(placed(got[i])) << i;
  }
}

// Structures up to the bound are laid out at once, larger ones off the frame.
TEST(BackgroundLayout, LargeStructuresGoOffTheFrame) {
  EXPECT_FALSE(layout_goes_off_frame(quorvane::parse_smiles(std::string(quorvane::kLongLayoutAtoms, 'C'))));
  EXPECT_TRUE(layout_goes_off_frame(quorvane::parse_smiles(std::string(quorvane::kLongLayoutAtoms + 1, 'C'))));
}

// Work off the frame says it is done from its worker, once its result is there
// for the frame to take: the program wakes its waiting loop with it. The progress
// line names the work as the caller says.
std::atomic<int> notices{0};
void count_notice() { ++notices; }

TEST(BackgroundLayout, AFinishedJobSaysSoOnceItsResultIsReady) {
  qvtest::TestApp app;
  std::atomic<bool> worked{false};
  bool took = false;
  set_background_done_notice(count_notice);
  run_off_frame_then(app, "m12", 0, [&] { worked = true; }, [&](AppState&) { took = true; }, "naming");
  EXPECT_EQ(app.status_text, "naming m12 ... 0 s");
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (notices == 0 && std::chrono::steady_clock::now() < give_up) std::this_thread::yield();
  set_background_done_notice(nullptr);
  EXPECT_TRUE(worked);
  EXPECT_FALSE(took);  // the frame takes it
  EXPECT_FALSE(pump_background_layout(app));
  EXPECT_TRUE(took);
  EXPECT_EQ(notices, 1);
}

}  // namespace
