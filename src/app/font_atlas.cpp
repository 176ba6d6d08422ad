#include "app/font_atlas.h"

#include <imgui.h>
#include <stb_truetype.h>

#include <map>
#include <memory>

#include "app/font_atlas_builder.h"
#include "app/font_registry.h"
#include "depict/font_alias_table.h"
#include "platform/files.h"

namespace quorvane {

FaceLadder ui_label_ladder;
FaceLadder ui_italic_ladder;
bool font_rebuild_requested = false;

namespace {

// Glyph ranges live as long as the atlas (static data).
const ImWchar kInterfaceGlyphRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x0370, 0x03FF, 0x2010, 0x2027, 0x2030, 0x203A, 0x2070, 0x209F,
    0x2103, 0x2103, 0x2116, 0x2116, 0x2122, 0x2122, 0x212B, 0x212B, 0x2190, 0x21CC, 0x21D0, 0x21D5,
    0x2202, 0x2202, 0x2206, 0x2207, 0x2211, 0x2213, 0x221A, 0x221A, 0x221D, 0x221E, 0x2220, 0x2220,
    0x2248, 0x2248, 0x2260, 0x2265, 0x25CB, 0x25CB, 0x25CF, 0x25CF, 0,
};
const ImWchar kLabelGlyphRanges[] = {
    0x0020, 0x00FF, 0x0391, 0x03A9, 0x03B1, 0x03C9, 0x2013, 0x2014, 0x2020,
    0x2022, 0x2026, 0x2026, 0x2032, 0x2033, 0x207A, 0x207B, 0x2192, 0x2192,
    0x21CC, 0x21CC, 0x2212, 0x2212, 0x2248, 0x2248, 0x2261, 0x2261, 0,
};

// The style files of the built-in families 1 to 4 (Serif, Mono, Arial, Verdana):
// regular, bold, italic, bold italic.
const char* const kBuiltinNames[4] = {"Serif", "Mono", "Arial", "Verdana"};
const char* const kBuiltinFiles[4][4] = {
    {"Aptos-Serif.ttf", "Aptos-Serif-Bold.ttf", "Aptos-Serif-Italic.ttf",
     "Aptos-Serif-Bold-Italic.ttf"},
    {"Aptos-Mono.ttf", "Aptos-Mono-Bold.ttf", "Aptos-Mono-Italic.ttf", "Aptos-Mono-Bold-Italic.ttf"},
    {"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"},
    {"verdana.ttf", "verdanab.ttf", "verdanai.ttf", "verdanaz.ttf"},
};

// Font files read once and kept for the whole run: the atlas keeps pointers into
// them (it does not own the data), so one file serves all its sizes.
struct FontFile {
  std::vector<unsigned char> bytes;
  bool valid = false;
};
std::map<std::string, std::unique_ptr<FontFile>>& font_files() {
  static std::map<std::string, std::unique_ptr<FontFile>> m;
  return m;
}

const FontFile* font_file(const std::string& path) {
  auto& files = font_files();
  auto it = files.find(path);
  if (it != files.end()) return it->second.get();
  auto f = std::make_unique<FontFile>();
  if (read_file_bytes(path, f->bytes) && !f->bytes.empty()) {
    const int offset = stbtt_GetFontOffsetForIndex(f->bytes.data(), 0);
    stbtt_fontinfo info;
    f->valid = offset >= 0 && stbtt_InitFont(&info, f->bytes.data(), offset);
  }
  return files.emplace(path, std::move(f)).first->second.get();
}

// Adds one face of a readable font file; null when the file does not parse (the
// atlas would otherwise fail to build as a whole).
ImFont* add_face(const std::string& path, ImFontConfig cfg, const ImWchar* ranges) {
  const FontFile* file = font_file(path);
  if (!file->valid) return nullptr;
  // The atlas copies font data it does not own, a whole file per face; told it
  // owns the data it takes the pointer, and is told otherwise once the face is in,
  // so that the file read once serves every size and is never freed by the atlas.
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  cfg.FontDataOwnedByAtlas = true;
  const int configs = atlas->ConfigData.Size;
  ImFont* face = atlas->AddFontFromMemoryTTF(const_cast<unsigned char*>(file->bytes.data()),
                                             int(file->bytes.size()), cfg.SizePixels, &cfg, ranges);
  if (atlas->ConfigData.Size > configs) atlas->ConfigData.back().FontDataOwnedByAtlas = false;
  return face;
}

ImFontConfig ladder_config(float nominal, float ui_scale) {
  ImFontConfig cfg;
  cfg.SizePixels = nominal * ui_scale;
  cfg.OversampleH = nominal <= 22 ? 3 : 1;
  cfg.OversampleV = 1;
  return cfg;
}

// The candidate paths of a file name that exist: the name itself in every
// folder, then each free substitute in every folder.
std::vector<std::string> candidate_paths(const std::string& file_name) {
  std::vector<std::string> names{file_name};
  for (std::string& s : font_file_substitutes(file_name)) names.push_back(std::move(s));
  const std::vector<std::string> folders = font_search_folders();
  std::vector<std::string> paths;
  for (const std::string& name : names)
    for (const std::string& folder : folders)
      if (file_exists(folder + name)) paths.push_back(folder + name);
  return paths;
}

template <class Fn>
ImFont* first_loading(const std::string& file_name, Fn&& add) {
  for (const std::string& path : candidate_paths(file_name))
    if (ImFont* face = add(path)) return face;
  return nullptr;
}

FaceLadder load_ladder(const std::vector<std::string>& file_names, const float* sizes, int n,
                       float ui_scale) {
  for (const std::string& name : file_names) {
    FaceLadder ladder;
    bool complete = true;
    for (int i = 0; i < n && complete; ++i) {
      ImFont* face = load_ladder_face(name, sizes[i], ui_scale);
      if (!face) {
        complete = false;
        break;
      }
      ladder.faces[i] = face;
      ladder.sizes[i] = sizes[i] * ui_scale;
      ladder.count = i + 1;
    }
    if (complete) return ladder;
  }
  return FaceLadder{};
}

// A style ladder read from a full path (no folder search) at the coarse sizes.
FaceLadder load_coarse_from_path(const std::string& path, float ui_scale) {
  FaceLadder ladder;
  if (path.empty()) return ladder;
  for (int i = 0; i < 3; ++i) {
    ImFont* face = add_face(path, ladder_config(kCoarseSizes[i], ui_scale), kLabelGlyphRanges);
    if (!face) return FaceLadder{};
    ladder.faces[i] = face;
    ladder.sizes[i] = kCoarseSizes[i] * ui_scale;
    ladder.count = i + 1;
  }
  return ladder;
}

FaceLadder load_fine_from_path(const std::string& path, float ui_scale) {
  FaceLadder ladder;
  if (path.empty()) return ladder;
  for (int i = 0; i < 8; ++i) {
    ImFont* face = add_face(path, ladder_config(kFineSizes[i], ui_scale), kLabelGlyphRanges);
    if (!face) return FaceLadder{};
    ladder.faces[i] = face;
    ladder.sizes[i] = kFineSizes[i] * ui_scale;
    ladder.count = i + 1;
  }
  return ladder;
}

// A built-in family's four styles, each from the first of its file's folders and
// substitutes that loads, else the Sans style's copy; true when any loaded.
bool load_builtin_block(int family, float ui_scale) {
  std::vector<FaceLadder>& blocks = family_style_blocks();
  bool any = false;
  for (int s = 0; s < 4; ++s) {
    const FaceLadder ladder = load_coarse_ladder({kBuiltinFiles[family - 1][s]}, ui_scale);
    any = any || !ladder.empty();
    blocks[size_t(family) * 4 + size_t(s)] = ladder.empty() ? blocks[size_t(s)] : ladder;
  }
  return any;
}

}  // namespace

ImFont* load_interface_face(const std::string& file_name, float ui_scale) {
  return first_loading(file_name, [&](const std::string& path) {
    ImFontConfig cfg;
    cfg.SizePixels = 16 * ui_scale;
    cfg.OversampleH = 2;
    cfg.OversampleV = 2;
    return add_face(path, cfg, kInterfaceGlyphRanges);
  });
}

ImFont* load_ladder_face(const std::string& file_name, float nominal_size, float ui_scale) {
  return first_loading(file_name, [&](const std::string& path) {
    return add_face(path, ladder_config(nominal_size, ui_scale), kLabelGlyphRanges);
  });
}

FaceLadder load_fine_ladder(const std::vector<std::string>& file_names, float ui_scale) {
  return load_ladder(file_names, kFineSizes, 8, ui_scale);
}

FaceLadder load_coarse_ladder(const std::vector<std::string>& file_names, float ui_scale) {
  return load_ladder(file_names, kCoarseSizes, 3, ui_scale);
}

void build_font_atlas(float ui_scale) {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  atlas->FontBuilderIO = parallel_font_builder();
  atlas->TexGlyphPadding = 2;
  atlas->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;

  ImFont* ui = load_interface_face("Aptos.ttf", ui_scale);
  if (!ui) ui = load_interface_face("segoeui.ttf", ui_scale);
  if (!ui) ui = load_interface_face("arial.ttf", ui_scale);
  if (!ui) atlas->AddFontDefault();

  ui_label_ladder =
      load_fine_ladder({"Aptos-SemiBold.ttf", "Aptos.ttf", "segoeui.ttf", "arial.ttf"}, ui_scale);
  if (ui_label_ladder.empty()) {
    ui_label_ladder = FaceLadder{};
    ui_label_ladder.faces[0] = atlas->Fonts[0];
    ui_label_ladder.sizes[0] = 16 * ui_scale;
    ui_label_ladder.count = 1;
  }
  ui_italic_ladder = load_fine_ladder({"Aptos-Italic.ttf", "segoeuii.ttf", "ariali.ttf"}, ui_scale);
  if (ui_italic_ladder.empty()) ui_italic_ladder = ui_label_ladder;

  FaceLadder sans[4];
  sans[0] = ui_label_ladder;
  sans[1] = load_coarse_ladder({"Aptos-ExtraBold.ttf", "Aptos-Black.ttf"}, ui_scale);
  if (sans[1].empty())
    sans[1] = load_coarse_ladder({"Aptos-Bold.ttf", "Aptos-SemiBold.ttf"}, ui_scale);
  sans[2] = ui_italic_ladder;
  sans[3] = load_coarse_ladder({"Aptos-ExtraBold-Italic.ttf", "Aptos-Black-Italic.ttf"}, ui_scale);
  if (sans[3].empty())
    sans[3] = load_coarse_ladder({"Aptos-Bold-Italic.ttf", "Aptos-Italic.ttf"}, ui_scale);

  // Families 1 to 4 hold copies of the Sans styles until first asked for: their
  // 48 faces were three quarters of the atlas that the first frame waited for,
  // and a drawing uses one or two families. A family none of whose files exists
  // has nothing to load: the copies are its block for good.
  set_family_style_block(0, "Sans", sans[0], sans[1], sans[2], sans[3]);
  for (int f = 0; f < 4; ++f) {
    set_family_style_block(f + 1, kBuiltinNames[f], sans[0], sans[1], sans[2], sans[3]);
    bool any_file = false;
    for (const char* file : kBuiltinFiles[f]) any_file = any_file || !find_font_path(file).empty();
    font_registry()[size_t(f) + 1].faces_loaded = !any_file;
    set_family_file(f + 1, find_font_path(kBuiltinFiles[f][0]));
  }

  const std::vector<std::string> folders = font_search_folders();
  discover_font_families({folders[0], folders[1], folders[2]});
}

bool load_requested_fonts(float ui_scale) {
  bool stored = false;
  std::vector<FontFamily>& families = font_registry();
  for (size_t i = 0; i < families.size(); ++i) {
    FontFamily& f = families[i];
    if (!f.faces_requested || f.faces_loaded) continue;
    f.faces_loaded = true;
    if (i >= 1 && i <= 4) {
      stored = load_builtin_block(int(i), ui_scale) || stored;
      continue;
    }
    FaceLadder ladders[4] = {load_coarse_from_path(f.regular_file, ui_scale),
                             load_coarse_from_path(f.bold_file, ui_scale),
                             load_coarse_from_path(f.italic_file, ui_scale),
                             load_coarse_from_path(f.bold_italic_file, ui_scale)};
    if (!ladders[0].empty()) {
      for (int s = 0; s < 4; ++s) family_style_blocks()[i * 4 + size_t(s)] = ladders[s];
      stored = true;
    }
  }
  for (FontFamily& f : families) f.faces_requested = false;
  std::vector<FaceLadder>& labels = family_label_ladders();
  if (labels.size() < families.size()) labels.resize(families.size());
  for (size_t i = 1; i < families.size(); ++i) {
    FontFamily& f = families[i];
    if (!f.label_requested || f.label_loaded) continue;
    FaceLadder ladder = load_fine_from_path(f.regular_file, ui_scale);
    if (!ladder.empty()) {
      labels[i] = ladder;
      stored = true;
    }
    f.label_loaded = true;
  }
  for (size_t i = 1; i < families.size(); ++i) families[i].label_requested = false;
  return stored;
}

}  // namespace quorvane
