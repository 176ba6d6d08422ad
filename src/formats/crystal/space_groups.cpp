/*
 * Supplies the symmetry operations of a crystal as triplet texts, turns such texts into numeric
 * matrices, and picks the sites to keep in disordered structures. Operations come either from the
 * list in the block or, through gemmi's tables, from the block's space-group tags; both ways
 * append to a list the caller owns. The texts become numbers in a separate step, which filters
 * characters before gemmi parses them and then checks the rotation part. The disorder choice
 * shares no state with the rest and works on site records alone.
 */
#include "formats/crystal/space_groups.h"

#include <gemmi/cifdoc.hpp>
#include <gemmi/symmetry.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string_view>

namespace quorvane {

namespace {

std::string block_text(gemmi::cif::Block& block, const std::string& tag) {
  if (const std::string* v = block.find_value(tag)) return gemmi::cif::as_string(*v);
  return {};
}

// Placeholder values end up as an empty string here, so callers need to test only for emptiness.
std::string group_name_text(gemmi::cif::Block& block, const std::string& tag) {
  std::string t = trim_copy(block_text(block, tag));
  return cif_value_present(t) ? t : std::string();
}

}  // namespace

void read_cif_symops(gemmi::cif::Block& block, std::vector<std::string>& ops) {
  for (const char* tag : {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"}) {
    gemmi::cif::Column column = block.find_values(tag);
    if (column.item() != nullptr)
      for (const std::string& v : column)
        if (!gemmi::cif::is_null(v)) ops.push_back(gemmi::cif::as_string(v));
    // The test covers the whole list, so entries already in it on entry end the search after the
    // first tag.
    if (!ops.empty()) return;
  }
}

void append_group_triplets(std::vector<std::string>& ops, const gemmi::GroupOps& group) {
  // Each centring vector is combined with each symmetry operation: 4 operations and 2 centrings
  // give 8 triplets.
  for (const gemmi::Op::Tran& centring : group.cen_ops)
    for (const gemmi::Op& op : group.sym_ops) ops.push_back(op.add_centering(centring).triplet());
}

// Tries Hall symbol, then name, then number, and stops at the first that yields operations. A note
// from a failed earlier step stays set when a later one succeeds, so success shows in the returned
// text, not in an empty note.
std::string resolve_space_group(gemmi::cif::Block& block, const CifBlock& cif,
                                std::vector<std::string>& ops, std::string& note) {
  for (const char* tag : {"_space_group_name_hall", "_symmetry_space_group_name_hall"}) {
    const std::string hall = group_name_text(block, tag);
    if (hall.empty()) continue;
    try {
      const gemmi::GroupOps group = gemmi::symops_from_hall(hall.c_str());
      append_group_triplets(ops, group);
      return "Hall symbol '" + hall + "'";
    } catch (const std::exception&) {
      note = "unreadable Hall symbol '" + hall + "'";
    }
  }
  const std::string& name = cif.sg_name;
  if (!name.empty()) {
    const gemmi::SpaceGroup* sg = nullptr;
    try {
      // The cell angles let gemmi tell the hexagonal from the rhombohedral setting of a name that
      // fits both.
      sg = gemmi::find_spacegroup_by_name(name, cif.alpha, cif.gamma);
    } catch (const std::exception&) {
      sg = nullptr;
    }
    // An extension of 1 or 2 marks an origin choice. Without a colon suffix in the name the choice
    // would be a guess that could misplace atoms, so the search ends here without trying the
    // number.
    if (sg && (sg->ext == '1' || sg->ext == '2') && name.find(':') == std::string::npos) {
      note = "space group '" + name + "' has two origin choices and the file names neither";
      return {};
    }
    if (sg) {
      try {
        append_group_triplets(ops, sg->operations());
        return "space group '" + name + "'";
      } catch (const std::exception&) {
        // Drops triplets appended before the exception, so a later step does not add to half a
        // group.
        ops.clear();
      }
    }
    note = "unknown space group '" + name + "'";
  }
  for (const char* tag : {"_space_group_it_number", "_symmetry_int_tables_number"}) {
    const std::optional<double> v = parse_cif_number(block_text(block, tag));
    // Written as a negated comparison so that NaN is refused too; the bound also keeps the
    // conversion to int in range.
    if (!v || !(std::fabs(*v) < 1e6)) continue;  // no table holds such a number
    const int n = int(*v + 0.5);
    const gemmi::SpaceGroup* only = nullptr;
    int count = 0;
    for (const gemmi::SpaceGroup& sg : gemmi::spacegroup_tables::main)
      if (sg.number == n) {
        ++count;
        only = &sg;
      }
    // A number is enough only when the table has a single row for it. Number 14, for one, has
    // several settings and is refused.
    if (count == 1) {
      try {
        append_group_triplets(ops, only->operations());
        return "space group number " + std::to_string(n);
      } catch (const std::exception&) {
        ops.clear();
      }
    }
    // An earlier note about the Hall symbol or the name is kept.
    if (note.empty()) note = "space group number " + std::to_string(n) + " alone does not fix the setting";
  }
  return {};
}

bool symop_text_valid(std::string_view text) {
  // The triplet reader keeps numbers in plain integers: long digit runs
  // overflow it, so every number must be short, and only the letters, digits
  // and signs of a triplet may appear, in three parts.
  if (text.size() > 200) return false;
  int commas = 0;
  size_t digits = 0;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      // Nine digits reach at most 999999999, which fits a 32-bit integer.
      if (++digits > 9) return false;
      continue;
    }
    digits = 0;
    if (c == ',') {
      ++commas;
      continue;
    }
    // strchr also matches the terminating zero of its set, so a NUL character has to be refused
    // separately.
    if (c == '\0' || std::strchr("xyzXYZ+-*/. \t", c) == nullptr) return false;
  }
  return commas == 2;
}

// The operation is written only after every check has passed, so on false the caller's value is
// unchanged.
bool parse_symop_checked(const std::string& text, SymmetryOp& op) {
  if (!symop_text_valid(text)) return false;
  gemmi::Op g;
  try {
    g = gemmi::parse_triplet(text);
  } catch (const std::exception&) {
    return false;
  }
  // A symmetry operation turns the lattice into itself: a rotation part of 0 and
  // +-1 entries with a determinant of +-1.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (g.rot[size_t(i)][size_t(j)] != 0 && std::abs(g.rot[size_t(i)][size_t(j)]) != gemmi::Op::DEN)
        return false;
  // gemmi stores entries as multiples of DEN; after the check above the division is exact and
  // gives -1, 0 or 1.
  auto r = [&](int i, int j) { return long(g.rot[size_t(i)][size_t(j)] / gemmi::Op::DEN); };
  const long det = r(0, 0) * (r(1, 1) * r(2, 2) - r(1, 2) * r(2, 1)) - r(0, 1) * (r(1, 0) * r(2, 2) - r(1, 2) * r(2, 0)) +
        r(0, 2) * (r(1, 0) * r(2, 1) - r(1, 1) * r(2, 0));
  // "x,x,z" passes the entry check but has two equal rows, hence determinant 0, and is refused
  // here.
  if (det != 1 && det != -1) return false;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) op.R[size_t(i)][size_t(j)] = g.rot[size_t(i)][size_t(j)] / 24.0;
    // Translations use the same denominator: "x+1/2" is held as 12 and becomes 0.5.
    op.t[size_t(i)] = g.tran[size_t(i)] / 24.0;
  }
  return true;
}

std::vector<int> select_major_disorder(const std::vector<CifSite>& sites, int& dropped) {
  std::map<std::string, std::map<std::string, double>> totals;  // assembly -> group -> occupancy
  for (const CifSite& s : sites)
    if (!s.disorder_group.empty()) totals[s.disorder_assembly][s.disorder_group] += s.occupancy;
  std::map<std::string, std::string> major;
  for (const auto& [assembly, groups] : totals) {
    // Starting below zero lets a group whose occupancies sum to 0 still be chosen. The map runs in
    // text order and the comparison is strict, which settles ties.
    double best = -1.0;
    for (const auto& [group, total] : groups)
      if (total > best) {
        // Totals are sums over sites, not averages: three sites at 0.4 (1.2) beat two at 0.5
        // (1.0).
        best = total;
        major[assembly] = group;
      }
  }
  std::vector<int> kept;
  dropped = 0;
  for (size_t i = 0; i < sites.size(); ++i) {
    const CifSite& s = sites[i];
    if (!s.disorder_group.empty()) {
      auto it = major.find(s.disorder_assembly);
      if (it == major.end() || it->second != s.disorder_group) {
        ++dropped;
        continue;
      }
    }
    kept.push_back(int(i));
  }
  return kept;
}

}  // namespace quorvane
