/*
 * Turns the JSON documents compiled into the program into parsed values and serves look-ups on
 * them. The first look-up joins the chunks of each registry entry, parses the text and, for the
 * namer rules alone, merges the overlay in before the value is stored. Later look-ups return
 * references into that same map, which is never freed. Absent tables or sections, and overlays
 * that do not fit the base, raise an error instead of giving an empty value.
 */
#include "naming/oc/base/baked_documents.h"

#include <set>
#include <stdexcept>
#include <vector>

namespace quorvane::naming::oc {

// Must not return: callers go straight on to use a pointer or iterator that this call has just
// ruled out.
void raise_rules_error(const std::string& message) { throw std::runtime_error("oc_rules: " + message); }

std::string baked_document_text(const BakedDocumentEntry& entry) {
  std::string text;
  for (size_t i = 0; i < entry.chunk_count; ++i) text += entry.chunks[i];
  return text;
}

// The merge is one level deep and the base wins: {"a":1} with overlay {"a":2,"b":3} gives
// {"a":1,"b":3}. Two values that are not both objects or both arrays are an error.
oc_json::Value merge_overlay_values(const oc_json::Value& base, const oc_json::Value& overlay) {
  if (base.kind == oc_json::kObject && overlay.kind == oc_json::kObject) {
    std::vector<oc_json::Member> members = base.members;
    for (const oc_json::Member& m : overlay.members)
      if (!base.find(m.key)) members.push_back(m);
    return oc_json::Value::make_object(std::move(members));
  }
  if (base.kind == oc_json::kArray && overlay.kind == oc_json::kArray) {
    std::vector<oc_json::Value> elements = base.elements;
    std::set<std::string> strings;
    for (const oc_json::Value& e : elements)
      if (e.kind == oc_json::kString) strings.insert(e.text);
    for (const oc_json::Value& e : overlay.elements) {
      // The insert both tests and records, so a string repeated within the overlay is added once
      // too. Elements of other kinds are appended without comparison: ["x"] with ["x","y","y",1]
      // gives ["x","y",1].
      if (e.kind == oc_json::kString && !strings.insert(e.text).second) continue;
      elements.push_back(e);
    }
    return oc_json::Value::make_array(std::move(elements));
  }
  raise_rules_error("overlay section shape does not match the base table");
}

oc_json::Value apply_namer_rules_overlay(const oc_json::Value& base, std::string_view overlay_text) {
  const oc_json::Value overlay = oc_json::parse(overlay_text);
  std::vector<oc_json::Member> sections = base.as_object();
  for (const oc_json::Member& extra : overlay.as_object()) {
    // Points into the local copy of the sections, which is not resized while the pointer is in
    // use.
    oc_json::Member* target = nullptr;
    for (oc_json::Member& s : sections)
      if (s.key == extra.key) {
        target = &s;
        break;
      }
    // An overlay can extend sections but not add one, so a misspelt section name fails the load.
    if (!target) raise_rules_error("overlay names a section the base lacks: " + extra.key);
    std::vector<oc_json::Member> members = target->value.as_object();
    for (oc_json::Member& m : members)
      if (m.key == "values") m.value = merge_overlay_values(m.value, extra.value.at("values"));
    target->value = oc_json::Value::make_object(std::move(members));
  }
  return oc_json::Value::make_object(std::move(sections));
}

DocumentMap load_baked_documents() {
  DocumentMap map;
  for (size_t i = 0; i < baked_document_count; ++i) {
    const BakedDocumentEntry& entry = baked_document_registry[i];
    oc_json::Value value = oc_json::parse(baked_document_text(entry));
    if (std::string_view(entry.file_name) == "namer_rules.json") value = apply_namer_rules_overlay(value);
    map.emplace(entry.file_name, std::move(value));
  }
  return map;
}

const DocumentMap& baked_documents() {
  // A throwing initialiser leaves the static unset, so the next call loads again.
  static const DocumentMap* documents = new DocumentMap(load_baked_documents());
  return *documents;
}

const oc_json::Value& baked_document(std::string_view file_name) {
  const DocumentMap& map = baked_documents();
  const auto it = map.find(std::string(file_name));
  if (it == map.end()) raise_rules_error("no such baked table: " + std::string(file_name));
  return it->second;
}

const oc_json::Value& namer_rules_document() { return baked_document("namer_rules.json"); }

// The reference points into the shared map and can be kept; a missing section and a section
// without "values" give different messages.
const oc_json::Value& namer_rules_section(std::string_view section) {
  const oc_json::Value* s = namer_rules_document().find(section);
  if (!s) raise_rules_error("no such namer_rules section: " + std::string(section));
  const oc_json::Value* values = s->find("values");
  if (!values) raise_rules_error("section has no 'values' payload: " + std::string(section));
  return *values;
}

}  // namespace quorvane::naming::oc
