/*
 * Measures and draws short texts run by run, choosing a face and size for each run. Both functions
 * split the text with TextRuns when chem is set or the text has markup, and otherwise treat it as
 * one plain piece. They share run_size and styled_run_face, so a change to sizing in one must be
 * made in the other or measured widths no longer fit the drawing.
 */
#include "gui/canvas/rich_label.h"

#include <algorithm>

#include "app/font_atlas.h"
#include "app/font_registry.h"
#include "depict/rich_markup.h"
#include "gui/canvas/long_text.h"

namespace quorvane {

namespace {

// Negative bold and italic values mean that the run leaves them unset. If no run is styled,
// measure_rich_text can measure the text in one piece.
bool styled(const std::vector<ChemRun>& runs) {
  for (const ChemRun& r : runs)
    if (r.script != 0 || r.bold >= 0 || r.italic >= 0 || r.colour != 0 || !r.family.empty() || r.size != 1.0f)
      return true;
  return false;
}

float run_size(float size, const ChemRun& r) { return script_font_size(size, r.script) * r.size; }

// Bit 24 marks a colour as set, which tells black (0x1000000) from no colour (0). Only red, green
// and blue come from the run: 0x1FF8000 gives 255, 128, 0 with the alpha of the base colour.
ImU32 run_colour(const ChemRun& r, ImU32 colour) {
  if (!(r.colour & 0x1000000)) return colour;
  const uint32_t v = uint32_t(r.colour);
  return (colour & IM_COL32_A_MASK) | IM_COL32((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF, 0);
}

// Whole-text scripts: the script they ask for (+1, -1 or 0).
int whole_script(int flags) { return (flags & 64) ? 1 : (flags & 32) ? -1 : 0; }

}  // namespace

ImFont* ladder_face(const FaceLadder* ladder, float px) {
  if (ladder && !ladder->empty()) return ladder->nearest_face(px);
  return ImGui::GetFont();
}

ImVec2 face_text_size(ImFont* face, float px, const char* begin, const char* end) {
  if (!face || !begin) return ImVec2(0, 0);
  return kept_text_size(face, px, end ? std::string_view(begin, size_t(end - begin)) : std::string_view(begin));
}

ImVec2 measure_rich_text(const FaceLadder* ladder, float size, const char* text, bool chem, int flags,
                         int family) {
  if (!text) text = "";
  // The height is taken at the full size even for whole-text scripts; only the width uses the
  // reduced size.
  const float h = face_text_size(ladder_face(ladder, size), size, text).y;
  float width_size = (flags & (32 | 64)) ? script_font_size(size, 1) : size;
  float w = 0;
  if (chem || has_rich_markup(text)) {
    const TextRuns kept(text, chem);
    const std::vector<ChemRun>& runs = kept.runs();
    if (!styled(runs)) {
      w = face_text_size(ladder_face(ladder, width_size), width_size, text).x;
    } else {
      for (const ChemRun& r : runs) {
        const float px = run_size(width_size, r);
        ImFont* f = styled_run_face(ladder, r, flags, family, px);
        w += face_text_size(f, px, r.text.c_str()).x;
      }
    }
  } else {
    w = face_text_size(ladder_face(ladder, width_size), width_size, text).x;
  }
  return ImVec2(w, h);
}

void draw_rich_text(ImDrawList* list, const FaceLadder* ladder, float size, ImVec2 top_left, ImU32 colour,
                    const char* text, int flags, bool chem, int family) {
  if (!list || !text) return;
  if (const int s = whole_script(flags)) {
    // The offset has to be computed from the full size, so it comes before the shrinking. Clearing
    // both flags keeps the shadow call below from shifting and shrinking the text a second time.
    top_left.y += script_baseline_offset(size, s);
    size = script_font_size(size, s);
    flags &= ~(32 | 64);
  }
  if (flags & 16) {
    const float d = std::max(0.07f * size, 1.0f);
    // The shadow is painted first so that the text covers it. Removing flag 16 ends the recursion
    // after one level, while underline and strike-through stay set and cast a shadow too.
    draw_rich_text(list, ladder, size, ImVec2(top_left.x + d, top_left.y + d), IM_COL32(0, 0, 0, 110), text,
                   flags & ~16, chem, family);
  }
  float x = top_left.x;
  if (chem || has_rich_markup(text)) {
    const TextRuns kept(text, chem);
    for (const ChemRun& r : kept.runs()) {
      const float px = run_size(size, r);
      ImFont* f = styled_run_face(ladder, r, flags, family, px);
      add_clipped_text(list, f, px, ImVec2(x, top_left.y + script_baseline_offset(size, r.script)),
                       run_colour(r, colour), r.text.c_str());
      x += face_text_size(f, px, r.text.c_str()).x;
    }
  } else {
    ImFont* f = ladder_face(ladder, size);
    add_clipped_text(list, f, size, top_left, colour, text);
    x += face_text_size(f, size, text).x;
  }
  // x is now the right end of the text, so the lines span what was drawn, whichever branch ran.
  const float t = std::max(0.045f * size, 1.0f);
  if (flags & 4)
    list->AddLine(ImVec2(top_left.x, top_left.y + 0.92f * size), ImVec2(x, top_left.y + 0.92f * size), colour, t);
  if (flags & 8)
    list->AddLine(ImVec2(top_left.x, top_left.y + 0.52f * size), ImVec2(x, top_left.y + 0.52f * size), colour, t);
}

}  // namespace quorvane
