/*
 * Looks up substitute font files by scanning a fixed table, and gives the system font folders from
 * either the platform or a pinned list. The pinned list and the flag that turns it on are shared
 * by the whole process without a lock, so they must not be changed while another thread reads
 * them.
 */
#include "depict/font_alias_table.h"

#include "platform/files.h"

namespace quorvane {

namespace {

// Aptos (the interface and label face) takes Carlito, metric-compatible with its
// predecessor Calibri; its serif and mono cuts and Arial take Liberation, which
// matches Arial, Times New Roman and Courier New metrics; Segoe UI and Verdana take
// DejaVu Sans, the wide humanist sans closest to both.
const std::vector<FontAlias> kAliases = {
    {"Aptos.ttf", "Carlito-Regular.ttf", "fonts-crosextra-carlito"},
    {"Aptos-Bold.ttf", "Carlito-Bold.ttf", "fonts-crosextra-carlito"},
    {"Aptos-Italic.ttf", "Carlito-Italic.ttf", "fonts-crosextra-carlito"},
    {"Aptos-SemiBold-Italic.ttf", "Carlito-Italic.ttf", "fonts-crosextra-carlito"},
    {"Aptos-Bold-Italic.ttf", "Carlito-BoldItalic.ttf", "fonts-crosextra-carlito"},
    {"Aptos-Serif.ttf", "LiberationSerif-Regular.ttf", "fonts-liberation2"},
    {"Aptos-Serif-Bold.ttf", "LiberationSerif-Bold.ttf", "fonts-liberation2"},
    {"Aptos-Serif-Italic.ttf", "LiberationSerif-Italic.ttf", "fonts-liberation2"},
    {"Aptos-Serif-Bold-Italic.ttf", "LiberationSerif-BoldItalic.ttf", "fonts-liberation2"},
    {"Aptos-Mono.ttf", "LiberationMono-Regular.ttf", "fonts-liberation2"},
    {"Aptos-Mono-Bold.ttf", "LiberationMono-Bold.ttf", "fonts-liberation2"},
    {"Aptos-Mono-Italic.ttf", "LiberationMono-Italic.ttf", "fonts-liberation2"},
    {"Aptos-Mono-Bold-Italic.ttf", "LiberationMono-BoldItalic.ttf", "fonts-liberation2"},
    {"segoeui.ttf", "DejaVuSans.ttf", "fonts-dejavu-core"},
    {"segoeuii.ttf", "DejaVuSans-Oblique.ttf", "fonts-dejavu-extra"},
    {"arial.ttf", "LiberationSans-Regular.ttf", "fonts-liberation2"},
    {"arialbd.ttf", "LiberationSans-Bold.ttf", "fonts-liberation2"},
    {"ariali.ttf", "LiberationSans-Italic.ttf", "fonts-liberation2"},
    {"arialbi.ttf", "LiberationSans-BoldItalic.ttf", "fonts-liberation2"},
    {"verdana.ttf", "DejaVuSans.ttf", "fonts-dejavu-core"},
    {"verdanab.ttf", "DejaVuSans-Bold.ttf", "fonts-dejavu-core"},
    {"verdanai.ttf", "DejaVuSans-Oblique.ttf", "fonts-dejavu-extra"},
    {"verdanaz.ttf", "DejaVuSans-BoldOblique.ttf", "fonts-dejavu-extra"},
};

// Built on the first call, so it can be used during static initialisation whatever order the files
// are initialised in.
std::vector<std::string>& folder_override() {
  static std::vector<std::string> v;
  return v;
}
// Kept apart from the list because an empty override is valid and means no folders at all.
bool& folder_override_set() {
  static bool b = false;
  return b;
}

}  // namespace

// The comparison is exact, including case: "arial.ttf" gives LiberationSans-Regular.ttf, while
// "Arial.ttf" gives an empty list.
std::vector<std::string> font_file_substitutes(const std::string& wanted) {
  std::vector<std::string> out;
  // Matches keep the table's order, so among rows for one wanted name the preferred substitute
  // must stand first.
  for (const FontAlias& a : kAliases)
    if (wanted == a.wanted) out.emplace_back(a.substitute);
  return out;
}

const std::vector<std::string>& system_font_folders() {
  if (folder_override_set()) return folder_override();
  return platform::system_font_folders();
}

// Copies the list, so the caller's vector may go away afterwards. A reference already obtained
// from the override sees its contents replaced.
void set_system_font_folders(const std::vector<std::string>* folders) {
  folder_override_set() = folders != nullptr;
  folder_override() = folders ? *folders : std::vector<std::string>{};
}

}  // namespace quorvane
