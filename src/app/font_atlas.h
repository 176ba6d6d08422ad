// The font atlas: every face of the interface and of labels is a face of Dear
// ImGui's atlas. Each label font file is loaded at a few fixed pixel sizes (a
// FaceLadder) and drawn from the nearest one; faces of families first asked for
// during a frame are added between frames.
#pragma once

#include <string>
#include <vector>

#include "app/face_ladder.h"
#include "export/font_files.h"  // font_search_folders, find_font_path

struct ImFont;

namespace quorvane {

// The interface label ladder (regular) and the interface italic ladder, both at
// the fine sizes; the last fallback of every label lookup.
extern FaceLadder ui_label_ladder;
extern FaceLadder ui_italic_ladder;
// Set by the family lookups when they ask for faces not loaded yet; the frame
// start loads them (load_requested_fonts) and clears it.
extern bool font_rebuild_requested;

// Nominal sizes of the two ladder kinds (multiplied by the interface scale).
inline constexpr float kFineSizes[] = {8, 11, 16, 22, 32, 48, 72, 96};
inline constexpr float kCoarseSizes[] = {16, 40, 96};


ImFont* load_interface_face(const std::string& file_name, float ui_scale);
ImFont* load_ladder_face(const std::string& file_name, float nominal_size, float ui_scale);
FaceLadder load_fine_ladder(const std::vector<std::string>& file_names, float ui_scale);
FaceLadder load_coarse_ladder(const std::vector<std::string>& file_names, float ui_scale);

// Builds the atlas once, before the graphics back end first makes the font texture.
void build_font_atlas(float ui_scale);
// Between frames: loads the style blocks and label ladders asked for since the
// last call; true when any ladder was stored (the font texture must be rebuilt).
bool load_requested_fonts(float ui_scale);

}  // namespace quorvane
