/*
 * Checks how template entries are normalised and searched, how skeletons and documents become
 * template sets, and how structures are added one by one to a template document. Document reads
 * and writes go through two callbacks backed by a map in memory, so a test can put documents in
 * and inspect what was saved. That map lives in one static store shared by the tests, so each test
 * that uses it installs it afresh first.
 */
#include "workspace/state/template_palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "support/sketch_builder.h"
#include "support/scratch_folder.h"

using namespace quorvane;
using namespace quorvane::testing;

namespace {

// Documents kept in memory by path; a path holding "unreadable" is a file that
// exists but does not read.
struct FakeStore {
  std::map<std::string, Document> docs;
  std::set<std::string> unreadable;
  int saves = 0;
  TemplateDocumentIo io;
};

FakeStore& install_fake_store() {
  static FakeStore store;
  // The callbacks use the static store without capturing it, so it is reset in place and earlier
  // documents and save counts do not leak into the next test.
  store = FakeStore{};
  store.io = {[](const std::string& p, Document& out) {
                auto it = store.docs.find(p);
                if (it == store.docs.end()) return false;
                out = it->second;
                return true;
              },
              [](const Document& d, const std::string& p) {
                ++store.saves;
                store.docs[p] = d;
                // The file on disk marks the path as existing; its content is irrelevant, as reads
                // come from the map.
                std::ofstream(p) << "x";
                return true;
              }};
  return store;
}

PlacedFragment fragment(const std::string& smiles, const std::string& name = {}) {
  PlacedFragment f;
  f.graph = build_sketch(smiles);
  int i = 0;
  for (int32_t a : f.graph.atom_slots()) {
    // Neighbours lie 3 apart in x with y alternating 0 and 1, so a chain's bonds start at about
    // 3.16, not at unit length.
    f.graph.atoms[size_t(a)].x = float(3 * i);
    f.graph.atoms[size_t(a)].y = float(i % 2);
    ++i;
  }
  f.identifiers.edit().name = name;
  return f;
}

}  // namespace

TEST(TemplatePaletteTest, EntriesAreNormalisedAndSearchable) {
  TemplateEntry e;
  e.graph = fragment("CCCC").graph;
  e.name = "Butane Chain";
  prepare_template_entry(e);
  EXPECT_EQ(e.search_key, "butane chain");
  // Median bond length 1, bounding box centred, z absent.
  const auto& a = e.graph.atoms;
  EXPECT_NEAR(std::hypot(a[0].x - a[1].x, a[0].y - a[1].y), 1.0, 1e-5);
  EXPECT_NEAR(a[0].x + a[3].x, 0.0, 1e-5);
  EXPECT_TRUE(std::isnan(a[0].z));
  // Chain ends first, the one with the larger y first.
  EXPECT_EQ(e.anchor_atom_order[0], 3);
  EXPECT_EQ(e.anchor_atom_order[1], 0);
  EXPECT_TRUE(e.matches("BUTANE"));
  EXPECT_TRUE(e.matches(""));
  // Words are looked up separately, so their order and the doubled space do not matter, but one
  // word not found fails the match.
  EXPECT_TRUE(e.matches("chain  but"));
  EXPECT_FALSE(e.matches("butane ring"));
  EXPECT_EQ(file_stem("C:\\dir\\Drugs.v2.qvd"), "Drugs.v2");
  EXPECT_EQ(file_stem("/a/b/plain"), "plain");

  // A lone atom has no bond to give a scale, yet it must still be centred.
  TemplateEntry single;
  single.graph = build_sketch("C");
  single.graph.atoms[0].x = 7;
  single.graph.atoms[0].y = -3;
  prepare_template_entry(single);
  EXPECT_EQ(single.graph.atoms[0].x, 0.0f);
  EXPECT_EQ(single.graph.atoms[0].y, 0.0f);
}

TEST(TemplatePaletteTest, SkeletonSets) {
  std::vector<TemplateSet> sets;
  build_skeleton_template_sets(sets);
  ASSERT_GE(sets.size(), 2u);
  EXPECT_EQ(sets[0].name, "Skeleta (curated)");
  EXPECT_EQ(sets[1].name, "Skeleta (CoordGen)");
  EXPECT_EQ(sets[0].kind, 2);
  bool found = false;
  for (const TemplateEntry& e : sets[0].entries)
    if (e.name == "7 atoms, 2 rings") {
      found = true;
      EXPECT_EQ(e.search_key, "7 atoms, 2 rings skeleta (curated)");
      EXPECT_TRUE(e.matches("2 RINGS curated"));
      EXPECT_FALSE(e.matches("3 rings"));
    }
  EXPECT_TRUE(found);  // norbornane
}

TEST(TemplatePaletteTest, DocumentsBecomeSets) {
  FakeStore& store = install_fake_store();
  Document drugs;
  for (int i = 0; i < 3; ++i) drugs.sheets[0].objects.emplace_back(fragment("CCO"));
  store.docs["/t/Drugs.qvd"] = drugs;
  Document named;
  named.sheets[0].objects.emplace_back(fragment("CC(=O)O", "Aspirin"));
  store.docs["/t/b.qvd"] = named;
  store.docs["/t/A.qvd"] = Document{};
  std::vector<TemplateSet> sets;
  // The missing path is skipped and the sets are sorted by name without regard to case: byte order
  // would put Drugs before b.
  load_template_documents(sets, {"/t/b.qvd", "/t/missing.qvd", "/t/Drugs.qvd", "/t/A.qvd"}, 1, store.io);
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].name, "A");
  EXPECT_TRUE(sets[0].entries.empty());
  EXPECT_EQ(sets[1].name, "b");
  EXPECT_EQ(sets[1].entries[0].name, "Aspirin");
  EXPECT_EQ(sets[2].name, "Drugs");
  ASSERT_EQ(sets[2].entries.size(), 3u);
  // A fragment without a name takes the set's name and its position counted from 1.
  EXPECT_EQ(sets[2].entries[2].name, "Drugs 3");
  EXPECT_EQ(sets[2].entries[2].search_key, "drugs 3 drugs");
}

TEST(TemplatePaletteTest, AddToMyTemplatesPlacesOnAGrid) {
  FakeStore& store = install_fake_store();
  const std::string path = quorvane::test::process_scratch().file("My Templates.qvd");
  // A file left by an earlier run would exist without being in the fresh store, and the first add
  // would be refused.
  std::remove(path.c_str());
  const MoleculeGraph g = build_sketch("c1ccccc1");
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(add_to_my_templates(path, g, "t" + std::to_string(i), store.io));
  const auto& objects = store.docs[path].sheets[0].objects;
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_EQ(objects[1].as_fragment()->x, 65.0f);
  EXPECT_EQ(objects[1].as_fragment()->y, 20.0f);
  // The fifth template is back at x 20 and 30 lower, so the row has wrapped.
  EXPECT_EQ(objects[4].as_fragment()->x, 20.0f);
  EXPECT_EQ(objects[4].as_fragment()->y, 50.0f);
  EXPECT_EQ(objects[4].as_fragment()->z, 4);
  EXPECT_EQ(objects[4].as_fragment()->identifiers.get().name, "t4");
  EXPECT_NE(objects[3].id(), objects[4].id());

  // An existing file that does not read is left alone.
  const std::string broken = quorvane::test::process_scratch().file("broken.qvd");
  // Written past the store, so the path exists while the load callback returns false.
  std::ofstream(broken) << "not a document";
  const int saves = store.saves;
  EXPECT_FALSE(add_to_my_templates(broken, g, "x", store.io));
  EXPECT_EQ(store.saves, saves);
}
