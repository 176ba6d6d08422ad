/*
 * Loads, caches and resizes the interface's pictures as textures. Icons, the logo and pictograms
 * keep one result per name, or per name and size, failures included. Placed images go through
 * image_texture, which checks the decoding cost, asks make_room for a share of the budget,
 * decodes, and then picks the full, halved or resampled texture for the size on screen. The caches
 * live in function statics, and reset_texture_caches must empty them while the graphics context
 * still exists.
 */
#include "app/textures.h"

#include <imgui.h>

#include <cmath>
#include <unordered_map>
#include <utility>

#include "app/image_resample.h"
#include "core/data_files.h"
#include "core/picture_check.h"
#include "core/style_preset.h"
#include "platform/files.h"
#include "platform/image_decode.h"
#include "platform/process_state.h"

namespace quorvane {

namespace {

struct CachedTexture {
  TextureRef texture;
  int32_t status = -1;  // -1 not tried, 0 failed, 1 loaded
};

// Holds one placed image at up to three sizes: `full` shows levels[0], `level_texture` shows
// levels[level_index], and `resampled` fits the screen size. The pixels in `levels` are
// premultiplied.
struct ImageTextureEntry {
  uint64_t revision = 0;
  // Stays true only after a failed attempt, since success clears it and sets `decoded`. A failed
  // revision is not tried again unless it was waiting for the budget.
  bool tried = false;
  bool decoded = false;
  ImageMiss miss = ImageMiss::none;  // why a tried entry has no texture
  uint64_t cost = 0;                 // decoded bytes counted against the budget
  uint64_t wanted = 0;               // what this revision costs decoded (0: it is refused)
  int last_frame = -1;               // the frame that last drew it
  std::vector<RgbaImage> levels;
  TextureRef full;
  TextureRef level_texture;
  int level_index = -1;
  TextureRef resampled;
  int resampled_width = 0, resampled_height = 0;
  int requested_width = 0, requested_height = 0;
  double size_changed_at = 0;
};

std::unordered_map<std::string, CachedTexture>& icon_cache() {
  static std::unordered_map<std::string, CachedTexture> m;
  return m;
}
CachedTexture& logo_entry() {
  static CachedTexture e;
  return e;
}
std::unordered_map<std::string, CachedTexture>& pictogram_cache() {
  static std::unordered_map<std::string, CachedTexture> m;
  return m;
}
std::unordered_map<uint64_t, ImageTextureEntry>& image_cache() {
  static std::unordered_map<uint64_t, ImageTextureEntry> m;
  return m;
}

// Without a context the time stands at 0, so the delay in image_texture never runs out and only
// immediate calls resample.
double ui_clock() { return ImGui::GetCurrentContext() ? ImGui::GetTime() : 0.0; }
int ui_frame() { return ImGui::GetCurrentContext() ? ImGui::GetFrameCount() : 0; }

struct Budget {
  uint64_t limit = kPictureBudgetBytes;
  int refusals = 0;  // pictures left undecoded for it since take_budget_refusals
};
Budget& budget() {
  static Budget b;
  return b;
}
// A fresh process has the whole budget and no refusal to report. (The caches hold
// textures, which go with reset_texture_caches while the graphics context lives.)
const ProcessStateReset kFreshBudget([] { budget() = Budget{}; });

// Leaves `revision`, `wanted` and `tried` to the caller; a picture waiting for room needs the
// first two to skip its checks next time.
void release_entry(ImageTextureEntry& e) {
  release_texture(e.full);
  release_texture(e.level_texture);
  release_texture(e.resampled);
  e.levels.clear();
  e.level_index = -1;
  e.resampled_width = e.resampled_height = 0;
  e.decoded = false;
  e.cost = 0;
}

uint64_t budget_held() {
  uint64_t held = 0;
  for (const auto& [k, e] : image_cache()) held += e.cost;
  return held;
}

// Makes room for `cost` more decoded bytes, giving back the shares of pictures not
// drawn in this frame or the last (they decode again when they are drawn); false
// when the pictures on show alone leave too little.
bool make_room(uint64_t cost, int frame) {
  uint64_t held = budget_held();
  for (auto& [k, e] : image_cache()) {
    if (held + cost <= budget().limit) break;
    // In frame 100, pictures last drawn in 99 or 100 are kept: one from 99 may still be due later
    // in this frame. Entries are emptied but not erased, so the reference image_texture holds
    // stays valid.
    if (e.cost == 0 || e.last_frame >= frame - 1) continue;
    held -= e.cost;
    release_entry(e);
    e.tried = false;  // decoded afresh when it is drawn again
  }
  return held + cost <= budget().limit;
}

const TextureRef* cached_load(CachedTexture& e, const std::string& folder,
                              const std::string& file) {
  // The outcome is stored either way, so a missing file is searched for once and not on every
  // frame.
  if (e.status < 0) e.status = load_data_texture(folder, file, e.texture) ? 1 : 0;
  return e.status == 1 ? &e.texture : nullptr;
}

}  // namespace

bool load_data_texture(const std::string& folder, const std::string& file, TextureRef& out) {
  const std::string p = exe_folder();
  const std::string candidates[] = {
      p + "/data/" + folder + "/" + file,
      p + "/" + folder + "/" + file,
      p + "/../../data/" + folder + "/" + file,
      p + "/../../" + folder + "/" + file,
      "data/" + folder + "/" + file,
      folder + "/" + file,
  };
  // A candidate that cannot be read, decoded or uploaded does not end the search; the next folder
  // gets its turn.
  for (const std::string& path : candidates) {
    if (!file_exists(path)) continue;
    std::vector<unsigned char> bytes;
    if (!read_file_bytes(path, bytes) || bytes.empty()) continue;
    int w = 0, h = 0;
    std::vector<unsigned char> pixels;
    if (!decode_image_rgba(bytes.data(), bytes.size(), 4096, w, h, pixels)) continue;
    if (upload_rgba_texture(pixels.data(), w, h, out)) return true;
  }
  return false;
}

const TextureRef* icon_texture(const char* name) {
  // The name becomes part of a path, and checking it before the lookup also keeps refused names
  // out of the cache.
  if (!name || !is_safe_file_name(name)) return nullptr;
  return cached_load(icon_cache()[name], "icons", std::string(name) + ".png");
}

const TextureRef* logo_texture() { return cached_load(logo_entry(), "branding", "logo.png"); }

const TextureRef* condition_icon_texture(const char* name, int px) {
  if (!name || !*name || px < 1 || !is_safe_file_name(name)) return nullptr;
  // The size is part of the key, so the same pictogram at 24 and 48 pixels is two textures.
  const std::string key = std::string(name) + "@" + std::to_string(px);
  CachedTexture& e = pictogram_cache()[key];
  if (e.status >= 0) return e.status == 1 ? &e.texture : nullptr;
  e.status = 0;  // a failure below is remembered
  const std::string path =
      find_data_file("data/clipart/conditions/" + std::string(name) + ".png").string();
  if (path.empty()) return nullptr;
  std::vector<unsigned char> bytes;
  if (!read_file_bytes(path, bytes) || bytes.empty()) return nullptr;
  RgbaImage img;
  if (!decode_image_rgba(bytes.data(), bytes.size(), 4096, img.width, img.height, img.pixels))
    return nullptr;
  // Done before any filtering, so that the colour of transparent pixels does not bleed into the
  // edges.
  premultiply_alpha(img);
  // The longer side gets px: 200 x 100 at px = 50 gives f = 0.25 and 50 x 25. The floor of 1 keeps
  // a very thin picture from losing a side.
  const float f = float(px) / float(std::max(img.width, img.height));
  const int tw = std::max(1, int(std::lround(float(img.width) * f)));
  const int th = std::max(1, int(std::lround(float(img.height) * f)));
  while (img.width >= 2 * tw && img.height >= 2 * th) img = halve_image(img);
  // The halving stops once a side is under twice its target; the filter covers what remains.
  if (img.width != tw || img.height != th) img = resample_lanczos3(img, tw, th);
  if (!img.upload_premultiplied(e.texture)) return nullptr;
  e.status = 1;
  return &e.texture;
}

void set_picture_budget(uint64_t bytes) { budget().limit = bytes ? bytes : kPictureBudgetBytes; }
uint64_t picture_budget() { return budget().limit; }

int take_budget_refusals() { return std::exchange(budget().refusals, 0); }

const TextureRef* image_texture(uint64_t key, uint64_t revision, const std::vector<uint8_t>& bytes,
                                float width_px, float height_px, bool immediate, ImageMiss* miss) {
  auto& cache = image_cache();
  // Past 64 entries everything goes, pictures on show included, and each is decoded again when
  // next drawn. This must come before the reference to this entry is taken.
  if (cache.size() > 64) {
    for (auto& [k, e] : cache) release_entry(e);
    cache.clear();
  }
  ImageTextureEntry& e = cache[key];
  const int frame = ui_frame();
  // Read before the fields it depends on are overwritten below.
  const bool waiting = e.tried && e.miss == ImageMiss::over_budget;
  e.last_frame = frame;
  if (revision != e.revision || (!e.decoded && !e.tried) || waiting) {
    // A picture waiting for the budget has passed its checks, and the same
    // revision has the same bytes: only the room is asked for again.
    const bool checked = waiting && revision == e.revision;
    release_entry(e);
    e.revision = revision;
    e.tried = true;
    e.miss = ImageMiss::undecodable;
    if (!checked) {
      const PictureCost check = picture_decode_cost(bytes.data(), bytes.size());
      e.wanted = check.bytes;
      if (check.fault == PictureFault::damaged) e.miss = ImageMiss::damaged;
    }
    const uint64_t cost = e.wanted;
    // A cost of 0 means the check refused the picture; `miss` already holds the reason.
    if (cost == 0) {
    } else if (!make_room(cost, frame)) {
      // A waiting picture asks again at each draw, so only its first refusal is counted.
      if (!waiting) ++budget().refusals;
      e.miss = ImageMiss::over_budget;
    } else {
      RgbaImage img;
      if (decode_image_rgba(bytes.data(), bytes.size(), kLargestPictureSide, img.width, img.height, img.pixels)) {
        // A picture larger than any canvas shows it is kept, and uploaded, halved
        // to kMaxImageTextureSide: its full pixels go at once.
        if (std::max(img.width, img.height) > kMaxImageTextureSide) {
          premultiply_alpha(img);
          while (std::max(img.width, img.height) > kMaxImageTextureSide) img = halve_image(img);
          if (img.upload_premultiplied(e.full)) e.levels.push_back(std::move(img));
        } else if (upload_rgba_texture(img.pixels.data(), img.width, img.height, e.full)) {
          premultiply_alpha(img);
          e.levels.push_back(std::move(img));
        }
        e.tried = e.levels.empty();
        e.decoded = !e.levels.empty();
        // The charge is the full decoding cost, even when only a halved copy is kept.
        if (e.decoded) e.cost = cost, e.miss = ImageMiss::none;
      }
    }
  }
  if (miss) *miss = e.decoded ? ImageMiss::none : e.miss;
  if (e.tried || !e.decoded) return nullptr;

  const int w = int(std::lround(width_px)), h = int(std::lround(height_px));
  const RgbaImage& base = e.levels[0];
  // From 90 percent of either side up, the full texture serves: a base 1000 wide is used as it is
  // from 900 pixels.
  if (w < 1 || h < 1 || w >= int(0.9 * base.width) || h >= int(0.9 * base.height)) return &e.full;
  // A difference of one pixel is accepted, so rounding does not set off a new resample.
  if (e.resampled.view && std::abs(e.resampled_width - w) <= 1 &&
      std::abs(e.resampled_height - h) <= 1)
    return &e.resampled;

  const double now = ui_clock();
  // Each change of size restarts the delay, so a running zoom does not resample at every step.
  if (w != e.requested_width || h != e.requested_height) {
    e.requested_width = w;
    e.requested_height = h;
    e.size_changed_at = now;
  }
  size_t level = 0;
  // Finds the smallest level that still covers the target, making levels as needed. For 900 x 675
  // from 4000 x 3000 it passes 2000 x 1500 and stops at 1000 x 750, because 500 would be too
  // small.
  while (e.levels[level].width / 2 >= w && e.levels[level].height / 2 >= h &&
         e.levels[level].width >= 2 && e.levels[level].height >= 2) {
    if (level + 1 >= e.levels.size()) e.levels.push_back(halve_image(e.levels[level]));
    ++level;
  }
  // Until the size has held for 0.12 seconds, the nearest level is drawn instead.
  if (immediate || now >= e.size_changed_at + 0.12) {
    TextureRef fresh;
    if (resample_lanczos3(e.levels[level], w, h).upload_premultiplied(fresh)) {
      // The old texture goes only after the new one has been uploaded, so a failed upload leaves
      // it in place.
      release_texture(e.resampled);
      e.resampled = fresh;
      e.resampled_width = w;
      e.resampled_height = h;
      return &e.resampled;
    }
  }
  if (level == 0) return &e.full;
  if (e.level_index == int(level)) return &e.level_texture;
  release_texture(e.level_texture);
  if (e.levels[level].upload_premultiplied(e.level_texture)) {
    e.level_index = int(level);
    return &e.level_texture;
  }
  // No level texture is left, so the index must not match on the next call.
  e.level_index = -1;
  return &e.full;
}

void reset_texture_caches() {
  for (auto& [k, e] : icon_cache()) release_texture(e.texture);
  icon_cache().clear();
  release_texture(logo_entry().texture);
  logo_entry() = CachedTexture{};
  for (auto& [k, e] : pictogram_cache()) release_texture(e.texture);
  pictogram_cache().clear();
  for (auto& [k, e] : image_cache()) release_entry(e);
  image_cache().clear();
  // Only the count is cleared; a limit from set_picture_budget stays.
  budget().refusals = 0;
}

}  // namespace quorvane
