#include "gui/canvas/long_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "app/font_registry.h"
#include "gui/canvas/rich_label.h"
#include "gui/canvas/text_display.h"
#include "support/imgui_harness.h"

using namespace quorvane;

namespace {

// A line of mixed widths, longer than a text that is drawn whole.
std::string long_line(size_t bytes) {
  static const std::string piece = "Quorvane draws iW-\xC3\xA9 H2O ";
  std::string s;
  while (s.size() < bytes) s += piece;
  return s;
}

std::vector<ImDrawVert> vertices_since(ImDrawList* list, int first) {
  return std::vector<ImDrawVert>(list->VtxBuffer.Data + first, list->VtxBuffer.Data + list->VtxBuffer.Size);
}

}  // namespace

// A long line cut to the clip draws exactly the glyphs the whole line draws there,
// wherever it starts: left of the clip (found through the checkpoints), inside it,
// or to its right (nothing).
TEST(LongText, ACutLineDrawsTheGlyphsTheWholeLineDraws) {
  qvtest::ImGuiHarness ui;
  const std::string text = long_line(3 * kLongTextBytes);
  ui.frame([&] {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    ImFont* face = ui.font();
    const float px = 13;
    const float whole = face->CalcTextSizeA(px, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
    list->PushClipRect(ImVec2(200, 0), ImVec2(600, 400));
    for (float x : {-whole / 2, -whole + 250.0f, 300.0f, 180.0f, 650.0f}) {
      SCOPED_TRACE(x);
      const int a = list->VtxBuffer.Size;
      list->AddText(face, px, ImVec2(x, 50), IM_COL32_WHITE, text.data(), text.data() + text.size());
      const std::vector<ImDrawVert> expected = vertices_since(list, a);
      const int b = list->VtxBuffer.Size;
      add_clipped_text(list, face, px, ImVec2(x, 50), IM_COL32_WHITE, text);
      const std::vector<ImDrawVert> cut = vertices_since(list, b);
      ASSERT_EQ(cut.size(), expected.size());
      for (size_t i = 0; i < cut.size(); ++i) {
        EXPECT_NEAR(cut[i].pos.x, expected[i].pos.x, 0.05f) << i;
        EXPECT_EQ(cut[i].pos.y, expected[i].pos.y) << i;
        EXPECT_EQ(cut[i].uv.x, expected[i].uv.x) << i;
      }
      EXPECT_EQ(cut.empty(), x > 600);
    }
    list->PopClipRect();
  });
}

// Kept measurements and runs are found by the text's content, not where it is
// stored: an edited copy of the same length is measured again.
TEST(LongText, KeptSizesAndRunsFollowTheContent) {
  qvtest::ImGuiHarness ui;
  ui.frame([&] {
    ImFont* face = ui.font();
    std::string text = long_line(kLongTextBytes + 100);
    auto direct = [&](const std::string& t, float px = 14) {
      return face->CalcTextSizeA(px, FLT_MAX, 0, t.data(), t.data() + t.size()).x;
    };
    EXPECT_EQ(kept_text_size(face, 14, text).x, direct(text));
    EXPECT_EQ(kept_text_size(face, 14, text).x, direct(text));  // kept
    EXPECT_EQ(kept_text_size(face, 20, text).x, direct(text, 20));
    const size_t kept = kept_text_count();
    // Edited where it stands, two characters becoming one of two bytes: the same
    // storage and length, another width.
    const float before = direct(text);
    std::string& edited = text;
    const char* storage = edited.data();
    edited.replace(edited.size() / 2, 2, "\xC3\xA9");
    ASSERT_EQ(edited.data(), storage);
    EXPECT_EQ(kept_text_size(face, 14, edited).x, direct(edited));
    EXPECT_NE(direct(edited), before);
    EXPECT_EQ(kept_text_count(), kept + 1);
    const TextRuns runs(edited, true);
    EXPECT_EQ(runs.runs().size(), styled_text_runs(edited, true).size());
    EXPECT_EQ(runs.line_count(), 1u);
    // The measure of a rich text goes through them and agrees with the short path's sum.
    float sum = 0;
    for (const ChemRun& r : runs.runs())
      sum += face_text_size(styled_run_face(nullptr, r, 0, 0, script_font_size(14, r.script) * r.size),
                            script_font_size(14, r.script) * r.size, r.text.c_str())
                 .x;
    EXPECT_FLOAT_EQ(measure_rich_text(nullptr, 14, edited.c_str(), true, 0, 0).x, sum);
  });
}

// A kept text of many lines keeps where its lines start and cuts a line out when
// asked for: the same runs as splitting the whole text, for plain and chemical
// texts and for styles running across lines.
TEST(LongText, KeptLinesAreTheLinesOfTheWholeText) {
  qvtest::ImGuiHarness ui;
  for (const char* piece : {"W\n", "CH3 x\n\n", "\\b{a\nb}c^2\n", "Fe3+"}) {
    std::string text;
    while (text.size() < 2 * kLongTextBytes) text += piece;
    for (bool chem : {true, false}) {
      SCOPED_TRACE(std::string(piece) + (chem ? " chemical" : " plain"));
      const std::vector<std::vector<ChemRun>> whole = split_runs_into_lines(styled_text_runs(text, chem));
      const TextRuns kept(text, chem);
      ASSERT_EQ(kept.line_count(), whole.size());
      for (size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(kept.line(i), whole[i]) << i;
      EXPECT_TRUE(kept.line(whole.size()).empty());
    }
  }
}

// A block of many lines measures and draws only the lines that can show in the
// clip rectangle, the same glyphs where the whole block would put them; its width
// is measured once.
TEST(LongText, ABlockDrawsOnlyTheLinesInTheClip) {
  qvtest::ImGuiHarness ui;
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "W" + std::to_string(i % 10) + "\n";
  ui.frame([&] {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float size = 16, factor = 1.25f, pitch = size * factor;  // whole pixels
    list->PushClipRect(ImVec2(0, 100), ImVec2(800, 500));
    for (int align : {0, 1}) {
      SCOPED_TRACE(align);
      // Line 5000 at the top of the clip.
      const ImVec2 anchor(400, 100 - 5000 * pitch);
      const size_t cut = kept_lines_cut();
      const int a = list->VtxBuffer.Size;
      draw_text_block(list, nullptr, size, anchor, IM_COL32_WHITE, text, 0, true, 0, align, factor);
      const std::vector<ImDrawVert> culled = vertices_since(list, a);
      EXPECT_LE(kept_lines_cut() - cut, size_t(400 / pitch) + 8);
      // The same lines drawn as a short text of their own, where they stand.
      std::string shown;
      for (int i = 4990; i < 5040; ++i) shown += "W" + std::to_string(i % 10) + "\n";
      const int b = list->VtxBuffer.Size;
      draw_text_block(list, nullptr, size, ImVec2(anchor.x, anchor.y + 4990 * pitch), IM_COL32_WHITE, shown, 0, true,
                      0, align, factor);
      const std::vector<ImDrawVert> expected = vertices_since(list, b);
      ASSERT_EQ(culled.size(), expected.size());
      for (size_t i = 0; i < culled.size(); ++i) {
        EXPECT_NEAR(culled[i].pos.x, expected[i].pos.x, 0.01f) << i;
        EXPECT_NEAR(culled[i].pos.y, expected[i].pos.y, 0.05f) << i;
      }
    }
    list->PopClipRect();
    const ImVec2 m = measure_text_block(nullptr, size, text, true, 0, 0, factor);
    const size_t cut = kept_lines_cut();
    EXPECT_EQ(measure_text_block(nullptr, size, text, true, 0, 0, factor).x, m.x);
    EXPECT_EQ(kept_lines_cut(), cut);  // kept
    EXPECT_FLOAT_EQ(m.y, size * factor * 20000 + face_text_size(ladder_face(nullptr, size), size, "Hg").y);
  });
}
