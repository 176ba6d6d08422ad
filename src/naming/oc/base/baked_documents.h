// The rule documents of the structure-to-name generator, compiled into the program
// from data/naming (nothing of naming is read from disk): the namer rules, the
// retained fused-parent templates, the fused ion spellings, the heteroatom-centred
// substituent prefixes and the name-grammar snapshot. All five are parsed once,
// together, on the first look-up; the overlay is merged into the namer rules.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "core/oc_json.h"

namespace quorvane::naming::oc {

// One document: its text is the concatenation of its chunks (every chunk but the
// last holds 4,000 characters).
struct BakedDocumentEntry {
  const char* file_name;
  const char* const* chunks;
  size_t chunk_count;
};

// Generated at build time (scripts/bake_documents.py).
extern const BakedDocumentEntry baked_document_registry[];
extern const size_t baked_document_count;
// Sections of namer_rules.json, each an object holding only "values".
extern const char* const namer_rules_overlay;

std::string baked_document_text(const BakedDocumentEntry& entry);

using DocumentMap = std::map<std::string, oc_json::Value>;

// The parsed documents by file name, built on the first call; references stay
// valid for the life of the process. A failed load throws, and the next call tries
// the whole load again.
const DocumentMap& baked_documents();
// "no such baked table: " + name when absent.
const oc_json::Value& baked_document(std::string_view file_name);
const oc_json::Value& namer_rules_document();
// The "values" of the first top-level member of that name of namer_rules.json.
const oc_json::Value& namer_rules_section(std::string_view section);

// Throws std::runtime_error "oc_rules: " + message.
[[noreturn]] void raise_rules_error(const std::string& message);

DocumentMap load_baked_documents();
// The base document with each overlay section's "values" merged into the base
// section of the same key (other members untouched, order kept).
oc_json::Value apply_namer_rules_overlay(const oc_json::Value& base,
                                         std::string_view overlay_text = namer_rules_overlay);
// Objects: base members, then the overlay members whose key the base lacks.
// Arrays: base elements, then the overlay's, strings already present skipped.
oc_json::Value merge_overlay_values(const oc_json::Value& base, const oc_json::Value& overlay);

}  // namespace quorvane::naming::oc
