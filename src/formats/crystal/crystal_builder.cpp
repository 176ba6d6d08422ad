/*
 * Builds the atoms of a crystal from its listed sites: the symmetry operations copy each kept site
 * into one unit cell, overlapping disorder is thinned, bonds are found by minimum-image distance,
 * and molecules cut by cell faces are joined before the cell is repeated along its axes.
 * build_crystal drives Builder in a fixed order: fill the images, remove the surplus ones, find
 * bonds, detach hydrogens from metals, assemble molecules. The order matters because bonds,
 * placements and network flags are arrays indexed by image, and removing images renumbers them.
 * Positions stay fractional until the final loop; input already in Cartesian coordinates bypasses
 * all of this.
 */
#include "formats/crystal/crystal_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <unordered_map>

#include "formats/crystal/bonds_from_3d.h"
#include "formats/crystal/space_groups.h"
#include "layout2d/bond_lengths.h"

namespace quorvane {

namespace {

constexpr double kDegree = 0.017453292519943295;

// One end of a bond. The shift is in whole cells and is added to the wrapped position of `image`
// to bring it next to the atom that owns the entry: an atom at 0.95 bonded to one at 0.05 stores
// +1 on that axis (1.05), and the reverse entry stores -1.
struct Neighbour {
  int image;
  std::array<int, 3> shift;
};

// The rows of m are the three cell axes, so the result is fx*a + fy*b + fz*c.
std::array<double, 3> to_cartesian(const CellMatrix& m, double fx, double fy, double fz) {
  return {fx * m[0][0] + fy * m[1][0] + fz * m[2][0], fx * m[0][1] + fy * m[1][1] + fz * m[2][1],
          fx * m[0][2] + fy * m[1][2] + fz * m[2][2]};
}

// Converting a double that is not finite or does not fit an int is undefined, so such values
// become 0 before the cast.
int int_or_zero(double v) { return std::isfinite(v) && std::fabs(v) < 1e9 ? int(v) : 0; }

std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double length(const std::array<double, 3>& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// Bins over the fractional unit cube, periodic, each at least as wide as the
// largest bonding distance of the crystal, so the images within that distance of
// an image (by any lattice translation) lie in its bin or the 26 around it. The
// pair tests themselves stay the exact minimum-image rule; the bins only spare
// comparing every pair of a large cell.
class PeriodicBins {
 public:
  // `reach` is the longest bonding cutoff among the images; bins narrower than it would let a
  // bonded pair lie more than one bin apart.
  PeriodicBins(const CellMatrix& cell, const std::vector<CrystalImage>& images, double reach) {
    const double volume = std::fabs(cell[0][0] * cross(cell[1], cell[2])[0] +
                                    cell[0][1] * cross(cell[1], cell[2])[1] +
                                    cell[0][2] * cross(cell[1], cell[2])[2]);
    // Volume over face area is the spacing between opposite faces. In an oblique cell this is
    // shorter than the axis, so axis lengths would give bins that are too narrow.
    const std::array<double, 3> face{length(cross(cell[1], cell[2])), length(cross(cell[2], cell[0])),
                                     length(cross(cell[0], cell[1]))};
    for (int k = 0; k < 3; ++k) {
      const double width = face[size_t(k)] > 0 ? volume / face[size_t(k)] : 0.0;
      // Rounding down keeps each bin at least `reach` wide: a width of 10 with a reach of 3 gives
      // 3 bins of 3.33. A reach of zero leaves a single bin.
      const double bins = reach > 0 ? std::floor(width / reach) : 1.0;
      n_[size_t(k)] = std::isfinite(bins) ? int(std::clamp(bins, 1.0, 1024.0)) : 1;
    }
    // Keeps the memory in proportion to the images, since a sparse large cell could ask for 1024
    // bins on each axis. Halving only widens bins, so the 27-bin rule still holds. With 10 images
    // the cap is 104, and 8x8x8 shrinks through 4x8x8 and 4x4x8 to 4x4x4.
    const long cap = 4 * long(images.size()) + 64;
    while (long(n_[0]) * n_[1] * n_[2] > cap) {
      int& big = *std::max_element(n_.begin(), n_.end());
      big = std::max(1, big / 2);
    }
    bins_.assign(size_t(n_[0]) * size_t(n_[1]) * size_t(n_[2]), {});
    bin_of_.assign(images.size(), -1);
    for (size_t i = 0; i < images.size(); ++i) {
      const CrystalImage& m = images[i];
      // An image without a finite position keeps bin -1 and enters no bin, so it is neither given
      // candidates nor offered as one.
      if (!std::isfinite(m.fx) || !std::isfinite(m.fy) || !std::isfinite(m.fz)) continue;
      const std::array<int, 3> c{cell_index(m.fx, 0), cell_index(m.fy, 1), cell_index(m.fz, 2)};
      const int b = (c[0] * n_[1] + c[1]) * n_[2] + c[2];
      bin_of_[i] = b;
      bins_[size_t(b)].push_back(int(i));
    }
  }

  // Images that may lie within reach of image i (i itself excluded), ascending.
  void candidates(int i, std::vector<int>& out) const {
    out.clear();
    const int b = bin_of_[size_t(i)];
    if (b < 0) return;
    // Undoes the packing (x * n1 + y) * n2 + z. With 4x5x6 bins, number 82 unpacks to 82 / 30 = 2,
    // (82 / 6) % 5 = 3 and 82 % 6 = 4.
    const std::array<int, 3> c{b / (n_[1] * n_[2]), (b / n_[2]) % n_[1], b % n_[2]};
    std::array<std::vector<int>, 3> rows;
    for (int k = 0; k < 3; ++k) {
      const int n = n_[size_t(k)];
      // With one or two bins on an axis, the steps -1 and +1 wrap onto the same bin and would list
      // its images twice; taking each bin once avoids that.
      if (n < 3) {
        for (int v = 0; v < n; ++v) rows[size_t(k)].push_back(v);
      } else {
        // Adding n keeps the remainder from going negative: bin 0 with step -1 in 4 bins gives 3.
        for (int d = -1; d <= 1; ++d) rows[size_t(k)].push_back((c[size_t(k)] + d + n) % n);
      }
    }
    for (int x : rows[0])
      for (int y : rows[1])
        for (int z : rows[2])
          for (int j : bins_[size_t((x * n_[1] + y) * n_[2] + z)])
            if (j != i) out.push_back(j);
    // Bin order depends on the cell shape. Sorting makes the results follow image order, which
    // settles ties such as two equally near parents of a hydrogen.
    std::sort(out.begin(), out.end());
  }

 private:
  // The clamp puts a fraction that rounds up to the bin count, or lies outside the cell, into an
  // end bin instead of indexing past the grid.
  int cell_index(double f, int k) const {
    return int(std::clamp(f * n_[size_t(k)], 0.0, double(n_[size_t(k)] - 1)));  // f is finite here
  }
  std::array<int, 3> n_{1, 1, 1};
  std::vector<std::vector<int>> bins_;
  std::vector<int> bin_of_;
};

// Working state for one cell. The caller fills `images`; the other public arrays run parallel to
// it and are valid only until images are removed or added. The block is held by reference and must
// outlive the builder, while the cell matrix is copied.
class Builder {
 public:
  Builder(const CifBlock& block, const CellMatrix& cell) : block_(block), cell_(cell) {}

  // Shortest separation of two images; its shift is the translation that moves b next to a, so
  // swapping the arguments reverses the sign.
  MinImage between(int a, int b) const {
    const CrystalImage& p = images[size_t(a)];
    const CrystalImage& q = images[size_t(b)];
    return min_image_distance(cell_, q.fx - p.fx, q.fy - p.fy, q.fz - p.fz);
  }
  bool bonded(int a, int b) const {
    return between(a, b).distance < bond_cutoff_3d(images[size_t(a)].element, images[size_t(b)].element);
  }
  double occupancy(int image) const { return block_.sites[size_t(images[size_t(image)].site)].occupancy; }
  // Empty unless the disorder group starts with a minus sign, the CIF mark for disorder about a
  // special position. Assembly "A" with group "-1" gives "A|-1", so equal group numbers in
  // different assemblies stay apart.
  std::string negative_key(int image) const {
    const CifSite& s = block_.sites[size_t(images[size_t(image)].site)];
    if (s.disorder_group.empty() || s.disorder_group[0] != '-') return {};
    return s.disorder_assembly + "|" + s.disorder_group;
  }

  // A snapshot of the current images: its indices no longer match once remove() has run, so each
  // step that needs bins builds its own.
  PeriodicBins bins() const {
    std::vector<int> elements;
    for (const CrystalImage& m : images) elements.push_back(m.element);
    return PeriodicBins(cell_, images, longest_bond_cutoff(std::move(elements)));
  }

  // `drop` has one flag per image. Survivors keep their relative order but get new indices, so
  // this has to run before the adjacency is built.
  void remove(const std::vector<uint8_t>& drop) {
    std::vector<CrystalImage> kept;
    for (size_t i = 0; i < images.size(); ++i)
      if (!drop[i]) kept.push_back(images[i]);
    images.swap(kept);
  }

  // Disorder generated by symmetry: of copies that overlap, the first stays.
  int resolve_negative_groups() {
    // Grouped by disorder key and symmetry operation. The map iterates each key by ascending
    // operation, so the copy made by the earliest operation is accepted first and later ones are
    // tested against it.
    std::map<std::pair<std::string, int>, std::vector<int>> groups;
    std::vector<int> group_id(images.size(), -1);
    for (size_t i = 0; i < images.size(); ++i) {
      const std::string key = negative_key(int(i));
      if (!key.empty()) groups[{key, images[i].operation}].push_back(int(i));
    }
    if (groups.empty()) return 0;
    int gid = 0;
    for (auto& [key, members] : groups) {
      for (int m : members) group_id[size_t(m)] = gid;
      ++gid;
    }
    const PeriodicBins near = bins();
    // Numbers the keys without their operation, so that copies of the same group made by different
    // operations can be compared.
    std::map<std::string, int> key_id;
    std::vector<int> accepted_key(images.size(), -1);
    std::vector<uint8_t> drop(images.size(), 0);
    std::vector<int> around;
    std::vector<uint8_t> assigned(images.size(), 0);  // each image is in one group only
    int dropped = 0;
    // The second walk over the map runs in the same order as the first, so counting from zero
    // again gives each group the number stored in group_id.
    gid = 0;
    for (auto& [key, members] : groups) {
      const int kid = key_id.emplace(key.first, int(key_id.size())).first->second;
      for (int first : members) {
        if (assigned[size_t(first)]) continue;
        // Collects one bonded fragment of the group by spreading from `first`. The list grows
        // while it is scanned, hence the index loop; iterators would be invalidated by push_back.
        std::vector<int> part{first};
        assigned[size_t(first)] = 1;
        for (size_t k = 0; k < part.size(); ++k) {
          near.candidates(part[k], around);
          for (int j : around)
            if (group_id[size_t(j)] == gid && !assigned[size_t(j)] && bonded(part[k], j)) {
              assigned[size_t(j)] = 1;
              part.push_back(j);
            }
        }
        // A fragment overlaps when one of its atoms is within bonding distance of an accepted atom
        // with the same key. Fragments of the same operation cannot trigger this, because atoms
        // that close would already have been joined into one fragment.
        bool overlaps = false;
        for (int p : part) {
          near.candidates(p, around);
          for (int j : around)
            if (accepted_key[size_t(j)] == kid && bonded(p, j)) overlaps = true;
          if (overlaps) break;
        }
        // The fragment is kept or dropped whole, as removing only the clashing atoms would leave a
        // broken molecule.
        if (overlaps) {
          for (int p : part) drop[size_t(p)] = 1;
          dropped += int(part.size());
        } else {
          for (int p : part) accepted_key[size_t(p)] = kid;
        }
      }
      ++gid;
    }
    remove(drop);
    return dropped;
  }

  // Riding hydrogens refined as several partial sets: keep one set per parent.
  int resolve_partial_hydrogens() {
    // The drops are applied only at the end, so the bins and all indices stay valid throughout.
    const PeriodicBins near = bins();
    std::map<int, std::vector<int>> listed;  // parent -> hydrogens in image order
    std::vector<int> around;
    for (size_t h = 0; h < images.size(); ++h) {
      // Written as a negated comparison so that an occupancy that is not a number is skipped along
      // with the fully occupied hydrogens.
      if (images[h].element != 1 || !(occupancy(int(h)) < 0.99)) continue;
      near.candidates(int(h), around);
      int parent = -1;
      double best = 0.0;
      // The parent is the nearest non-hydrogen image within bonding distance; on a tie the lower
      // index wins, as candidates come in ascending order.
      for (int j : around) {
        if (images[size_t(j)].element == 1) continue;
        const double d = between(int(h), j).distance;
        if (!(d < bond_cutoff_3d(1, images[size_t(j)].element))) continue;
        if (parent < 0 || d < best) {
          parent = j;
          best = d;
        }
      }
      // Only hydrogens less occupied than their parent count as alternatives. A hydrogen at 0.5 on
      // a carbon at 1.0 is listed, while one at 0.5 on a carbon at 0.5 belongs to a disordered
      // part and stays.
      if (parent >= 0 && occupancy(int(h)) < occupancy(parent) - 0.01) listed[parent].push_back(int(h));
    }
    std::vector<uint8_t> drop(images.size(), 0);
    int dropped = 0;
    for (auto& [parent, hs] : listed) {
      if (hs.size() < 2) continue;
      // Higher occupancy is accepted first; the stable sort leaves equal ones in image order,
      // which keeps the choice reproducible.
      std::stable_sort(hs.begin(), hs.end(),
                       [&](int a, int b) { return occupancy(a) > occupancy(b); });
      std::vector<int> accepted;
      for (int h : hs) {
        bool close = false;
        // Closer than 1.3 A means two positions of the same hydrogen. On a methyl carbon with six
        // half hydrogens, positions 60 degrees apart are about 0.9 A from each other and those 120
        // degrees apart about 1.6 A, so three of the six survive.
        for (int a : accepted)
          if (between(h, a).distance < 1.3) close = true;
        if (close) {
          drop[size_t(h)] = 1;
          ++dropped;
        } else {
          accepted.push_back(h);
        }
      }
    }
    remove(drop);
    return dropped;
  }

  // False, with the crowded image in `crowded`, as soon as an image has more than
  // kMaxCrystalNeighbours neighbours: overlapping sites would otherwise make
  // bonds (and rings) by the million.
  bool find_bonds(int& crowded) {
    // Each pair is tested once, from its lower index, and recorded at both ends with opposite
    // shifts. A pair gets at most one bond, to its nearest copy, and an image is not bonded to its
    // own translations.
    adjacency.assign(images.size(), {});
    const PeriodicBins near = bins();
    std::vector<int> around;
    for (size_t i = 0; i < images.size(); ++i) {
      near.candidates(int(i), around);
      for (int j : around) {
        if (j <= int(i)) continue;
        const MinImage m = between(int(i), j);
        if (!(bond_cutoff_3d(images[i].element, images[size_t(j)].element) > m.distance)) continue;
        adjacency[i].push_back({j, m.shift});
        adjacency[size_t(j)].push_back({int(i), {-m.shift[0], -m.shift[1], -m.shift[2]}});
        // Both ends have just grown, so both are checked. On failure the adjacency is left
        // incomplete and must not be used.
        for (size_t k : {i, size_t(j)})
          if (adjacency[k].size() > size_t(kMaxCrystalNeighbours)) {
            crowded = int(k);
            return false;
          }
      }
    }
    return true;
  }

  // A hydrogen with a nonmetal neighbour loses its metal bonds; one bonded to metals alone keeps
  // them, as in a hydride.
  void detach_hydrogens_from_metals() {
    for (size_t h = 0; h < images.size(); ++h) {
      if (images[h].element != 1) continue;
      const bool has_nonmetal = std::any_of(adjacency[h].begin(), adjacency[h].end(), [&](const Neighbour& n) {
        return !is_metal(images[size_t(n.image)].element);
      });
      if (!has_nonmetal) continue;
      std::vector<Neighbour> keep;
      for (const Neighbour& n : adjacency[h]) {
        if (!is_metal(images[size_t(n.image)].element)) {
          keep.push_back(n);
          continue;
        }
        // The metal's list holds the reverse entry, which must go too or the adjacency would no
        // longer be symmetric. The hydrogen's own list is replaced only after the loop, since it
        // is being iterated here.
        std::vector<Neighbour>& back = adjacency[size_t(n.image)];
        back.erase(std::remove_if(back.begin(), back.end(),
                                  [&](const Neighbour& e) { return e.image == int(h); }),
                   back.end());
      }
      adjacency[h] = std::move(keep);
    }
  }

  // Places every molecule whole; returns the number of molecules. A group whose
  // bonds cannot all be placed within one copy (a cycle with a net lattice
  // translation) is marked as a network.
  int assemble_molecules() {
    // Breadth-first walk over the bonds. The first image of each group stays at its wrapped
    // position, and the others are placed relative to the image that reached them.
    placed.assign(images.size(), {});
    network.assign(images.size(), 0);
    std::vector<uint8_t> reached(images.size(), 0);
    std::vector<int> group(images.size(), -1);
    int molecules = 0;
    for (size_t s = 0; s < images.size(); ++s) {
      if (reached[s]) continue;
      group[s] = molecules;
      ++molecules;
      reached[s] = 1;
      placed[s] = {images[s].fx, images[s].fy, images[s].fz};
      std::deque<int> queue{int(s)};
      while (!queue.empty()) {
        const int cur = queue.front();
        queue.pop_front();
        const CrystalImage& c = images[size_t(cur)];
        // How far the current image was moved from its wrapped position, in whole cells. It
        // carries over to its neighbours: from a seed at 0.95, a neighbour at 0.05 with shift +1
        // goes to 1.05, and that one's neighbour at 0.10 with shift 0 goes to 1.10.
        const std::array<double, 3> offset{placed[size_t(cur)][0] - c.fx, placed[size_t(cur)][1] - c.fy,
                                           placed[size_t(cur)][2] - c.fz};
        for (const Neighbour& n : adjacency[size_t(cur)]) {
          if (reached[size_t(n.image)]) continue;
          reached[size_t(n.image)] = 1;
          group[size_t(n.image)] = group[size_t(cur)];
          const CrystalImage& m = images[size_t(n.image)];
          placed[size_t(n.image)] = {m.fx + n.shift[0] + offset[0], m.fy + n.shift[1] + offset[1],
                                     m.fz + n.shift[2] + offset[2]};
          queue.push_back(n.image);
        }
      }
    }
    // Checks each bond against the placements. Bonds used by the walk fit by construction, so only
    // ring-closing ones can fail. In a chain of atoms at 0, 0.33 and 0.67 along one axis, the
    // first places the second in cell 0 and the third in cell -1, yet the bond between those two
    // has shift 0: a network.
    std::vector<uint8_t> periodic(size_t(molecules), 0);
    for (size_t i = 0; i < images.size(); ++i) {
      // Placements differ from the wrapped positions by whole cells only.
      auto cell_of = [&](size_t k, int axis) {
        const double f = axis == 0 ? images[k].fx : axis == 1 ? images[k].fy : images[k].fz;
        // Rounded rather than truncated, because the additions above leave a small floating-point
        // error.
        return std::llround(placed[k][size_t(axis)] - f);
      };
      for (const Neighbour& n : adjacency[i])
        for (int axis = 0; axis < 3; ++axis)
          if (cell_of(size_t(n.image), axis) != cell_of(i, axis) + n.shift[size_t(axis)])
            periodic[size_t(group[i])] = 1;
    }
    // One bond that does not close marks its entire group, not just the two atoms it joins.
    for (size_t i = 0; i < images.size(); ++i) network[i] = periodic[size_t(group[i])];
    return molecules;
  }

  // The copies in the cell, at fractions wrapped into [0, 1).
  std::vector<CrystalImage> images;
  // Bonds of each image, symmetric: an entry at one end has its mirror with the negated shift at
  // the other.
  std::vector<std::vector<Neighbour>> adjacency;
  // Fractional positions after joining the molecules; these may lie outside the cell.
  std::vector<std::array<double, 3>> placed;
  std::vector<uint8_t> network;

 private:
  const CifBlock& block_;
  CellMatrix cell_;
};

}  // namespace

// Returns an empty string for a usable cell, otherwise the reason for refusal. Passing it is a
// precondition of cell_orthogonalisation.
std::string degenerate_cell(const CifBlock& b) {
  char text[200];
  for (double len : {b.a, b.b, b.c})
    if (!std::isfinite(len) || len < kMinCellLength || len > kMaxCellLength) {
      std::snprintf(text, sizeof text, "lengths %g, %g, %g A (each must lie between %g and %g)", b.a, b.b,
                    b.c, kMinCellLength, kMaxCellLength);
      return text;
    }
  const double ca = std::cos(b.alpha * kDegree), cb = std::cos(b.beta * kDegree);
  const double cg = std::cos(b.gamma * kDegree);
  bool ok = true;
  for (double angle : {b.alpha, b.beta, b.gamma}) ok = ok && std::isfinite(angle) && angle > 0 && angle < 180;
  // The volume of the cell over a*b*c: zero when the three axes lie in a plane.
  const double v = 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg;
  // The negated comparison also refuses a result that is not a number. Three right angles give v =
  // 1, and three angles of 120 degrees give 1 - 0.75 - 0.25 = 0, as the axes are then coplanar.
  if (!ok || !(v > kMinCellVolumeFactor)) {
    std::snprintf(text, sizeof text, "angles %g, %g, %g degrees enclose no volume", b.alpha, b.beta,
                  b.gamma);
    return text;
  }
  return {};
}

// Puts a along x, b in the xy plane and c above it, one axis per row. Gamma must lie strictly
// between 0 and 180 degrees because the last row is divided by its sine.
CellMatrix cell_orthogonalisation(const CifBlock& b) {
  const double ca = std::cos(b.alpha * kDegree), cb = std::cos(b.beta * kDegree);
  const double cg = std::cos(b.gamma * kDegree), sg = std::sin(b.gamma * kDegree);
  double v = 1.0 - ca * ca - cb * cb - cg * cg + 2.0 * ca * cb * cg;
  // Rounding can push a nearly flat cell just below zero, where the square root would not be a
  // number.
  if (v < 0.0) v = 0.0;
  CellMatrix m{};
  m[0] = {b.a, 0.0, 0.0};
  m[1] = {b.b * cg, b.b * sg, 0.0};
  // The y part follows from the angle alpha between b and c, and the z part is the height of c
  // above the ab plane.
  m[2] = {b.c * cb, b.c * (ca - cb * cg) / sg, b.c * std::sqrt(v) / sg};
  return m;
}

double wrap_fraction(double x) {
  double r = x - std::floor(x);
  // A tiny negative x such as -1e-17 has floor -1, and adding 1 rounds to exactly 1.0; this brings
  // it back to 0 so the result stays below 1.
  if (r >= 1.0) r -= 1.0;
  return r;
}

// Rounding brings each difference to within half a cell, but in an oblique cell that need not be
// the shortest vector, so the 26 translations around it are tried as well. Input that is not
// finite yields a distance that is not a number, which fails the callers' distance tests and so
// counts as not near.
MinImage min_image_distance(const CellMatrix& cell, double dx, double dy, double dz) {
  const std::array<double, 3> near{std::round(dx), std::round(dy), std::round(dz)};
  const std::array<double, 3> d{dx - near[0], dy - near[1], dz - near[2]};
  MinImage best;
  bool have = false;
  std::array<int, 3> extra{};
  for (int sx = -1; sx <= 1; ++sx)
    for (int sy = -1; sy <= 1; ++sy)
      for (int sz = -1; sz <= 1; ++sz) {
        const std::array<double, 3> p = to_cartesian(cell, d[0] + sx, d[1] + sy, d[2] + sz);
        const double len = length(p);
        if (!have || len < best.distance) {
          best.distance = len;
          extra = {sx, sy, sz};
          have = true;
        }
      }
  // The vector measured was dx - near + extra, hence this sign. For dx = -0.9, near is -1 and the
  // remainder 0.1, so with extra 0 the shift is +1.
  for (int k = 0; k < 3; ++k) best.shift[size_t(k)] = extra[size_t(k)] - int_or_zero(near[size_t(k)]);
  return best;
}

namespace {

// The copies of one site made so far, in fractional bins at least kSpecialPosition
// wide along each axis (its interplanar spacing over that distance, at most 1024
// bins): a copy within that distance of an earlier one, across cell faces too,
// lies in one of the 27 bins around its own.
constexpr double kSpecialPosition = 0.3;

// Holds indices into the caller's image list, which may grow but must not be reordered between
// clear() and the last lookup. The cell is kept by reference and has to outlive the object.
class SiteCopies {
 public:
  explicit SiteCopies(const CellMatrix& cell) : cell_(cell) {
    auto cross = [](const std::array<double, 3>& u, const std::array<double, 3>& v) {
      return std::array<double, 3>{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                   u[0] * v[1] - u[1] * v[0]};
    };
    const std::array<double, 3> bc = cross(cell[1], cell[2]), ca = cross(cell[2], cell[0]),
                                ab = cross(cell[0], cell[1]);
    const double volume = std::fabs(cell[0][0] * bc[0] + cell[0][1] * bc[1] + cell[0][2] * bc[2]);
    const std::array<double, 3>* faces[3] = {&bc, &ca, &ab};
    for (int k = 0; k < 3; ++k) {
      // Spacing between opposite faces; the lower bound on the area avoids dividing by zero. A
      // spacing of 10 gives floor(33.3) = 33 bins, each about 0.303 wide.
      const double spacing = volume / std::max(length(*faces[k]), 1e-12);
      bins_[size_t(k)] = int(std::clamp(std::floor(spacing / kSpecialPosition), 1.0, 1024.0));
    }
  }
  // Needed before each new site: only copies of the same site are merged, and atoms of different
  // sites may lie close together.
  void clear() { grid_.clear(); }
  bool near_earlier(const std::vector<CrystalImage>& images, const CrystalImage& m) const {
    const std::array<int, 3> at = bin_of(m);
    int64_t seen[27];
    int n_seen = 0;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          const int64_t key = key_of({at[0] + dx, at[1] + dy, at[2] + dz});
          // On an axis with one or two bins several offsets wrap to the same key, which is
          // searched once.
          if (std::find(seen, seen + n_seen, key) != seen + n_seen) continue;  // few bins: wrapped
          seen[n_seen++] = key;
          auto it = grid_.find(key);
          if (it == grid_.end()) continue;
          for (size_t e : it->second) {
            const CrystalImage& q = images[e];
            if (min_image_distance(cell_, m.fx - q.fx, m.fy - q.fy, m.fz - q.fz).distance <
                kSpecialPosition)
              return true;
          }
        }
    return false;
  }
  void add(size_t index, const CrystalImage& m) { grid_[key_of(bin_of(m))].push_back(index); }

 private:
  std::array<int, 3> bin_of(const CrystalImage& m) const {
    const double f[3] = {m.fx, m.fy, m.fz};
    std::array<int, 3> b{};
    // Clamped before the conversion: a position that is not finite (the reader
    // refuses such numbers, but symmetry may still overflow one) falls in bin 0.
    for (int k = 0; k < 3; ++k) {
      const double v = f[k] * bins_[size_t(k)];
      b[size_t(k)] = std::isfinite(v) ? int(std::clamp(v, 0.0, double(bins_[size_t(k)] - 1))) : 0;
    }
    return b;
  }
  // Wraps each index into its range first; the second remainder handles negatives, so -1 in 33
  // bins becomes 32. No axis has more than 1024 bins, so packing in base 1024 gives each bin its
  // own key.
  int64_t key_of(std::array<int, 3> b) const {
    for (int k = 0; k < 3; ++k) b[size_t(k)] = (b[size_t(k)] % bins_[size_t(k)] + bins_[size_t(k)]) % bins_[size_t(k)];
    return (int64_t(b[0]) * 1024 + b[1]) * 1024 + b[2];
  }

  const CellMatrix& cell_;
  std::array<int, 3> bins_{1, 1, 1};
  std::unordered_map<int64_t, std::vector<size_t>> grid_;
};

}  // namespace

// On failure `error` is set, the frame holds no atoms and the report is left untouched; on success
// `error` is cleared. A cell count below 1 is taken as 1, and `report` may be null.
bool build_crystal(const CifBlock& block, XyzFrame& frame, CrystalReport* report, std::string& error,
                   int cells_per_axis) {
  const int n_cells = std::max(1, cells_per_axis);
  frame = XyzFrame{};
  frame.label = block.name;
  frame.guess_orders = false;
  frame.comment = "unit cell";
  if (!block.sg_name.empty()) frame.comment += " " + block.sg_name;
  if (cif_value_present(block.formula)) frame.comment += "  " + block.formula;

  CrystalReport out;
  const std::vector<int> kept = select_major_disorder(block.sites, out.dropped);
  out.kept_sites = int(kept.size());
  if (kept.empty()) {
    error = "no usable atom sites";
    return false;
  }
  // Cartesian sites are copied as they are: no cell, symmetry, bonds or repetition, and the
  // molecule count stays 0.
  if (block.cartesian) {
    for (int s : kept) {
      XyzAtom a;
      a.element = block.sites[size_t(s)].element;
      a.x = block.sites[size_t(s)].x;
      a.y = block.sites[size_t(s)].y;
      a.z = block.sites[size_t(s)].z;
      frame.atoms.push_back(a);
      out.atom_sites.push_back(s);
      out.network_atoms.push_back(0);
    }
    out.operations = 1;
    out.molecules = 0;
    error.clear();
    if (report) *report = std::move(out);
    return true;
  }
  if (!block.has_cell) {
    error = "fractional coordinates without a unit cell";
    return false;
  }
  // Must come before the orthogonalisation matrix and the bins, which divide by quantities that
  // vanish in a flat cell.
  if (const std::string why = degenerate_cell(block); !why.empty()) {
    error = "unit cell refused: " + why;
    return false;
  }
  std::vector<SymmetryOp> ops;
  // One unreadable operation fails the whole structure, since skipping it would leave out atoms
  // without notice.
  for (const std::string& text : block.symops) {
    SymmetryOp op;
    if (!parse_symop_checked(text, op)) {
      error = "unreadable symmetry op '" + text + "'";
      return false;
    }
    ops.push_back(op);
  }
  // Without operations only P1, or a block with neither a name nor a note, is built, using the
  // identity alone. Spaces are removed first, so "P 1" passes as "P1" while "P 21/c" is refused.
  if (ops.empty()) {
    std::string compact;
    for (char c : block.sg_name)
      if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    if (!block.note.empty()) {
      error = block.note + ", no symmetry-op list \u2014 refusing to guess the cell";
      return false;
    }
    if (!compact.empty() && compact != "P1") {
      error = "space group '" + block.sg_name + "' declared" + ", no symmetry-op list \u2014 refusing to guess the cell";
      return false;
    }
    SymmetryOp identity;
    for (int k = 0; k < 3; ++k) identity.R[size_t(k)][size_t(k)] = 1.0;
    ops.push_back(identity);
  }
  out.operations = int(ops.size());
  // Each copy is compared with the copies of its own site: bound both the copies
  // and that work before anything is allocated.
  const double copies = double(kept.size()) * double(ops.size());
  // The products are formed in double so that they cannot overflow an integer. For 2000 sites and
  // 192 operations there are 384000 copies and about 7.4e7 comparisons, within the 4e8 limit.
  // Duplicates are not yet removed, so the counts are upper bounds.
  if (copies > double(kMaxCrystalImages) || copies * double(ops.size()) > 4e8 ||
      copies * double(n_cells) * n_cells * n_cells > double(kMaxCrystalOutputAtoms)) {
    error = "crystal too large to build (" + std::to_string(long(copies)) + " symmetry copies in " +
            std::to_string(long(n_cells) * n_cells * n_cells) + " cells)";
    return false;
  }

  const CellMatrix cell = cell_orthogonalisation(block);
  Builder b(block, cell);
  SiteCopies copies_of_site(cell);
  for (int s : kept) {
    const CifSite& site = block.sites[size_t(s)];
    copies_of_site.clear();
    for (size_t o = 0; o < ops.size(); ++o) {
      const SymmetryOp& op = ops[o];
      CrystalImage m;
      m.element = site.element;
      m.site = s;
      m.operation = int(o);
      // The operation acts on fractional coordinates and the result is wrapped into the cell,
      // which the bins rely on.
      const std::array<double, 3> p{site.x, site.y, site.z};
      double f[3];
      for (int k = 0; k < 3; ++k)
        f[k] = wrap_fraction(op.R[size_t(k)][0] * p[0] + op.R[size_t(k)][1] * p[1] +
                             op.R[size_t(k)][2] * p[2] + op.t[size_t(k)]);
      m.fx = f[0];
      m.fy = f[1];
      m.fz = f[2];
      // A site on a symmetry element is mapped onto itself. At the origin, x,y,z and -x,-y,-z give
      // the same point, so the first copy is kept and the second only counted.
      if (copies_of_site.near_earlier(b.images, m)) {
        ++out.special_duplicates;
        continue;
      }
      // The size before push_back is the index the image is about to get.
      copies_of_site.add(b.images.size(), m);
      b.images.push_back(m);
    }
  }
  // Both steps renumber the images, so they precede find_bonds. The symmetry-generated copies go
  // first, so hydrogens are then matched only to parents that remain.
  out.dropped += b.resolve_negative_groups();
  out.dropped += b.resolve_partial_hydrogens();
  if (int crowded = -1; !b.find_bonds(crowded)) {
    error = "atoms overlap: site " + block.sites[size_t(b.images[size_t(crowded)].site)].label +
            " is within bonding distance of more than " + std::to_string(kMaxCrystalNeighbours) + " atoms";
    return false;
  }
  // Done before assembly, as a hydrogen near a metal would otherwise tie its molecule to that
  // metal.
  b.detach_hydrogens_from_metals();
  const int molecules = b.assemble_molecules();

  const size_t count = b.images.size();
  frame.atoms.reserve(count * size_t(n_cells) * n_cells * n_cells);
  for (int i = 0; i < n_cells; ++i)
    for (int j = 0; j < n_cells; ++j)
      for (int k = 0; k < n_cells; ++k) {
        // Each cell appends its images in the same order, so adding `base` turns an image index
        // into an atom index: with 40 images, image 7 of the second cell is atom 47. Bonds stay
        // within one copy, which suits molecules placed whole; atoms of networks are flagged
        // instead.
        const int base = int(frame.atoms.size());
        for (size_t m = 0; m < count; ++m) {
          const std::array<double, 3>& f = b.placed[m];
          const std::array<double, 3> c = to_cartesian(cell, f[0] + i, f[1] + j, f[2] + k);
          XyzAtom a;
          a.element = b.images[m].element;
          a.x = c[0];
          a.y = c[1];
          a.z = c[2];
          for (const Neighbour& n : b.adjacency[m]) a.neighbours.push_back(base + n.image);
          frame.atoms.push_back(std::move(a));
          out.atom_sites.push_back(b.images[m].site);
          out.network_atoms.push_back(b.network[m]);
        }
      }
  // A network counts as one molecule per cell. With 4 per cell and 2 cells per axis there are 8
  // cells and 32 molecules.
  out.molecules_per_cell = molecules;
  out.cells = n_cells * n_cells * n_cells;
  out.molecules = molecules * out.cells;
  error.clear();
  if (report) *report = std::move(out);
  return true;
}

}  // namespace quorvane
