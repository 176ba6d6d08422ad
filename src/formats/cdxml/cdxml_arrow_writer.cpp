// Arrows as CDXML: straight and circular-arc arrows, curves, equilibria and the
// lines of forked tails.
#include <cmath>

#include "formats/cdxml/cdxml_writer_parts.h"

namespace quorvane::cdxml_out {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double k = kMmToPt;

// The drawing is flat, so z is written as 0.
std::string point3(double x, double y) {
  return cdxml_number(x) + " " + cdxml_number(y) + " 0";
}

// Holds references to the caller's stream, id counter and page, so it must not outlive the call to
// write_cdxml_arrow. The strings are ready-made attributes, and an empty color means that none is
// written.
struct ArrowContext {
  std::ostream& out;
  uint32_t& next_id;
  PageState& page;
  const PlacedArrow& arrow;
  std::string defaults;
  std::string color;
  std::string line_width;
};

void write_cdxml_straight_arrow(ArrowContext& c, double ax, double ay, double bx, double by,
                                const std::string& head, const std::string& extras) {
  const uint32_t id = c.next_id++;
  // Keeps the first id written for the current arrow: a bent equilibrium calls this twice, and the
  // second call leaves the entry alone. The caller must have pushed a 0 beforehand, since back()
  // on an empty vector is undefined.
  if (c.page.arrow_ids.back() == 0) c.page.arrow_ids.back() = id;
  // The padding is added after the conversion by k, so it is in points: a stroke of 1 widens the
  // box by 3 points on each side.
  const double pad = 3.0 * c.arrow.stroke;
  c.out << "<arrow" << attr_int("id", id)
        << attr("BoundingBox", cdxml_number(std::min(ax, bx) * k - pad) + " " +
                                   cdxml_number(std::min(ay, by) * k - pad) + " " +
                                   cdxml_number(std::max(ax, bx) * k + pad) + " " +
                                   cdxml_number(std::max(ay, by) * k + pad));
  if (c.arrow.z != 0) c.out << attr_int("Z", c.arrow.z);
  c.out << c.defaults << head << c.line_width << extras;
  // A caller may pass its own Head3D and Tail3D in extras. Writing them again would repeat an
  // attribute, which XML does not allow.
  if (extras.find("Head3D") == std::string::npos)
    c.out << attr("Head3D", point3(bx * k, by * k)) << attr("Tail3D", point3(ax * k, ay * k));
  c.out << c.color << "/>\n";
}

// The major axis points from the centre to the head, and the minor axis is the same vector turned
// by a quarter, (x, y) to (-y, x). With the centre at 0 and the head at (10, 0), r = 10 gives (10,
// 0) and (0, 10). Positions come in millimetres, the sweep in degrees.
void write_cdxml_arc_geometry(std::ostream& out, double sweep_deg, double cx, double cy, double r,
                              double hx, double hy, double tx, double ty) {
  double ux = hx - cx, uy = hy - cy;
  const double len = std::hypot(ux, uy);
  // A head on the centre has no direction, so the x axis stands in and a division by zero is
  // avoided.
  if (len < 1e-9) {
    ux = 1;
    uy = 0;
  } else {
    ux /= len;
    uy /= len;
  }
  out << attr_num("AngularSize", sweep_deg) << attr("Head3D", point3(hx * k, hy * k))
      << attr("Tail3D", point3(tx * k, ty * k)) << attr("Center3D", point3(cx * k, cy * k))
      << attr("MajorAxisEnd3D", point3((cx + r * ux) * k, (cy + r * uy) * k))
      << attr("MinorAxisEnd3D", point3((cx - r * uy) * k, (cy + r * ux) * k));
}

// The box holds the two ends in drawing order, not sorted, so the line keeps its slope. The id
// comes from the shared counter but is not entered in arrow_ids.
void write_cdxml_tail_line(ArrowContext& c, double x1, double y1, double x2, double y2) {
  c.out << "<graphic" << attr_int("id", c.next_id++)
        << attr("BoundingBox", cdxml_number(x1 * k) + " " + cdxml_number(y1 * k) + " " +
                                   cdxml_number(x2 * k) + " " + cdxml_number(y2 * k))
        << attr("GraphicType", "Line") << c.color << c.line_width << "/>\n";
}

double wrap_pi(double a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

}  // namespace

// Writes the lines of a forked tail first, then enters the arrow in the page's lists, then picks
// one form: a curve for a spline, one or two arrows for an equilibrium, a straight arrow, or a
// circular arc. Each form draws its ids from next_id.
void write_cdxml_arrow(std::ostream& out, uint32_t& next_id, const ColorIndices& colors,
                       PageState& page, const PlacedArrow& a) {
  ArrowContext c{out, next_id, page, a, {}, {}, attr_num("LineWidth", 0.6 * a.stroke)};
  // Color 0 and colors missing from the index table write no attribute.
  if (a.color != 0)
    if (auto it = colors.find(a.color); it != colors.end()) c.color = attr_int("color", it->second);
  const std::string base = attr("HashSpacing", "2.50") + attr("FillType", "None");
  const std::string solid = attr("ArrowheadType", "Solid") + attr("HeadSize", "1000") +
                            attr("ArrowheadCenterSize", "875") + attr("ArrowheadWidth", "250");
  c.defaults = base + solid;
  const std::string head =
      attr("ArrowheadHead", a.type == ARROW_FISHHOOK || a.type == ARROW_MECH1E ? "HalfLeft" : "Full");
  std::string extras;
  switch (a.type) {
    case ARROW_DASHED: extras = attr("LineType", "Dashed"); break;
    case ARROW_NOGO: extras = attr("NoGo", "Cross"); break;
    case ARROW_RESONANCE: extras = attr("ArrowheadTail", "Full"); break;
    case ARROW_RETROSYNTHETIC:
      extras = attr("ArrowheadType", "Angle") + attr("HeadSize", "600") +
               attr("ArrowheadCenterSize", "600") + attr("ArrowheadWidth", "150") +
               attr("ArrowShaftSpacing", "600");
      // This type brings its own ArrowheadType and sizes in extras, so the solid-head defaults are
      // taken out. Keeping them would write the same attributes twice.
      c.defaults = base;
      break;
    case ARROW_BLOCK:
    case ARROW_BLOCK_HOLLOW:
      extras = attr("ArrowheadType", "Hollow") + attr("HeadSize", "2250") +
               attr("ArrowheadCenterSize", "1875") + attr("ArrowheadWidth", "563") +
               attr("ArrowShaftSpacing", "300");
      c.defaults = base;
      break;
    default: break;
  }

  const double dx = double(a.x2) - a.x1, dy = double(a.y2) - a.y1;
  const double shaft = std::hypot(dx, dy);
  // Takes at least two tail points, and a shaft long enough to have a usable normal, since the
  // next line divides by its length.
  if (a.tails.size() >= 4 && shaft >= 0.001) {
    const double nx = -dy / shaft, ny = dx / shaft;
    const size_t n = a.tails.size() / 2;
    // The range starts at 0, the shaft's own start, so the crossbar reaches the shaft even when
    // every tail lies on one side. For an arrow from (0, 0) to (10, 0) with tails (-5, -3) and
    // (-5, 4), the offsets are -3 and 4: the bar runs from (0, -3) to (0, 4), and a line joins
    // each tail to it.
    double omin = 0, omax = 0;
    std::vector<double> offs(n);
    for (size_t i = 0; i < n; ++i) {
      offs[i] = (a.tails[2 * i] - a.x1) * nx + (a.tails[2 * i + 1] - a.y1) * ny;
      omin = std::min(omin, offs[i]);
      omax = std::max(omax, offs[i]);
    }
    write_cdxml_tail_line(c, a.x1 + omin * nx, a.y1 + omin * ny, a.x1 + omax * nx, a.y1 + omax * ny);
    for (size_t i = 0; i < n; ++i)
      write_cdxml_tail_line(c, a.tails[2 * i], a.tails[2 * i + 1], a.x1 + offs[i] * nx,
                            a.y1 + offs[i] * ny);
  }
  page.arrows.push_back(a);
  // The two lists run in parallel, with 0 meaning no id yet. This has to come before
  // write_cdxml_straight_arrow, which fills in the last entry.
  page.arrow_ids.push_back(0);

  // Eight numbers are four points, the least for one cubic piece. A spline takes precedence over
  // the forms below, equilibrium included.
  if (a.spline.size() >= 8) {
    std::string pts;
    for (size_t i = 0; i < a.spline.size(); ++i) {
      if (i) pts += ' ';
      pts += cdxml_number(a.spline[i] * k);
    }
    out << "<curve" << attr_int("id", next_id++) << attr("CurveType", "8") << head
        << attr("ArrowheadType", "Solid") << attr("HeadSize", "1000")
        << attr("ArrowheadCenterSize", "875") << attr("ArrowheadWidth", "250") << c.line_width
        << c.color << attr("CurvePoints", pts) << "/>\n";
    return;
  }
  const double mx = (double(a.x1) + a.x2) / 2, my = (double(a.y1) + a.y2) / 2;
  // Compares squared distances, so a control point within 0.1 mm of the chord's middle counts as
  // straight.
  const bool straight = (a.cx - mx) * (a.cx - mx) + (a.cy - my) * (a.cy - my) < 0.01;
  if (a.type == ARROW_EQUILIBRIUM) {
    const std::string half = attr("ArrowheadHead", "HalfLeft");
    if (straight) {
      // One element with a half head at each end and a shaft spacing, which the CDXML arrow reader
      // turns back into an equilibrium.
      write_cdxml_straight_arrow(c, a.x1, a.y1, a.x2, a.y2, half,
                                 attr("ArrowheadTail", "HalfLeft") + attr("ArrowShaftSpacing", "300") +
                                     attr("Head3D", point3(a.x2 * k, a.y2 * k)) +
                                     attr("Tail3D", point3(a.x1 * k, a.y1 * k)));
    } else {
      // The gap is worked out in points and divided by k to give millimetres: a stroke of 1 gives
      // 3.36 points.
      const double W = (a.stroke * 1.56 + 1.8) / k;
      double ex = dx, ey = dy, len = shaft;
      if (len < 1e-9) {
        ex = 1;
        ey = 0;
        len = 1;
      }
      // Half the gap, at right angles to the shaft. The second arrow takes the opposite offset and
      // swapped ends, so the pair points in opposite directions.
      const double ox = W / 2 * ey / len, oy = -W / 2 * ex / len;
      write_cdxml_straight_arrow(c, a.x1 + ox, a.y1 + oy, a.x2 + ox, a.y2 + oy, half, "");
      write_cdxml_straight_arrow(c, a.x2 - ox, a.y2 - oy, a.x1 - ox, a.y1 - oy, half, "");
    }
    return;
  }
  if (straight) {
    write_cdxml_straight_arrow(c, a.x1, a.y1, a.x2, a.y2, head, extras);
    return;
  }
  // A bent two-point arrow: the circle through both ends and the curve's midpoint.
  const double sx = a.x1, sy = a.y1, ex = a.x2, ey = a.y2;
  // The point at t = 0.5 of the quadratic curve: ends (0, 0) and (10, 0) with control (5, 4) give
  // (5, 2).
  const double Mx = (sx + 2.0 * a.cx + ex) / 4, My = (sy + 2.0 * a.cy + ey) / 4;
  // The circumcentre of start, middle and end. In that example d = -40 and the centre is (5,
  // -5.25), with a radius of 7.25 to all three points.
  const double d = 2 * (sx * (My - ey) + Mx * (ey - sy) + ex * (sy - My));
  double ccx, ccy;
  // Three points in line have no circle, which happens when the control point lies on the chord's
  // line away from its middle. The chord's middle then serves as centre.
  if (std::fabs(d) < 1e-9) {
    ccx = (sx + ex) / 2;
    ccy = (sy + ey) / 2;
  } else {
    const double s2 = sx * sx + sy * sy, m2 = Mx * Mx + My * My, e2 = ex * ex + ey * ey;
    ccx = (s2 * (My - ey) + m2 * (ey - sy) + e2 * (sy - My)) / d;
    ccy = (s2 * (ex - Mx) + m2 * (sx - ex) + e2 * (Mx - sx)) / d;
  }
  const double r = std::hypot(sx - ccx, sy - ccy);
  const double as = std::atan2(sy - ccy, sx - ccx);
  double sweep = wrap_pi(std::atan2(ey - ccy, ex - ccx) - as);
  const double mid = wrap_pi(std::atan2(My - ccy, Mx - ccx) - as);
  // The wrapped sweep is the short way round. If the middle lies on the other side, the arc goes
  // the long way: a sweep of 100 degrees with the middle at -130 becomes -260.
  if ((sweep > 0) != (mid > 0)) sweep += sweep > 0 ? -2 * kPi : 2 * kPi;
  out << "<arrow" << attr_int("id", next_id++)
      << attr("BoundingBox", cdxml_number(std::min({sx, Mx, ex}) * k) + " " +
                                 cdxml_number(std::min({sy, My, ey}) * k) + " " +
                                 cdxml_number(std::max({sx, Mx, ex}) * k) + " " +
                                 cdxml_number(std::max({sy, My, ey}) * k));
  if (a.z != 0) out << attr_int("Z", a.z);
  out << c.defaults << head << c.line_width << extras << c.color;
  write_cdxml_arc_geometry(out, sweep * 180 / kPi, ccx, ccy, r, ex, ey, sx, sy);
  out << "/>\n";
}

}  // namespace quorvane::cdxml_out
