/*
 * Checks how a font face is chosen by pixel size and style, how families enter the registry, how
 * requested families are loaded, and that the threaded atlas builder draws like ImGui's own.
 * Fixture tests get a fresh ImGui context, a scratch working folder and a scratch program folder
 * into which they link font files. The usual path is to build the atlas, ask for a family, which
 * raises font_rebuild_requested, then call load_requested_fonts as the next frame start would, and
 * ask again. Registry, ladders, flag and system folder list are global, so the fixture resets
 * between tests. Expected paths need the DejaVu and Liberation fonts installed.
 */
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "depict/font_alias_table.h"
#include "app/font_atlas.h"
#include "app/font_atlas_builder.h"
#include "app/font_registry.h"
#include "app_test_support.h"

namespace fs = std::filesystem;
using qvtest::ScratchFolder;

namespace {

// A user-interface context of its own, so that each test builds a fresh atlas.
class FontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx_ = ImGui::CreateContext();
    quorvane::reset_font_registry();
    // A request left over from an earlier test would fail the checks that expect no request yet.
    quorvane::font_rebuild_requested = false;
    cwd_ = fs::current_path();
    fs::current_path(work.path());  // no "fonts/" in the working folder
  }
  void TearDown() override {
    // Members such as work are destroyed only after TearDown, so the process has left that folder
    // by then.
    fs::current_path(cwd_);
    // Some tests hand in the address of a vector local to their body, which is gone by now, so
    // null replaces it before the registry is reset.
    quorvane::set_system_font_folders(nullptr);
    quorvane::reset_font_registry();
    // The context owns the atlas and so the fonts that the ladders point to; it goes last.
    ImGui::DestroyContext(ctx_);
  }
  ScratchFolder exe, work;
  // Members are constructed in order of declaration and destroyed in reverse, so exe must stand
  // before scoped, which takes its path.
  qvtest::ScopedExeFolder scoped{exe.path()};

 private:
  ImGuiContext* ctx_ = nullptr;
  fs::path cwd_;
};

const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Puts a symbolic link called name into the program's font folder. The name may differ from the
// target's, which lets a test tell lookup by file name (arial.ttf) from the family name read out
// of the file (DejaVu Sans). It throws if the name is already taken, and does not check that the
// target exists.
void link_font(const ScratchFolder& exe, const std::string& target, const std::string& name) {
  fs::create_directories(exe.file("data/fonts"));
  fs::create_symlink(target, exe.file("data/fonts/" + name));
}

// Compares face pointers, so equal means sharing the very same ImFont objects, not fonts that look
// alike. Entries past count are ignored, and two empty ladders are equal.
bool same_ladder(const FaceLadder& a, const FaceLadder& b) {
  if (a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i)
    if (a.faces[i] != b.faces[i] || a.sizes[i] != b.sizes[i]) return false;
  return true;
}

}  // namespace

// The choice flips at the geometric mean of the two sizes, sqrt(12 * 24) = 16.97, which 16 and 17
// straddle. Zero and negative sizes have no logarithm and must still give the smallest face.
TEST(FaceLadder, NearestFaceOfTwelveAndTwentyFour) {
  ImFont f12, f24;
  FaceLadder ladder;
  ladder.faces[0] = &f12, ladder.sizes[0] = 12;
  ladder.faces[1] = &f24, ladder.sizes[1] = 24;
  ladder.count = 2;
  // |ln(12/16)| = 0.288 < |ln(24/16)| = 0.405; |ln(12/17)| = 0.348 > |ln(24/17)| = 0.345.
  const std::pair<float, ImFont*> cases[] = {{16, &f12}, {17, &f24}, {0, &f12}, {-4, &f12}, {100, &f24}};
  for (const auto& [px, face] : cases) EXPECT_EQ(ladder.nearest_face(px), face) << px;
}

TEST(FaceLadder, NearestFaceByRatioAndStyleFallbacks) {
  ImFont f8, f16, f32;
  FaceLadder ladder;
  FaceLadder two;
  two.faces[0] = &f8, two.sizes[0] = 8;
  two.faces[1] = &f32, two.sizes[1] = 32;
  two.count = 2;
  // 16 / 8 and 32 / 16 are both 2, so both distances are ln 2 = 0.693.
  EXPECT_EQ(two.nearest_face(16), &f8);  // equally near by ratio: the first wins
  ladder.faces[0] = &f8, ladder.sizes[0] = 8;
  ladder.faces[1] = &f16, ladder.sizes[1] = 16;
  ladder.faces[2] = &f32, ladder.sizes[2] = 32;
  ladder.count = 3;
  // Just above the flip point sqrt(8 * 16) = 11.31, so 16 wins although 8 is nearer by plain
  // difference (3.5 against 4.5).
  EXPECT_EQ(ladder.nearest_face(11.5f), &f16);
  EXPECT_EQ(ladder.nearest_face(0.01f), &f8);
  EXPECT_EQ(ladder.nearest_face(500), &f32);

  // A block holds the four styles of a family, indexed by bits: 1 is bold, 2 is italic. An empty
  // ladder sends the lookup on: bold italic tries bold, then italic, then regular. The ladders are
  // filled one at a time below to show each step.
  FaceLadder block[4];
  block[0] = ladder;
  EXPECT_EQ(FaceLadder::face_for_style(block, 3), &block[0]);
  block[2] = ladder;
  EXPECT_EQ(FaceLadder::face_for_style(block, 3),
            &block[2]);  // bold italic -> italic when only it holds faces
  EXPECT_EQ(FaceLadder::face_for_style(block, 1), &block[0]);
  block[1] = ladder;
  EXPECT_EQ(FaceLadder::face_for_style(block, 3), &block[1]);
  block[3] = ladder;
  EXPECT_EQ(FaceLadder::face_for_style(block, 3), &block[3]);
  EXPECT_EQ(FaceLadder::face_for_style(block, 0), &block[0]);
}

TEST_F(FontsTest, WithoutAnyFontFileTheDefaultFaceServesEveryLadder) {
  // An empty list leaves no system folder to search, and the scratch folders hold no fonts either.
  const std::vector<std::string> none;
  quorvane::set_system_font_folders(&none);
  quorvane::build_font_atlas(1.5f);
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  ASSERT_EQ(atlas->Fonts.Size, 1);  // the built-in default font
  EXPECT_EQ(quorvane::ui_label_ladder.count, 1);
  EXPECT_EQ(quorvane::ui_label_ladder.faces[0], atlas->Fonts[0]);
  // 24 pixels at scale 1.5 correspond to 16 at scale 1.
  EXPECT_FLOAT_EQ(quorvane::ui_label_ladder.sizes[0], 24.0f);
  EXPECT_TRUE(same_ladder(quorvane::ui_italic_ladder, quorvane::ui_label_ladder));
  const auto& blocks = quorvane::family_style_blocks();
  // The blocks lie in one flat array, style s of family f at f * 4 + s. Built-in families 1 to 4
  // must mirror family 0 style by style, its empty styles included.
  for (int f = 1; f <= 4; ++f)
    for (int s = 0; s < 4; ++s)
      EXPECT_TRUE(same_ladder(blocks[size_t(f * 4 + s)], blocks[size_t(s)])) << f << "/" << s;
  EXPECT_TRUE(blocks[1].empty());  // Sans bold found nothing
  EXPECT_EQ(quorvane::font_family_count(), 5);
}

TEST_F(FontsTest, WindowsFacesLoadTheirFreeSubstitutesAndTheProgramFolderWins) {
  EXPECT_EQ(quorvane::find_font_path("arial.ttf"),
            "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  // A failed lookup gives an empty string, not the bare name.
  EXPECT_EQ(quorvane::find_font_path("no-such-face.ttf"), "");
  // The same name is looked up again once the link exists, so the earlier answer must not stick.
  link_font(exe, kDejaVu + "DejaVuSans.ttf", "arial.ttf");
  EXPECT_EQ(quorvane::find_font_path("arial.ttf"), exe.path() + "/data/fonts/arial.ttf");

  quorvane::build_font_atlas(1.0f);
  ASSERT_EQ(quorvane::ui_label_ladder.count, 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_FLOAT_EQ(quorvane::ui_label_ladder.sizes[i], quorvane::kFineSizes[i]);
  EXPECT_EQ(quorvane::ui_italic_ladder.count, 8);
  const auto& reg = quorvane::font_registry();
  EXPECT_EQ(reg[3].regular_file, exe.path() + "/data/fonts/arial.ttf");
  EXPECT_EQ(reg[2].regular_file,
            "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf");
  EXPECT_TRUE(reg[0].regular_file.empty());
  quorvane::font_family_face(2);  // the Mono styles load once asked for
  // Asking for a family only records the wish; this call does the loading, so the block is checked
  // after it.
  EXPECT_TRUE(quorvane::load_requested_fonts(1.0f));
  const auto& blocks = quorvane::family_style_blocks();
  EXPECT_EQ(blocks[2 * 4 + 1].count, 3);  // Mono bold, coarse sizes
  EXPECT_FLOAT_EQ(blocks[2 * 4 + 1].sizes[2], 96.0f);
  // The link is a font file of the program: its family is discovered under its own name.
  EXPECT_EQ(quorvane::find_family_by_name("DejaVu Sans"), 5);
  // Faces were added in two rounds, and the atlas must still build with all of them.
  EXPECT_TRUE(ImGui::GetIO().Fonts->Build());
}

TEST_F(FontsTest, FamilyNamesAndAliases) {
  // This lookup always yields a usable index: it trims blanks, ignores case and follows aliases.
  // An empty name gives 0 but an unknown one gives 3, whereas find_family_by_name below reports a
  // miss as -1.
  EXPECT_EQ(quorvane::font_family_index("  Times New Roman\t"), 1);
  EXPECT_EQ(quorvane::font_family_index("Helvetica"), 3);
  EXPECT_EQ(quorvane::font_family_index(""), 0);
  EXPECT_EQ(quorvane::font_family_index("Aptos"), 0);  // how page scenes name the Sans family's texts
  EXPECT_EQ(quorvane::font_family_index("Verdana"), 4);
  EXPECT_EQ(quorvane::font_family_index("COURIER"), 2);
  EXPECT_EQ(quorvane::font_family_index("No Such Family"), 3);
  EXPECT_EQ(quorvane::find_family_by_name(" Verdana"), -1);  // no trimming there
  // Indices outside the registry, on either side, are named like family 0.
  EXPECT_EQ(quorvane::font_family_name(-3), "Sans");
  EXPECT_EQ(quorvane::font_family_name(99), "Sans");
  EXPECT_EQ(quorvane::trim_blanks(" \t "), "");
  // The last two bytes are one UTF-8 letter. Only ASCII letters are lowered, so multi-byte
  // sequences stay whole.
  EXPECT_EQ(quorvane::to_lower_ascii("AbC-\xC3\x84"), "abc-\xC3\x84");
}

TEST_F(FontsTest, LabelLaddersAreRequestedAndLoadedAtTheNextFrameStart) {
  quorvane::build_font_atlas(1.0f);
  const auto& blocks = quorvane::family_style_blocks();
  // Family 0 and indices out of range use the shared label ladder and must not raise a request, as
  // checked below.
  EXPECT_EQ(quorvane::label_face_for_family(0), &quorvane::ui_label_ladder);
  EXPECT_EQ(quorvane::label_face_for_family(-1), &quorvane::ui_label_ladder);
  EXPECT_EQ(quorvane::label_face_for_family(quorvane::font_family_count()),
            &quorvane::ui_label_ladder);
  EXPECT_FALSE(quorvane::font_rebuild_requested);

  EXPECT_EQ(quorvane::label_face_for_family(2),
            &blocks[2 * 4]);  // the Mono regular style ladder for now
  EXPECT_TRUE(quorvane::font_rebuild_requested);
  EXPECT_TRUE(quorvane::load_requested_fonts(1.0f));
  // The ladder has to be fetched again: the pointer returned before the load was to the style
  // ladder, which has the coarse sizes rather than the eight fine ones.
  const FaceLadder* ladder = quorvane::label_face_for_family(2);
  ASSERT_EQ(ladder->count, 8);
  EXPECT_NE(ladder, &blocks[2 * 4]);
  EXPECT_FALSE(quorvane::font_registry()[0].label_requested);
}

TEST_F(FontsTest, DiscoveredFamiliesFillStyleSlotsAndLoadWhenAskedFor) {
  link_font(exe, kDejaVu + "DejaVuSansMono-BoldOblique.ttf", "mono-bi.ttf");
  link_font(exe, kDejaVu + "DejaVuSans-ExtraLight.ttf", "light.ttf");
  link_font(exe, kDejaVu + "DejaVuSansCondensed-Oblique.ttf", "cond-i.otf");
  // A file that cannot be parsed must add no family; the count of 8 below depends on it.
  exe.write("data/fonts/broken.ttf", "not a font");
  quorvane::build_font_atlas(1.0f);

  const int mono = quorvane::find_family_by_name("DejaVu Sans Mono");
  ASSERT_GE(mono, 5);
  const quorvane::FontFamily& m = quorvane::font_registry()[size_t(mono)];
  // The file calls its slant Oblique, which counts as italic.
  EXPECT_EQ(m.bold_italic_file, exe.path() + "/data/fonts/mono-bi.ttf");
  EXPECT_EQ(m.regular_file,
            m.bold_italic_file);  // only a bold italic file: it is the regular one too
  EXPECT_TRUE(m.italic_file.empty());
  // Style words other than the weight and slant ones stay in the family's key.
  EXPECT_GE(quorvane::find_family_by_name("DejaVu Sans Light ExtraLight"), 5);
  const int condensed = quorvane::find_family_by_name("DejaVu Sans Condensed");
  ASSERT_GE(condensed, 5);
  const quorvane::FontFamily& c = quorvane::font_registry()[size_t(condensed)];
  EXPECT_EQ(c.regular_file, c.italic_file);  // found only as an italic file
  // Five built-in families plus the three readable links.
  EXPECT_EQ(quorvane::font_family_count(), 8);

  const auto& blocks = quorvane::family_style_blocks();
  EXPECT_EQ(quorvane::font_family_face(mono), &blocks[0]);  // family 0 until the next frame start
  EXPECT_TRUE(quorvane::font_rebuild_requested);
  EXPECT_TRUE(quorvane::load_requested_fonts(1.0f));
  const FaceLadder* block = quorvane::font_family_face(mono);
  EXPECT_EQ(block, &quorvane::family_style_blocks()[size_t(mono) * 4]);
  EXPECT_EQ(block[0].count, 3);
  EXPECT_EQ(block[3].count, 3);
  // The lone bold italic file fills slots 0 and 3 only; the italic slot stays empty and is left to
  // the style fallback.
  EXPECT_TRUE(block[2].empty());
}

TEST_F(FontsTest, StyledRunsPickTheirFamilyAndStyle) {
  quorvane::build_font_atlas(1.0f);
  quorvane::font_family_face(1);  // Serif and Mono load once asked for
  quorvane::font_family_face(2);
  quorvane::load_requested_fonts(1.0f);
  // Fetched after the load, since before it the call would return the block of family 0.
  const FaceLadder* serif = quorvane::font_family_face(1);
  quorvane::ChemRun plain;
  plain.text = "O";
  // A run that sets nothing keeps the fallback, whatever the style bits ask for.
  EXPECT_EQ(quorvane::styled_run_face(&quorvane::ui_label_ladder, plain, 1, 1, 20),
            quorvane::ui_label_ladder.nearest_face(20));
  quorvane::ChemRun bold = plain;
  bold.bold = 1;
  // The third argument is the text's style bits and the fourth its family. Style 0 with the run's
  // bold added gives 1, in family 1, hence serif[1].
  EXPECT_EQ(quorvane::styled_run_face(&quorvane::ui_label_ladder, bold, 0, 1, 40),
            serif[1].nearest_face(40));
  quorvane::ChemRun named = plain;
  named.family = "mono";
  named.italic = 0;
  const FaceLadder* mono = quorvane::font_family_face(2);
  // The text is italic (2) in family 1. The run's name replaces the family and its italic = 0
  // clears the slant, so a field set to 0 differs from one left unset.
  EXPECT_EQ(quorvane::styled_run_face(&quorvane::ui_label_ladder, named, 2, 1, 16),
            mono[0].nearest_face(16));
}

TEST_F(FontsTest, BuiltInFamiliesShowTheSansStylesUntilTheirOwnLoad) {
  quorvane::build_font_atlas(1.0f);
  const auto& blocks = quorvane::family_style_blocks();
  const auto& reg = quorvane::font_registry();
  for (int f = 1; f <= 4; ++f) {
    EXPECT_FALSE(reg[size_t(f)].faces_loaded) << f;
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(same_ladder(blocks[size_t(f * 4 + s)], blocks[size_t(s)]));
  }
  EXPECT_EQ(quorvane::font_family_face(3), &blocks[0]);  // Arial: the Sans styles this frame
  EXPECT_TRUE(quorvane::font_rebuild_requested);
  EXPECT_TRUE(quorvane::load_requested_fonts(1.0f));
  const FaceLadder* arial = quorvane::font_family_face(3);
  ASSERT_EQ(arial, &quorvane::family_style_blocks()[3 * 4]);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(arial[s].count, 3) << s;
    // Differing face pointers show that the family now has its own fonts instead of copies of the
    // Sans ladders.
    EXPECT_NE(arial[s].faces[0], blocks[size_t(s)].faces[0]) << s;
  }
  EXPECT_FALSE(reg[1].faces_loaded);  // Serif was not asked for
  // The request was used up by the first load, so a second call has nothing to do and says so.
  EXPECT_FALSE(quorvane::load_requested_fonts(1.0f));

  // A built-in family none of whose files exists keeps the copies without a request.
  quorvane::reset_font_registry();
  quorvane::font_rebuild_requested = false;  // cleared by the frame start
  // Drops the fonts of the first build so that the second starts from an empty atlas; the face
  // pointers read above are dead from here on.
  ImGui::GetIO().Fonts->Clear();
  const std::vector<std::string> none;
  quorvane::set_system_font_folders(&none);
  quorvane::build_font_atlas(1.0f);
  quorvane::font_family_face(1);
  EXPECT_FALSE(quorvane::font_rebuild_requested);
}

// The threaded builder packs the glyphs its own way; each glyph has the library's
// metrics and bitmap, wherever it sits in the texture.
TEST_F(FontsTest, TheThreadedBuilderDrawsTheSameGlyphsAsTheLibrarysOwn) {
  // Both atlases are filled by the same code, so any difference found later comes from the
  // builder.
  auto fill = [](ImFontAtlas& atlas) {
    atlas.TexGlyphPadding = 2;
    // Rounding the height up to a power of two would hide how tightly each builder packs.
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    // Pairs of inclusive bounds ended by 0; the arrow is a range of one. ImGui keeps only the
    // pointer until the atlas is built, so the array must be static to outlive this lambda.
    static const ImWchar ranges[] = {0x20, 0xFF, 0x391, 0x3C9, 0x2192, 0x2192, 0};
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSansMono-BoldOblique.ttf", "DejaVuSerif.ttf"})
      for (float px : {11.0f, 40.0f}) {
        ImFontConfig cfg;
        cfg.OversampleH = px <= 22 ? 3 : 1;
        cfg.OversampleV = 1;
        atlas.AddFontFromFileTTF((kDejaVu + file).c_str(), px, &cfg, ranges);
      }
  };
  ImFontAtlas reference, threaded;
  fill(reference);
  fill(threaded);
  threaded.FontBuilderIO = quorvane::parallel_font_builder();
  ASSERT_TRUE(reference.Build());
  ASSERT_TRUE(threaded.Build());
  ASSERT_EQ(threaded.TexWidth, reference.TexWidth);
  // Packed about as tightly.
  EXPECT_LE(threaded.TexHeight, reference.TexHeight * 11 / 10);
  // The bitmap of a glyph: its texture rectangle's pixels, row by row.
  auto bitmap = [](const ImFontAtlas& atlas, const ImFontGlyph& g) {
    // The product may land just below a whole number, where truncation would lose a column, so it
    // is rounded. The size is returned with the pixels because a 2 by 6 and a 3 by 4 glyph both
    // have 12 bytes.
    const int x0 = int(std::lround(g.U0 * float(atlas.TexWidth)));
    const int x1 = int(std::lround(g.U1 * float(atlas.TexWidth)));
    const int y0 = int(std::lround(g.V0 * float(atlas.TexHeight)));
    const int y1 = int(std::lround(g.V1 * float(atlas.TexHeight)));
    std::vector<unsigned char> px;
    for (int y = y0; y < y1; ++y)
      px.insert(px.end(), atlas.TexPixelsAlpha8 + size_t(y) * size_t(atlas.TexWidth) + size_t(x0),
                atlas.TexPixelsAlpha8 + size_t(y) * size_t(atlas.TexWidth) + size_t(x1));
    return std::make_pair(std::make_pair(x1 - x0, y1 - y0), px);
  };
  int inked = 0;
  for (int f = 0; f < reference.Fonts.Size; ++f) {
    const ImFont* a = reference.Fonts[f];
    const ImFont* b = threaded.Fonts[f];
    // Fatal, because the loop below indexes both glyph lists with the same i.
    ASSERT_EQ(a->Glyphs.Size, b->Glyphs.Size);
    EXPECT_EQ(a->Ascent, b->Ascent);
    for (int i = 0; i < a->Glyphs.Size; ++i) {
      const ImFontGlyph& ga = a->Glyphs[i];
      const ImFontGlyph& gb = b->Glyphs[i];
      SCOPED_TRACE(testing::Message() << "font " << f << " glyph " << ga.Codepoint);
      ASSERT_EQ(ga.Codepoint, gb.Codepoint);
      EXPECT_EQ(ga.AdvanceX, gb.AdvanceX);
      EXPECT_EQ(ga.X0, gb.X0);
      EXPECT_EQ(ga.Y0, gb.Y0);
      EXPECT_EQ(ga.X1, gb.X1);
      EXPECT_EQ(ga.Y1, gb.Y1);
      const auto pa = bitmap(reference, ga);
      EXPECT_EQ(pa, bitmap(threaded, gb));
      inked += std::count_if(pa.second.begin(), pa.second.end(), [](unsigned char c) { return c > 128; }) > 0;
    }
  }
  // Blank bitmaps would compare equal too, so enough glyphs must hold at least one dark pixel.
  EXPECT_GT(inked, 500);
}
