/*
 * Builds sets of templates from two sources, the ring-template library's skeletons and saved
 * documents, and appends structures to a user's template document. Both builders fill an entry's
 * graph and name, pass it through prepare_template_entry, and only then add the set's name to the
 * search key that matches later scans. Reading and saving go through a TemplateDocumentIo, so the
 * same code runs on files or on another store. Failures come back as false or as a set left out of
 * the result.
 */
#include "workspace/state/template_palette.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include "chem/aromaticity.h"
#include "chem/sssr.h"
#include "document/qvd_reader.h"
#include "document/qvd_writer.h"
#include "layout2d/ring_templates.h"

namespace quorvane {

namespace {

std::string lower(const std::string& s) {
  std::string out = s;
  // The cast keeps bytes above 127 from reaching tolower as negative values, which would be
  // undefined behaviour.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

const TemplateDocumentIo& native_template_document_io() {
  static const TemplateDocumentIo io{
      [](const std::string& path, Document& out) { return read_document(path, out); },
      [](const Document& doc, const std::string& path) { return save_document(doc, path); }};
  return io;
}

// Cuts after the last slash of either kind, then at the last dot, so "a/b.c/Rings.old.qvd" gives
// "Rings.old". Because the folder goes first, a dot in a folder name does no harm.
std::string file_stem(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// Words match as substrings in any order. Only the query is lowered here, so search_key must
// already be lower case.
bool TemplateEntry::matches(const std::string& query) const {
  std::istringstream words(lower(query));
  std::string w;
  while (words >> w)
    if (search_key.find(w) == std::string::npos) return false;
  return true;
}

// Normalises the graph in place before sorting the anchors, because the sorts compare the new
// coordinates with a fixed tolerance.
void prepare_template_entry(TemplateEntry& e) {
  MoleculeGraph& g = e.graph;
  std::vector<double> lengths;
  for (int32_t b : g.bond_slots()) {
    const BondRecord& r = g.bonds[size_t(b)];
    const AtomRecord& p = g.atoms[size_t(r.atom1)];
    const AtomRecord& q = g.atoms[size_t(r.atom2)];
    const double len = std::hypot(double(p.x) - q.x, double(p.y) - q.y);
    // Zero-length and non-finite bonds stay out, so the scale never divides by zero and the sort
    // sees no NaN.
    if (std::isfinite(len) && len > 1e-4) lengths.push_back(len);
  }
  double scale = 1.0;
  if (!lengths.empty()) {
    std::sort(lengths.begin(), lengths.end());
    // The median becomes length 1, so a few stretched bonds hardly matter: lengths 1, 1.5, 1.5 and
    // 3 pick index 2, which is 1.5. With no usable bond the scale stays 1.
    scale = 1.0 / lengths[lengths.size() / 2];
  }
  double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
  for (int32_t a : g.atom_slots()) {
    const AtomRecord& r = g.atoms[size_t(a)];
    if (!std::isfinite(r.x) || !std::isfinite(r.y)) continue;
    min_x = std::min(min_x, double(r.x));
    max_x = std::max(max_x, double(r.x));
    min_y = std::min(min_y, double(r.y));
    max_y = std::max(max_y, double(r.y));
  }
  // If no atom had finite coordinates, min is still above max and the centre falls back to 0.
  const double cx = min_x <= max_x ? 0.5 * (min_x + max_x) : 0.0;
  const double cy = min_y <= max_y ? 0.5 * (min_y + max_y) : 0.0;
  for (int32_t a : g.atom_slots()) {
    AtomRecord& r = g.atoms[size_t(a)];
    r.x = float((r.x - cx) * scale);
    r.y = float((r.y - cy) * scale);
    r.z = kNoCoord;
  }
  const RingSet rings = find_sssr(g);
  std::set<int32_t> ring_atoms, ring_bonds;
  for (const Ring& ring : rings)
    for (size_t i = 0; i < ring.size(); ++i) {
      ring_atoms.insert(ring[i]);
      // The modulo pairs the last ring atom with the first, which closes the ring.
      const int32_t b = g.bond_between(ring[i], ring[(i + 1) % ring.size()]);
      if (b >= 0) ring_bonds.insert(b);
    }
  auto degree = [&](int32_t a) { return g.neighbors(a).size(); };
  std::vector<int32_t> bonds;
  for (int32_t b : g.bond_slots()) bonds.push_back(b);
  // Lower classes sort first: 0 is a ring bond whose two ends have just two neighbours, 1 any
  // other ring bond, 2 a bond outside rings. In naphthalene six bonds are class 0, and the fusion
  // bond with its four neighbours class 1.
  auto bond_class = [&](int32_t b) {
    if (!ring_bonds.count(b)) return 2;
    const BondRecord& r = g.bonds[size_t(b)];
    return degree(r.atom1) == 2 && degree(r.atom2) == 2 ? 0 : 1;
  };
  std::stable_sort(bonds.begin(), bonds.end(), [&](int32_t a, int32_t b) {
    const int ca = bond_class(a), cb = bond_class(b);
    if (ca != cb) return ca < cb;
    const BondRecord &ra = g.bonds[size_t(a)], &rb = g.bonds[size_t(b)];
    // Sums of the two ends stand in for midpoints, since halving both sides would not change the
    // order. Larger y comes first, then smaller x.
    const double ya = g.atoms[size_t(ra.atom1)].y + g.atoms[size_t(ra.atom2)].y;
    const double yb = g.atoms[size_t(rb.atom1)].y + g.atoms[size_t(rb.atom2)].y;
    if (std::abs(ya - yb) > 0.001) return ya > yb;
    const double xa = g.atoms[size_t(ra.atom1)].x + g.atoms[size_t(ra.atom2)].x;
    const double xb = g.atoms[size_t(rb.atom1)].x + g.atoms[size_t(rb.atom2)].x;
    return xa < xb;
  });
  e.anchor_bond_order = bonds;
  std::vector<int32_t> atoms;
  for (int32_t a : g.atom_slots()) atoms.push_back(a);
  // Chain ends and lone atoms come first, then ring atoms with two neighbours, then the rest.
  auto atom_class = [&](int32_t a) {
    const size_t d = degree(a);
    if (d <= 1) return 0;
    return d == 2 && ring_atoms.count(a) ? 1 : 2;
  };
  std::stable_sort(atoms.begin(), atoms.end(), [&](int32_t a, int32_t b) {
    const int ca = atom_class(a), cb = atom_class(b);
    if (ca != cb) return ca < cb;
    const double ya = g.atoms[size_t(a)].y, yb = g.atoms[size_t(b)].y;
    if (std::abs(ya - yb) > 0.001) return ya > yb;
    return g.atoms[size_t(a)].x < g.atoms[size_t(b)].x;
  });
  e.anchor_atom_order = atoms;
  // This assignment replaces the whole key, so anything a caller appends must come after the call.
  e.search_key = lower(e.name);
}

void build_skeleton_template_sets(std::vector<TemplateSet>& out) {
  TemplateSet sets[3];
  const char* names[3] = {"Skeleta (curated)", "Skeleta (CoordGen)", "Skeleta (RDKit)"};
  for (int i = 0; i < 3; ++i) {
    sets[i].name = names[i];
    sets[i].kind = 2;
  }
  for (const SkeletonRecord& r : ring_template_skeletons()) {
    // The source indexes the three sets below, so a larger value has to be skipped here.
    if (r.source > 2 || r.elements.empty()) continue;
    TemplateEntry e;
    MoleculeGraph& g = e.graph;
    for (size_t i = 0; i < r.elements.size(); ++i)
      g.add_atom(int16_t(r.elements[i]), 0, 0, 0, -1, 0, r.aromatic[i] != 0, r.coordinates[i].first,
                 r.coordinates[i].second, kNoCoord, 0);
    for (size_t i = 0; i < r.bonds.size(); ++i) {
      const auto [a, b] = r.bonds[i];
      const int order = r.orders[i];
      if (r.aromatic[size_t(a)] && r.aromatic[size_t(b)] && order == 1) {
        g.add_bond(a, b, uint8_t(order), BT_AROMATIC, BS_NONE, true);
      } else {
        const uint8_t type = order == 2 ? BT_DOUBLE : order == 3 ? BT_TRIPLE : BT_SINGLE;
        g.add_bond(a, b, uint8_t(order), type, BS_NONE, false);
      }
    }
    perceive_aromaticity(g, {});
    // Bonds minus atoms plus one counts the independent rings of a connected graph: naphthalene
    // gives 11 - 10 + 1 = 2.
    const int rings = g.live_bond_count - g.live_atom_count + 1;
    e.name = std::to_string(g.live_atom_count) + " atoms, " + std::to_string(rings) + " rings";
    prepare_template_entry(e);
    TemplateSet& set = sets[r.source];
    e.search_key += " " + lower(set.name);
    set.entries.push_back(std::move(e));
  }
  for (TemplateSet& s : sets)
    if (!s.entries.empty()) out.push_back(std::move(s));
}

// A failed read returns false before set is touched. A document without structures still succeeds,
// with an empty entry list.
bool load_template_document(const std::string& path, uint8_t kind, TemplateSet& set, const TemplateDocumentIo& doc_io) {
  Document doc;
  if (!doc_io.read || !doc_io.read(path, doc)) return false;
  set.name = file_stem(path);
  set.kind = kind;
  set.path = path;
  set.entries.clear();
  for (const Sheet& sheet : doc.sheets)
    for (const SheetObject& object : sheet.objects) {
      const PlacedFragment* f = object.as_fragment();
      if (!f || f->graph.live_atom_count == 0) continue;
      TemplateEntry e;
      e.graph = f->graph.copy_structure();
      // The fallback number counts the entries already kept, named ones included, so an unnamed
      // structure after two others ends in " 3".
      e.name = !f->identifiers.get().name.empty() ? f->identifiers.get().name
                                             : set.name + " " + std::to_string(set.entries.size() + 1);
      prepare_template_entry(e);
      e.search_key += " " + lower(set.name);
      set.entries.push_back(std::move(e));
    }
  return true;
}

void load_template_documents(std::vector<TemplateSet>& out, const std::vector<std::string>& paths,
                             uint8_t kind, const TemplateDocumentIo& io) {
  std::vector<std::string> sorted = paths;
  // Sorts by file name without folder or case; the stable sort leaves equal names in the order
  // given.
  std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
    return lower(file_stem(a)) < lower(file_stem(b));
  });
  for (const std::string& p : sorted) {
    TemplateSet set;
    set.kind = kind;
    set.name = file_stem(p);
    set.path = p;
    if (load_template_document(p, kind, set, io)) out.push_back(std::move(set));
  }
}

bool add_to_my_templates(const std::string& path, const MoleculeGraph& graph, const std::string& name,
                         const TemplateDocumentIo& doc_io) {
  if (!doc_io.save) return false;
  Document doc;
  std::error_code ec;
  // An error while checking counts as existing, so the path must then be read successfully before
  // anything is saved over it.
  const bool exists = std::filesystem::exists(path, ec) || ec;
  if (exists) {
    // A document that is there but does not read is never replaced: the user's
    // templates would be lost.
    if (!doc_io.read || !doc_io.read(path, doc)) return false;
  }
  if (doc.sheets.empty()) doc.sheets.emplace_back();
  Sheet& sheet = doc.sheets.front();
  int structures = 0;
  // Ids are scanned on all sheets because the stored counter may lag behind: with a counter of 5
  // and a highest id of 9, the new object gets 10 and the counter becomes 11.
  int32_t max_id = 0;
  for (const Sheet& s : doc.sheets)
    for (const SheetObject& o : s.objects) max_id = std::max(max_id, o.id());
  for (const SheetObject& o : sheet.objects) structures += o.as_fragment() ? 1 : 0;
  PlacedFragment f;
  f.graph = graph.copy_structure();
  f.identifiers.edit().name = name;
  // Lays structures out four to a row, using integer division for the row: with five already
  // there, the next lands at x 65, y 50.
  f.x = float((structures % 4) * 45 + 20);
  f.y = float((structures / 4) * 30 + 20);
  f.scale = 5.0f;
  f.z = int32_t(sheet.objects.size());
  f.id = std::max(doc.next_object_id, max_id + 1);
  doc.next_object_id = f.id + 1;
  sheet.objects.emplace_back(std::move(f));
  return doc_io.save(doc, path);
}

}  // namespace quorvane
