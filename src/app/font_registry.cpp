/*
 * Keeps one table of font families for the whole program and answers lookups by index or name with
 * face ladders. A family's index is shared by the vectors: its entry in families, four consecutive
 * ladders in blocks and, once sized, one in label_ladders. Discovery only records names and file
 * paths. A lookup that meets an unloaded family marks it as requested, raises
 * font_rebuild_requested and returns a fallback, so callers should look up again later rather than
 * keep the answer. Lookups by index or name first make sure the five built-in entries exist, so
 * index 0 can serve as the fallback.
 */
#include "app/font_registry.h"

#include <stb_truetype.h>

#include <cctype>
#include <fstream>
#include <locale>
#include <map>

#include "app/font_atlas.h"
#include "export/label_font.h"
#include "platform/files.h"

namespace quorvane {

namespace {

constexpr const char* kBuiltinNames[5] = {"Sans", "Serif", "Mono", "Arial", "Verdana"};

struct Registry {
  std::vector<FontFamily> families;
  std::vector<FaceLadder> blocks;
  std::vector<FaceLadder> label_ladders;
};

Registry& registry() {
  static Registry r;
  return r;
}

// Family n owns blocks 4n to 4n+3, so family 2 starts at 8. The index is not checked here, so
// callers check it first. The pointer goes stale when blocks grows, as it does during discovery.
FaceLadder* block_of(int family) { return &registry().blocks[size_t(family) * 4]; }

}  // namespace

std::vector<FontFamily>& font_registry() { return registry().families; }
std::vector<FaceLadder>& family_style_blocks() { return registry().blocks; }
std::vector<FaceLadder>& family_label_ladders() { return registry().label_ladders; }

// Ladder pointers handed out earlier point into the replaced vectors and must not be used
// afterwards. The next lookup puts the built-in entries back.
void reset_font_registry() { registry() = Registry{}; }

std::string to_lower_ascii(std::string text) {
  // The classic locale keeps name matching independent of the user's language settings. This
  // overload takes a plain char, so bytes above 127 need no cast to unsigned first.
  for (char& c : text) c = std::tolower(c, std::locale::classic());
  return text;
}

std::string trim_blanks(const std::string& text) {
  const size_t b = text.find_first_not_of(" \t");
  // Text of nothing but spaces and tabs gives an empty string. Without this return, b would be
  // npos and substr would throw.
  if (b == std::string::npos) return {};
  const size_t e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

void ensure_builtin_families() {
  Registry& r = registry();
  while (r.families.size() < 5) {
    FontFamily f;
    f.name = kBuiltinNames[r.families.size()];
    // Counts as loaded although its four ladders are still empty, so font_family_face returns the
    // family's own block and requests no rebuild. styled_run_face then keeps its fallback, because
    // the chosen ladder is empty.
    f.faces_loaded = true;
    r.families.push_back(f);
    r.blocks.resize(r.families.size() * 4);
  }
}

void set_family_style_block(int family, const std::string& name, const FaceLadder& regular,
                            const FaceLadder& bold, const FaceLadder& italic,
                            const FaceLadder& bold_italic) {
  ensure_builtin_families();
  // Only the built-in slots 0 to 4 can be set. Other indices are ignored, since discovered
  // families get their place from discover_font_families.
  if (family < 0 || family > 4) return;
  FontFamily& f = registry().families[size_t(family)];
  f.name = name;
  f.faces_loaded = true;
  FaceLadder* b = block_of(family);
  b[0] = regular;
  b[1] = bold;
  b[2] = italic;
  b[3] = bold_italic;
}

void set_family_file(int family, const std::string& path) {
  ensure_builtin_families();
  if (family < 0 || family > 4) return;
  // label_face_for_family requests a label ladder only for a family that has this path.
  registry().families[size_t(family)].regular_file = path;
}

int font_family_count() {
  ensure_builtin_families();
  return int(registry().families.size());
}

std::string font_family_name(int family) {
  ensure_builtin_families();
  if (family < 0 || family >= font_family_count()) family = 0;
  return registry().families[size_t(family)].name;
}

int find_family_by_name(const std::string& name) {
  ensure_builtin_families();
  const std::string want = to_lower_ascii(name);
  const auto& fams = registry().families;
  // Case is ignored but blanks count, and the first match wins, so a built-in name comes before a
  // discovered one.
  for (size_t i = 0; i < fams.size(); ++i)
    if (to_lower_ascii(fams[i].name) == want) return int(i);
  return -1;
}

// Tries the aliases, then the registered names, and settles on 3 when neither matches, so the
// result is a usable index. " Times " is trimmed and lowered to "times" and gives 1; an empty name
// gives 0. Because the aliases come first, "Helvetica" gives 3 whatever families were discovered.
int font_family_index(const std::string& name) {
  ensure_builtin_families();
  static const std::map<std::string, int> kAliases = {
      {"", 0},
      {"sans", 0},
      {"aptos", 0},  // the face the Sans family draws with, as exported texts name it
      {"aptos semibold", 0},
      {"helvetica", 3},
      {"arial", 3},
      {"times new roman", 1},
      {"times", 1},
      {"aptos serif", 1},
      {"serif", 1},
      {"courier new", 2},
      {"courier", 2},
      {"aptos mono", 2},
      {"mono", 2},
  };
  const std::string key = to_lower_ascii(trim_blanks(name));
  if (auto it = kAliases.find(key); it != kAliases.end()) return it->second;
  const int found = find_family_by_name(name);
  return found >= 0 ? found : 3;
}

const FaceLadder* font_family_face(int family) {
  ensure_builtin_families();
  if (family < 0 || family >= font_family_count()) family = 0;
  FontFamily& f = registry().families[size_t(family)];
  if (!f.faces_loaded) {
    // The flag limits this to one rebuild request per family, however often the face is asked for
    // before it has loaded. Until then the caller draws with the ladders of family 0.
    if (!f.faces_requested) {
      f.faces_requested = true;
      font_rebuild_requested = true;
    }
    return block_of(0);
  }
  return block_of(family);
}

// The same lookup as font_family_face without its side effect: an unloaded family is not
// requested.
const FaceLadder* family_faces_if_loaded(int family) {
  ensure_builtin_families();
  if (family < 0 || family >= font_family_count() ||
      !registry().families[size_t(family)].faces_loaded)
    return block_of(0);
  return block_of(family);
}

const FaceLadder* label_face_for_family(int family) {
  ensure_builtin_families();
  if (family <= 0 || family >= font_family_count()) return &ui_label_ladder;
  Registry& r = registry();
  // The label ladders are sized on demand, unlike the blocks. Growing the vector moves its
  // elements, so a pointer returned before families were added may no longer hold.
  if (r.label_ladders.size() < r.families.size()) r.label_ladders.resize(r.families.size());
  FontFamily& f = r.families[size_t(family)];
  if (f.label_loaded && !r.label_ladders[size_t(family)].empty())
    return &r.label_ladders[size_t(family)];
  if (!f.label_loaded && !f.label_requested && !f.regular_file.empty()) {
    f.label_requested = true;
    font_rebuild_requested = true;
  }
  // The family's regular style meanwhile: until it is loaded, a built-in family's
  // holds the Sans copy, a discovered family's nothing.
  const FaceLadder* regular = !block_of(family)[0].empty() ? &block_of(family)[0] : &block_of(0)[0];
  return regular->empty() ? &ui_label_ladder : regular;
}

// A run's own settings win over the label's, one by one: a negative bold or italic takes the bit
// from style_bits, and an unknown family name leaves the passed family in force. With bold 1,
// italic -1 and style_bits 2, the run is drawn in style 3, bold italic. A run that sets nothing
// uses the fallback ladder directly.
ImFont* styled_run_face(const FaceLadder* fallback, const ChemRun& run, int style_bits, int family,
                        float px) {
  const FaceLadder* ladder = fallback;
  if (run.bold >= 0 || run.italic >= 0 || !run.family.empty()) {
    if (!run.family.empty()) {
      const int found = find_family_by_name(run.family);
      if (found >= 0) family = found;
    }
    const bool bold = run.bold == 1 || (run.bold < 0 && (style_bits & 1));
    const bool italic = run.italic == 1 || (run.italic < 0 && (style_bits & 2));
    const FaceLadder* chosen =
        FaceLadder::face_for_style(font_family_face(family), (bold ? 1u : 0u) | (italic ? 2u : 0u));
    // An empty ladder has no face to give, so the fallback stays in use until the chosen style is
    // loaded.
    if (chosen && !chosen->empty()) ladder = chosen;
  }
  return ladder ? ladder->nearest_face(px) : ui_label_ladder.nearest_face(px);
}

// Both outputs are cleared first, so a file that cannot be read leaves no old names behind. The
// names are records 1 (family) and 2 (style) of the first font in the file. A font without a
// family name counts as a failure, even if it has a style.
bool read_font_names(const std::string& path, std::string& family, std::string& style) {
  family.clear();
  style.clear();
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  if (size <= 0) return false;
  f.seekg(0, std::ios::beg);
  // The stb_truetype font info points into this buffer, so the buffer has to live until both names
  // are read.
  std::vector<unsigned char> data(static_cast<size_t>(size));
  if (!f.read(reinterpret_cast<char*>(data.data()), size)) return false;
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  stbtt_fontinfo font;
  if (offset < 0 || !stbtt_InitFont(&font, data.data(), offset)) return false;
  family = trim_blanks(ttf_name_string(font, 1));
  style = trim_blanks(ttf_name_string(font, 2));
  return !family.empty();
}

// Groups font files into families by the words of their style name. Bold and italic words choose
// the file slot, plain ones such as "regular" are dropped, and the others join the family name.
// Family "Foo" with style "Condensed Bold" becomes the bold file of "Foo Condensed".
void discover_font_families(const std::vector<std::string>& folders) {
  ensure_builtin_families();
  std::map<std::string, FontFamily> found;
  for (const std::string& folder : folders)
    for (const char* suffix : {".ttf", ".otf"})
      for (const std::string& path : list_files_with_suffix(folder, suffix)) {
        std::string family, style;
        if (!read_font_names(path, family, style)) continue;
        bool bold = false, italic = false;
        std::vector<std::string> kept;
        std::string word;
        auto flush = [&] {
          if (word.empty()) return;
          const std::string lw = to_lower_ascii(word);
          if (lw == "bold")
            bold = true;
          else if (lw == "italic" || lw == "oblique")
            italic = true;
          else if (lw != "regular" && lw != "book" && lw != "roman")
            kept.push_back(word);
          word.clear();
        };
        for (char c : style) {
          if (c == ' ' || c == '-' || c == '_')
            flush();
          else
            word += c;
        }
        // The last word has no separator after it, so it has to be flushed here.
        flush();
        std::string key = family;
        for (const std::string& k : kept) key += " " + k;
        const std::string lk = to_lower_ascii(key);
        if (lk == "aptos serif" || lk == "aptos mono" || lk == "arial" || lk == "verdana") continue;
        FontFamily& entry = found[key];
        entry.name = key;
        std::string& slot = bold ? (italic ? entry.bold_italic_file : entry.bold_file)
                                 : (italic ? entry.italic_file : entry.regular_file);
        // The first file found for a style keeps the slot: earlier folders win, and within a
        // folder .ttf comes before .otf.
        if (slot.empty()) slot = path;
      }
  Registry& r = registry();
  for (auto& [key, entry] : found) {
    // A family without a regular face borrows its italic, bold or bold italic file, in that order,
    // so each added family has a regular_file.
    if (entry.regular_file.empty())
      entry.regular_file = !entry.italic_file.empty() ? entry.italic_file
                           : !entry.bold_file.empty() ? entry.bold_file
                                                      : entry.bold_italic_file;
    // Names already registered are skipped, so built-ins are not replaced and a second discovery
    // adds no duplicates.
    if (find_family_by_name(entry.name) >= 0) continue;
    entry.faces_loaded = entry.faces_requested = entry.label_loaded = entry.label_requested = false;
    r.families.push_back(entry);
    // The blocks must grow along with the families, or block_of would reach past the end for the
    // new index.
    r.blocks.resize(r.families.size() * 4);
  }
}

}  // namespace quorvane
