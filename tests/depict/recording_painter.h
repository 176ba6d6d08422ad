// An ObjectPainter that records every call, for checking what drawing code
// asks a painter to do.
#pragma once

#include <string>
#include <vector>

#include "depict/painter.h"

namespace quorvane::testing {

// One flat record serves every kind of call, so which fields mean something depends on op, and the
// ones a call doesn't use stay zero. The overrides below fill it by position, so adding, removing
// or reordering a field here means changing every one of those lists too.
struct PaintCall {
  std::string op;
  std::vector<VecPt> points;  // the points, or the centre first
  float width = 0;
  // For circles rx and ry both hold the radius, for rectangles the corner radius, and for text the
  // font size.
  float rx = 0, ry = 0, rotation = 0, start = 0, end = 0;
  uint32_t colour = 0;
  bool filled = false;
};

class RecordingPainter : public ObjectPainter {
 public:
  std::vector<PaintCall> calls;
  // The five zeros stand for rx, ry, rotation, start and end, so that the colour lands in its own
  // field.
  void polyline(const std::vector<VecPt>& pts, float w, uint32_t c) override { calls.push_back({"polyline", pts, w, 0, 0, 0, 0, 0, c}); }
  void line(VecPt a, VecPt b, float w, uint32_t c) override { calls.push_back({"line", {a, b}, w, 0, 0, 0, 0, 0, c}); }
  void fill_triangle(VecPt a, VecPt b, VecPt d, uint32_t c) override { calls.push_back({"fill_triangle", {a, b, d}, 0, 0, 0, 0, 0, 0, c}); }
  // The filled flag stays false here, as it does for the other fill calls: only ellipse passes it
  // on. Tell a filled shape by its op.
  void fill_circle(VecPt o, float r, uint32_t c) override { calls.push_back({"fill_circle", {o}, 0, r, r, 0, 0, 0, c}); }
  void fill_convex(const std::vector<VecPt>& pts, uint32_t c) override { calls.push_back({"fill_convex", pts, 0, 0, 0, 0, 0, 0, c}); }
  void circle(VecPt o, float r, float w, uint32_t c) override { calls.push_back({"circle", {o}, w, r, r, 0, 0, 0, c}); }
  void ellipse(VecPt o, float rx, float ry, float rot, float w, uint32_t c, bool filled) override {
    calls.push_back({"ellipse", {o}, w, rx, ry, rot, 0, 0, c, filled});
  }
  void arc(VecPt o, float rx, float ry, float rot, float s, float e, float w, uint32_t c) override {
    calls.push_back({"arc", {o}, w, rx, ry, rot, s, e, c});
  }
  void fill_polygon(const std::vector<VecPt>& pts, uint32_t c) override { calls.push_back({"fill_polygon", pts, 0, 0, 0, 0, 0, 0, c}); }
  void fill_rect(VecPt a, VecPt b, float r, uint32_t c) override { calls.push_back({"fill_rect", {a, b}, 0, r, r, 0, 0, 0, c}); }
  void stroke_rect(VecPt a, VecPt b, float r, float w, uint32_t c) override {
    calls.push_back({"stroke_rect", {a, b}, w, r, r, 0, 0, 0, c});
  }
  // The string itself is dropped, so a test can check where and how large text was drawn but not
  // what it said.
  void text(VecPt at, float size, uint32_t c, const std::string&) override { calls.push_back({"text", {at}, 0, size, size, 0, 0, 0, c}); }
  // Every byte counts as half the size, so results don't depend on a font: "abc" at size 10 is 15
  // wide. A two-byte UTF-8 character counts twice. Measuring is not recorded as a call.
  float text_width(const std::string& t, float size) override { return 0.5f * size * float(t.size()); }

  size_t count(const std::string& op) const {
    size_t n = 0;
    for (const PaintCall& c : calls) n += c.op == op;
    return n;
  }
  // Returns copies in the order they were drawn, so the result stays valid when more calls are
  // recorded.
  std::vector<PaintCall> of(const std::string& op) const {
    std::vector<PaintCall> out;
    for (const PaintCall& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }
};

}  // namespace quorvane::testing
