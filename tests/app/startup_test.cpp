/*
 * Runs program start, command line reading and shutdown against a table of services that the
 * fixture replaces with stubs. The stubs log their calls in one list, so tests can check order as
 * well as results. A document counts as clean when saved_count equals edit_count, and start has to
 * end in that state even though loading records steps. The last three tests put the real services
 * back and check the effects on styles, graphs and files.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "workspace/app_state.h"
#include "app/frame_loop.h"
#include "app/settings.h"
#include "app/shell_services.h"
#include "app_test_support.h"

using qvtest::ScratchFolder;

namespace {

// Every neighbouring service records its call; the program folder is a scratch folder.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quorvane::set_exe_folder_override(dir.path());
    ShellServices& sv = shell_services();
    sv.recovery_at_start = [this](AppState&) { calls.push_back("recovery_at_start"); };
    sv.live_bridge_start = [this](AppState&) { calls.push_back("live_bridge_start"); };
    sv.apply_selected_style_preset = [this](AppState& a) {
      calls.push_back("apply_selected_style_preset:" + a.default_style_preset);
    };
    sv.apply_ui_theme = [this](bool dark) { calls.push_back(dark ? "theme:dark" : "theme:light"); };
    sv.load_smiles_into_editor = [this](AppState& a, const std::string& s) {
      calls.push_back("load_smiles:" + s);
      a.editor.snapshot();  // loading records an undo step
    };
    sv.open_files_by_type = [this](AppState&, const std::vector<std::string>& files) {
      std::string all = "open:";
      for (const std::string& f : files) all += f + ";";
      calls.push_back(all);
    };
    sv.read_document = [this](const std::string& path, quorvane::Document&) {
      calls.push_back("read:" + path);
      // The stub leaves the document untouched and just reports read_ok, so a test picks the
      // readable or unreadable path by setting that flag before start.
      return read_ok;
    };
    sv.load_document = [this](AppState&, quorvane::Document&) { calls.push_back("load_document"); };
    sv.save_embedded_drawing = [this](AppState&, bool quiet) {
      calls.push_back(quiet ? "save_embedded:quiet" : "save_embedded");
      return true;
    };
    sv.recovery_at_shutdown = [this](AppState&) { calls.push_back("recovery_at_shutdown"); };
    // Raises edit_count so that marking the document clean is tested against a count that has
    // moved, not against 0 == 0.
    sv.push_undo = [this](AppState& a) {
      calls.push_back("push_undo");
      ++a.edit_count;
    };
  }
  // The command line, folder override and service table are shared by all tests. The stubs capture
  // this, so leaving them in place would let a later call reach a destroyed fixture.
  void TearDown() override {
    quorvane::set_command_line(std::vector<std::string>{});
    quorvane::set_exe_folder_override("");
    reset_shell_services();
  }
  void start(const std::vector<std::string>& args) {
    // Must come before app_start, which gets its arguments from here and not from a parameter.
    quorvane::set_command_line(args);
    app_start(*app);
  }
  ScratchFolder dir;
  std::vector<std::string> calls;
  bool read_ok = false;
  std::unique_ptr<AppState> app = std::make_unique<AppState>();
};

}  // namespace

TEST_F(StartupTest, RunsInOrderAndLeavesACleanDocumentWithBenzene) {
  // Written before start so that the recorded calls can show the settings were already loaded: the
  // preset name and the dark theme both come from this file. It mixes a style key, font_size, with
  // settings keys, and both kinds must take effect.
  dir.write("presets/__settings__.style",
            "# Quorvane style preset: __settings__\nfont_size 19\nui_dark 1\ndefault_style_preset "
            "user:Mine\n");
  start({});
  EXPECT_EQ(calls, (std::vector<std::string>{"recovery_at_start", "live_bridge_start",
                                             "apply_selected_style_preset:user:Mine", "theme:dark",
                                             "load_smiles:c1ccccc1", "push_undo"}));
  EXPECT_EQ(app->editor.style.font_size, 19);
  EXPECT_EQ(app->edit_count, 1);
  EXPECT_EQ(app->saved_count, app->edit_count);  // clean although benzene recorded a step
  // The file has no hotkey lines, so this is the default binding.
  EXPECT_EQ(app->key_bindings[0], (KeyBinding{559, true, false, false}));
  EXPECT_EQ(app->current_tool, 1);
  EXPECT_EQ(app->document.sheets.size(), 1u);
}

// Only arguments that are neither switches nor a switch's value are returned as files. The three
// strings are expected to stay empty unless their switch was given with a value.
TEST_F(StartupTest, CommandLineTable) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> files;
    std::string embedding, host, shot;
  };
  // Unknown switches are dropped alone, while -dev-ask takes the next argument with it. The last
  // -dev-shot wins, and an empty argument is no file. Names are case-sensitive: -Host is unknown,
  // so Word after it becomes a file. A leading dash rules out a file even with a .qvd ending.
  const Case cases[] = {
      {{"a.qvd", "-unknown", "b.mol"}, {"a.qvd", "b.mol"}, "", "", ""},
      {{"-embedding-edit"}, {}, "", "", ""},
      {{"-host", "Word"}, {}, "", "Word", ""},
      {{"-dev-ask", "open.qvd", "x.sdf"}, {"x.sdf"}, "", "", ""},
      {{"-dev-shot", "a.png", "-dev-shot", "b.png", ""}, {}, "", "", "b.png"},
      {{"-Host", "Word", "-embedding-edit", "e.qvd", "-dev-about"}, {"Word"}, "e.qvd", "", ""},
      {{"-file-that-looks-like-a-switch.qvd"}, {}, "", "", ""},
  };
  for (const Case& c : cases) {
    auto a = std::make_unique<AppState>();
    EXPECT_EQ(read_command_line(*a, c.args), c.files);
    EXPECT_EQ(a->embedding_path, c.embedding);
    EXPECT_EQ(a->embedding_host, c.host);
    EXPECT_EQ(a->dev_shot_path, c.shot);
  }
}

TEST_F(StartupTest, FilesOpenInOrderAndHostAloneChangesNothingShown) {
  start({"one.qvd", "-x", "two.mol"});
  // The files arrive in a single call, in command line order and without the switch between them.
  EXPECT_EQ(calls.back(), "open:one.qvd;two.mol;");
  auto second = std::make_unique<AppState>();
  calls.clear();
  quorvane::set_command_line(std::vector<std::string>{"-host", "Excel"});
  app_start(*second);
  EXPECT_EQ(second->embedding_host, "Excel");
  EXPECT_EQ(second->status_text, "");
  // Ending with push_undo, as a start without arguments does, shows that a host name without a
  // drawing to edit leaves the ordinary start path in force.
  EXPECT_EQ(calls.back(), "push_undo");
}

TEST_F(StartupTest, AnUnreadableEmbeddedDrawingIsNeverOverwrittenWithAnEmptySheet) {
  start({"-embedding-edit", "/doc/embedded.qvd", "-host", "Word", "ignored.qvd"});
  // The failed read must be the last call: no document is loaded, no benzene is drawn, and
  // ignored.qvd is not opened beside an embedded drawing.
  EXPECT_EQ(calls.back(), "read:/doc/embedded.qvd");
  EXPECT_EQ(
      app->status_text,
      "Editing a drawing embedded in Word: Ctrl+S updates it, closing this window updates it too");
  calls.clear();
  app_shutdown(*app);
  // With nothing drawn, shutdown skips the save. Writing here would replace a drawing that could
  // not be read with the empty sheet.
  EXPECT_EQ(calls, std::vector<std::string>{"recovery_at_shutdown"});

  // Once the user has drawn something, closing writes it back.
  app->editor.snapshot();
  calls.clear();
  app_shutdown(*app);
  EXPECT_EQ(calls, (std::vector<std::string>{"save_embedded:quiet", "recovery_at_shutdown"}));
  EXPECT_TRUE(std::filesystem::exists(dir.file("presets/__settings__.style")));
}

TEST_F(StartupTest, AReadableEmbeddedDrawingIsLoadedAndWrittenBack) {
  read_ok = true;
  start({"-embedding-edit", "/doc/e.qvd"});
  EXPECT_EQ(calls.back(), "load_document");
  // Without -host the message names Office in place of a particular program.
  EXPECT_NE(app->status_text.find("embedded in Office:"), std::string::npos);
  calls.clear();
  app_shutdown(*app);
  // Once the drawing was read, it is written back even without an edit, and before recovery is
  // told of the shutdown.
  EXPECT_EQ(calls.front(), "save_embedded:quiet");
}

TEST_F(StartupTest, AnExceptionAfterTheBridgeStillLeavesTheDocumentClean) {
  shell_services().apply_ui_theme = [this](bool) {
    // The edit just before the throw makes the counts differ, so they can match afterwards only if
    // start marks the document clean while the exception passes through.
    ++app->edit_count;
    throw std::runtime_error("theme");
  };
  EXPECT_THROW(start({}), std::runtime_error);
  EXPECT_EQ(app->saved_count, app->edit_count);
}

TEST_F(StartupTest, TheDefaultStylePresetIsTheShippedAcsStyle) {
  reset_shell_services();
  const std::string shipped =
      std::string(QV_SOURCE_DIR) + "/data/style-presets/ACS Document 1996.style";
  // The folder override also decides where shipped data is looked for, so the preset has to be
  // copied into the scratch folder first.
  std::filesystem::create_directories(dir.file("data/style-presets"));
  std::filesystem::copy_file(shipped, dir.file("data/style-presets/ACS Document 1996.style"));
  app->default_style_preset = "user:Missing";  // falls back to the default preset
  // Starts from a different value so that 5.08 below can only come from applying the preset. It is
  // the bond length in mm: 14.4 pt * 0.35278 mm.
  app->new_fragment_scale = 1;
  shell_services().apply_selected_style_preset(*app);
  EXPECT_NEAR(app->editor.style.font_size, 27.78f, 0.01f);
  EXPECT_NEAR(app->editor.style.double_bond_gap, 7.2f, 1e-4f);
  EXPECT_NEAR(app->editor.style.label_margin, 0.16f, 1e-6f);
  EXPECT_NEAR(app->new_fragment_scale, 5.08f, 1e-4f);
  EXPECT_EQ(app->editor.style.font_family, "Arial");
}

TEST_F(StartupTest, WithoutArgumentsTheFirstSheetHoldsBenzene) {
  // The reset has to come first, since it would also wipe out the two empty stubs that follow. The
  // other services run for real.
  reset_shell_services();
  shell_services().live_bridge_start = [](AppState&) {};
  shell_services().recovery_at_start = [](AppState&) {};
  start({});
  const quorvane::MoleculeGraph& g = app->editor.graph;
  ASSERT_EQ(g.live_atom_count, 6);
  for (int32_t a : g.atom_slots()) {
    EXPECT_TRUE(g.atoms[size_t(a)].aromatic);
    EXPECT_TRUE(std::isfinite(g.atoms[size_t(a)].x));
  }
  ASSERT_EQ(app->document.sheets[0].objects.size(), 1u);
  const quorvane::PlacedFragment* f = app->document.sheets[0].objects[0].as_fragment();
  ASSERT_NE(f, nullptr);
  // The structure exists twice, as the editor's working graph and as a fragment placed on the
  // sheet; this id ties the two together.
  EXPECT_EQ(f->id, app->edited_fragment_id);
  EXPECT_EQ(f->graph.live_atom_count, 6);
  EXPECT_EQ(app->saved_count, app->edit_count);
  EXPECT_FALSE(app->undo_stack.empty());  // loading recorded its step; the document is still clean

  auto bad = std::make_unique<AppState>();
  // Ring bond 1 is opened but never closed, which is not valid SMILES. The error goes to the
  // status text and the graph stays empty.
  shell_services().load_smiles_into_editor(*bad, "C1CC");
  EXPECT_EQ(bad->status_text.rfind("ERROR: ", 0), 0u);
  EXPECT_EQ(bad->editor.graph.live_atom_count, 0);
}

TEST_F(StartupTest, AnEmbeddedDrawingRoundTripsThroughItsFile) {
  reset_shell_services();
  shell_services().live_bridge_start = [](AppState&) {};
  shell_services().recovery_at_start = [](AppState&) {};
  shell_services().recovery_at_shutdown = [](AppState&) {};
  // A drawing written by an earlier session.
  auto first = std::make_unique<AppState>();
  shell_services().load_smiles_into_editor(*first, "CCO");
  first->embedding_path = dir.file("embedded.qvd");
  ASSERT_TRUE(shell_services().save_embedded_drawing(*first, false));
  EXPECT_EQ(first->status_text, "updated in the document");
  // No .saving file may remain beside the drawing after a successful save.
  EXPECT_FALSE(std::filesystem::exists(dir.file("embedded.qvd.saving")));

  start({"-embedding-edit", dir.file("embedded.qvd"), "-host", "Word"});
  EXPECT_TRUE(app->embedding_read_ok);
  // CCO has three heavy atoms; its hydrogens are not atoms in the graph.
  EXPECT_EQ(app->editor.graph.live_atom_count, 3);
  EXPECT_EQ(app->saved_count, app->edit_count);
  app->editor.snapshot();
  app->editor.graph.add_atom(7);
  app_shutdown(*app);  // quiet write-back
  auto reread = std::make_unique<AppState>();
  quorvane::Document doc;
  // Reads the file itself into a separate app, so the count of 3 + 1 = 4 proves that the added
  // nitrogen reached the disk.
  ASSERT_TRUE(shell_services().read_document(dir.file("embedded.qvd"), doc));
  shell_services().load_document(*reread, doc);
  EXPECT_EQ(reread->editor.graph.live_atom_count, 4);
}
