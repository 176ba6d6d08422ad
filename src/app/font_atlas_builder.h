// The font atlas builder: the same stb_truetype packing and rasterising as Dear
// ImGui's own builder, with the glyphs of the faces rasterised on several threads.
// The atlas holds dozens of label faces up to 96 px, and rasterising them one
// after the other is most of the editor's start-up time.
#pragma once

struct ImFontBuilderIO;

namespace quorvane {

const ImFontBuilderIO* parallel_font_builder();

}  // namespace quorvane
