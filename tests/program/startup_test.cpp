/*
 * Starts and shuts down the whole program headless and checks what start-up makes of its settings,
 * its command line and an embedded drawing. The tests put files in a scratch folder, run app_start
 * through the fixture and then read the app's fields. Many of them call app_shutdown as well,
 * because that is where an embedded drawing is written back, or deliberately left alone. The
 * command line and the program folder are process-wide, so they are set before a start and cleared
 * after each test. The counters edit_count and saved_count tell a clean document from a changed
 * one.
 */
#include "program/startup.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <filesystem>

#include "app/pipe_server.h"
#include "app/settings.h"
#include "app_test_support.h"
#include "workspace/state/undo_history.h"
#include "document/qvd_reader.h"
#include "gui/menus/about_window.h"
#include "gui/menus/package_commands.h"
#include "gui/menus/style_presets.h"
#include "program/frame_loop.h"
#include "support/imgui_harness.h"
#include "support/test_app.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"

using qvtest::ScratchFolder;

namespace {

// The program folder, the recovery store and the assistant socket all lie in a
// scratch folder; the user interface runs headless.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quorvane::set_exe_folder_override(dir.path());
    // XDG_RUNTIME_DIR must belong to the user alone, hence mode 0700 on the folder that holds the
    // socket.
    std::filesystem::create_directories(dir.file("run"));
    ::chmod(dir.file("run").c_str(), 0700);
  }
  // Both overrides outlive the fixture's members, so without this reset the next test in the
  // process would inherit them.
  void TearDown() override {
    quorvane::set_command_line(std::vector<std::string>{});
    quorvane::set_exe_folder_override("");
  }
  // app_start takes no arguments of its own, so the command line has to be set first. Presets and
  // drawings that a test wants read at start must already be on disk when this is called.
  void start(const std::vector<std::string>& args) {
    quorvane::set_command_line(args);
    app_start(*app);
  }
  // Member order matters: the two environment overrides take their paths from dir, and app is
  // built last, with the environment and the interface in place. Destruction runs backwards, so
  // the app goes first and the folder last.
  ScratchFolder dir;
  qvtest::ScopedEnv state{"LOCALAPPDATA", dir.path()};
  qvtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.file("run")};
  qvtest::ImGuiHarness ui;
  std::unique_ptr<qvtest::TestApp> app = std::make_unique<qvtest::TestApp>();
};

}  // namespace

TEST_F(StartupTest, RunsInOrderAndLeavesACleanDocumentWithBenzene) {
  dir.write("presets/__settings__.style",
            "# Quorvane style preset: __settings__\nfont_size 19\nbond_width 3\nui_dark 1\n"
            "default_style_preset user:Mine\n");
  // The chosen preset is applied over the settings' style.
  dir.write("presets/Mine.style", "# Quorvane style preset: Mine\nfont_size 21\n");
  start({});
  // Mine names only a font size: its 21 replaces the settings' 19, while the bond width of 3
  // survives from the settings.
  EXPECT_EQ(app->editor.style.font_size, 21);
  EXPECT_EQ(app->editor.style.bond_width, 3);
  EXPECT_TRUE(app->settings.ui_dark);
  EXPECT_FLOAT_EQ(ImGui::GetStyle().Colors[ImGuiCol_Text].x, 0.9f);  // the dark theme
  ASSERT_NE(app->recovery, nullptr);
  EXPECT_TRUE(std::filesystem::exists(quorvane::live_pipe_name()));  // the bridge listens
  EXPECT_EQ(app->edit_count, 1);  // benzene recorded its step through the change callback
  // Equal counters mean a clean document, even though placing benzene counted as one edit.
  EXPECT_EQ(app->saved_count, app->edit_count);
  EXPECT_EQ(app->settings.key_bindings[0], (KeyBinding{559, true, false, false}));
  EXPECT_EQ(app->current_tool, 1);
  ASSERT_EQ(app->document.sheets.size(), 1u);
  EXPECT_EQ(app->editor.graph.live_atom_count, 6);
  app_shutdown(*app);
  EXPECT_EQ(app->recovery, nullptr);
}

TEST_F(StartupTest, CommandLineTable) {
  // files is what read_command_line returns; the other fields are compared with what it stored in
  // the app.
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> files;
    std::string embedding, host, shot;
  };
  // An unknown switch is skipped without taking the next word, so b.mol still counts as a file,
  // whereas -dev-ask swallows open.qvd. A switch lacking its value leaves the field empty, a
  // repeated one keeps the last value, and an empty argument is dropped. Case matters: -Host is
  // unknown, which makes Word a file. A leading dash makes a switch even of a name ending in .qvd.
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
    // A new app for each row, so that no field keeps a value from the row before.
    auto a = std::make_unique<qvtest::TestApp>();
    EXPECT_EQ(read_command_line(*a, c.args), c.files);
    EXPECT_EQ(a->embedding_path, c.embedding);
    EXPECT_EQ(a->embedding_host, c.host);
    EXPECT_EQ(a->export_frame.dev_shot_path, c.shot);
  }
  // This request is not kept in the app, so it is checked once after the loop; only the last row
  // passes the switch.
  EXPECT_TRUE(about_window_requested());  // "-dev-about"
}

TEST_F(StartupTest, FilesOpenInOrderAndHostAloneChangesNothingShown) {
  start({"one.qvd", "-x", "two.mol"});
  // Neither file exists: the document says why on the status line, the molfile
  // import reports in the 3D view's message.
  EXPECT_EQ(app->status_text, "ERROR: could not read one.qvd (no such file)");
  EXPECT_EQ(app->view3d.message, "ERROR: cannot open two.mol");
  // Naming files suppresses the start-up benzene even when none of them can be read.
  EXPECT_EQ(app->editor.graph.live_atom_count, 0);
  auto second = std::make_unique<qvtest::TestApp>();
  quorvane::set_command_line(std::vector<std::string>{"-host", "Excel"});
  app_start(*second);
  // A host without an embedded path counts as no file at all: benzene appears and the status line
  // stays empty.
  EXPECT_EQ(second->embedding_host, "Excel");
  EXPECT_EQ(second->status_text, "");
  EXPECT_EQ(second->editor.graph.live_atom_count, 6);
}

TEST_F(StartupTest, AnUnreadableEmbeddedDrawingIsNeverOverwrittenWithAnEmptySheet) {
  const std::string embedded = dir.file("doc/embedded.qvd");
  // The folder must exist so that the write-back at the end can create the file.
  std::filesystem::create_directories(dir.file("doc"));  // the file itself is missing
  start({"-embedding-edit", embedded, "-host", "Word", "ignored.qvd"});
  EXPECT_FALSE(app->embedding_read_ok);
  EXPECT_EQ(app->status_text, "ERROR: could not read " + embedded + ": no such file");
  EXPECT_EQ(app->editor.graph.live_atom_count, 0);
  app_shutdown(*app);
  // Nothing was read and nothing edited, so shutdown must not create an empty drawing here; the
  // settings are saved all the same.
  EXPECT_FALSE(std::filesystem::exists(embedded));
  EXPECT_TRUE(std::filesystem::exists(dir.file("presets/__settings__.style")));

  // Once the user has drawn something, closing writes it back.
  push_undo(*app);
  // A recorded undo step is enough to count as a change, though no atom was added.
  app_shutdown(*app);
  quorvane::Document doc;
  EXPECT_TRUE(quorvane::read_document(embedded, doc));
}

TEST_F(StartupTest, AReadableEmbeddedDrawingIsLoadedAndWrittenBack) {
  auto earlier = std::make_unique<qvtest::TestApp>();
  ASSERT_TRUE(load_smiles_into_editor(*earlier, "CCN"));
  earlier->embedding_path = dir.file("e.qvd");
  ASSERT_TRUE(save_embedded_drawing(*earlier, true));
  // Dated an hour back, so a rewrite shows up however coarse the file system's clock is.
  std::filesystem::last_write_time(
      dir.file("e.qvd"), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  // Read back rather than computed, since the file system may round the time it stores.
  const auto before = std::filesystem::last_write_time(dir.file("e.qvd"));
  start({"-embedding-edit", dir.file("e.qvd")});
  EXPECT_TRUE(app->embedding_read_ok);
  EXPECT_EQ(app->editor.graph.live_atom_count, 3);
  EXPECT_NE(app->status_text.find("embedded in Office:"), std::string::npos);
  ui.frames(3, [&] { draw_frame(*app); });
  app_shutdown(*app);  // nothing changed: the file is left alone
  EXPECT_EQ(std::filesystem::last_write_time(dir.file("e.qvd")), before);
  push_undo(*app);
  app_shutdown(*app);
  EXPECT_NE(std::filesystem::last_write_time(dir.file("e.qvd")), before);
}

TEST_F(StartupTest, AnEmbeddedFileIsWrittenOverOnlyWhenItHeldADocumentAndTheDrawingChanged) {
  // A whole document of two structures, to be cut short.
  auto earlier = std::make_unique<qvtest::TestApp>();
  ASSERT_TRUE(load_smiles_into_editor(*earlier, "CCO"));
  ASSERT_TRUE(load_smiles_into_editor(*earlier, "c1ccccc1N"));
  earlier->embedding_path = dir.file("whole.qvd");
  ASSERT_TRUE(save_embedded_drawing(*earlier, true));
  const std::string whole = dir.read("whole.qvd");
  std::string noise(3000, '\0');
  // A fixed seed gives the same noise on every run. The product wraps modulo 2^32, and the top
  // byte is taken because the low bits of such a generator repeat quickly.
  uint32_t x = 12345;
  for (char& c : noise) c = char((x = x * 1103515245u + 12345u) >> 24);
  std::filesystem::create_directories(dir.file("folder.qvd"));

  struct Case {
    const char* name;
    std::string bytes;  // the file's bytes; "" with `folder` for a folder in its place
    bool folder;
    std::string message;  // after the path; "" for a read that succeeds
    // Whether an edited session may replace the file. The cut and empty files may be, as they open
    // without an error; the refused ones must survive even an edit.
    bool replaced_after_edit;
  };
  const Case cases[] = {
      {"noise.qvd", noise, false, ": not a Quorvane document; closing leaves it as it is", false},
      {"text.qvd", "just some words\n[atoms]\n", false,
       ": not a Quorvane document; closing leaves it as it is", false},
      {"cut.qvd", whole.substr(0, whole.size() / 2), false, "", true},
      {"empty.qvd", "", false, "", true},
      {"folder.qvd", "", true, ": not a readable file", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.folder ? dir.file(c.name) : dir.write(c.name, c.bytes);
    // One whole session on the same path: start, idle frames, an optional edit, shutdown. The undo
    // step is recorded before the atom is added, so it holds the state to return to.
    auto run = [&](bool edit) {
      app = std::make_unique<qvtest::TestApp>();
      start({"-embedding-edit", path, "-host", "Word"});
      ui.frames(3, [&] { draw_frame(*app); });  // idle frames change nothing
      if (edit) {
        push_undo(*app);
        app->editor.graph.add_atom(8);
      }
      app_shutdown(*app);
    };
    // The unedited session has to come first, because the edited one may replace the bytes that
    // both are compared with.
    run(false);
    if (c.message.empty())
      EXPECT_NE(app->status_text.find("Editing a drawing embedded in Word"), std::string::npos);
    else
      EXPECT_EQ(app->status_text, "ERROR: could not read " + path + c.message);
    EXPECT_EQ(app->embedding_read_ok, c.message.empty());
    if (!c.folder) {
      EXPECT_EQ(dir.read(c.name), c.bytes) << "rewritten though nothing was edited";
    }
    run(true);
    if (c.folder) {
      EXPECT_TRUE(std::filesystem::is_directory(path));
    } else if (c.replaced_after_edit) {
      EXPECT_NE(dir.read(c.name), c.bytes);
      quorvane::Document doc;
      ASSERT_TRUE(quorvane::read_document(path, doc));
    } else {
      EXPECT_EQ(dir.read(c.name), c.bytes) << "a file that is not a document was replaced";
    }
  }
}

TEST_F(StartupTest, TheDefaultStylePresetIsTheShippedAcsStyle) {
  const std::string shipped =
      std::string(QV_SOURCE_DIR) + "/data/style-presets/ACS Document 1996.style";
  std::filesystem::create_directories(dir.file("data/style-presets"));
  std::filesystem::copy_file(shipped, dir.file("data/style-presets/ACS Document 1996.style"));
  app->settings.default_style_preset = "user:Missing";  // falls back to the default preset
  // Set to 1 so that the 5.08 below can only have come from the preset.
  app->new_fragment_scale = 1;
  apply_selected_style_preset(*app);
  EXPECT_NEAR(app->editor.style.font_size, 27.78f, 0.01f);
  EXPECT_NEAR(app->editor.style.double_bond_gap, 7.2f, 1e-4f);
  EXPECT_NEAR(app->editor.style.label_margin, 0.16f, 1e-6f);
  EXPECT_NEAR(app->new_fragment_scale, 5.08f, 1e-4f);
  EXPECT_EQ(app->editor.style.font_family, "Arial");
}

TEST_F(StartupTest, WithoutArgumentsTheFirstSheetHoldsBenzene) {
  start({});
  const quorvane::MoleculeGraph& g = app->editor.graph;
  ASSERT_EQ(g.live_atom_count, 6);
  for (int32_t a : g.atom_slots()) {
    EXPECT_TRUE(g.atoms[size_t(a)].aromatic);
    // Finite coordinates show that the atoms were laid out, not just parsed.
    EXPECT_TRUE(std::isfinite(g.atoms[size_t(a)].x));
  }
  ASSERT_EQ(app->document.sheets[0].objects.size(), 1u);
  const quorvane::PlacedFragment* f = app->document.sheets[0].objects[0].as_fragment();
  ASSERT_NE(f, nullptr);
  // The structure exists both as the editor's graph and as an object on the sheet;
  // edited_fragment_id ties the two together.
  EXPECT_EQ(f->id, app->edited_fragment_id);
  EXPECT_EQ(f->graph.live_atom_count, 6);
  EXPECT_EQ(app->saved_count, app->edit_count);
  EXPECT_FALSE(app->undo_stack.empty());  // loading recorded its step; the document is still clean

  // The same loader refuses a text that does not read and says so.
  auto bad = std::make_unique<qvtest::TestApp>();
  // Ring bond 1 is opened and never closed, so the text cannot be parsed.
  EXPECT_FALSE(load_smiles_into_editor(*bad, "C1CC"));
  // rfind from position 0 tests for a prefix, leaving the parser's own wording after it free to
  // change.
  EXPECT_EQ(bad->status_text.rfind("ERROR: SMILES parse error: ", 0), 0u) << bad->status_text;
  EXPECT_EQ(bad->editor.graph.live_atom_count, 0);
  EXPECT_TRUE(bad->document.sheets[0].objects.empty());
}

TEST_F(StartupTest, AnEmbeddedDrawingRoundTripsThroughItsFile) {
  // A drawing written by an earlier session.
  auto first = std::make_unique<qvtest::TestApp>();
  ASSERT_TRUE(load_smiles_into_editor(*first, "CCO"));
  first->embedding_path = dir.file("embedded.qvd");
  ASSERT_TRUE(save_embedded_drawing(*first, false));
  EXPECT_EQ(first->status_text, "updated in the document");
  // No .saving file may stay behind next to the finished drawing.
  EXPECT_FALSE(std::filesystem::exists(dir.file("embedded.qvd.saving")));

  start({"-embedding-edit", dir.file("embedded.qvd"), "-host", "Word"});
  EXPECT_TRUE(app->embedding_read_ok);
  EXPECT_EQ(app->editor.graph.live_atom_count, 3);
  // A freshly loaded drawing is clean, so only the edit below gives shutdown a reason to write.
  EXPECT_EQ(app->saved_count, app->edit_count);
  push_undo(*app);
  app->editor.graph.add_atom(7);
  app_shutdown(*app);  // quiet write-back
  auto reread = std::make_unique<qvtest::TestApp>();
  quorvane::Document doc;
  ASSERT_TRUE(quorvane::read_document(dir.file("embedded.qvd"), doc));
  load_document(*reread, std::move(doc));
  // Three atoms from CCO plus the added nitrogen, counted in a separate app so that the number
  // comes from the file and not from memory.
  EXPECT_EQ(reread->editor.graph.live_atom_count, 4);
}
