// The desktop clipboard in a real session, with xclip as the other program: a
// copy made here offers every form (read back by independent readers: PIL,
// librsvg, RDKit, Open Babel), large ones whole in pieces; what another program
// offers pastes as a structure, with its drawing, or as a picture; and on the
// way out the copy goes to a clipboard manager without the program hanging.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "app/page_scenes.h"
#include "app_test_support.h"
#include "chem/smiles_reader.h"
#include "formats/molfile/molfile_writer.h"
#include "document/fragment_merge.h"
#include "edit/edit_frame.h"
#include "fake_clipboard_manager.h"
#include "gui/clipboard/clipboard_commands.h"
#include "platform/clipboard_store.h"
#include "platform/clipboard_targets.h"
#include "platform/ui/desktop_clipboard.h"
#include "platform/ui/x11_selection_owner.h"
#include "platform/ui/x11_selection_reader.h"
#include "program/program_session.h"
#include "support/ink_boxes.h"
#include "support/office_render.h"
#include "support/oracle.h"
#include "window_driver.h"
#include "support/test_app.h"
#include "workspace/clipboard/clipboard_pictures.h"
#include "workspace/files/file_types.h"
#include "workspace/files/open_by_type.h"
#include "workspace/sheets/editor_document.h"
#include "workspace/sheets/smiles_to_sheet.h"

using qvtest::ScratchFolder;
using quorvane::test::have_program;
using quorvane::test::have_python_module;
using quorvane::test::run_command;
using quorvane::test::run_python;

namespace {

constexpr const char* kCaffeine = "Cn1cnc2c1c(=O)n(C)c(=O)n2C";

// Width, height, the box of dark ink (x0 y0 x1 y1) and its pixel count of a
// picture, drawn over white where it is transparent.
constexpr const char* kInkScript = R"(
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert('RGBA')
im = Image.alpha_composite(Image.new('RGBA', im.size, 'white'), im).convert('L')
dark = im.point(lambda v: 255 if v < 128 else 0)
print(*im.size, *(dark.getbbox() or (0, 0, 0, 0)), sum(1 for v in dark.getdata() if v))
)";

// RDKit's canonical SMILES and atom count of a molfile.
constexpr const char* kRdkitMolfileScript = R"(
import sys
from rdkit import Chem
m = Chem.MolFromMolFile(sys.argv[1])
print(Chem.MolToSmiles(m), m.GetNumAtoms()) if m else print('unreadable')
)";

// RDKit's reading of an rxnfile: the canonical SMILES of its reactants and of
// its products, each side sorted.
constexpr const char* kRdkitReactionScript = R"(
import sys
from rdkit import Chem
from rdkit.Chem import AllChem
r = AllChem.ReactionFromRxnFile(sys.argv[1])
def side(mols):
    out = []
    for m in mols:
        m.UpdatePropertyCache(False)
        out.append(Chem.MolToSmiles(Chem.MolFromSmiles(Chem.MolToSmiles(m))))
    return '.'.join(sorted(out))
print(side(r.GetReactants()) + '>>' + side(r.GetProducts()) if r else 'unreadable')
)";

// Open Babel's canonical SMILES of a file. Its CDXML reader gives atoms no
// implicit hydrogens ("[C]"): bare bracket atoms are unbracketed and the text
// canonicalised again, so that the skeleton and the bond orders are compared.
std::string open_babel_canonical(const std::string& format, const std::string& path) {
  std::string s = run_command("obabel -i" + format + " '" + path + "' -ocan 2>/dev/null").output;
  s = s.substr(0, s.find_first_of("\t\n"));
  if (format != "cdxml") return s;
  s = std::regex_replace(s, std::regex(R"(\[([BCNOPSFI]|[cnops])\])"), "$1");
  const std::string again = run_command("obabel -:'" + s + "' -ocan 2>/dev/null").output;
  return again.substr(0, again.find_first_of("\t\n"));
}

std::vector<long> numbers_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<long> out;
  for (long v; in >> v;) out.push_back(v);
  return out;
}

// Element counts of every structure on the active sheet.
std::map<int, int> sheet_elements(qvtest::TestApp& app) {
  store_editor_to_sheet(app);
  std::map<int, int> n;
  for (const quorvane::SheetObject& o : app.document.current_sheet()->objects)
    if (const quorvane::PlacedFragment* f = o.as_fragment())
      for (int32_t a : f->graph.atom_slots()) ++n[f->graph.atoms[size_t(a)].elem];
  return n;
}

class DesktopClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    QV_NEED_ORACLE(quorvane::test::have_program("xclip"), "xclip");
    ASSERT_TRUE(session.start({}));
    app = std::make_unique<qvtest::TestApp>(*session.app());
    ASSERT_TRUE(session.run_frame());
  }
  void TearDown() override {
    // Taking the clipboard back ends any xclip still serving it.
    if (app) quorvane::set_clipboard_plain_text("");
    session.finish();
  }
  // Runs frames (the session answers the desktop's requests in them) while the
  // command runs in the background; its output.
  std::string run_while_serving(const std::string& command) {
    std::atomic<bool> done{false};
    std::string out;
    std::thread t([&] {
      out = quorvane::test::run_command(command).output;
      done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done && std::chrono::steady_clock::now() < until) session.run_frame();
    t.join();
    return out;
  }

  // xclip serves the clipboard from a child it forks: wait until the desktop
  // clipboard holds what it was given (true); 20 s without it is a hang.
  bool wait_for_desktop_prefix(const std::string& prefix) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      if (quorvane::clipboard_plain_text().compare(0, prefix.size(), prefix) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(session.run_frame());
  }
  // Keys pressed in the program's window, and the frames that take them.
  void keys(const std::string& k) {
    ASSERT_EQ(
        run_command("xdotool search --sync --name '^Quorvane' key --window %1 --delay 0 " + k + " >/dev/null 2>&1")
            .status,
        0);
    frames(3);
  }
  // The structure drawn as the one being edited, with the splash gone so that
  // keys reach the canvas.
  void draw(const std::string& smiles) {
    ASSERT_TRUE(load_smiles_into_editor(*app, smiles));
    frames(90);
  }
  // A spot of the page well away from the start-up structure, with the pointer there.
  void pointer_to_free_spot(int& x, int& y) {
    x = int(app->view.canvas_origin.x + 0.62f * app->view.canvas_size.x);
    y = int(app->view.canvas_origin.y + 0.62f * app->view.canvas_size.y);
    ASSERT_TRUE(qvtest::move_pointer(session, x, y));
  }
  // Frames until the working structure has other than `atoms` atoms (60 s at
  // most); how many of them showed the progress line.
  int frames_laying_out(int atoms, const std::string& progress) {
    int shown = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (app->editor.graph.live_atom_count == atoms && std::chrono::steady_clock::now() < until) {
      if (!session.run_frame()) break;
      if (app->status_text.rfind(progress, 0) == 0) ++shown;
    }
    return shown;
  }
  // One form as another program reads it. No frame runs meanwhile: the program
  // answers from a thread of its own.
  static std::string xclip_out(const std::string& target) {
    return run_command("timeout 20 xclip -selection clipboard -t '" + target + "' -o 2>/dev/null").output;
  }
  // xclip offers the file under that name; true once the program reads it back
  // as the store's format (20 s without it is a hang).
  bool xclip_in(const std::string& target, const std::string& file, const std::string& format) {
    if (run_command("xclip -selection clipboard -t '" + target + "' -i '" + file + "' >/dev/null 2>&1").status != 0)
      return false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      if (quorvane::desktop_clipboard().format_bytes(format)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = work.file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ScratchFolder work;
  qvtest::ScopedEnv state{"LOCALAPPDATA", work.path()};
  qvtest::ScopedEnv runtime{"XDG_RUNTIME_DIR", work.path()};
  qvtest::ScopedEnv config{"XDG_CONFIG_HOME", work.path()};
  qvtest::ScopedExeFolder exe{work.path()};
  ProgramSession session;
  std::unique_ptr<qvtest::TestApp> app;
};

}  // namespace

TEST_F(DesktopClipboard, SmilesFromAnotherProgramPastesAsAStructure) {
  const std::map<int, int> before = sheet_elements(*app);  // the start-up benzene
  ASSERT_EQ(quorvane::test::run_command("printf 'CC(=O)Nc1ccc(O)cc1 paracetamol' | "
                                        "xclip -selection clipboard -i >/dev/null 2>&1")
                .status,
            0);
  ASSERT_TRUE(wait_for_desktop_prefix("CC(=O)N"));
  cmd_paste(*app, std::nullopt);
  EXPECT_EQ(app->status_text, "pasted: CC(=O)Nc1ccc(O)cc1");
  std::map<int, int> after = sheet_elements(*app);
  EXPECT_EQ(after[6] - before.at(6), 8);
  EXPECT_EQ(after[7], 1);
  EXPECT_EQ(after[8], 2);
  ASSERT_TRUE(session.run_frame());
}

// A chain of 5,000 carbons pasted with Ctrl+V is laid out off the frame: the
// window draws frame after frame while it is (its progress on the status line),
// and the chain lands once, joined to the working structure at the pointer, as
// one undo step, with nothing left for the frame to fold.
TEST_F(DesktopClipboard, ALongChainPastedWithCtrlVLeavesTheWindowDrawing) {
  const std::string path = write("chain.smi", std::string(5000, 'C'));
  ASSERT_EQ(run_command("xclip -selection clipboard -i '" + path + "' >/dev/null 2>&1").status, 0);
  ASSERT_TRUE(wait_for_desktop_prefix("CCCCC"));
  frames(90);
  const int atoms_before = app->editor.graph.live_atom_count;  // the start-up benzene
  const size_t steps_before = app->undo_stack.size();
  int x = 0, y = 0;
  pointer_to_free_spot(x, y);
  keys("ctrl+v");
  EXPECT_GE(frames_laying_out(atoms_before, "laying out the pasted SMILES (5000 atoms) ... "), 5)
      << "the window stopped drawing while the chain was laid out";
  EXPECT_EQ(app->editor.graph.live_atom_count, atoms_before + 5000);
  EXPECT_EQ(app->selection.atoms.size(), 5000u);
  // Drawn wider than the page, which the status line says.
  EXPECT_EQ(app->status_text, "pasted: " + std::string(48, 'C') + "...  (1 molecule lies past the page)");
  frames(5);
  EXPECT_EQ(app->undo_stack.size(), steps_before + 1);
  EXPECT_EQ(quorvane::free_structures(*app->document.current_sheet()).size(), 1u);
}

// Another program's molfile of a long chain without a drawing, pasted with
// Ctrl+V: laid out off the frame while the window keeps drawing, then centred at
// the pointer as one undo step with the molfile's message.
TEST_F(DesktopClipboard, AMolfileWithoutADrawingPastedWithCtrlVLeavesTheWindowDrawing) {
  std::ostringstream mol;
  quorvane::write_molfile(quorvane::parse_smiles(std::string(5000, 'C')), mol, "", true, nullptr, 0);
  ASSERT_TRUE(xclip_in("chemical/x-mdl-molfile", write("chain.mol", mol.str()), "chemical/x-mdl-molfile"));
  frames(90);
  const int atoms_before = app->editor.graph.live_atom_count;  // the start-up benzene
  const size_t steps_before = app->undo_stack.size();
  int x = 0, y = 0;
  pointer_to_free_spot(x, y);
  const qvtest::RgbPicture before = qvtest::capture_window(session, work.file("before.png"));
  keys("ctrl+v");
  EXPECT_GE(frames_laying_out(atoms_before, "laying out the pasted molfile (5000 atoms) ... "), 5)
      << "the window stopped drawing while the chain was laid out";
  EXPECT_EQ(sheet_elements(*app)[6], atoms_before + 5000);
  EXPECT_EQ(app->status_text, "pasted structure (1 molecule)  (1 molecule lies past the page)");
  frames(5);
  EXPECT_EQ(app->undo_stack.size(), steps_before + 1);
  // The chain is drawn across the page, where it was blank.
  const qvtest::RgbPicture after = qvtest::capture_window(session, work.file("molfile-paste.png"));
  EXPECT_GT(after.differing(before, 0, y - 200, after.w, y + 200), 1000);
}

TEST_F(DesktopClipboard, CopyHereIsReadByAnotherProgramAndComesBackAsOurs) {
  cmd_copy(*app);
  const std::string text = app->internal_clipboard.text;
  EXPECT_EQ(text, "c1ccccc1");
  EXPECT_EQ(run_while_serving("timeout 20 xclip -selection clipboard -o"), text);
  // Still the program's own copy: pasted from the internal clipboard (8 mm
  // from the copied benzene, over it).
  cmd_paste(*app, std::nullopt);
  EXPECT_EQ(app->status_text, "pasted 1 object  (1 molecule lies over other structures)");
  // Another program takes the clipboard: its text is what pastes now.
  ASSERT_EQ(quorvane::test::run_command("printf 'not a structure' | xclip -selection clipboard -i >/dev/null 2>&1").status,
            0);
  ASSERT_TRUE(wait_for_desktop_prefix("not a"));
  cmd_paste(*app, std::nullopt);
  EXPECT_EQ(app->status_text, "pasted as text");
}

TEST_F(DesktopClipboard, ACopyOffersEveryFormToAnotherProgram) {
  QV_NEED_ORACLE(have_python_module("rdkit") && have_python_module("PIL"), "RDKit and PIL");
  QV_NEED_ORACLE(have_program("rsvg-convert") && have_program("obabel"), "rsvg-convert and Open Babel");
  draw(kCaffeine);
  keys("ctrl+c");
  ASSERT_EQ(app->status_text.rfind("copied 14 atoms", 0), 0u) << app->status_text;

  std::set<std::string> targets;
  std::istringstream listed(xclip_out("TARGETS"));
  for (std::string line; std::getline(listed, line);) targets.insert(line);
  for (const char* t : {"TARGETS", "text/plain;charset=utf-8", "UTF8_STRING", "TEXT", "image/png", "image/svg+xml",
                        "chemical/x-mdl-molfile", "chemical/x-cdxml", "application/x-quorvane"})
    EXPECT_EQ(targets.count(t), 1u) << t;
  EXPECT_EQ(targets.count("chemical/x-mdl-rxnfile"), 0u);  // the copy holds no reaction
  EXPECT_EQ(xclip_out("UTF8_STRING"), app->internal_clipboard.text);
  EXPECT_EQ(xclip_out("TEXT"), app->internal_clipboard.text);

  // The bitmap: ink across the picture, which is cropped to the drawing.
  const std::string png = xclip_out("image/png");
  EXPECT_TRUE(png == quorvane::clipboard_store_get("PNG")) << png.size() << " bytes";
  std::vector<long> ink = numbers_of(run_python(kInkScript, "'" + write("copy.png", png) + "'").output);
  ASSERT_EQ(ink.size(), 7u);
  EXPECT_GT(ink[4] - ink[2], ink[0] * 3 / 4);
  EXPECT_GT(ink[5] - ink[3], ink[1] * 3 / 4);
  EXPECT_GT(ink[6], 1000);

  // The vector picture renders, with the drawing's ink.
  const std::string svg = write("copy.svg", xclip_out("image/svg+xml"));
  ASSERT_EQ(run_command("rsvg-convert '" + svg + "' -o '" + work.file("svg.png") + "'").status, 0);
  ink = numbers_of(run_python(kInkScript, "'" + work.file("svg.png") + "'").output);
  ASSERT_EQ(ink.size(), 7u);
  EXPECT_GT(ink[4] - ink[2], ink[0] / 2);
  EXPECT_GT(ink[6], 100);

  // The chemistry reads as caffeine in both independent readers.
  const std::string mol = write("copy.mol", xclip_out("chemical/x-mdl-molfile"));
  const std::string expected =
      run_python("from rdkit import Chem\nprint(Chem.MolToSmiles(Chem.MolFromSmiles('" + std::string(kCaffeine) +
                 "')), 14)")
          .output;
  EXPECT_EQ(run_python(kRdkitMolfileScript, "'" + mol + "'").output, expected);
  const std::string cdxml = write("copy.cdxml", xclip_out("chemical/x-cdxml"));
  const std::string caffeine = open_babel_canonical("smi", write("caffeine.smi", std::string(kCaffeine) + "\n"));
  ASSERT_FALSE(caffeine.empty());
  EXPECT_EQ(open_babel_canonical("cdxml", cdxml), caffeine);
}

// A reaction opened from an rxnfile and copied with Ctrl+A, Ctrl+C: another
// program takes its rxnfile, which RDKit reads as the reaction that was opened.
TEST_F(DesktopClipboard, ACopiedReactionOffersItsRxnfile) {
  QV_NEED_ORACLE(have_python_module("rdkit"), "RDKit");
  const std::string opened = work.file("ester.rxn");
  ASSERT_EQ(run_python("import sys\nfrom rdkit.Chem import AllChem\n"
                       "r = AllChem.ReactionFromSmarts('CC(=O)O.OCC>>CC(=O)OCC', useSmiles=True)\n"
                       "open(sys.argv[1], 'w').write(AllChem.ReactionToRxnBlock(r))",
                       "'" + opened + "'")
                .status,
            0);
  open_files_by_type(*app, {opened});
  frames(90);
  keys("ctrl+a ctrl+c");
  ASSERT_EQ(app->status_text.rfind("copied 13 atoms + 1 arrows", 0), 0u) << app->status_text;
  std::set<std::string> targets;
  std::istringstream listed(xclip_out("TARGETS"));
  for (std::string line; std::getline(listed, line);) targets.insert(line);
  ASSERT_EQ(targets.count("chemical/x-mdl-rxnfile"), 1u);
  const std::string copied = write("copy.rxn", xclip_out("chemical/x-mdl-rxnfile"));
  const std::string want = run_python(kRdkitReactionScript, "'" + opened + "'").output;
  EXPECT_EQ(want, "CC(=O)O.CCO>>CCOC(C)=O\n");
  EXPECT_EQ(run_python(kRdkitReactionScript, "'" + copied + "'").output, want);
}

// The texts of a CDXML file as Python's XML reader takes them: each "t" element's
// runs joined, one line each, in document order.
constexpr const char* kCdxmlTextsScript = R"(
import sys
import xml.etree.ElementTree as ET
for t in ET.parse(sys.argv[1]).iter('t'):
    print(''.join(s.text or '' for s in t.iter('s')))
)";

// A structure and its caption copied with Ctrl+A, Ctrl+C: the CDXML another
// program takes holds the caption with the structure, as the CDXML export of the
// same sheet does (read by Python's XML reader and Open Babel).
TEST_F(DesktopClipboard, ACopiedCaptionIsInTheCdxmlAsInTheExport) {
  QV_NEED_ORACLE(have_program("obabel"), "Open Babel");
  draw(kCaffeine);
  store_editor_to_sheet(*app);
  quorvane::PlacedText caption;
  caption.id = app->document.next_object_id++;
  caption.x = 40, caption.y = 120, caption.text = "Scheme 1: caffeine", caption.font_size = 12;
  app->document.current_sheet()->objects.emplace_back(caption);
  ++app->sheet_change_counter;
  frames(3);
  keys("ctrl+a ctrl+c");
  ASSERT_EQ(app->status_text.rfind("copied 14 atoms + 1 objects", 0), 0u) << app->status_text;
  const std::string copied = write("copy.cdxml", xclip_out("chemical/x-cdxml"));

  const std::string exported = work.file("export.cdxml");
  const quorvane::FileFormat* type = quorvane::save_type_named_by(exported);
  ASSERT_NE(type, nullptr);
  const quorvane::SaveOutcome outcome = type->save(*app, exported, *type, save_context(*app));
  ASSERT_TRUE(outcome.ok || outcome.deferred);
  for (int i = 0; i < 100 && file_bytes(exported).find("</CDXML>") == std::string::npos; ++i) frames(1);

  const std::string texts = run_python(kCdxmlTextsScript, "'" + exported + "'").output;
  EXPECT_NE(texts.find("Scheme 1: caffeine\n"), std::string::npos) << texts;
  EXPECT_EQ(run_python(kCdxmlTextsScript, "'" + copied + "'").output, texts);
  const std::string caffeine = open_babel_canonical("smi", write("caffeine.smi", std::string(kCaffeine) + "\n"));
  ASSERT_FALSE(caffeine.empty());
  EXPECT_EQ(open_babel_canonical("cdxml", exported), caffeine);
  EXPECT_EQ(open_babel_canonical("cdxml", copied), caffeine);
}

// Reagent texts with sub- and superscripts copied with Ctrl+A, Ctrl+C: the SVG
// another program takes (drawn by librsvg) and the metafile (drawn by
// LibreOffice) set every run where the copy's bitmap has it, since both name
// the faces the copy was measured in and place their characters.
TEST_F(DesktopClipboard, EveryTextRunOfTheCopysPicturesLiesWhereItsBitmapHasIt) {
  QV_NEED_ORACLE(have_program("rsvg-convert") && have_program("soffice") && have_program("pdftoppm"),
                 "rsvg-convert, LibreOffice and poppler-utils");
  frames(90);  // the splash gone, keys reach the canvas
  keys("ctrl+a Delete");
  ASSERT_EQ(app->editor.graph.live_atom_count, 0);
  qvtest::add_reagent_texts(*app, 40, 60);
  frames(3);
  keys("ctrl+a ctrl+c");
  ASSERT_EQ(app->status_text.rfind("copied 4 objects", 0), 0u) << app->status_text;

  // The copy's scene, as the copy draws it from what it holds.
  quorvane::Sheet copied;
  copied.objects = app->internal_clipboard.objects;
  const ClipboardContext context = clipboard_context(*app);
  const quorvane::VectorScene scene = quorvane::crop_scene_to_content(
      clipboard_support::sheet_scene_of(*app, copied, false, context.faces, context.measure), context.measure, 4.0f);
  namespace qt = quorvane::testing;
  qt::RgbaImage png, svg, emf;
  ASSERT_TRUE(qt::load_png(write("copy.png", xclip_out("image/png")), png));
  const float px = float(png.width) / scene.width;  // the bitmap's pixels to a scene unit
  ASSERT_EQ(run_command("rsvg-convert -b white -z " + std::to_string(px) + " -o '" + work.file("svg.png") + "' '" +
                        write("copy.svg", xclip_out("image/svg+xml")) + "'").status, 0);
  ASSERT_TRUE(qt::load_png(work.file("svg.png"), svg));
  const std::optional<std::string> metafile = quorvane::clipboard_store_get("CF_ENHMETAFILE");
  ASSERT_TRUE(metafile);
  ASSERT_EQ(qt::office_draws_emf(write("copy.emf", *metafile), int(std::lround(96 * px)), work.file("emf.png")), "");
  ASSERT_TRUE(qt::load_png(work.file("emf.png"), emf));

  const std::vector<qt::RunInk> from_png = qt::text_run_ink(png, scene, px);
  ASSERT_EQ(from_png.size(), 4u + 4u + 4u + 5u);
  for (const qt::RunInk& r : from_png) ASSERT_FALSE(r.box.empty()) << r.text;
  EXPECT_EQ(qt::runs_off(from_png, qt::text_run_ink(svg, scene, px), 6, "SVG"), "");
  EXPECT_EQ(qt::runs_off(from_png, qt::text_run_ink(emf, scene, px), 3, "EMF"), "");
}

TEST_F(DesktopClipboard, ALargeCopyArrivesWholeInPieces) {
  QV_NEED_ORACLE(have_python_module("rdkit"), "RDKit");
  // A chain of 2,000 carbons drawn in rows.
  quorvane::MoleculeGraph g;
  for (int i = 0; i < 2000; ++i) {
    const int row = i / 50, col = row % 2 ? 49 - i % 50 : i % 50;
    const int32_t a = g.add_atom(6);
    g.atoms[size_t(a)].x = float(col) * 0.866f;
    g.atoms[size_t(a)].y = float(row) * 1.5f + (col % 2 ? 0.5f : 0.0f);
    if (i > 0) g.add_bond(a - 1, a);
  }
  quorvane::load_graph_into_editor(app->editor, std::move(g));
  frames(2);
  cmd_copy(*app);
  ASSERT_EQ(app->status_text.rfind("copied 2000 atoms", 0), 0u) << app->status_text;

  std::set<std::string> in_pieces;
  for (const quorvane::DesktopTarget& t :
       quorvane::desktop_targets_of(quorvane::clipboard_store_entries(), quorvane::clipboard_store_desktop_forms())) {
    const std::string read = xclip_out(t.name);
    EXPECT_TRUE(read == t.bytes) << t.name << ": " << read.size() << " of " << t.bytes.size() << " bytes";
    if (t.bytes.size() > quorvane::x11::kLargestWholeForm) in_pieces.insert(t.name);
  }
  // These went by INCR, many pieces each.
  for (const char* t : {"image/png", "image/svg+xml", "chemical/x-cdxml", "chemical/x-mdl-molfile",
                        "application/x-quorvane"})
    EXPECT_EQ(in_pieces.count(t), 1u) << t;
  const std::string mol = write("large.mol", xclip_out("chemical/x-mdl-molfile"));
  const std::string read = run_python(kRdkitMolfileScript, "'" + mol + "'").output;
  EXPECT_EQ(read.substr(read.find(' ') + 1), "2000\n");
}

TEST_F(DesktopClipboard, AMolfileFromAnotherProgramPastesWithItsDrawing) {
  QV_NEED_ORACLE(have_python_module("rdkit"), "RDKit");
  const std::string path = work.file("rdkit.mol");
  ASSERT_EQ(run_python("import sys\nfrom rdkit import Chem\nfrom rdkit.Chem import AllChem\n"
                       "m = Chem.MolFromSmiles('CC(=O)Nc1ccc(O)cc1')\nAllChem.Compute2DCoords(m)\n"
                       "open(sys.argv[1], 'w').write(Chem.MolToMolBlock(m))",
                       "'" + path + "'")
                .status,
            0);
  // The atoms' x and y as the file has them (V2000 atom lines after the counts line).
  std::vector<std::pair<double, double>> drawn;
  {
    std::istringstream in(file_bytes(path));
    std::string line;
    for (int i = 0; i < 4; ++i) std::getline(in, line);
    for (int i = 0; i < 11 && std::getline(in, line); ++i) drawn.push_back({std::stod(line.substr(0, 10)),
                                                                             std::stod(line.substr(10, 10))});
  }
  ASSERT_EQ(drawn.size(), 11u);
  ASSERT_TRUE(xclip_in("chemical/x-mdl-molfile", path, "chemical/x-mdl-molfile"));
  frames(90);
  const int32_t start_atoms = app->editor.graph.live_atom_count;  // the start-up benzene
  int x = 0, y = 0;
  pointer_to_free_spot(x, y);
  const qvtest::RgbPicture before = qvtest::capture_window(session, work.file("before_molfile.png"));
  keys("ctrl+v");
  EXPECT_EQ(app->status_text, "pasted structure (1 molecule)");

  // The frames fold the pasted structure into the working one, after the
  // benzene's atoms: they stand as the file drew them (y grows downwards on the
  // sheet), up to scale and place.
  const quorvane::MoleculeGraph& g = app->editor.graph;
  ASSERT_EQ(g.live_atom_count, start_atoms + 11);
  auto normalised = [](std::vector<std::pair<double, double>> p) {
    double cx = 0, cy = 0, r = 0;
    for (auto& [px, py] : p) cx += px / double(p.size()), cy += py / double(p.size());
    for (auto& [px, py] : p) r += (px - cx) * (px - cx) + (py - cy) * (py - cy);
    r = std::sqrt(r / double(p.size()));
    for (auto& [px, py] : p) px = (px - cx) / r, py = (py - cy) / r;
    return p;
  };
  std::vector<std::pair<double, double>> placed;
  for (int32_t a : g.atom_slots())
    if (a >= start_atoms) placed.push_back({g.atoms[size_t(a)].x, -g.atoms[size_t(a)].y});
  ASSERT_EQ(placed.size(), 11u);
  // The fold may renumber the atoms: every drawn position has its atom.
  const auto want = normalised(drawn), got = normalised(placed);
  for (size_t i = 0; i < want.size(); ++i) {
    double nearest = 1e9;
    for (const auto& [gx, gy] : got) nearest = std::min(nearest, std::hypot(gx - want[i].first, gy - want[i].second));
    EXPECT_LT(nearest, 1e-3) << "atom " << i + 1 << " of the file";
  }
  // Drawn at the pointer, where the page was blank.
  const qvtest::RgbPicture after = qvtest::capture_window(session, work.file("after_molfile.png"));
  EXPECT_TRUE(before.blank(x - 40, y - 40, x + 40, y + 40));
  EXPECT_GT(after.dark_in(x - 80, y - 80, x + 80, y + 80), 80);
}

// A list of 32-bit names is read to its end and no further: reading past it took
// whatever followed in memory for more names (a text form among them now and then).
TEST_F(DesktopClipboard, AnOfferIsReadAsTheOwnerListsIt) {
  const std::string png = qvtest::write_png(work.file("red.png"), 4, 4, [](int, int, uint8_t* p) {
    p[0] = 220, p[1] = 20, p[2] = 20, p[3] = 255;
  });
  ASSERT_TRUE(xclip_in("image/png", png, "PNG"));
  const std::unique_ptr<quorvane::x11::SelectionReader> reader = quorvane::x11::SelectionReader::open();
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->offered(), (std::vector<std::string>{"TARGETS", "image/png"}));
  EXPECT_EQ(quorvane::desktop_clipboard().plain_text(), "");
}

TEST_F(DesktopClipboard, PicturesFromAnotherProgramPasteAsImages) {
  // A red PNG of 120 x 80 pixels.
  const std::string png = qvtest::write_png(work.file("red.png"), 120, 80, [](int, int, uint8_t* p) {
    p[0] = 220, p[1] = 20, p[2] = 20, p[3] = 255;
  });
  ASSERT_TRUE(xclip_in("image/png", png, "PNG"));
  frames(90);
  int x = 0, y = 0;
  pointer_to_free_spot(x, y);
  keys("ctrl+v");
  EXPECT_EQ(app->status_text, "pasted picture (120 x 80 px)");
  const quorvane::PlacedImage* image = nullptr;
  for (const quorvane::SheetObject& o : app->document.current_sheet()->objects)
    if (const auto* i = o.get_if<quorvane::PlacedImage>()) image = i;
  ASSERT_NE(image, nullptr);
  const std::string bytes = file_bytes(png);
  EXPECT_TRUE(image->data == std::vector<uint8_t>(bytes.begin(), bytes.end()));
  const qvtest::RgbPicture shot = qvtest::capture_window(session, work.file("after_png.png"));
  int red = 0;
  for (int py = y - 10; py < y + 10; ++py)
    for (int px = x - 10; px < x + 10; ++px) red += shot.at(px, py)[0] > 180 && shot.at(px, py)[1] < 80;
  EXPECT_EQ(red, 400);

  // An SVG picture (a blue disc) becomes a picture too, drawn at its own size.
  const std::string svg = write("disc.svg",
                                "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60'>"
                                "<circle cx='50' cy='30' r='28' fill='#1040e0'/></svg>");
  ASSERT_TRUE(xclip_in("image/svg+xml", svg, "image/svg+xml"));
  const int sx = x - 150, sy = y;
  ASSERT_TRUE(qvtest::move_pointer(session, sx, sy));
  keys("ctrl+v");
  EXPECT_EQ(app->status_text, "pasted picture (100 x 60 px)");
  const qvtest::RgbPicture both = qvtest::capture_window(session, work.file("after_svg.png"));
  int blue = 0;
  for (int py = sy - 5; py < sy + 5; ++py)
    for (int px = sx - 5; px < sx + 5; ++px) blue += both.at(px, py)[2] > 180 && both.at(px, py)[0] < 80;
  EXPECT_EQ(blue, 100);
}

TEST_F(DesktopClipboard, ACopyOutlivesTheProgramInTheClipboardManager) {
  qvtest::FakeClipboardManager manager(true);
  ASSERT_TRUE(manager.running());
  draw(kCaffeine);
  keys("ctrl+c");
  const std::string text = app->internal_clipboard.text;
  const std::optional<std::string> molfile = quorvane::clipboard_store_get("chemical/x-mdl-molfile");
  ASSERT_TRUE(molfile);
  session.finish();
  app = nullptr;
  EXPECT_TRUE(manager.confirmed());
  std::map<std::string, std::string> saved = manager.saved();
  EXPECT_EQ(saved["chemical/x-mdl-molfile"], *molfile);
  EXPECT_EQ(saved["UTF8_STRING"], text);
  EXPECT_EQ(saved.count("image/png"), 1u);
  // The program is gone; its copy is still on the desktop.
  EXPECT_EQ(xclip_out("chemical/x-mdl-molfile"), *molfile);
}

TEST_F(DesktopClipboard, AManagerThatNeverAnswersDoesNotHoldUpTheWayOut) {
  qvtest::FakeClipboardManager manager(false);
  ASSERT_TRUE(manager.running());
  cmd_copy(*app);
  const auto start = std::chrono::steady_clock::now();
  session.finish();
  app = nullptr;
  EXPECT_FALSE(manager.confirmed());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(DesktopClipboard, WithoutAnXDisplayOnlyTheTextGoesOutAndTheProgramSaysSo) {
  quorvane::finish_desktop_clipboard();
  {
    // The clipboard finds no display of its own; the window keeps its connection.
    qvtest::ScopedEnv no_display{"DISPLAY", ""};
    EXPECT_EQ(quorvane::start_desktop_clipboard(),
              "no X display: copies keep their pictures and structures inside the program");
    cmd_copy(*app);
  }
  // The window library carries the text (answering in the frames); no other form.
  EXPECT_EQ(run_while_serving("timeout 20 xclip -selection clipboard -o"), app->internal_clipboard.text);
  EXPECT_EQ(run_while_serving("timeout 20 xclip -selection clipboard -t image/png -o 2>/dev/null"), "");
  EXPECT_TRUE(quorvane::clipboard_store_get("PNG"));  // kept inside the program
  EXPECT_FALSE(quorvane::clipboard_store_get("chemical/x-mdl-molfile"));
  // The next use reaches the display again.
  quorvane::finish_desktop_clipboard();
  EXPECT_EQ(quorvane::start_desktop_clipboard(), "");
}
