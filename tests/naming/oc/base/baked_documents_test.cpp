/*
 * Checks the JSON tables compiled into the program, from raw chunks to parsed values. The registry
 * gives the chunks of a table, baked_document_text joins them, and baked_document and
 * namer_rules_section look up the parsed result. The overlay is tested on the shipped rules, where
 * counts and positions show the merged tables, and on a small base where single merge rules can be
 * seen. Expected failures are compared as message text through error_of, so a change of wording
 * fails here.
 */
#include "naming/oc/base/baked_documents.h"

#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include "support/error_text.h"

namespace quorvane::naming::oc {
namespace {

using ::quorvane::test::error_of;

TEST(BakedDocuments, HoldsTheFiveDocumentsInChunksOf4000) {
  ASSERT_EQ(baked_document_count, 5u);
  const char* names[] = {"namer_rules.json", "retained_fused_graph_templates.json", "fused_ion_templates.json",
                         "heteroatom_substituents.json", "parser_grammar_snapshot.json"};
  for (size_t i = 0; i < 5; ++i) {
    const BakedDocumentEntry& e = baked_document_registry[i];
    EXPECT_STREQ(e.file_name, names[i]);
    // The last chunk holds the remainder and may be shorter, so it is left out. Adding to c, not
    // subtracting from the count, makes a count of zero run no pass.
    for (size_t c = 0; c + 1 < e.chunk_count; ++c) EXPECT_EQ(std::string(e.chunks[c]).size(), 4000u) << names[i];
    const std::string text = baked_document_text(e);
    EXPECT_GT(text.size(), 0u);
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.find('\r'), std::string::npos) << "LF line ends";
    // Where plain char is signed, a byte such as 0xC3 would be negative and pass the comparison,
    // hence unsigned char.
    for (unsigned char c : text) ASSERT_LT(c, 0x80) << names[i] << " is 7-bit ASCII";
    EXPECT_EQ(baked_document(names[i]).kind, oc_json::kObject);
  }
  EXPECT_EQ(&baked_documents(), &baked_documents());
}

TEST(BakedDocuments, LookUpsFailWithTheRulesPrefix) {
  EXPECT_EQ(error_of([] { baked_document("namer_rules"); }), "oc_rules: no such baked table: namer_rules");
  EXPECT_EQ(error_of([] { baked_document("NAMER_RULES.JSON"); }), "oc_rules: no such baked table: NAMER_RULES.JSON");
  // NamerRules has a field of this name with 15 entries, yet no section answers to it: field names
  // cannot be taken for section keys.
  EXPECT_EQ(error_of([] { namer_rules_section("indicated_hydrogen_retained_names"); }),
            "oc_rules: no such namer_rules section: indicated_hydrogen_retained_names");
  EXPECT_EQ(namer_rules_document().as_object().size(), 54u);
}

TEST(BakedDocuments, OverlayExtendsTheFiveSections) {
  const oc_json::Value& groups = namer_rules_section("functional_groups");
  ASSERT_EQ(groups.as_object().size(), 99u);
  EXPECT_EQ(groups.as_object()[87].key, "sulfonamide");
  EXPECT_EQ(groups.as_object()[98].key, "guanidine");
  const oc_json::Value& direct = namer_rules_section("direct_group_prefixes");
  ASSERT_EQ(direct.as_object().size(), 18u);
  EXPECT_EQ(direct.at("nitrile").as_string(), "cyano");
  EXPECT_EQ(direct.as_object()[16].key, "ring_nitrile");
  EXPECT_EQ(direct.as_object()[17].key, "ring_carboxylic_acid");
  EXPECT_EQ(namer_rules_section("amide_like_prefix_groups").as_array().size(), 7u);
  EXPECT_EQ(namer_rules_section("chain_external_carbonyl_groups").as_array().size(), 24u);
  EXPECT_EQ(namer_rules_section("n_substituent_principal_groups").as_array().size(), 21u);
  // The bluebook text of a section stays beside the merged values.
  EXPECT_TRUE(namer_rules_document().at("functional_groups").find("bluebook_rule"));
}

TEST(BakedDocuments, OverlayMergeRules) {
  const oc_json::Value base = oc_json::parse(
      R"({"a": {"bluebook_rule": "x", "values": ["p", "q", 1]}, "b": {"values": {"k": "v", "m": "n"}}})");
  // Traced for a: q is present and skipped, r and the number 1 are appended, and the second r is
  // skipped because the first is in the array by then, so 3 + 2 = 5.
  const oc_json::Value merged = apply_namer_rules_overlay(
      base, R"({"b": {"values": {"k": "other", "z": "new"}}, "a": {"values": ["q", "r", 1, "r"]}})");
  EXPECT_EQ(merged.as_object()[0].key, "a") << "document order kept";
  const oc_json::Value& a = merged.at("a").at("values");
  ASSERT_EQ(a.as_array().size(), 5u) << "strings already present are skipped, numbers always appended";
  EXPECT_EQ(a.as_array()[3].as_string(), "r");
  EXPECT_EQ(a.as_array()[4].as_int(), 1);
  EXPECT_EQ(merged.at("a").at("bluebook_rule").as_string(), "x");
  const oc_json::Value& b = merged.at("b").at("values");
  EXPECT_EQ(b.at("k").as_string(), "v") << "the base value wins";
  EXPECT_EQ(b.as_object().back().key, "z");

  EXPECT_EQ(error_of([&] { apply_namer_rules_overlay(base, R"({"b": {"values": ["x"]}})"); }),
            "oc_rules: overlay section shape does not match the base table");
  EXPECT_EQ(error_of([&] { apply_namer_rules_overlay(base, R"({"c": {"values": []}})"); }),
            "oc_rules: overlay names a section the base lacks: c");
  // Section a exists in the base, so the failure comes from the JSON lookup of the misspelt key
  // and carries the oc_json prefix.
  EXPECT_EQ(error_of([&] { apply_namer_rules_overlay(base, R"({"a": {"value": []}})"); }),
            "oc_json: no such key: values");
  // The text is six bytes long, so byte 6, counted from zero, is its end.
  EXPECT_EQ(error_of([&] { apply_namer_rules_overlay(base, R"({"a": )"); }),
            "oc_json: unexpected end of input at byte 6");
}

TEST(BakedDocuments, EveryThreadSeesTheSameMap) {
  const DocumentMap* seen[4] = {};
  std::thread threads[4];
  // i is captured by value because the loop goes on changing it. The threads write separate slots
  // and are joined before the reads, so no lock is needed.
  for (int i = 0; i < 4; ++i) threads[i] = std::thread([&seen, i] { seen[i] = &baked_documents(); });
  for (std::thread& t : threads) t.join();
  for (const DocumentMap* p : seen) EXPECT_EQ(p, &baked_documents());
}

}  // namespace
}  // namespace quorvane::naming::oc
