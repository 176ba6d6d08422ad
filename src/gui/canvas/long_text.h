// Texts long enough that parsing, measuring and drawing them whole every frame
// would hold the frame (a text of 31 MiB took a second a frame): their styled runs,
// where their lines start and measured sizes are kept between frames, found again
// by their content, and only the part of a line that can show inside the draw
// list's clip rectangle is handed to Dear ImGui. Shorter texts go through unchanged.
#pragma once

#include <imgui.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "depict/chem_label.h"

namespace quorvane {

// From this many bytes on a text is kept and clipped.
inline constexpr size_t kLongTextBytes = 4096;

struct KeptText;

// What a width of a whole text block was measured with.
struct BlockWidthKey {
  const void* face = nullptr;
  float size = 0;
  int flags = 0;
  int family = 0;
  bool operator==(const BlockWidthKey&) const = default;
};

// styled_text_runs(text, chem), and the lines of split_runs_into_lines of them:
// made anew for a short text, kept for a long one (the references stay valid while
// this lives). A long text keeps only where each of its lines starts, so that a
// text of many short lines costs a few bytes a line; a line's runs are cut out
// when asked for.
class TextRuns {
 public:
  TextRuns(std::string_view text, bool chem);
  ~TextRuns();
  const std::vector<ChemRun>& runs() const;
  size_t line_count() const;
  // Line i as split_runs_into_lines gives it (empty past the last), valid until
  // the next call: a long text's line is cut out into one buffer.
  const std::vector<ChemRun>& line(size_t i) const;
  // The largest size factor of a run (0 without runs).
  float largest_size() const;
  // The largest width of a line, measured by `width` (kept for a long text by key).
  float widest_line(const BlockWidthKey& key, const std::function<float(const std::vector<ChemRun>&)>& width) const;

 private:
  const std::vector<std::vector<ChemRun>>& short_lines() const;
  std::shared_ptr<KeptText> kept_;
  bool chem_;
  std::string_view text_;
  mutable std::vector<ChemRun> runs_;
  mutable std::vector<std::vector<ChemRun>> lines_;
  mutable std::vector<ChemRun> line_;  // the line last cut out of a long text, or none
  mutable bool made_runs_ = false, made_lines_ = false;
};

// face->CalcTextSizeA(px, no wrap, text), kept for a long text.
ImVec2 kept_text_size(ImFont* face, float px, std::string_view text);
// list->AddText(face, px, pos, colour, text), with a long line cut to the glyphs
// that can reach the list's clip rectangle.
void add_clipped_text(ImDrawList* list, ImFont* face, float px, ImVec2 pos, ImU32 colour, std::string_view text);

// For tests: how many long texts are kept, and how many lines have been cut out
// of them.
size_t kept_text_count();
size_t kept_lines_cut();

}  // namespace quorvane
