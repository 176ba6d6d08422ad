#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/close_prompt.h"
#include "app/dialogs.h"
#include "app/textures.h"
#include "bridge/bridge_fixture.h"
#include "document/qvd_reader.h"
#include "formats/cdxml/cdxml_reader.h"
#include "document/qvd_writer.h"
#include "core/base64.h"
#include "platform/files.h"
#include "support/oracle.h"
#include "support/png_bytes.h"
#include "support/scratch_folder.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/view_zoom.h"

namespace {

using namespace quorvane;
using qvtest::BridgeTest;
using qvtest::numbers;
using qvtest::Value;

std::string command(const std::string& name, const std::string& extra = "") {
  return "{\"cmd\":\"command\",\"name\":\"" + name + "\"" + extra + "}";
}

std::string document_text(const Document& doc) {
  std::ostringstream out;
  write_document(out, doc);
  return out.str();
}

std::string head(const std::string& path, size_t n) {
  std::ifstream in(path, std::ios::binary);
  std::string s(n, '\0');
  in.read(s.data(), std::streamsize(n));
  s.resize(size_t(in.gcount()));
  return s;
}

TEST_F(BridgeTest, SaveAndExportGoByExtension) {
  test::ScratchFolder folder;
  add("CCO", ",\"at\":[50,50]");
  EXPECT_EQ(error(command("save")), "give 'path' (the document has never been saved)");
  EXPECT_EQ(error(command("export", ",\"path\":\"" + folder.file("noext") + "\"")),
            "save as .qvd, .cdxml, .svg, .pdf, .emf or .png");
  const struct {
    const char* file;
    const char* magic;
  } outputs[] = {{"a.PNG", "\x89PNG"}, {"a.pdf", "%PDF"}, {"a.svg", "<svg"}, {"a.cdxml", "<?xm"}, {"a.emf", "\x01\0\0\0"}};
  for (const auto& o : outputs) {
    const std::string path = folder.file(o.file);
    EXPECT_EQ(ask(command("export", ",\"path\":\"" + path + "\"")), "{\"ok\":true,\"written\":\"" + path + "\"}");
    EXPECT_EQ(head(path, 4), std::string(o.magic, 4)) << o.file;
  }
  // Exporting a native file leaves the document unsaved; saving it makes it clean and its path.
  const std::string qvd = folder.file("doc.qvd");
  ok(command("export", ",\"path\":\"" + qvd + "\""));
  EXPECT_TRUE(ok("{\"cmd\":\"status\"}").at("unsaved_changes").as_bool());
  ok(command("save", ",\"path\":\"" + qvd + "\""));
  const Value status = ok("{\"cmd\":\"status\"}");
  EXPECT_FALSE(status.at("unsaved_changes").as_bool());
  EXPECT_EQ(status.at("document").as_string(), qvd);
  Document read;
  ASSERT_TRUE(read_document(qvd, read));
  EXPECT_EQ(document_text(read), document_text(app.document));
  EXPECT_EQ(ask(command("save")), "{\"ok\":true,\"written\":\"" + qvd + "\"}");
  // An export elsewhere keeps the document's own file as the one compared at the
  // next save; a file another program saved since is kept, and the refusal says so.
  ok(command("export", ",\"path\":\"" + folder.file("copy.qvd") + "\""));
  EXPECT_EQ(ask(command("save")), "{\"ok\":true,\"written\":\"" + qvd + "\"}");
  ASSERT_TRUE(save_document(Document{}, qvd));
  EXPECT_EQ(error(command("save")), "not saved: " + qvd + " was changed on disk since it was opened or last saved");
}

// A page's PDF holds every picture it has the bytes of, whatever the canvas's
// picture budget lets it hold decoded at once (8 large pictures once gave a PDF
// of 4); one it cannot decode is left out, and the reply says so.
TEST_F(BridgeTest, PdfExportHoldsEveryPictureAndSaysWhichItLeftOut) {
  struct Budget {
    Budget() { set_picture_budget(1 << 20); }  // two of the four pictures below
    ~Budget() { set_picture_budget(0); }
  } budget;
  for (uint32_t k = 0; k < 4; ++k) {
    const std::vector<uint8_t> png = qvtest::black_png(300 + 10 * k, 300);
    ok("{\"cmd\":\"add_image\",\"png_base64\":\"" + base64_encode(std::string(png.begin(), png.end())) +
       "\",\"width_mm\":30,\"at\":[" + std::to_string(30 + 40 * k) + ",60]}");
  }
  test::ScratchFolder folder;
  const std::string path = folder.file("pictures.pdf");
  EXPECT_EQ(ask(command("export", ",\"path\":\"" + path + "\"")), "{\"ok\":true,\"written\":\"" + path + "\"}");
  // A picture cut short (its rows run out) is not drawn as black rows but left out.
  PlacedImage cut;
  cut.id = app.document.take_next_object_id();
  const std::vector<uint8_t> short_png = qvtest::black_png(200, 200, 8, false, 5000);
  cut.data = short_png;
  cut.pxw = cut.pxh = 200;
  app.document.current_sheet()->objects.push_back(cut);
  const std::string second = folder.file("cut.pdf");
  EXPECT_EQ(ask(command("export", ",\"path\":\"" + second + "\"")),
            "{\"ok\":true,\"written\":\"" + second + "\",\"warning\":\"1 image(s) could not be decoded\"}");

  QV_NEED_ORACLE(test::have_program("qpdf") && test::have_program("pdfimages"), "qpdf and poppler-utils");
  for (const std::string& file : {path, second}) {
    test::CommandResult r = test::run_command("qpdf --check '" + file + "' 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    r = test::run_command("pdfimages -list '" + file + "' | tail -n +3 | wc -l");
    EXPECT_EQ(r.output, "4\n") << file;
  }
}

// Texts holding characters XML cannot hold export as CDXML that XML parsers read:
// NUL and the other control characters are left out, a carriage return is written
// as a reference and comes back.
TEST_F(BridgeTest, CdxmlOfTextsWithControlCharactersParses) {
  test::ScratchFolder folder;
  ok("{\"cmd\":\"add_text\",\"at\":[50,50],\"text\":\"nul\\u0000and\\u0001ctl\\u001f\"}");
  ok("{\"cmd\":\"add_text\",\"at\":[50,90],\"text\":\"one\\rtwo\\tthree\\nfour\"}");
  const std::string path = folder.file("nul.cdxml");
  ok(command("export", ",\"path\":\"" + path + "\""));
  std::vector<std::string> texts;
  Document read;
  ASSERT_TRUE(read_cdxml_file(path, read));
  for (const SheetObject& o : read.sheets.at(0).objects)
    if (const PlacedText* t = o.get_if<PlacedText>()) texts.push_back(t->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"nulandctl", "one\rtwo\tthree\nfour"}));
  QV_NEED_ORACLE(test::have_program("xmllint"), "xmllint");
  const test::CommandResult r = test::run_command("xmllint --noout '" + path + "' 2>&1");
  EXPECT_EQ(r.status, 0) << r.output;
}

// A request never opens a question in the window: a save over a file another
// editor has saved since is refused at once with the reason, asking nothing (the
// answer queued as the user's Overwrite is not taken), and the other editor's
// file stays.
TEST_F(BridgeTest, ASaveOverAFileChangedOnDiskIsRefusedWithoutAQuestion) {
  install_replace_question();  // the window's questions, as the program installs them
  test::ScratchFolder folder;
  add("CCO", ",\"at\":[50,50]");
  const std::string qvd = folder.file("doc.qvd");
  ok(command("save", ",\"path\":\"" + qvd + "\""));
  ASSERT_TRUE(save_document(Document{}, qvd));  // another editor saves
  const std::string theirs = head(qvd, 1 << 20);
  take_answered_questions();
  queue_confirm_answer(true);
  EXPECT_EQ(error(command("save")), "not saved: " + qvd + " was changed on disk since it was opened or last saved");
  EXPECT_TRUE(take_answered_questions().empty());
  EXPECT_EQ(head(qvd, 1 << 20), theirs);
  // The window's own save asks, and the answer decides.
  EXPECT_TRUE(may_overwrite_document_file(app, qvd));
  EXPECT_EQ(take_answered_questions().size(), 1u);
}

// A save that fails says why, as the window does, for every writer.
TEST_F(BridgeTest, SaveFailuresNameTheirCause) {
  test::ScratchFolder folder;
  add("CCO", ",\"at\":[50,50]");
  std::filesystem::create_directories(folder.file("box.qvd"));
  std::filesystem::create_directories(folder.file("box.svg"));
  std::filesystem::create_symlink("loop-b.pdf", folder.file("loop-a.pdf"));
  std::filesystem::create_symlink("loop-a.pdf", folder.file("loop-b.pdf"));
  const struct {
    const char* name;
    std::string path;
    const char* cause;
  } cases[] = {
      {"save", "/nonexistent/dir/a.qvd", "no such folder"},
      {"export", "/nonexistent/dir/a.cdxml", "no such folder"},
      {"export", "/nonexistent/dir/a.png", "no such folder"},
      {"save", folder.file("box.qvd"), "a folder has that name"},
      {"export", folder.file("box.svg"), "a folder has that name"},
      {"export", folder.file("loop-a.pdf"), "a loop of symbolic links"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(error(command(c.name, ",\"path\":\"" + c.path + "\"")),
              "could not write " + c.path + ": " + c.cause);
  }
  EXPECT_EQ(app.document_path, "");
}

TEST_F(BridgeTest, NamedCommands) {
  // With no step to take, undo and redo say so: a client's undo loop ends.
  EXPECT_EQ(error(command("undo")), "nothing to undo");
  EXPECT_EQ(error(command("redo")), "nothing to redo");
  EXPECT_EQ(ask(command("check")), "{\"ok\":true,\"issues\":[]}");
  EXPECT_EQ(error(command("show")), "nothing to show");
  EXPECT_EQ(error(command("frobnicate")),
            "command 'frobnicate' unknown (undo, redo, check, clean_up, number_compounds, clear_numbers, "
            "stoichiometry, group, ungroup, save, export, new_sheet, switch_sheet)");
  add("CCO", ",\"at\":[50,50]");
  add("c1ccccc1", ",\"at\":[150,50]");
  EXPECT_EQ(ask(command("group", ",\"ids\":[\"m1\",\"m4\"]")), "{\"ok\":true,\"group\":2}");
  EXPECT_EQ(ok("{\"cmd\":\"status\"}").at("selection").as_string_list(), (std::vector<std::string>{"m1", "m4"}));
  app.view.canvas_size = {800, 600};
  const Value shown = ok(command("show", ",\"ids\":\"m4\""));
  const std::vector<double> b = numbers(shown.at("shown"));
  // Centred in what the scroll-bar band leaves of the canvas.
  EXPECT_NEAR(app.view.view_pan.x + (b[0] + b[2]) / 2 * app.view.view_zoom, (800 - kScrollbarBand) / 2, 0.5);
  // A bare carbon with five bonds is over-valent; the issue names its atom.
  ok("{\"cmd\":\"edit_structure\",\"ops\":[{\"op\":\"set_atom\",\"atom\":\"a3\",\"element\":\"C\"},"
     "{\"op\":\"add_atom\",\"to\":\"a2\"},{\"op\":\"add_atom\",\"to\":\"a2\"},{\"op\":\"add_atom\",\"to\":\"a2\"}]}");
  const Value issues = ok(command("check"));
  ASSERT_FALSE(issues.at("issues").as_array().empty());
  EXPECT_EQ(issues.at("issues").as_array()[0].at("atom").as_string(), "a2");
  EXPECT_EQ(ask(command("new_sheet")), "{\"ok\":true,\"done\":\"new_sheet\"}");
  EXPECT_EQ(app.document.sheets.size(), 2u);
  EXPECT_EQ(error(command("switch_sheet", ",\"index\":\"1\"")), "no sheet with that index");
  EXPECT_EQ(error(command("switch_sheet", ",\"index\":1e400")), "no sheet with that index");
  ok(command("switch_sheet", ",\"index\":0.7"));
  EXPECT_EQ(app.document.active_sheet, 0);
  ok(command("undo"));
  EXPECT_EQ(app.document.active_sheet, 1);
  // Every step taken back, undo is refused; redo then takes the last one again.
  for (int i = 0; i < 100 && ask(command("undo")) == "{\"ok\":true,\"done\":\"undo\"}"; ++i) {
  }
  EXPECT_EQ(error(command("undo")), "nothing to undo");
  EXPECT_EQ(ask(command("redo")), "{\"ok\":true,\"done\":\"redo\"}");
}

// The commands of the editor's table run through its one entry, as a menu or a key
// runs them: one that is not available now is refused with the entry's words and
// takes no step, where it once answered as done.
TEST_F(BridgeTest, TableCommandsRunThroughTheCommandEntry) {
  static std::vector<std::string> entered;
  entered.clear();
  set_command_probe([](std::string_view id) { entered.emplace_back(id); });
  add("CCO", ",\"at\":[50,50]");
  const size_t steps = app.undo_stack.size();
  EXPECT_EQ(error(command("ungroup", ",\"ids\":[\"m1\"]")), "command edit.ungroup is not available now");
  EXPECT_EQ(app.undo_stack.size(), steps);
  EXPECT_EQ(ask(command("new_sheet")), "{\"ok\":true,\"done\":\"new_sheet\"}");
  EXPECT_EQ(ask(command("clean_up")), "{\"ok\":true,\"done\":\"clean_up\"}");
  set_command_probe(nullptr);
  EXPECT_EQ(entered, (std::vector<std::string>{"edit.ungroup", "file.add_sheet", "structure.clean_up"}));
}

// Numbering and stoichiometry run the reaction library's perception on the sheet:
// a reactant and a product around a reaction arrow.
TEST_F(BridgeTest, ReactionCommandsNumberAndTabulateTheScheme) {
  const std::string reactant = add("CCO", ",\"at\":[60,80]");
  const std::string product = add("CC=O", ",\"at\":[160,80]");
  ok("{\"cmd\":\"add_arrow\",\"between\":[\"" + reactant + "\",\"" + product + "\"]}");
  auto counts = [&] { return ok("{\"cmd\":\"status\"}").at("counts"); };
  auto numbers_on_sheet = [&] {
    std::vector<int64_t> out;
    const Value listed = ok("{\"cmd\":\"list\"}");  // kept: the loop runs over its members
    for (const Value& o : listed.at("objects").as_array())
      if (const Value* n = o.find("compound_number")) out.push_back(n->as_int());
    return out;
  };
  const size_t undo_before = app.undo_stack.size();
  EXPECT_EQ(ask(command("number_compounds")), "{\"ok\":true,\"numbered\":2}");
  EXPECT_EQ(app.undo_stack.size(), undo_before + 1);
  const std::vector<int64_t> numbered = numbers_on_sheet();
  ASSERT_EQ(numbered.size(), 2u);
  EXPECT_LT(numbered[0], numbered[1]);  // the reactant before its product
  EXPECT_EQ(ask(command("number_compounds")), "{\"ok\":true,\"numbered\":2}");
  EXPECT_EQ(numbers_on_sheet(), numbered);  // a re-run renumbers in place
  EXPECT_EQ(counts().at("tables").as_int(), 0);
  EXPECT_EQ(ask(command("stoichiometry")), "{\"ok\":true,\"done\":\"stoichiometry\"}");
  EXPECT_EQ(counts().at("tables").as_int(), 1);
  EXPECT_EQ(ask(command("clear_numbers")), "{\"ok\":true,\"cleared\":2}");
  EXPECT_TRUE(numbers_on_sheet().empty());
  EXPECT_EQ(ask(command("clear_numbers")), "{\"ok\":true,\"cleared\":0}");
  // Each request is one undo step.
  ok(command("undo"));
  ok(command("undo"));
  EXPECT_EQ(numbers_on_sheet(), numbered);
  ok(command("undo"));
  EXPECT_EQ(counts().at("tables").as_int(), 0);
}

}  // namespace
