// Fixture trees for the tree-rewriting stages: a pass runs on one element of a tree
// written as XML text, and the test compares the tree's XML afterwards (or the
// message the pass threw, as "!" + message).
#pragma once

#include <exception>
#include <string>

#include "naming/n2s/base/parse_tree.h"
#include "naming/n2s/base/parse_tree_xml.h"

namespace quorvane::naming::fixture {

// The first element of that name in document order, the root included.
inline PtNode* first_named(PtNode& root, std::string_view name) {
  if (root.name == name) return &root;
  for (const auto& c : root.children)
    if (PtNode* hit = first_named(*c, name)) return hit;
  return nullptr;
}

// The first element carrying the attribute, which is taken off it.
inline PtNode* take_marked(PtNode& root, std::string_view attr) {
  if (root.attribute(attr)) {
    root.remove_attribute(attr);
    return &root;
  }
  for (const auto& c : root.children)
    if (PtNode* hit = take_marked(*c, attr)) return hit;
  return nullptr;
}

// Runs pass(element) on the element marked with the attribute "at" (or, without
// one, the first element named `target`) and returns the whole tree's XML, or "!" +
// the message of what it threw.
template <class Pass>
std::string after_pass(const std::string& xml, std::string_view target, Pass pass) {
  auto root = parse_tree_from_xml(xml);
  PtNode* e = take_marked(*root, "at");
  if (!e) e = first_named(*root, target);
  if (!e) return "?no " + std::string(target);
  try {
    pass(e);
  } catch (const std::exception& ex) {
    return std::string("!") + ex.what();
  }
  return parse_tree_to_xml(*root);
}

}  // namespace quorvane::naming::fixture
