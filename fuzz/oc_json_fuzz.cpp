// libFuzzer entry: any bytes either parse as one JSON value or fail with an
// "oc_json: " runtime error; a parsed value walks cleanly, and the same text with
// white space around it parses to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/oc_json.h"

namespace {

using quorvane::oc_json::Value;

bool same(const Value& a, const Value& b) {
  if (a.kind != b.kind || a.flag != b.flag || a.integer != b.integer || a.text != b.text ||
      a.elements.size() != b.elements.size() || a.members.size() != b.members.size())
    return false;
  if (a.number != b.number && !(a.number != a.number && b.number != b.number)) return false;
  for (size_t i = 0; i < a.elements.size(); ++i)
    if (!same(a.elements[i], b.elements[i])) return false;
  for (size_t i = 0; i < a.members.size(); ++i)
    if (a.members[i].key != b.members[i].key || !same(a.members[i].value, b.members[i].value)) return false;
  return true;
}

void walk(const Value& v) {
  for (const Value& e : v.elements) walk(e);
  for (const auto& m : v.members) {
    if (v.find(m.key) == nullptr) __builtin_trap();
    walk(m.value);
  }
  try {
    v.as_string_list();
  } catch (const std::runtime_error& e) {
    if (std::strncmp(e.what(), "oc_json: ", 9) != 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Value v;
  try {
    v = quorvane::oc_json::parse(text);
  } catch (const std::runtime_error& e) {
    if (std::strncmp(e.what(), "oc_json: ", 9) != 0) __builtin_trap();
    return 0;
  }
  walk(v);
  if (!same(v, quorvane::oc_json::parse(" \n" + text + "\t\r"))) __builtin_trap();
  return 0;
}
