#include "gui/canvas/long_text.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace quorvane {

// A long text and what was derived from it.
struct KeptText {
  std::string text;
  size_t fingerprint = 0;
  uint64_t used = 0;
  // Where a line starts: the run holding its first byte and the offset in it.
  struct LineStart {
    size_t run;
    size_t offset;
  };
  std::optional<std::vector<ChemRun>> runs[2];               // by chem
  std::optional<std::vector<LineStart>> line_starts[2];      // by chem
  std::vector<std::pair<BlockWidthKey, float>> widths[2];    // by chem
  std::optional<float> largest_size[2];                      // by chem
  std::vector<std::tuple<ImFont*, float, ImVec2>> sizes;     // face, px, size
  // Where a clipped line may start measuring: the advance to every
  // kCheckpointBytes-th character, by face and px.
  struct Checkpoints {
    ImFont* face;
    float px;
    std::vector<size_t> at;    // byte offsets, each at a character's first byte
    std::vector<float> width;  // the advance from the start to there
  };
  std::vector<Checkpoints> checkpoints;
};

namespace {

// Kept at most: texts beyond these go, the least recently used first.
constexpr size_t kMostKept = 256;
constexpr size_t kMostKeptBytes = size_t(96) << 20;

struct Store {
  std::mutex mutex;
  std::vector<std::shared_ptr<KeptText>> texts;
  size_t bytes = 0;
  uint64_t clock = 0;
  size_t lines_cut = 0;
};

Store& store() {
  static Store s;
  return s;
}

// The length and sixteen short samples spread over the text: texts that differ
// only between the samples are told apart by the full comparison.
size_t fingerprint(std::string_view text) {
  constexpr size_t kSamples = 16, kSample = 16;
  std::string sampled = std::to_string(text.size());
  for (size_t i = 0; i < kSamples; ++i) {
    const size_t at = (text.size() - kSample) / (kSamples - 1) * i;
    sampled.append(text.substr(at, kSample));
  }
  return std::hash<std::string_view>{}(sampled);
}

// The kept record of a long text (made when new), its use recorded; the caller
// holds the store's lock.
std::shared_ptr<KeptText> keep(Store& s, std::string_view text) {
  const size_t print = fingerprint(text);
  for (const std::shared_ptr<KeptText>& k : s.texts) {
    if (k->fingerprint == print && k->text.size() == text.size() &&
        std::memcmp(k->text.data(), text.data(), text.size()) == 0) {
      k->used = ++s.clock;
      return k;
    }
  }
  auto made = std::make_shared<KeptText>();
  made->text.assign(text);
  made->fingerprint = print;
  made->used = ++s.clock;
  s.bytes += text.size();
  while (!s.texts.empty() && (s.texts.size() >= kMostKept || s.bytes > kMostKeptBytes)) {
    // Callers still holding an evicted record keep it alive until they are done.
    auto oldest = std::min_element(s.texts.begin(), s.texts.end(),
                                   [](const auto& a, const auto& b) { return a->used < b->used; });
    s.bytes -= (*oldest)->text.size();
    s.texts.erase(oldest);
  }
  s.texts.push_back(made);
  return made;
}

constexpr size_t kCheckpointBytes = 1024;

const KeptText::Checkpoints& checkpoints(KeptText& k, ImFont* face, float px) {
  for (const KeptText::Checkpoints& c : k.checkpoints)
    if (c.face == face && c.px == px) return c;
  KeptText::Checkpoints c{face, px, {0}, {0.0f}};
  const char* text = k.text.data();
  for (size_t at = kCheckpointBytes; at < k.text.size(); at += kCheckpointBytes) {
    size_t start = at;
    while (start > c.at.back() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    if (start == c.at.back()) continue;
    c.width.push_back(c.width.back() +
                      face->CalcTextSizeA(px, FLT_MAX, 0.0f, text + c.at.back(), text + start).x);
    c.at.push_back(start);
  }
  k.checkpoints.push_back(std::move(c));
  return k.checkpoints.back();
}

size_t utf8_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 6) return 2;
  if ((lead >> 4) == 14) return 3;
  if ((lead >> 3) == 30) return 4;
  return 1;
}

}  // namespace

TextRuns::TextRuns(std::string_view text, bool chem) : chem_(chem), text_(text) {
  if (text.size() < kLongTextBytes) return;
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  kept_ = keep(s, text);
}

TextRuns::~TextRuns() = default;

const std::vector<ChemRun>& TextRuns::runs() const {
  if (kept_) {
    std::lock_guard<std::mutex> lock(store().mutex);
    std::optional<std::vector<ChemRun>>& r = kept_->runs[chem_ ? 1 : 0];
    if (!r) r = styled_text_runs(kept_->text, chem_);
    return *r;
  }
  if (!made_runs_) {
    runs_ = styled_text_runs(text_, chem_);
    made_runs_ = true;
  }
  return runs_;
}

namespace {

// The line starts of runs, by the line feeds of their texts; the first line
// starts at the first run.
std::vector<KeptText::LineStart> line_starts(const std::vector<ChemRun>& runs) {
  std::vector<KeptText::LineStart> starts{{0, 0}};
  for (size_t r = 0; r < runs.size(); ++r)
    for (size_t lf = runs[r].text.find('\n'); lf != std::string::npos; lf = runs[r].text.find('\n', lf + 1))
      starts.push_back({r, lf + 1});
  return starts;
}

// Line i of runs, cut as split_runs_into_lines cuts it.
std::vector<ChemRun> cut_line(const std::vector<ChemRun>& runs, const std::vector<KeptText::LineStart>& starts,
                              size_t i) {
  std::vector<ChemRun> line;
  if (i >= starts.size()) return line;
  for (size_t r = starts[i].run, from = starts[i].offset; r < runs.size(); ++r, from = 0) {
    const std::string& text = runs[r].text;
    const size_t lf = text.find('\n', from);
    const size_t end = lf == std::string::npos ? text.size() : lf;
    if (end > from) {
      ChemRun part;
      part.text.assign(text, from, end - from);
      part.script = runs[r].script;
      part.bold = runs[r].bold;
      part.italic = runs[r].italic;
      part.colour = runs[r].colour;
      part.family = runs[r].family;
      part.size = runs[r].size;
      line.push_back(std::move(part));
    }
    if (lf != std::string::npos) break;
  }
  return line;
}

}  // namespace

const std::vector<std::vector<ChemRun>>& TextRuns::short_lines() const {
  if (!made_lines_) {
    lines_ = split_runs_into_lines(runs());
    made_lines_ = true;
  }
  return lines_;
}

size_t TextRuns::line_count() const {
  if (!kept_) return short_lines().size();
  const std::vector<ChemRun>& r = runs();
  std::lock_guard<std::mutex> lock(store().mutex);
  std::optional<std::vector<KeptText::LineStart>>& l = kept_->line_starts[chem_ ? 1 : 0];
  if (!l) l = line_starts(r);
  return l->size();
}

const std::vector<ChemRun>& TextRuns::line(size_t i) const {
  if (!kept_) {
    const std::vector<std::vector<ChemRun>>& lines = short_lines();
    if (i < lines.size()) return lines[i];
    line_.clear();
    return line_;
  }
  line_count();  // makes the starts
  const std::vector<ChemRun>& r = runs();
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.lines_cut;
  line_ = cut_line(r, *kept_->line_starts[chem_ ? 1 : 0], i);
  return line_;
}

float TextRuns::largest_size() const {
  auto largest = [](const std::vector<ChemRun>& runs) {
    float s = 0;
    for (const ChemRun& r : runs) s = std::max(s, r.size);
    return s;
  };
  if (!kept_) return largest(runs());
  const std::vector<ChemRun>& r = runs();
  std::lock_guard<std::mutex> lock(store().mutex);
  std::optional<float>& s = kept_->largest_size[chem_ ? 1 : 0];
  if (!s) s = largest(r);
  return *s;
}

float TextRuns::widest_line(const BlockWidthKey& key,
                            const std::function<float(const std::vector<ChemRun>&)>& width) const {
  auto widest = [&] {
    float w = 0;
    for (size_t i = 0, n = line_count(); i < n; ++i) w = std::max(w, width(line(i)));
    return w;
  };
  if (!kept_) return widest();
  std::vector<std::pair<BlockWidthKey, float>>& widths = kept_->widths[chem_ ? 1 : 0];
  {
    std::lock_guard<std::mutex> lock(store().mutex);
    for (const auto& [k, w] : widths)
      if (k == key) return w;
  }
  const float w = widest();
  std::lock_guard<std::mutex> lock(store().mutex);
  widths.emplace_back(key, w);
  return w;
}

ImVec2 kept_text_size(ImFont* face, float px, std::string_view text) {
  if (!face) return ImVec2(0, 0);
  if (text.size() < kLongTextBytes) return face->CalcTextSizeA(px, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  const std::shared_ptr<KeptText> k = keep(s, text);
  for (const auto& [f, p, size] : k->sizes)
    if (f == face && p == px) return size;
  const ImVec2 size = face->CalcTextSizeA(px, FLT_MAX, 0.0f, k->text.data(), k->text.data() + k->text.size());
  k->sizes.emplace_back(face, px, size);
  return size;
}

void add_clipped_text(ImDrawList* list, ImFont* face, float px, ImVec2 pos, ImU32 colour, std::string_view text) {
  if (!list || text.empty()) return;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // Dear ImGui passes over the lines above and below the clip itself, but walks
  // every glyph of a line: a long line is cut to what can reach the clip.
  if (!face || text.size() < kLongTextBytes || std::memchr(begin, '\n', text.size())) {
    list->AddText(face, px, pos, colour, begin, end);
    return;
  }
  // A glyph's ink may reach past its advance on either side: the cut keeps a
  // margin of two em.
  const float margin = 2 * px;
  const float left = list->GetClipRectMin().x - margin, right = list->GetClipRectMax().x + margin;
  if (!(pos.x < right)) return;
  const char* from = begin;
  float x = pos.x;
  if (left > pos.x) {
    // The glyphs left of the clip are passed over, from the last checkpoint
    // before it.
    Store& s = store();
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::shared_ptr<KeptText> k = keep(s, text);
    const KeptText::Checkpoints& c = checkpoints(*k, face, px);
    const size_t i = size_t(std::upper_bound(c.width.begin(), c.width.end(), left - pos.x) - c.width.begin()) - 1;
    from = begin + c.at[i];
    x += c.width[i];
    x += face->CalcTextSizeA(px, left - x, 0.0f, from, end, &from).x;
  }
  const char* to = end;
  face->CalcTextSizeA(px, right - x, 0.0f, from, end, &to);
  if (to < end) to = std::min(end, to + utf8_length(static_cast<unsigned char>(*to)));  // the one across the edge
  if (to > from) list->AddText(face, px, ImVec2(x, pos.y), colour, from, to);
}

size_t kept_lines_cut() {
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.lines_cut;
}

size_t kept_text_count() {
  Store& s = store();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.texts.size();
}

}  // namespace quorvane
