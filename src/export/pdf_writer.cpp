/*
 * Writes vector scenes as one PDF file, a page for each scene of positive size. A first pass over
 * all pages collects fonts, images and opacity levels, a second writes the page contents, and both
 * ask the same PdfFonts, so the numbers agree. Only then are object numbers laid out, because
 * references point forward to objects not yet written. PdfFile numbers objects by the order they
 * are appended, so the writing order in write_pdf_pages must match that layout exactly.
 */
#include "export/pdf_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "export/jpeg_info.h"
#include "export/pdf_fonts.h"
#include "export/png_encoder.h"

namespace quorvane {

namespace {

bool starts_as_jpeg(const std::vector<uint8_t>& b) {
  // The start-of-image marker FF D8, then the FF that opens the next marker.
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

bool rgb_complete(const SceneItem& it) {
  // Widened before multiplying, so a large picture does not overflow int. The size must already be
  // known to be positive, since a negative one would turn into a huge number.
  return it.image_pixels.size() >= size_t(it.image_width) * size_t(it.image_height) * 3;
}

// JPEG bytes go into the file as they are only when the viewer's DCT filter
// gives exactly the RGB picture the item states; a grey or CMYK JPEG, or one
// whose frame has another size, is written from the decoded pixels instead.
bool jpeg_passes_through(const SceneItem& it) {
  if (!starts_as_jpeg(it.image_bytes)) return false;
  JpegFrameInfo info;
  // info is read only after the frame header was parsed; the && order guarantees it.
  return read_jpeg_frame_info(it.image_bytes, info) && info.components == 3 && info.width == it.image_width &&
         info.height == it.image_height;
}

bool has_embeddable_image(const SceneItem& it) {
  // Two corner points are needed to place the picture, and the size test has to come before
  // rgb_complete multiplies the sides.
  if (it.points.size() < 2 || it.image_width < 1 || it.image_height < 1) return false;
  return jpeg_passes_through(it) || rgb_complete(it);
}

// A picture the scene holds only the file bytes of, decoded now (the caller's
// decoder) into a copy of its item: false when there is nothing to decode or the
// bytes do not decode.
bool decode_for_page(const SceneItem& it, const PdfOptions& o, SceneItem& decoded) {
  if (!o.decode_image || it.image_bytes.empty() || it.points.size() < 2) return false;
  // Only the points, size and pixels are filled in, which is all that rgb_complete and
  // image_stream read from the copy.
  decoded.points = it.points;
  int w = 0, h = 0;
  if (!o.decode_image(it.image_bytes, w, h, decoded.image_pixels) || w < 1 || h < 1) return false;
  decoded.image_width = w, decoded.image_height = h;
  // The decoder's stated size is checked against the pixels it delivered, so image_stream cannot
  // read past them.
  return rgb_complete(decoded);
}

// Pictures of many megapixels are deflated at zlib's fastest level: a photograph
// compresses nearly as well as at the default and some ten times faster, and
// plain areas (drawings, screenshots) shrink to almost nothing at any level.
constexpr int kImageLevel = 1;

// Needs both a translucent colour and an opacity clearly below 1; anything from 0.999 up is drawn
// as opaque.
bool translucent(const SceneItem& it) { return !it.fill_translucent.empty() && it.fill_opacity < 0.999f; }

// The document font of a run's family, weight and slant.
size_t run_font(PdfFonts& fonts, const SceneItem& it, const SceneTextRun& run, const PdfOptions& o) {
  // The run's own family wins, then the item's, then the document's default. A negative weight or
  // slant likewise means the item's setting.
  const std::string& family = !run.family.empty() ? run.family : !it.font_family.empty() ? it.font_family : o.font_family;
  const bool bold = run.weight < 0 ? it.bold : run.weight == 1;
  const bool italic = run.slant < 0 ? it.italic : run.slant == 1;
  return fonts.font_for(family, bold, italic);
}

// Whether a run needs the Symbol font for characters its own font cannot show.
bool needs_symbol(PdfFonts& fonts, size_t font, const std::string& text) {
  if (fonts.embedded(font)) {
    // pieces also records the glyphs as used. The content pass asks for the same text again, so
    // this adds nothing the subset would not hold anyway.
    for (const PdfGlyphPiece& piece : fonts.pieces(font, text))
      if (piece.symbol) return true;
    return false;
  }
  for (const PdfTextSegment& seg : split_pdf_text(text))
    if (seg.symbol) return true;
  return false;
}

// An image XObject's stream: the dictionary's own entries after the colour
// space, and the data.
struct ImageStream {
  int width = 0, height = 0;
  std::string entries;
  std::vector<uint8_t> data;
};

// The pixels deflated as PNG rows are, each by the filter that suits it (the
// viewer undoes the filters through the predictor). Should zlib fail (out of
// memory), the pixels go in as they are rather than as a cut stream.
ImageStream image_stream(const SceneItem& im) {
  ImageStream out;
  out.width = im.image_width, out.height = im.image_height;
  // Rows are tightly packed, three bytes to a pixel, hence the stride of width * 3.
  if (append_deflated_png_rows(im.image_pixels.data(), im.image_width, im.image_height, im.image_width * 3,
                               kImageLevel, out.data)) {
    // Predictor 15 means each row names its own PNG filter; /Colors and /Columns tell the viewer
    // how long a row is, so they must match the data.
    out.entries = " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns " +
                  std::to_string(im.image_width) + " >>";
  } else {
    const size_t n = size_t(im.image_width) * size_t(im.image_height) * 3;
    // assign replaces whatever the failed attempt left in data, and entries stays empty, so the
    // viewer reads the bytes without a filter. Pixels beyond the stated size are not copied.
    out.data.assign(im.image_pixels.begin(), im.image_pixels.begin() + std::ptrdiff_t(n));
  }
  return out;
}

// What one page refers to. images and streams run in parallel, one stream slot for each image, and
// an image's position fixes both its /Im name and its object number.
struct PageResources {
  std::vector<size_t> fonts;
  std::vector<const SceneItem*> images;
  // Per image, its stream made when the page was collected (a picture decoded
  // for the page, whose pixels are not kept), or empty to be made from the item.
  std::vector<std::optional<ImageStream>> streams;
  std::vector<int> alpha_levels;
};

template <class T> void add_once(std::vector<T>& v, const T& x) {
  // Keeps the order of first use, which a set would lose.
  if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
}

PageResources collect_page_resources(const VectorScene& scene, const PdfOptions& o, PdfFonts& fonts) {
  PageResources r;
  for (const SceneItem& it : scene.items) {
    if (it.kind == kSceneText) {
      for (const SceneTextRun& run : it.runs) {
        if (run.text.empty()) continue;
        const size_t font = run_font(fonts, it, run, o);
        add_once(r.fonts, font);
        // Registering Symbol here gives it a number before the fonts are counted; first met later,
        // it would shift the objects laid out after the fonts.
        if (needs_symbol(fonts, font, run.text)) add_once(r.fonts, fonts.named_font("Symbol"));
      }
    } else if (it.kind == kSceneImage) {
      if (has_embeddable_image(it)) {
        // The address of the scene's item is kept, not a copy: write_page_content recognises the
        // picture by it, and its pixels are read only when the file is written.
        r.images.push_back(&it);
        // An empty slot keeps streams as long as images.
        r.streams.emplace_back();
      } else if (SceneItem decoded; decode_for_page(it, o, decoded)) {
        r.images.push_back(&it);
        // Compressed at once, so the decoded pixels are released at the end of this branch instead
        // of being held for all pages.
        r.streams.push_back(image_stream(decoded));
      } else if (o.images_left_out && it.points.size() >= 2) {
        // Counts only pictures that had a place on the page; those with fewer than two points are
        // passed over silently.
        ++*o.images_left_out;
      }
    } else if ((it.kind == kScenePolygon || it.kind == kSceneCircle || it.kind == kSceneRoundedRect) &&
               translucent(it)) {
      // The same translucent test decides in write_fill whether a graphics state is named, so
      // every name used there is declared on the page.
      add_once(r.alpha_levels, pdf_alpha_level(it.fill_opacity));
    }
  }
  // A page without text still registers one standard face, so the /Font dictionary is never empty.
  if (r.fonts.empty()) r.fonts.push_back(fonts.named_font(pdf_regular_base_font(o.font_family)));
  return r;
}

struct Rgb {
  float r = -1, g = -1, b = -1;
  bool operator==(const Rgb&) const = default;
};

bool colour_of(const std::string& text, Rgb& out) {
  float r, g, b;
  // out is left untouched when the text is no colour.
  if (!parse_color(text, r, g, b)) return false;
  out = {r, g, b};
  return true;
}

// One content stream with the graphics state it has set, so runs of strokes
// in one colour and width do not repeat their operators.
class PdfContentWriter {
 public:
  std::string out;

  void fill_colour(const Rgb& c) {
    // The flag is needed besides the comparison, because the viewer's starting colour is not what
    // fill_ starts with. Skipping is valid as long as no operator changes the colour without going
    // through here.
    if (has_fill_ && fill_ == c) return;
    has_fill_ = true, fill_ = c;
    out += pdf_number(c.r) + " " + pdf_number(c.g) + " " + pdf_number(c.b) + " rg\n";
  }
  void stroke_colour(const Rgb& c) {
    if (has_stroke_ && stroke_ == c) return;
    has_stroke_ = true, stroke_ = c;
    out += pdf_number(c.r) + " " + pdf_number(c.g) + " " + pdf_number(c.b) + " RG\n";
  }
  void line_width(float w) {
    // Exact comparison is enough: a missed match only repeats an operator.
    if (width_ == w) return;
    width_ = w;
    out += pdf_number(w) + " w\n";
  }
  void cap(int c) {
    if (cap_ == c) return;
    cap_ = c;
    out += std::to_string(c) + " J\n";
  }
  void dash_off() {
    // A page starts with solid lines, so nothing is written until a dash has been set.
    if (!dash_) return;
    dash_ = false;
    out += "[] 0 d\n";
  }
  void dash_on(float a, float b) {
    // Written each time, since only the fact of dashing is remembered and not the pattern.
    dash_ = true;
    out += "[" + pdf_number(a) + " " + pdf_number(b) + "] 0 d\n";
  }
  void move(VecPt p) { out += pdf_number(p.x) + " " + pdf_number(p.y) + " m\n"; }
  void line_to(VecPt p) { out += pdf_number(p.x) + " " + pdf_number(p.y) + " l\n"; }
  void curve(float x1, float y1, float x2, float y2, float x3, float y3) {
    out += pdf_number(x1) + " " + pdf_number(y1) + " " + pdf_number(x2) + " " + pdf_number(y2) + " " +
           pdf_number(x3) + " " + pdf_number(y3) + " c\n";
  }
  void polyline_path(const std::vector<VecPt>& pts) {
    // Needs at least one point; the callers check for two.
    move(pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) line_to(pts[i]);
  }
  void circle_path(float cx, float cy, float r) {
    // The usual Bézier constant for a quarter circle: with r = 10 the control points lie 5.52 from
    // the ends of each arc.
    const float k = 0.5522847498f * r;
    move({cx + r, cy});
    curve(cx + r, cy + k, cx + k, cy + r, cx, cy + r);
    curve(cx - k, cy + r, cx - r, cy + k, cx - r, cy);
    curve(cx - r, cy - k, cx - k, cy - r, cx, cy - r);
    curve(cx + k, cy - r, cx + r, cy - k, cx + r, cy);
  }
  void rounded_rect_path(VecPt a, VecPt b, float radius) {
    // The two corners may come in any order.
    const float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // No more than half the shorter side, so opposite arcs cannot overlap: a 40 by 10 box with
    // radius 8 gets 5.
    const float rr = std::min(radius, std::min(x1 - x0, y1 - y0) / 2);
    // Written as a negation so that NaN, like zero and negative radii, gives a plain rectangle.
    if (!(rr > 0)) {
      out += pdf_number(x0) + " " + pdf_number(y0) + " " + pdf_number(x1 - x0) + " " + pdf_number(y1 - y0) + " re\n";
      return;
    }
    const float k = 0.5522847498f * rr;
    move({x0 + rr, y0});
    line_to({x1 - rr, y0});
    curve(x1 - rr + k, y0, x1, y0 + rr - k, x1, y0 + rr);
    line_to({x1, y1 - rr});
    curve(x1, y1 - rr + k, x1 - rr + k, y1, x1 - rr, y1);
    line_to({x0 + rr, y1});
    curve(x0 + rr - k, y1, x0, y1 - rr + k, x0, y1 - rr);
    line_to({x0, y0 + rr});
    // The last arc ends where the path began, so no closing operator is needed.
    curve(x0, y0 + rr - k, x0 + rr - k, y0, x0 + rr, y0);
  }

 private:
  bool has_fill_ = false, has_stroke_ = false;
  Rgb fill_, stroke_;
  // -1 is neither a real width nor a cap style, so the first call of line_width or cap always
  // writes its operator.
  float width_ = -1;
  bool dash_ = false;
  int cap_ = -1;
};

// The colour of a filled shape: the true colour of a translucent fill, else
// the opaque one. from_alpha tells which it was.
bool fill_of(const SceneItem& it, Rgb& c, bool& from_alpha) {
  from_alpha = false;
  // If the translucent colour does not parse, the opaque fill is used and no opacity is set.
  if (translucent(it) && colour_of(it.fill_translucent, c)) {
    from_alpha = true;
    return true;
  }
  return colour_of(it.fill, c);
}

template <class Path>
void write_fill(PdfContentWriter& w, const SceneItem& it, const Rgb& c, bool from_alpha, Path path) {
  if (from_alpha) w.out += "/GA" + std::to_string(pdf_alpha_level(it.fill_opacity)) + " gs\n";
  // State goes before the path: PDF allows no colour operators between building a path and
  // painting it.
  w.fill_colour(c);
  path();
  w.out += "f\n";
  // Back to full opacity, because the writer does not track it and the next item would inherit the
  // setting.
  if (translucent(it)) w.out += "/GA255 gs\n";
}

// `images`: the page's image list, in item order (what collect_page_resources found).
std::string write_page_content(const VectorScene& scene, const PdfOptions& o, PdfFonts& fonts,
                               const std::vector<const SceneItem*>& images) {
  PdfContentWriter w;
  // Scales to 0.75 point per scene unit and turns the y axis downwards. At a height of 400 the
  // offset is 300, so scene y 0 lands at 300, the top, and y 400 at 0.
  w.out = "0.75 0 0 -0.75 0 " + pdf_number(scene.height * 0.75) + " cm\n";
  Rgb c;
  if (o.background && colour_of(scene.background, c)) {
    w.fill_colour(c);
    // The matrix is already in force, so the rectangle is given in scene units.
    w.out += "0 0 " + pdf_number(scene.width) + " " + pdf_number(scene.height) + " re f\n";
  }
  int image_index = 0;
  for (const SceneItem& it : scene.items) {
    bool from_alpha = false;
    switch (it.kind) {
      case kScenePolygon: {
        if (it.points.size() < 2) break;
        // A usable fill is painted without an outline; with none, or one that does not parse, the
        // closed outline is stroked instead.
        if (!it.fill.empty() && fill_of(it, c, from_alpha)) {
          write_fill(w, it, c, from_alpha, [&] { w.polyline_path(it.points); });
        } else if (colour_of(it.stroke, c)) {
          w.stroke_colour(c);
          w.line_width(it.stroke_width);
          w.dash_off();
          w.cap(0);
          w.polyline_path(it.points);
          w.out += "s\n";
        }
        break;
      }
      case kSceneLine: {
        if (it.points.size() < 2 || !colour_of(it.stroke, c)) break;
        w.stroke_colour(c);
        w.line_width(it.stroke_width);
        if (it.dash > 0) {
          // A dash shorter than the line is wide is drawn as a dot: length zero with round caps
          // gives a disc as wide as the line. Width 2, dash 1 and gap 3 become [0 4], which keeps
          // the spacing.
          const bool dots = it.dash < it.stroke_width;
          w.cap(dots || it.round_cap ? 1 : 0);
          if (dots) w.dash_on(0, it.dash + it.gap);
          else w.dash_on(it.dash, it.gap);
        } else {
          w.dash_off();
          w.cap(0);
        }
        w.out += pdf_number(it.points[0].x) + " " + pdf_number(it.points[0].y) + " m " + pdf_number(it.points[1].x) +
                 " " + pdf_number(it.points[1].y) + " l S\n";
        break;
      }
      case kSceneCircle: {
        // The negated test also turns away a NaN radius.
        if (it.points.empty() || !(it.radius > 0) || !fill_of(it, c, from_alpha)) break;
        write_fill(w, it, c, from_alpha, [&] { w.circle_path(it.points[0].x, it.points[0].y, it.radius); });
        break;
      }
      case kSceneText: {
        if (it.points.empty() || it.runs.empty() || !colour_of(it.fill, c)) break;
        const Rgb item_colour = c;
        w.fill_colour(item_colour);
        for (const SceneTextRun& run : it.runs) {
          if (run.text.empty()) continue;
          Rgb rc = item_colour;
          // A run colour that does not parse falls back to the item's.
          if (!run.color.empty() && !colour_of(run.color, rc)) rc = item_colour;
          w.fill_colour(rc);
          const size_t base = run_font(fonts, it, run, o);
          // The -1 undoes the page's flip so that letters stand upright. The baseline lies 0.8 of
          // the size below the run's top: size 10 puts it 8 units down.
          w.out += "BT\n1 0 0 -1 " + pdf_number(it.points[0].x + run.dx) + " " +
                   pdf_number(it.points[0].y + run.dy + 0.8f * run.size) + " Tm\n";
          // Set before each piece, since Symbol and the base font may alternate. Showing text
          // advances the pen, so the next piece follows on without a new Tm.
          auto set_font = [&](size_t k) { w.out += "/F" + std::to_string(k) + " " + pdf_number(run.size) + " Tf\n"; };
          if (fonts.embedded(base)) {
            for (const PdfGlyphPiece& piece : fonts.pieces(base, run.text)) {
              set_font(piece.symbol ? fonts.named_font("Symbol") : base);
              w.out += piece.symbol ? pdf_string_literal(piece.symbol_bytes) + " Tj\n" : fonts.show_glyphs(base, piece);
            }
          } else {
            for (const PdfTextSegment& seg : split_pdf_text(run.text)) {
              set_font(seg.symbol ? fonts.named_font("Symbol") : base);
              w.out += pdf_string_literal(seg.bytes) + " Tj\n";
            }
          }
          w.out += "ET\n";
        }
        break;
      }
      case kSceneRoundedRect: {
        if (it.points.size() < 2 || !fill_of(it, c, from_alpha)) break;
        write_fill(w, it, c, from_alpha, [&] { w.rounded_rect_path(it.points[0], it.points[1], it.radius); });
        break;
      }
      case kSceneImage: {
        // The list is in item order, so one index is enough: an item that is not the next entry
        // was left out when resources were collected and is skipped here.
        if (size_t(image_index) >= images.size() || images[size_t(image_index)] != &it) break;
        ++image_index;
        const float x = std::min(it.points[0].x, it.points[1].x), y = std::min(it.points[0].y, it.points[1].y);
        const float iw = std::fabs(it.points[1].x - it.points[0].x), ih = std::fabs(it.points[1].y - it.points[0].y);
        // An image fills the unit square with its top at y = 1. The negative height and the origin
        // at y + ih put that top at scene y, upright under the flipped axis. q and Q confine the
        // matrix to this picture.
        w.out += "q\n" + pdf_number(iw) + " 0 0 " + pdf_number(-ih) + " " + pdf_number(x) + " " + pdf_number(y + ih) +
                 " cm\n/Im" + std::to_string(image_index) + " Do\nQ\n";
        break;
      }
      case kSceneOpenPolyline: {
        if (it.points.size() < 2 || !colour_of(it.stroke, c)) break;
        w.stroke_colour(c);
        w.line_width(it.stroke_width);
        w.dash_off();
        if (it.miter_join) {
          w.cap(0);
          w.out += "0 j 3 M\n";
          w.polyline_path(it.points);
          w.out += "S\n";
        } else {
          w.cap(1);
          w.out += "1 j\n";
          w.polyline_path(it.points);
          // The join style is not tracked by the writer, so it is put back to mitred here for the
          // outlines that follow.
          w.out += "S\n0 j\n";
        }
        break;
      }
      default:
        break;
    }
  }
  // out is a member of a local, which return would copy without the explicit move.
  return std::move(w.out);
}

// The bytes of the file so far, with the offset of each object for the cross-reference table.
class PdfFile {
 public:
  std::vector<uint8_t> bytes;

  void append(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); }
  void append(const std::vector<uint8_t>& b, size_t n) { bytes.insert(bytes.end(), b.begin(), b.begin() + long(n)); }
  void begin_object() {
    // The offset is taken before the header is written, and the new length of offsets_ is the
    // object's number, counting from 1.
    offsets_.push_back(bytes.size());
    append(std::to_string(offsets_.size()) + " 0 obj\n");
  }
  void end_object() { append("\nendobj\n"); }
  void object(std::string_view body) {
    begin_object();
    append(body);
    end_object();
  }
  size_t count() const { return offsets_.size(); }
  void finish() {
    // startxref must hold the position of the table itself, so it is noted before anything is
    // appended.
    const size_t xref = bytes.size();
    append("xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n");
    char buf[32];
    for (size_t off : offsets_) {
      // Each entry is exactly 20 bytes, line end included, because readers find entry n by
      // multiplication.
      std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);
      append(buf);
    }
    // /Size counts entry 0 as well. /Root is fixed at object 1 and /Info at the last object, so
    // the catalogue must be written first and the information dictionary last.
    append("trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root 1 0 R /Info " +
           std::to_string(offsets_.size()) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n");
  }

 private:
  std::vector<size_t> offsets_;
};

}  // namespace

std::vector<uint8_t> write_scene_pdf(const VectorScene& scene, const PdfOptions& options) {
  // NaN fails these tests as well; an empty result means nothing could be written.
  if (!(scene.width > 0) || !(scene.height > 0)) return {};
  return write_pdf_pages({&scene}, options);
}

std::vector<uint8_t> write_pdf_pages(const std::vector<const VectorScene*>& all_pages, const PdfOptions& o) {
  std::vector<const VectorScene*> pages;
  for (const VectorScene* p : all_pages)
    if (p && p->width > 0 && p->height > 0) pages.push_back(p);
  if (pages.empty()) return {};

  PdfFonts fonts(o);
  std::vector<PageResources> res;
  // All pages are collected before the first content is written, which settles the font list for
  // the whole document.
  for (const VectorScene* p : pages) res.push_back(collect_page_resources(*p, o, fonts));
  std::vector<std::string> contents;
  for (size_t p = 0; p < pages.size(); ++p) contents.push_back(write_page_content(*pages[p], o, fonts, res[p].images));

  // Object numbers: catalogue 1, pages 2, fonts 3.., then per page its page,
  // content and images, then the other objects of the embedded faces; the
  // information dictionary last.
  const size_t first_page = 3 + fonts.count();
  std::vector<size_t> page_object;
  size_t next = first_page;
  for (const PageResources& r : res) {
    page_object.push_back(next);
    next += 2 + r.images.size();
  }

  PdfFile f;
  // The four bytes above 127 mark the file as binary for programs that would otherwise treat it as
  // text.
  f.append("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  f.object("<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids = "<< /Type /Pages /Kids [";
  for (size_t n : page_object) kids += std::to_string(n) + " 0 R ";
  kids += "] /Count " + std::to_string(pages.size()) + " >>";
  f.object(kids);
  // The embedded faces' objects start right after the last page's; the font dictionaries below
  // already refer to them.
  const size_t first_extra = next;
  // Both passes are over by now, so the used glyphs are complete and the subset tags here match
  // those in face_objects.
  for (size_t i = 1; i <= fonts.count(); ++i) f.object(fonts.font_dictionary(i, first_extra));
  // Every page gets the whole document's fonts: font i is object 2 + i, as /F1 is object 3.
  std::string font_dict = "/Font << ";
  for (size_t i = 0; i < fonts.count(); ++i)
    font_dict += "/F" + std::to_string(i + 1) + " " + std::to_string(3 + i) + " 0 R ";
  font_dict += ">>";

  for (size_t p = 0; p < pages.size(); ++p) {
    const VectorScene& scene = *pages[p];
    PageResources& r = res[p];
    const size_t P = page_object[p];
    std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pdf_number(scene.width * 0.75) + " " +
                       pdf_number(scene.height * 0.75) + "] /Resources << " + font_dict;
    if (!r.images.empty()) {
      page += " /XObject << ";
      // The content stream is P + 1, so image j is P + 1 + j: for a page at object 5, /Im1 is
      // object 7.
      for (size_t j = 1; j <= r.images.size(); ++j)
        page += "/Im" + std::to_string(j) + " " + std::to_string(P + 1 + j) + " 0 R ";
      page += ">>";
    }
    if (!r.alpha_levels.empty()) {
      page += " /ExtGState << ";
      // The name carries the level, the value its share of 255: GA128 sets 0.502.
      for (int a : r.alpha_levels) page += "/GA" + std::to_string(a) + " << /ca " + pdf_number(a / 255.0) + " >> ";
      page += "/GA255 << /ca 1 >> >>";
    }
    page += " >> /Contents " + std::to_string(P + 1) + " 0 R >>";
    f.object(page);

    f.begin_object();
    // The length covers the operators only. They end in a line break, so endstream starts a line
    // of its own.
    f.append("<< /Length " + std::to_string(contents[p].size()) + " >>\nstream\n");
    f.append(contents[p]);
    f.append("endstream");
    f.end_object();

    for (size_t j = 0; j < r.images.size(); ++j) {
      const SceneItem* im = r.images[j];
      auto head = [](int w, int h) {
        return "<< /Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
               " /ColorSpace /DeviceRGB /BitsPerComponent 8";
      };
      f.begin_object();
      // A stream made while collecting comes first, since such an item lacks the pixels to build
      // one from here.
      if (!r.streams[j] && jpeg_passes_through(*im)) {
        f.append(head(im->image_width, im->image_height) + " /Filter /DCTDecode /Length " +
                 std::to_string(im->image_bytes.size()) + " >>\nstream\n");
        f.append(im->image_bytes, im->image_bytes.size());
      } else {
        const ImageStream stream = r.streams[j] ? std::move(*r.streams[j]) : image_stream(*im);
        f.append(head(stream.width, stream.height) + stream.entries + " /Length " + std::to_string(stream.data.size()) +
                 " >>\nstream\n");
        // Writes exactly the bytes that /Length announced, whether deflated or plain.
        f.append(stream.data, stream.data.size());
      }
      f.append("endstream");
      f.end_object();
    }
  }
  // Faces in order, four bodies each, to match first_extra + kExtraObjects * k.
  for (size_t k = 0; k < fonts.embedded_count(); ++k)
    for (const std::string& body : fonts.face_objects(k, first_extra)) f.object(body);
  f.object("<< /Producer " + pdf_string_literal(o.producer) + " >>");
  f.finish();
  return std::move(f.bytes);
}

}  // namespace quorvane
