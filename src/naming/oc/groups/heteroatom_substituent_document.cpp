/*
 * Looks up prefix words in a baked JSON document shared through document(). Two readers go down
 * nested tables, from element symbol to table name to count, while the third scans an array of
 * class rows for the first one that fits an oxoacid centre. A missing table, element or count
 * gives the empty text, not an error.
 */
#include "naming/oc/groups/heteroatom_substituent_document.h"

#include "core/oc_json.h"
#include "naming/oc/base/baked_documents.h"

namespace quorvane::naming::oc {
namespace {

const oc_json::Value& document() { return baked_document("heteroatom_substituents.json"); }

// Each lookup passes a null on, so a miss at any level falls through to "". JSON object keys are
// text, which is why the count is converted: a count of 2 looks for the key "2".
std::string element_prefix(const std::string& symbol, const char* table, int count) {
  const oc_json::Value* elements = document().find("heteroatom_substituents");
  const oc_json::Value* element = elements ? elements->find(symbol) : nullptr;
  const oc_json::Value* prefixes = element ? element->find(table) : nullptr;
  const oc_json::Value* word = prefixes ? prefixes->find(std::to_string(count)) : nullptr;
  return word && word->kind == oc_json::kString ? word->text : "";
}

// Absent or not a number: 0. A real number is the reader's type error.
int count_member(const oc_json::Value& row, const char* key) {
  const oc_json::Value* v = row.find(key);
  if (!v || (v->kind != oc_json::kInt && v->kind != oc_json::kNumber)) return 0;
  return int(v->as_int());
}

}  // namespace

std::string unsubstituted_prefix(const std::string& symbol, int count) {
  return element_prefix(symbol, "unsubstituted_prefixes", count);
}

std::string ligand_deficient_prefix(const std::string& symbol, int count) {
  return element_prefix(symbol, "ligand_deficient_prefixes", count);
}

std::string central_oxo_class_prefix(const OxoacidCentre& centre) {
  const oc_json::Value* rows = document().find("central_oxo_substituent_classes");
  if (!rows || rows->kind != oc_json::kArray) return "";
  // The position in this array is the kind number handed to count_ligands_of_kind, so the order
  // must stay in step with that numbering.
  static const char* const kinds[] = {"oxo", "oxido", "hydroxy", "alkoxy", "peroxy"};
  for (const oc_json::Value& row : rows->as_array()) {
    const oc_json::Value* symbol = row.find("symbol");
    if (!symbol || symbol->kind != oc_json::kString || symbol->text != centre.symbol) continue;
    bool match = true;
    // All five counts must be equal, and a key the row leaves out counts as 0. A row giving only
    // oxo 2 and hydroxy 1 therefore rejects a centre that also has an alkoxy ligand.
    for (int kind = 0; kind < 5 && match; ++kind)
      match = count_member(row, kinds[kind]) == centre.count_ligands_of_kind(kind);
    if (!match) continue;
    const oc_json::Value* prefix = row.find("prefix");
    // The first matching row ends the search even when it has no text prefix; later rows are not
    // tried.
    return prefix && prefix->kind == oc_json::kString ? prefix->text : "";
  }
  return "";
}

}  // namespace quorvane::naming::oc
