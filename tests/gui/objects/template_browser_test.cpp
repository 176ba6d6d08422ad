/*
 * Checks how template sets are loaded, extended and shown. Loading runs on a worker thread whose
 * result is taken over by poll_template_loader, so tests poll until app.templates_loaded is set.
 * The loader tests work in a scratch folder with real documents, while the window tests fill
 * app.template_sets themselves and draw frames in an ImGui harness. The kind of a set tells its
 * source: 0 the data folder, 1 the folder beside the program, 2 the skeletons, 3 the drafts.
 */
#include "gui/objects/template_browser.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "document/document_fixtures.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "gui/objects/template_loader.h"
#include "platform/files.h"
#include "support/imgui_harness.h"
#include "support/scratch_folder.h"
#include "support/test_app.h"

using namespace quorvane;
using quorvane::test::ScratchFolder;
using quorvane::testing::carbon_chain;
using quorvane::testing::placed;

namespace {

// Runs the test inside a scratch folder that is also the program's folder, so
// that neither the shipped templates nor the real program folder are seen.
class TemplateLoaderTest : public ::testing::Test {
 protected:
  // The folder "bin" acts as the program's folder and "data" lies beside it. The current
  // directory, the folder override, the loader and the thread starter belong to the whole process,
  // hence the reset before a test as well as after it. An empty starter selects the normal thread.
  void SetUp() override {
    saved_cwd_ = std::filesystem::current_path();
    std::filesystem::create_directories(scratch.file("bin"));
    std::filesystem::current_path(scratch.file("bin"));
    set_exe_folder_override(scratch.file("bin"));
    reset_template_loader();
    set_template_thread_starter({});
  }
  void TearDown() override {
    reset_template_loader();
    set_template_thread_starter({});
    set_exe_folder_override("");
    std::filesystem::current_path(saved_cwd_);
  }
  // A template document of the given chain lengths, one structure each.
  void write_templates(const std::string& relative, std::vector<int> chains) {
    Document doc;
    int id = 1;
    for (int n : chains) {
      PlacedFragment f = placed(id++, carbon_chain(n));
      f.identifiers.edit().name = "chain " + std::to_string(n);
      doc.sheets[0].objects.emplace_back(std::move(f));
    }
    // The parent folders must exist before the document can be written. A failed ASSERT in this
    // helper ends the helper alone, not the test that called it.
    std::filesystem::create_directories(std::filesystem::path(scratch.file(relative)).parent_path());
    ASSERT_TRUE(save_document(doc, scratch.file(relative)));
  }
  void load(qvtest::TestApp& app) {
    // The worker needs an unknown time, so this polls with short pauses and gives up after a
    // minute instead of hanging.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!app.templates_loaded && std::chrono::steady_clock::now() < until) {
      poll_template_loader(app);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(app.templates_loaded);
  }

  ScratchFolder scratch;
  std::filesystem::path saved_cwd_;
};

// One string per set, "name:kind:number of entries", so that order and content can be compared at
// once.
std::vector<std::string> names_and_kinds(const qvtest::TestApp& app) {
  std::vector<std::string> out;
  for (const TemplateSet& s : app.template_sets)
    out.push_back(s.name + ":" + std::to_string(s.kind) + ":" + std::to_string(s.entries.size()));
  return out;
}

}  // namespace

TEST_F(TemplateLoaderTest, WithoutTemplateFoldersOnlyTheSkeletonSetsLoad) {
  qvtest::TestApp app;
  app.current_tool = TOOL_TEMPLATE;
  load(app);
  ASSERT_FALSE(app.template_sets.empty());
  for (const TemplateSet& s : app.template_sets) {
    EXPECT_EQ(s.kind, 2) << s.name;
    EXPECT_TRUE(s.path.empty());
  }
  // The template tool cannot stay active without a chosen entry, and a load leaves the entry index
  // at -1.
  EXPECT_EQ(app.current_tool, TOOL_SELECT);
  EXPECT_EQ(app.template_entry_index, -1);
  // Loaded once per run: polling again changes nothing.
  app.template_sets.clear();
  poll_template_loader(app);
  EXPECT_TRUE(app.template_sets.empty());
}

TEST_F(TemplateLoaderTest, FoldersAreReadInCategoryOrderAndDamagedFilesReported) {
  write_templates("data/templates/b rings.qvd", {3, 4});
  write_templates("data/templates/A chains.qvd", {2});
  scratch.write("data/templates/c damaged.qvd", "\x01\x02 not a document\n");
  write_templates("bin/templates/mine.qvd", {5});
  write_templates("data/template-drafts/draft.qvd", {6});
  qvtest::TestApp app;
  // An index far outside the list, which loading has to bring back to a valid set.
  app.template_set_index = 40;
  load(app);
  const std::vector<std::string> sets = names_and_kinds(app);
  // Three data files, one of the user's own, at least one skeleton set and the draft make six. The
  // number of skeleton sets is left open, so the draft is found through back().
  ASSERT_GE(sets.size(), 6u);
  EXPECT_EQ(sets[0], "A chains:0:1");
  EXPECT_EQ(sets[1], "b rings:0:2");
  // A damaged file still gets its set, with no entries, and does not stop the files after it.
  EXPECT_EQ(sets[2], "c damaged:0:0");
  EXPECT_EQ(sets[3], "mine:1:1");
  EXPECT_EQ(sets.back(), "draft:3:1");
  EXPECT_EQ(app.template_set_index, 0);
  EXPECT_EQ(app.template_sets[1].entries[1].name, "chain 4");
  // rfind with position 0 can match at the start alone, so this tests for a prefix.
  EXPECT_EQ(app.status_text.rfind("no templates read from ", 0), 0u) << app.status_text;
  EXPECT_NE(app.status_text.find("c damaged.qvd"), std::string::npos);
}

TEST_F(TemplateLoaderTest, AThreadThatCannotStartLeavesAnEmptyLoadedList) {
  // The return type is spelled out because the body only throws; without it the lambda would
  // return void and not fit the starter.
  set_template_thread_starter([](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  qvtest::TestApp app;
  EXPECT_NO_THROW(poll_template_loader(app));
  // The list counts as loaded although it is empty, so callers that wait for the flag do not wait
  // forever.
  EXPECT_TRUE(app.templates_loaded);
  EXPECT_TRUE(app.template_sets.empty());
  EXPECT_EQ(app.status_text, "templates could not be loaded: the loader thread did not start");
}

TEST_F(TemplateLoaderTest, PollingNeverWaitsForTheWorker) {
  std::atomic<bool> release{false};
  set_template_thread_starter([&](std::function<void()> body) {
    // body is copied into the thread because the starter's parameter is gone once the starter
    // returns; release is shared by reference so that the test can let the worker go.
    return std::thread([&release, body] {
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      body();
    });
  });
  qvtest::TestApp app;
  // The worker is held back here, so a poll that joined it would never return. release must be set
  // before load, which would otherwise run into its time limit.
  for (int i = 0; i < 20; ++i) poll_template_loader(app);
  EXPECT_FALSE(app.templates_loaded);
  release = true;
  load(app);
}

TEST(TemplateThumb, FitsTheCellBetweenTwoAndTwentyTwoPixelsPerUnit) {
  MoleculeGraph one;
  one.add_atom(6, 0, 0, 0, -1, 0, false, 3, 4, 0);
  const ThumbFit single = fit_template_thumb(one, 84, 84);
  EXPECT_FALSE(single.empty);
  // A single atom has no extent to divide by, so it takes the largest scale and is centred on
  // itself.
  EXPECT_FLOAT_EQ(single.scale, 22);
  EXPECT_FLOAT_EQ(single.centre_x, 3);
  EXPECT_FLOAT_EQ(single.centre_y, 4);
  EXPECT_FLOAT_EQ(fit_template_thumb(carbon_chain(4), 84, 84).scale, 22);  // 72 / 3 = 24
  // The 84 px cell leaves 72 px for the drawing, and nine atoms span 8 units: 72 / 8 = 9. For 200
  // atoms 72 / 199 is about 0.36, which is raised to 2.
  EXPECT_FLOAT_EQ(fit_template_thumb(carbon_chain(9), 84, 84).scale, 9);
  EXPECT_FLOAT_EQ(fit_template_thumb(carbon_chain(200), 84, 84).scale, 2);
  EXPECT_TRUE(fit_template_thumb(MoleculeGraph{}, 84, 84).empty);
}

TEST(TemplateThumb, TheSelectedEntryIsNullOutOfRange) {
  qvtest::TestApp app;
  EXPECT_EQ(selected_template_entry(app), nullptr);
  app.template_sets.resize(1);
  app.template_sets[0].entries.resize(2);
  // One set with two entries: only set 0 with entry 0 or 1 exists. The rest step past each end of
  // both indexes.
  for (auto [set, entry, ok] : {std::tuple{0, 1, true}, {0, 2, false}, {0, -1, false}, {1, 0, false},
                                {-1, 0, false}}) {
    app.template_set_index = set;
    app.template_entry_index = entry;
    EXPECT_EQ(selected_template_entry(app) != nullptr, ok) << set << " " << entry;
  }
}

TEST_F(TemplateLoaderTest, AddToMyTemplatesAppendsNumberedTemplatesBesideTheProgram) {
  qvtest::TestApp app;
  // Marked as loaded with two sets made by hand, one on each side of the place where the new set
  // belongs.
  app.templates_loaded = true;
  app.template_sets.resize(2);
  app.template_sets[0].kind = 0;
  app.template_sets[1].kind = 2;
  add_selection_to_my_templates(app);
  EXPECT_EQ(app.status_text, "nothing to add \xE2\x80\x94 draw or select a structure first");
  // A refused call must not leave even the folder behind.
  EXPECT_FALSE(file_exists(scratch.file("bin/templates")));

  // With no atoms selected the whole working structure is taken, all four atoms.
  app.editor.graph = carbon_chain(4);
  app.current_tool = TOOL_TEMPLATE;
  add_selection_to_my_templates(app);
  const std::string path = scratch.file("bin/templates/My Templates.qvd");
  ASSERT_EQ(app.status_text, "added to My Templates");
  // An ASSERT, as the following lines index into the list.
  ASSERT_EQ(app.template_sets.size(), 3u);
  const TemplateSet& mine = app.template_sets[1];  // before the first set not of the data folder
  EXPECT_EQ(mine.kind, 1);
  EXPECT_EQ(mine.path, path);
  ASSERT_EQ(mine.entries.size(), 1u);
  EXPECT_EQ(mine.entries[0].name, "Template 1");
  EXPECT_EQ(mine.entries[0].graph.live_atom_count, 4);
  EXPECT_EQ(app.template_set_index, 1);
  EXPECT_EQ(app.current_tool, TOOL_SELECT);

  // The second one takes the selected atoms only, and the number 2.
  app.selection.atoms.insert(2);
  app.selection.atoms.insert(3);
  add_selection_to_my_templates(app);
  ASSERT_EQ(app.template_sets.size(), 3u);
  ASSERT_EQ(app.template_sets[1].entries.size(), 2u);
  EXPECT_EQ(app.template_sets[1].entries[1].name, "Template 2");
  EXPECT_EQ(app.template_sets[1].entries[1].graph.live_atom_count, 2);
}

TEST_F(TemplateLoaderTest, AFileThatIsNoDocumentIsNeverOverwritten) {
  const std::string junk = "JFIF\x01 a picture, not templates";
  const std::string path = scratch.write("bin/templates/My Templates.qvd", junk);
  qvtest::TestApp app;
  app.editor.graph = carbon_chain(2);
  add_selection_to_my_templates(app);
  EXPECT_EQ(app.status_text, "could not read " + path);
  // The bytes on disk must be the same as before: a file that cannot be read must not be replaced
  // by a new collection.
  EXPECT_EQ(scratch.read("bin/templates/My Templates.qvd"), junk);
}

TEST(TemplatesWindow, ClosingHidesItAndTheCellsPickTheTemplateTool) {
  qvtest::ImGuiHarness h(ImVec2(1200, 800));
  qvtest::TestApp app;
  app.templates_loaded = true;
  app.template_sets.resize(1);
  app.template_sets[0].name = "chains";
  for (int n : {2, 3}) {
    TemplateEntry e;
    e.name = "chain";
    e.graph = carbon_chain(n);
    // Entries put in by hand have to be prepared before the window draws them.
    prepare_template_entry(e);
    app.template_sets[0].entries.push_back(std::move(e));
  }
  toggle_templates_window(app);
  EXPECT_TRUE(app.settings.tpl_floating);
  ImVec2 first_cell{};
  auto frame = [&] { h.frame([&] { draw_templates_window(app); }); };
  // The window and its child must have been drawn before they can be looked up by name and their
  // positions read.
  frame();
  frame();
  ImGuiWindow* w = ImGui::FindWindowByName("Templates");
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->Pos.x, 1200 - 380);
  EXPECT_FLOAT_EQ(w->Pos.y, 80);
  // The grid is the window's child; its first cell sits at the child's corner.
  ImGuiWindow* grid = nullptr;
  // ImGui puts the parent's name before a child's name and an id after it, so the grid is found by
  // a part of its name.
  for (ImGuiWindow* c : w->DC.ChildWindows)
    if (std::string(c->Name).find("##tplgrid") != std::string::npos) grid = c;
  ASSERT_NE(grid, nullptr);
  first_cell = ImVec2(grid->DC.CursorStartPos.x + 20, grid->DC.CursorStartPos.y + 20);
  // Moving, pressing and releasing get a frame each, since ImGui works out hover and clicks from
  // the input of the frame being drawn.
  auto click = [&](ImVec2 at) {
    h.mouse_move(at);
    frame();
    h.mouse_down();
    frame();
    h.mouse_up();
    frame();
  };
  click(first_cell);
  EXPECT_EQ(app.current_tool, TOOL_TEMPLATE);
  EXPECT_EQ(app.template_entry_index, 0);
  EXPECT_EQ(selected_template_entry(app), &app.template_sets[0].entries[0]);
  // A second click on the chosen cell takes the choice back and returns to the select tool.
  click(first_cell);
  EXPECT_EQ(app.current_tool, TOOL_SELECT);
  EXPECT_EQ(app.template_entry_index, -1);
  // The close button hides the window, and the hidden state is what is saved.
  click(ImVec2(w->Pos.x + w->Size.x - ImGui::GetStyle().FramePadding.x - ImGui::GetFontSize() * 0.5f,
               w->Pos.y + ImGui::GetFrameHeight() * 0.5f));
  EXPECT_FALSE(app.templates_open);
  EXPECT_FALSE(app.settings.tpl_floating);
}

TEST(TemplatesWindow, ASearchOfSpacesKeepsTheCategoryList) {
  qvtest::ImGuiHarness h(ImVec2(1200, 800));
  qvtest::TestApp app;
  app.templates_loaded = true;
  app.templates_open = true;
  app.template_sets.resize(2);
  for (int s = 0; s < 2; ++s)
    for (int n : {2, 3}) {
      TemplateEntry e;
      e.name = (s == 0 ? "chain " : "ring ") + std::to_string(n);
      e.graph = carbon_chain(n);
      prepare_template_entry(e);
      app.template_sets[size_t(s)].entries.push_back(std::move(e));
    }
  // The category list box is a child window "Templates/<its id>".
  auto has_category_list = [&] {
    ImGuiWindow* w = ImGui::FindWindowByName("Templates");
    char name[64];
    // Without a label of its own the child is named by its id in hexadecimal. The id is derived
    // from the window, so the window must exist first.
    std::snprintf(name, sizeof name, "Templates/%08X", w->GetID("##tplcats"));
    ImGuiWindow* list = ImGui::FindWindowByName(name);
    // ImGui keeps windows it no longer draws, so finding the list is not enough; Active tells
    // whether it was drawn in the last frame.
    return list && list->Active;
  };
  // Leading and trailing spaces do not count: three spaces act like an empty search and keep the
  // list, while " ring 3 " still hides it.
  for (auto [text, list] : {std::pair{"", true}, {"   ", true}, {"chain", false}, {" ring 3 ", false}}) {
    std::snprintf(app.template_search, sizeof app.template_search, "%s", text);
    h.frame([&] { draw_templates_window(app); });
    h.frame([&] { draw_templates_window(app); });
    EXPECT_EQ(has_category_list(), list) << "'" << text << "'";
  }
}

