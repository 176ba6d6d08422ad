/*
 * Builds the font atlas texture for Dear ImGui, rendering the glyphs on several threads. Each font
 * config becomes a source that lists its codepoints, sizes a rectangle for each one, has them
 * placed in shelves, and rasterises into them; the glyphs are then added to the destination fonts.
 * Everything up to the packing runs on the calling thread and fixes where each source may write,
 * which is what lets the rendering share one pixel buffer without locks. The fonts are filled in
 * only after all threads have joined.
 */
#include "app/font_atlas_builder.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace quorvane {

namespace {

// Working state of one font config. The vectors glyphs, rects and packed run in parallel, index g
// meaning the same glyph in each, and range keeps raw pointers into glyphs and packed, so neither
// may be resized once step 3 has set it up.
struct SourceData {
  stbtt_fontinfo info{};
  stbtt_pack_range range{};
  std::vector<stbrp_rect> rects;
  std::vector<stbtt_packedchar> packed;
  const ImWchar* src_ranges = nullptr;
  int dst_index = -1;
  int glyphs_highest = 0;
  std::vector<int> glyphs;  // codepoints, ascending
};

// State shared by the sources merged into one font: which codepoints are already taken, indexed by
// codepoint.
struct DestData {
  int glyphs_highest = 0;
  std::vector<bool> glyph_set;
};

// Glyph rectangles of every source in rows of one width, tallest first, below
// `top` and above `height_max`; returns the height used. The glyphs of a few dozen
// faces are some 20,000 rectangles, and rows of nearly equal heights pack them
// about as tightly as a skyline does, in a sort instead of a search of the
// skyline per rectangle.
int pack_in_shelves(std::vector<SourceData>& src, int width, int top, int height_max) {
  // Pointers let the sort leave each source's own rectangle order alone, which must keep matching
  // its glyph list.
  std::vector<stbrp_rect*> order;
  for (SourceData& s : src)
    for (stbrp_rect& r : s.rects) order.push_back(&r);
  std::stable_sort(order.begin(), order.end(),
                   [](const stbrp_rect* a, const stbrp_rect* b) { return a->h > b->h; });
  int x = 0, y = top, row = 0;
  for (stbrp_rect* r : order) {
    // A rectangle that would cross the right edge opens a new row below the tallest one of the
    // current row. With width 100 and sizes 60x20, 50x18 and 30x10, the first lands at (0, top),
    // the second at (0, top + 20) and the third at (50, top + 20); the result is top + 38.
    if (x + r->w > width) {
      x = 0;
      y += row;
      row = 0;
    }
    // A rectangle wider than the texture or reaching past height_max stays unpacked and takes no
    // room; the later steps go by this flag when they touch pixels.
    r->was_packed = r->w <= width && y + r->h <= height_max;
    if (!r->was_packed) continue;
    r->x = x;
    r->y = y;
    x += r->w;
    row = std::max(row, int(r->h));
  }
  return y + row;
}

bool build_atlas(ImFontAtlas* atlas) {
  IM_ASSERT(atlas->ConfigData.Size > 0);
  ImFontAtlasBuildInit(atlas);
  atlas->TexID = ImTextureID(nullptr);
  atlas->TexWidth = atlas->TexHeight = 0;
  atlas->TexUvScale = ImVec2(0, 0);
  atlas->TexUvWhitePixel = ImVec2(0, 0);
  atlas->ClearTexData();

  const int n_src = atlas->ConfigData.Size;
  std::vector<SourceData> src(static_cast<size_t>(n_src));
  std::vector<DestData> dst(static_cast<size_t>(atlas->Fonts.Size));

  // 1. Font data, destination fonts and the highest codepoint asked for.
  for (int i = 0; i < n_src; ++i) {
    SourceData& s = src[size_t(i)];
    ImFontConfig& cfg = atlas->ConfigData[i];
    for (int f = 0; f < atlas->Fonts.Size && s.dst_index < 0; ++f)
      if (cfg.DstFont == atlas->Fonts[f]) s.dst_index = f;
    // A config whose destination font is not in the atlas fails the whole build, as does font data
    // that stb_truetype cannot open.
    if (s.dst_index < 0) return false;
    const int offset =
        stbtt_GetFontOffsetForIndex(static_cast<unsigned char*>(cfg.FontData), cfg.FontNo);
    if (offset < 0 || !stbtt_InitFont(&s.info, static_cast<unsigned char*>(cfg.FontData), offset))
      return false;
    s.src_ranges = cfg.GlyphRanges ? cfg.GlyphRanges : atlas->GetGlyphRangesDefault();
    // Ranges are inclusive pairs of first and last codepoint, ended by a zero.
    for (const ImWchar* r = s.src_ranges; r[0] && r[1]; r += 2)
      s.glyphs_highest = std::max(s.glyphs_highest, int(r[1]));
    DestData& d = dst[size_t(s.dst_index)];
    // This maximum must cover all sources of the font before step 2 starts, because glyph_set is
    // sized from it once and then indexed by the codepoints of each of them.
    d.glyphs_highest = std::max(d.glyphs_highest, s.glyphs_highest);
  }

  // 2. The codepoints each source renders: present in its font and not already
  // given by an earlier source of the same destination font.
  for (SourceData& s : src) {
    DestData& d = dst[size_t(s.dst_index)];
    if (d.glyph_set.empty()) d.glyph_set.assign(size_t(d.glyphs_highest) + 1, false);
    std::vector<bool> own(size_t(s.glyphs_highest) + 1, false);
    // The counter is wider than a 16-bit ImWchar, so a range ending at 0xFFFF still terminates.
    for (const ImWchar* r = s.src_ranges; r[0] && r[1]; r += 2)
      for (unsigned cp = r[0]; cp <= r[1]; ++cp) {
        if (d.glyph_set[cp] || own[cp]) continue;
        // A codepoint the font lacks is left unclaimed, so a later source merged into the same
        // font can still supply it.
        if (!stbtt_FindGlyphIndex(&s.info, int(cp))) continue;
        own[cp] = true;
        d.glyph_set[cp] = true;
      }
    // Walking the flags in order yields an ascending list without duplicates, even where the
    // ranges overlap or are unsorted.
    for (size_t cp = 0; cp < own.size(); ++cp)
      if (own[cp]) s.glyphs.push_back(int(cp));
  }

  // 3. Rectangle sizes of every glyph.
  int total_surface = 0;
  const int padding = atlas->TexGlyphPadding;
  for (int i = 0; i < n_src; ++i) {
    SourceData& s = src[size_t(i)];
    const ImFontConfig& cfg = atlas->ConfigData[i];
    s.rects.assign(s.glyphs.size(), stbrp_rect{});
    s.packed.assign(s.glyphs.size(), stbtt_packedchar{});
    s.range.font_size = cfg.SizePixels;
    s.range.first_unicode_codepoint_in_range = 0;
    s.range.array_of_unicode_codepoints = s.glyphs.data();
    s.range.num_chars = int(s.glyphs.size());
    s.range.chardata_for_range = s.packed.data();
    s.range.h_oversample = static_cast<unsigned char>(cfg.OversampleH);
    s.range.v_oversample = static_cast<unsigned char>(cfg.OversampleV);
    const float scale = cfg.SizePixels > 0
                            ? stbtt_ScaleForPixelHeight(&s.info, cfg.SizePixels)
                            : stbtt_ScaleForMappingEmToPixels(&s.info, -cfg.SizePixels);
    for (size_t g = 0; g < s.glyphs.size(); ++g) {
      int x0, y0, x1, y1;
      const int glyph = stbtt_FindGlyphIndex(&s.info, s.glyphs[g]);
      stbtt_GetGlyphBitmapBoxSubpixel(&s.info, glyph, scale * float(cfg.OversampleH),
                                      scale * float(cfg.OversampleV), 0, 0, &x0, &y0, &x1, &y1);
      // Sizes are in oversampled pixels, with room for the padding and the oversampling filter. A
      // box 21 wide at OversampleH 3 and padding 2 gives 21 + 2 + 3 - 1 = 25.
      s.rects[g].w = stbrp_coord(x1 - x0 + padding + cfg.OversampleH - 1);
      s.rects[g].h = stbrp_coord(y1 - y0 + padding + cfg.OversampleV - 1);
      total_surface += s.rects[g].w * s.rects[g].h;
    }
  }

  // 4. Pack into a texture of a fixed width and any height.
  const int surface_sqrt = int(std::sqrt(float(total_surface))) + 1;
  atlas->TexHeight = 0;
  // Without a requested width, the side of a square holding all rectangles picks it, moving up a
  // step at 70% of each width: a side of 1000 gives 1024, but 1500 gives 2048, since 0.7 * 2048 is
  // 1433.6.
  if (atlas->TexDesiredWidth > 0)
    atlas->TexWidth = atlas->TexDesiredWidth;
  else
    atlas->TexWidth = surface_sqrt >= 4096 * 0.7f   ? 4096
                      : surface_sqrt >= 2048 * 0.7f ? 2048
                      : surface_sqrt >= 1024 * 0.7f ? 1024
                                                    : 512;
  constexpr int kTexHeightMax = 1024 * 32;
  stbtt_pack_context spc{};
  // No pixels are passed yet because the height is still unknown; the buffer is attached to the
  // context after packing.
  stbtt_PackBegin(&spc, nullptr, atlas->TexWidth, kTexHeightMax, 0, atlas->TexGlyphPadding,
                  nullptr);
  // The atlas's custom rectangles are placed first by the stb packer, and the glyph shelves start
  // below the lowest of them, so the two packers cannot overlap.
  ImFontAtlasBuildPackCustomRects(atlas, spc.pack_info);
  int top = 0;
  for (const ImFontAtlasCustomRect& r : atlas->CustomRects)
    if (r.IsPacked()) top = std::max(top, int(r.Y) + int(r.Height));
  atlas->TexHeight = pack_in_shelves(src, atlas->TexWidth, top, kTexHeightMax);
  atlas->TexHeight = (atlas->Flags & ImFontAtlasFlags_NoPowerOfTwoHeight)
                         ? atlas->TexHeight + 1
                         : ImUpperPowerOfTwo(atlas->TexHeight);
  atlas->TexUvScale = ImVec2(1.0f / float(atlas->TexWidth), 1.0f / float(atlas->TexHeight));
  atlas->TexPixelsAlpha8 =
      static_cast<unsigned char*>(IM_ALLOC(size_t(atlas->TexWidth) * size_t(atlas->TexHeight)));
  // Clearing matters because the padding and the unused ends of rows are not drawn to and must
  // stay transparent.
  std::memset(atlas->TexPixelsAlpha8, 0, size_t(atlas->TexWidth) * size_t(atlas->TexHeight));
  spc.pixels = atlas->TexPixelsAlpha8;
  spc.height = atlas->TexHeight;

  // 5. Rasterise: every source writes only inside its own packed rectangles, so
  // sources render in parallel, each with its own copy of the packing context.
  std::atomic<int> next{0};
  auto render = [&] {
    // Rendering changes the oversampling fields of the context, so threads sharing one would
    // disturb each other; the copies still point at the same pixels.
    stbtt_pack_context local = spc;
    // The atomic counter hands each source to exactly one thread, and a thread that finishes a
    // small source simply takes the next.
    for (int i; (i = next.fetch_add(1)) < n_src;) {
      SourceData& s = src[size_t(i)];
      if (s.rects.empty()) continue;
      stbtt_PackFontRangesRenderIntoRects(&local, &s.info, &s.range, 1, s.rects.data());
      const ImFontConfig& cfg = atlas->ConfigData[i];
      if (cfg.RasterizerMultiply != 1.0f) {
        unsigned char table[256];
        ImFontAtlasBuildMultiplyCalcLookupTable(table, cfg.RasterizerMultiply);
        for (const stbrp_rect& r : s.rects)
          if (r.was_packed)
            ImFontAtlasBuildMultiplyRectAlpha8(table, atlas->TexPixelsAlpha8, r.x, r.y, r.w, r.h,
                                               atlas->TexWidth * 1);
      }
    }
  };
  // hardware_concurrency may return 0, hence the lower bound. The calling thread renders too, so 8
  // threads start at most 7 workers, and 3 sources start 2.
  const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::vector<std::thread> pool;
  for (int t = 1; t < threads && t < n_src; ++t) pool.emplace_back(render);
  render();
  // The workers use locals of this function by reference, and the next step reads the packed glyph
  // data they write, so all must end here.
  for (std::thread& t : pool) t.join();
  stbtt_PackEnd(&spc);

  // 6. Fonts and glyphs for drawing.
  for (int i = 0; i < n_src; ++i) {
    SourceData& s = src[size_t(i)];
    ImFontConfig& cfg = atlas->ConfigData[i];
    ImFont* font = cfg.DstFont;
    const float font_scale = stbtt_ScaleForPixelHeight(&s.info, cfg.SizePixels);
    int ascent_u, descent_u, gap_u;
    stbtt_GetFontVMetrics(&s.info, &ascent_u, &descent_u, &gap_u);
    // Adding or subtracting one before the floor pushes the metrics outwards to whole pixels: an
    // ascent of 14.3 becomes 15 and a descent of -3.6 becomes -5.
    const float ascent = std::floor(float(ascent_u) * font_scale + (ascent_u > 0 ? 1.0f : -1.0f));
    const float descent =
        std::floor(float(descent_u) * font_scale + (descent_u > 0 ? 1.0f : -1.0f));
    ImFontAtlasBuildSetupFont(atlas, font, &cfg, ascent, descent);
    const float off_x = cfg.GlyphOffset.x;
    // Read only after the font setup above, which sets Ascent. A merged source keeps the first
    // source's value, so its glyphs share that baseline.
    const float off_y = cfg.GlyphOffset.y + IM_ROUND(font->Ascent);
    for (size_t g = 0; g < s.glyphs.size(); ++g) {
      const stbtt_packedchar& pc = s.packed[g];
      stbtt_aligned_quad q;
      // The pen starts at zero for each glyph, so the quad is relative to the glyph's own origin;
      // the advance is passed separately.
      float ux = 0, uy = 0;
      stbtt_GetPackedQuad(s.packed.data(), atlas->TexWidth, atlas->TexHeight, int(g), &ux, &uy, &q,
                          0);
      font->AddGlyph(&cfg, ImWchar(s.glyphs[g]), q.x0 + off_x, q.y0 + off_y, q.x1 + off_x,
                     q.y1 + off_y, q.s0, q.t0, q.s1, q.t1, pc.xadvance);
    }
  }
  // Comes last because it draws the custom rectangles into the finished texture and builds the
  // lookup tables from the glyphs added above.
  ImFontAtlasBuildFinish(atlas);
  return true;
}

// Has static lifetime because the atlas stores only a pointer to it.
const ImFontBuilderIO kBuilder = {build_atlas};

}  // namespace

const ImFontBuilderIO* parallel_font_builder() { return &kBuilder; }

}  // namespace quorvane
