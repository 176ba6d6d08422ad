// The SVG of whole structure sets against stored digests: the gallery fixtures
// (with the estimated measurer and with real font metrics), the gallery under a
// row of styles, the named structures and the generated corpus of the tests, and
// the NCI sample of Debian's rdkit-data. Any change to the depiction that alters
// one byte of these pictures shows here; a stored digest changes only with a
// deliberate change of the drawing (tests/data/svg_digests.txt).
//
// QV_PRINT_SVG_DIGESTS=1 prints the digest of every picture (set, name, digest,
// tab-separated) to standard output, so that two builds can be compared line by
// line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "chem/smiles_reader.h"
#include "core/checksums.h"
#include "depict/structure_scene.h"
#include "depict/svg_writer.h"
#include "support/font_metrics.h"
#include "support/oracle.h"
#include "support/structure_corpus.h"
#include "support/structure_fixtures.h"

using namespace quorvane;

namespace {

constexpr const char* kNciSample = "/usr/share/RDKit/Data/NCI/first_5K.smi";

struct Named {
  std::string name;
  MoleculeGraph graph;
};

struct Picture {
  Style style;
  int32_t width = 0, height = 0;
};

struct StoredDigest {
  size_t count = 0;
  std::string digest;
};

std::map<std::string, StoredDigest> stored_digests() {
  std::map<std::string, StoredDigest> out;
  std::ifstream in(QV_TEST_DATA_DIR "/svg_digests.txt");
  std::string name, digest;
  size_t count = 0;
  while (in >> name >> count >> digest) out[name] = {count, digest};
  return out;
}

std::string hex(uint64_t v) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// The digest of every picture's SVG in turn, each followed by a newline.
void check_set(const std::string& set, const std::vector<Named>& structures, const std::vector<Picture>& pictures,
               const TextMeasure& measure = {}, const labelink::GlyphInkProvider& ink = {}) {
  ASSERT_FALSE(structures.empty()) << set;
  const bool print = std::getenv("QV_PRINT_SVG_DIGESTS") != nullptr;
  Fnv1a64 whole;
  size_t count = 0;
  for (const Named& s : structures)
    for (size_t p = 0; p < pictures.size(); ++p) {
      MoleculeGraph g = s.graph;
      const VectorScene scene =
          build_vector_scene(g, pictures[p].style, pictures[p].width, pictures[p].height, measure, nullptr, ink);
      const std::string svg = write_svg(scene);
      Fnv1a64 one;
      for (char c : svg) {
        one.byte(uint8_t(c));
        whole.byte(uint8_t(c));
      }
      whole.byte('\n');
      ++count;
      if (print) std::printf("%s\t%s/%zu\t%s\n", set.c_str(), s.name.c_str(), p, hex(one.value).c_str());
    }
  const auto stored = stored_digests();
  const auto it = stored.find(set);
  ASSERT_NE(it, stored.end()) << "no stored digest for " << set << " (" << count << " " << hex(whole.value) << ")";
  EXPECT_EQ(count, it->second.count) << set;
  EXPECT_EQ(hex(whole.value), it->second.digest)
      << "the SVG of " << set << " changed; compare the output of two builds run with "
      << "QV_PRINT_SVG_DIGESTS=1 to see which";
}

std::vector<Named> gallery() {
  std::vector<Named> out;
  out.push_back({"benzene", quorvane::testing::benzene_fixture(false)});
  out.push_back({"benzene_flags", quorvane::testing::benzene_fixture(true)});
  out.push_back({"caffeine", quorvane::testing::caffeine_fixture()});
  out.push_back({"steroid", quorvane::testing::steroid_fixture()});
  out.push_back({"salt", quorvane::testing::salt_fixture()});
  out.push_back({"radical", quorvane::testing::radical_fixture()});
  out.push_back({"sandwich", quorvane::testing::sandwich_fixture()});
  out.push_back({"polymer", quorvane::testing::polymer_fixture()});
  out.push_back({"ring_chain", quorvane::testing::ring_chain_fixture(60)});
  // Caffeine carrying every mark the drawing has: numbers, maps, highlights in
  // both layers, a ring fill, a charge mark, a radical, reaction centres, an
  // orbital, coloured bonds and atoms, depth, and bonds of every decoration.
  MoleculeGraph marked = quorvane::testing::caffeine_fixture();
  for (int32_t a : marked.atom_slots()) {
    marked.atom_numbers[a] = std::to_string(a + 1);
    marked.atoms[size_t(a)].atom_map = a % 3 == 0 ? a + 1 : 0;
    marked.atoms[size_t(a)].z = 0.1f * float(a % 5);
  }
  marked.highlights.push_back({{1, 3, 8, 11}, {}, 0xFFD54A, 1, 5, 1, 0});
  marked.highlights.push_back({{2}, {}, 0x3050F8, 1, 3, 2, 1});
  marked.highlights.push_back({{}, {0, 1}, 0x80FF80, 4, 1, 0, 0});
  marked.ring_fills.push_back({marked.is_atom_cycle({0, 1, 2, 3, 4, 5}) ? std::vector<int32_t>{0, 1, 2, 3, 4, 5}
                                                                        : std::vector<int32_t>{},
                               0xE0F0FF});
  marked.atoms[4].charge = 1;
  marked.charge_marks[4] = ChargeMark{0.3f, -0.2f, 1.4f};
  marked.atoms[6].charge = -2;
  marked.atoms[9].radical = 2;
  marked.atoms[2].color = 0xC02020;
  int code = 0;
  for (int32_t b : marked.bond_slots()) {
    marked.reaction_centers[b] = uint8_t(1 << (b % 3));
    if (b % 4 == 1) marked.bonds[size_t(b)].color = 0x208020;
    if (marked.bonds[size_t(b)].order == 1) {
      const uint8_t codes[] = {BS_WEDGE, BS_HASH, BS_WAVY, BS_DOTTED, BS_BOLD, BS_HOLLOW_WEDGE, BS_NONE};
      marked.bonds[size_t(b)].stereo = codes[code++ % 7];
    }
  }
  for (int32_t b : marked.bond_slots())
    if (marked.bonds[size_t(b)].order == 2) {
      marked.bonds[size_t(b)].stereo = BS_CROSSED;
      break;
    }
  const int32_t donor = quorvane::testing::add_fixture_atom(marked, "O", marked.atoms[0].x - 1, marked.atoms[0].y - 0.5f);
  marked.add_bond(donor, 0, 1, BT_DATIVE);
  const int32_t contact = quorvane::testing::add_fixture_atom(marked, "N", marked.atoms[0].x + 0.2f, marked.atoms[0].y - 1.2f);
  marked.add_bond(contact, 0, 1, BT_HYDROGEN);
  OrbitalRecord orb;
  orb.atom = 7;
  orb.kind = 1;
  marked.orbitals.push_back(orb);
  out.push_back({"caffeine_marked", std::move(marked)});
  return out;
}

// The default style, a fixed page that centres, one that scales the drawing
// down, and styles that switch each optional part of the drawing on.
std::vector<Picture> gallery_pictures() {
  std::vector<Picture> out(1);
  out.push_back({Style{}, 900, 600});
  out.push_back({Style{}, 160, 120});
  Style s;
  s.show_carbons = true;
  s.aromatic_lowercase = true;
  s.charge_circled = true;
  s.charge_bold = true;
  s.charge_color = "#0000ff";
  s.atom_number_mode = 1;
  s.atom_map_mode = 1;
  s.reaction_center_mode = 1;
  s.joint_discs = true;
  s.noncovalent_dashed = true;
  s.element_color = {{1, "#909090"}, {7, "#3050F8"}, {8, "#FF0D0D"}};
  s.font_family = "DejaVu Sans";
  s.label_bold = true;
  out.push_back({s, 0, 0});
  Style t;
  t.bond_length = 30;
  t.bond_width = 1.2f;
  t.font_size = 18;
  t.wedge_width = 9;
  t.hash_spacing = 3;
  t.inner_bond_width = 0.8f;
  t.inner_bond_length_ratio = 0.8f;
  t.show_hydrogens = false;
  t.label_flip = false;
  t.label_italic = true;
  t.atom_number_mode = 2;
  t.bond_color = "#204060";
  t.background = "#fffff0";
  t.padding = 8;
  out.push_back({t, 0, 0});
  return out;
}

std::vector<Named> from_smiles_file(const std::string& path, size_t limit) {
  std::vector<Named> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line) && out.size() < limit) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::string smiles = line.substr(0, line.find_first_of("\t "));
    try {
      out.push_back({std::to_string(out.size()), parse_smiles(smiles)});
    } catch (const std::exception&) {
      // A text the reader refuses draws nothing; it leaves the set.
    }
  }
  return out;
}

TEST(SvgDigest, GalleryWithEstimatedText) { check_set("gallery_estimate", gallery(), gallery_pictures()); }

TEST(SvgDigest, GalleryWithFontMetrics) {
  const auto font = quorvane::testing::TrueTypeMetrics::sans();
  QV_NEED_ORACLE(font != nullptr, "a TrueType sans font (fonts-liberation2)");
  check_set("gallery_truetype", gallery(), gallery_pictures(), font->measurer(), font->ink_provider());
}

TEST(SvgDigest, NamedStructuresAndGeneratedCorpus) {
  check_set("smiles_structures", from_smiles_file(QV_TEST_DATA_DIR "/smiles_structures.smi", 100000), {Picture{}});
  std::vector<Named> corpus;
  for (quorvane::testing::CorpusStructure& s : quorvane::testing::generate_structure_corpus(120, 33, true))
    corpus.push_back({s.kind, std::move(s.graph)});
  check_set("generated_corpus", corpus, {Picture{}});
}

TEST(SvgDigest, NciSample) {
  QV_NEED_ORACLE(std::ifstream(kNciSample).good(), std::string("rdkit-data (") + kNciSample + ")");
  check_set("nci_first_2000", from_smiles_file(kNciSample, 2000), {Picture{}});
}

}  // namespace
