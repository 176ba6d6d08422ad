#include "gui/canvas/rich_label.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

#include "app/font_atlas.h"
#include "app/font_registry.h"
#include "depict/bond_strokes.h"
#include "depict/rich_markup.h"
#include "app/label_glyph_ink.h"
#include "gui/canvas/long_text.h"

namespace quorvane {

namespace {

bool styled(const std::vector<ChemRun>& runs) {
  for (const ChemRun& r : runs)
    if (r.script != 0 || r.bold >= 0 || r.italic >= 0 || r.colour != 0 || !r.family.empty() || r.size != 1.0f)
      return true;
  return false;
}

float run_size(float size, const ChemRun& r) { return script_font_size(size, r.script) * r.size; }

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
    top_left.y += script_baseline_offset(size, s);
    size = script_font_size(size, s);
    flags &= ~(32 | 64);
  }
  if (flags & 16) {
    const float d = std::max(0.07f * size, 1.0f);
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
  const float t = std::max(0.045f * size, 1.0f);
  if (flags & 4)
    list->AddLine(ImVec2(top_left.x, top_left.y + 0.92f * size), ImVec2(x, top_left.y + 0.92f * size), colour, t);
  if (flags & 8)
    list->AddLine(ImVec2(top_left.x, top_left.y + 0.52f * size), ImVec2(x, top_left.y + 0.52f * size), colour, t);
}

std::vector<labelink::InkBox> rich_ink(const FaceLadder& ladder, float size, ImVec2 top_left, const char* text,
                                       bool chem, int flags, int family) {
  if (!text) return {};
  if (const int s = whole_script(flags)) {
    top_left.y += script_baseline_offset(size, s);
    size = script_font_size(size, s);
  }
  const std::vector<ChemRun> runs = styled_text_runs(text, chem);
  LabelGlyphInkSource source;
  source.rich_labels = chem;
  source.ladder = &ladder;
  source.family = family;
  source.style_bits = flags & 3;
  return runs_ink_boxes(runs, size, top_left.x, top_left.y, make_label_glyph_ink(source));
}

ImVec2 atom_label_offset(const MoleculeGraph& graph, int atom, const std::string& text, const FaceLadder* ladder,
                         float size, float width, bool chem, int flags, int family) {
  float sx = 0, sy = 0;
  graph.neighbor_direction_sum(atom, sx, sy);
  const std::string plain = strip_rich_markup(text);
  std::string prefix;
  if (is_isomer_alkyl_at(plain, 0)) prefix = plain.substr(0, 1);
  float l = 0;
  if (!prefix.empty() && chem) {
    ChemRun r;
    r.text = prefix;
    r.italic = 1;
    r.script = 1;
    const float px = script_font_size(size, 1);
    l = face_text_size(styled_run_face(ladder, r, flags, family, px), px, prefix.c_str()).x;
  }
  ImFont* face = ladder_face(ladder, size);
  float f = 0;
  if (plain.size() > prefix.size()) {
    const std::string first = plain.substr(prefix.size(), 1);
    f = face_text_size(face, size, first.c_str()).x;
  }
  float o = 0, m = 0;
  size_t last = std::string::npos;
  for (size_t i = plain.size(); i-- > 0;)
    if (std::isalpha(static_cast<unsigned char>(plain[i]))) {
      last = i;
      break;
    }
  if (last != std::string::npos) {
    const std::string tail = plain.substr(last);
    o = measure_rich_text(ladder, size, tail.c_str(), chem, flags, family).x;
    const std::string letter = plain.substr(last, 1);
    m = face_text_size(face, size, letter.c_str()).x;
  }
  const float c = width / 2;
  float dx = 0;
  if (sx > 0.45f)
    dx = o > 0 ? -(c - o + m / 2) : 0.0f;
  else if ((sx < -0.45f || std::fabs(sy) > 0.45f) && f > 0)
    dx = c - l - f / 2;
  return ImVec2(dx, 0);
}

void draw_anchor_coloured_label(ImDrawList* list, const FaceLadder* ladder, float size, ImVec2 top_left,
                                const std::string& text, size_t start, size_t end, ImU32 anchor_colour,
                                ImU32 base_colour, int flags, bool chem, int family) {
  if (start == 0 && end == 0) {
    draw_rich_text(list, ladder, size, top_left, base_colour, text.c_str(), flags, chem, family);
    return;
  }
  start = std::min(start, text.size());
  end = std::clamp(end, start, text.size());
  const std::string pieces[3] = {text.substr(0, start), text.substr(start, end - start), text.substr(end)};
  float x = top_left.x;
  for (int i = 0; i < 3; ++i) {
    if (pieces[i].empty()) continue;
    draw_rich_text(list, ladder, size, ImVec2(x, top_left.y), i == 1 ? anchor_colour : base_colour,
                   pieces[i].c_str(), flags, chem, family);
    x += measure_rich_text(ladder, size, pieces[i].c_str(), chem, flags, family).x;
  }
}

}  // namespace quorvane
