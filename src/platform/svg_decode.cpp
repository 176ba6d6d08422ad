/*
 * Turns SVG text into packed RGB rows in two stages. svg_work scans the bare text into a tree of
 * elements, links uses to their targets and counts what would be drawn. decode_svg_rgb runs that
 * scan before librsvg gets the bytes, refuses a negative or too large count, and lowers the size
 * limit when filters are present. It then renders through cairo and repacks the 32-bit words into
 * 3 bytes per pixel. The scan has to stay first, since its answers decide whether and how large
 * the picture is drawn.
 */
#include "platform/svg_decode.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace quorvane {

namespace {

// The picture's size in pixels: its width and height, else its view box.
bool svg_size(RsvgHandle* handle, double& w, double& h) {
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) && w > 0 && h > 0) return true;
  gboolean has_width = FALSE, has_height = FALSE, has_viewbox = FALSE;
  RsvgLength width, height;
  RsvgRectangle viewbox;
  rsvg_handle_get_intrinsic_dimensions(handle, &has_width, &width, &has_height, &height,
                                       &has_viewbox, &viewbox);
  // Written as !(x > 0) so that a NaN side is refused along with zero and negative ones.
  if (!has_viewbox || !(viewbox.width > 0) || !(viewbox.height > 0)) return false;
  w = viewbox.width;
  h = viewbox.height;
  return true;
}

// Both views point into the caller's text and hold only while it lives. Elements refer to each
// other by index, because the vector moves them as it grows.
struct SvgElement {
  int parent = -1;
  std::string_view id;
  std::string_view use_target;  // a <use>'s "#id"
  std::vector<int> children;
};

// The value of attribute `name` in the text of a start tag ("" when absent).
std::string_view attribute(std::string_view tag, std::string_view name) {
  // A hit may lie inside a longer name: looking for "id" in a tag with width="5" first finds the
  // middle of "width". The white space required before the name and the '=' after it reject such
  // hits, and the search goes on one character later.
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' || tag[at - 1] == '\n' ||
                                   tag[at - 1] == '\r');
    size_t i = at + name.size();
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r')) ++i;
    if (!starts || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r')) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    const size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return {};
    return tag.substr(i + 1, end - i - 1);
  }
  return {};
}

}  // namespace

SvgWork svg_work(std::string_view svg) {
  SvgWork work;
  std::vector<SvgElement> elements;
  std::vector<int> open;
  for (size_t pos = svg.find('<'); pos != std::string_view::npos; pos = svg.find('<', pos)) {
    const std::string_view rest = svg.substr(pos);
    auto skip_past = [&](std::string_view end) {
      const size_t e = svg.find(end, pos);
      pos = e == std::string_view::npos ? svg.size() : e + end.size();
    };
    if (rest.substr(0, 4) == "<!--") { skip_past("-->"); continue; }
    if (rest.substr(0, 9) == "<![CDATA[") { skip_past("]]>"); continue; }
    if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") { skip_past(">"); continue; }
    // A tag to its '>' outside quoted values.
    size_t end = pos + 1;
    for (char quote = 0; end < svg.size() && (quote || svg[end] != '>'); ++end)
      if (quote ? svg[end] == quote : (svg[end] == '"' || svg[end] == '\'')) quote = quote ? 0 : svg[end];
    const std::string_view tag = svg.substr(pos + 1, end - pos - 1);
    // The next search starts at the '>', which cannot match '<', or at the end of the text when
    // the tag is not closed.
    pos = end;
    if (tag.empty()) continue;
    if (tag[0] == '/') {
      // End tags are not matched by name; each closes the innermost open element, and one too many
      // is ignored.
      if (!open.empty()) open.pop_back();
      continue;
    }
    size_t name_end = 0;
    while (name_end < tag.size() && tag[name_end] != ' ' && tag[name_end] != '\t' && tag[name_end] != '\n' &&
           tag[name_end] != '\r' && tag[name_end] != '/')
      ++name_end;
    std::string_view name = tag.substr(0, name_end);
    // The namespace prefix is dropped, so "svg:use" is counted like "use".
    if (const size_t colon = name.find(':'); colon != std::string_view::npos) name.remove_prefix(colon + 1);
    if (name.size() > 2 && name[0] == 'f' && name[1] == 'e' && name[2] >= 'A' && name[2] <= 'Z') work.filters = true;
    SvgElement e;
    e.parent = open.empty() ? -1 : open.back();
    e.id = attribute(tag, "id");
    if (name == "use") {
      std::string_view href = attribute(tag, "xlink:href");
      if (href.empty()) href = attribute(tag, "href");
      if (href.size() > 1 && href[0] == '#') e.use_target = href.substr(1);
    }
    const int index = int(elements.size());
    if (e.parent >= 0) elements[size_t(e.parent)].children.push_back(index);
    elements.push_back(e);
    // A self-closing tag has no content, so it never becomes a parent.
    if (tag.back() != '/') {
      open.push_back(index);
      if (open.size() > 256) {
        work.elements = -1;
        return work;
      }
    }
  }
  std::unordered_map<std::string_view, int> by_id;
  // emplace keeps the first element when an id occurs twice.
  for (size_t i = 0; i < elements.size(); ++i)
    if (!elements[i].id.empty()) by_id.emplace(elements[i].id, int(i));
  // Each element's count once, children and use targets first; a target met again
  // while it is being counted is a loop.
  std::vector<double> count(elements.size(), 0);
  std::vector<uint8_t> state(elements.size(), 0);  // 0 not yet, 1 being counted, 2 counted
  std::vector<std::pair<int, size_t>> stack;        // element, next dependency
  // An element depends on its children and then on its use's target (-1: none).
  std::vector<int> target(elements.size(), -1);
  for (size_t i = 0; i < elements.size(); ++i)
    if (const auto t = by_id.find(elements[i].use_target); !elements[i].use_target.empty() && t != by_id.end())
      target[i] = t->second;
  // For an element with two children and target 7, k = 0, 1, 2, 3 gives the first child, the
  // second child, 7 and -2. Here -1 means no target, to be skipped, and -2 means that everything
  // has been visited.
  auto dependency = [&](int e, size_t k) {
    const std::vector<int>& children = elements[size_t(e)].children;
    return k < children.size() ? children[k] : k == children.size() ? target[size_t(e)] : -2;
  };
  // Walks depth first with its own stack instead of recursion, since chains of uses can be far
  // longer than the nesting limit. Starting from the elements without a parent is enough, as the
  // others are reached as children.
  for (size_t root = 0; root < elements.size(); ++root) {
    if (elements[root].parent >= 0 || state[root] == 2) continue;
    stack.push_back({int(root), 0});
    state[root] = 1;
    while (!stack.empty()) {
      const int e = stack.back().first;
      const int d = dependency(e, stack.back().second++);
      if (d == -1) continue;
      if (d >= 0) {
        // The dependency is still on the stack, so it leads back to itself, as when a use refers
        // to a group that contains it.
        if (state[size_t(d)] == 1) {
          work.elements = -1;
          return work;
        }
        if (state[size_t(d)] == 0) {
          state[size_t(d)] = 1;
          stack.push_back({d, 0});
        }
        continue;
      }
      // All dependencies are counted by now. A group of four uses of one plain shape counts 9:
      // each use is 1 + 1, and the group adds itself to their 8.
      double c = 1;
      for (int child : elements[size_t(e)].children) c += count[size_t(child)];
      if (target[size_t(e)] >= 0) c += count[size_t(target[size_t(e)])];
      // Counts can multiply at each level of uses; the cap keeps the sums finite.
      count[size_t(e)] = std::min(c, 1e15);
      state[size_t(e)] = 2;
      stack.pop_back();
    }
    work.elements += count[root];
  }
  return work;
}

bool decode_svg_rgb(std::string_view svg, int largest_side, int& width, int& height,
                    std::vector<unsigned char>& pixels) {
  width = height = 0;
  pixels.clear();
  if (svg.empty() || largest_side <= 0) return false;
  const SvgWork work = svg_work(svg);
  // Covers the negative count of a loop or too deep nesting as well as a count over the limit.
  if (!(work.elements >= 0 && work.elements <= kMaxSvgDrawnElements)) return false;
  if (work.filters) largest_side = std::min(largest_side, kMaxSvgFilteredSide);
  GError* error = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!handle) {
    if (error) g_error_free(error);
    return false;
  }
  double w = 0, h = 0;
  bool ok = svg_size(handle, w, h) && std::isfinite(w) && std::isfinite(h);
  if (ok) {
    // Only ever shrinks: 3000 x 1500 with a limit of 1000 becomes 1000 x 500. A very thin picture
    // would round to 0 on its short side, hence the minimum of 1.
    const double k = std::min(1.0, double(largest_side) / std::max(w, h));
    width = std::max(1, int(std::lround(w * k)));
    height = std::max(1, int(std::lround(h * k)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    // The surface is checked first, so nothing is rendered when cairo could not allocate it.
    ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
         rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_destroy(cr);
    // Cairo requires a flush before the pixels are read directly.
    cairo_surface_flush(surface);
    if (ok) {
      const unsigned char* data = cairo_image_surface_get_data(surface);
      // Rows are stepped by cairo's stride, while the output rows are packed without padding.
      const int stride = cairo_image_surface_get_stride(surface);
      pixels.resize(size_t(width) * size_t(height) * 3);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          // Native-endian 0x00RRGGBB words.
          const uint32_t v =
              *reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride) + size_t(x) * 4);
          unsigned char* out = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3];
          out[0] = uint8_t(v >> 16);
          out[1] = uint8_t(v >> 8);
          out[2] = uint8_t(v);
        }
    }
    cairo_surface_destroy(surface);
  }
  g_object_unref(handle);
  if (!ok) {
    width = height = 0;
    pixels.clear();
  }
  return ok;
}

}  // namespace quorvane
