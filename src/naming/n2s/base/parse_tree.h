// PtNode: the element of the name parser's trees. A small XML-like element with a
// name, a text, ordered attributes and owned children; every name-to-structure
// stage reads and edits these trees.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::naming {

struct PtNode {
  std::string name;
  std::string value;
  // Names are unique: setting an existing name replaces its value in place.
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<std::unique_ptr<PtNode>> children;
  PtNode* parent = nullptr;

  explicit PtNode(std::string element_name, std::string text = {});
  PtNode(const PtNode&) = delete;
  PtNode& operator=(const PtNode&) = delete;

  // The value of the first pair with that name, or null.
  const std::string* attribute(std::string_view attr) const;
  std::string attribute_or(std::string_view attr, std::string_view fallback) const;
  void set_attribute(std::string_view attr, std::string_view val);
  void remove_attribute(std::string_view attr);

  PtNode* add_child(std::unique_ptr<PtNode> child);
  PtNode* add_new_child(std::string element_name);
  PtNode* insert_child(size_t index, std::unique_ptr<PtNode> child);
  // Into this node's parent, right before or after this node.
  PtNode* insert_before(std::unique_ptr<PtNode> node);
  PtNode* insert_after(std::unique_ptr<PtNode> node);
  std::unique_ptr<PtNode> detach_child(size_t index);
  // Detaches this node from its parent and destroys it with its subtree.
  void remove_from_parent();
  // Detaches this node from its parent and hands it over with its subtree.
  std::unique_ptr<PtNode> detach_from_parent();
  // Destroys old_child and puts new_child at its position.
  void replace_child(PtNode* old_child, std::unique_ptr<PtNode> new_child);
  void clear_children();

  std::vector<PtNode*> children_named(std::string_view element_name) const;
  // Document order: a matching child before its own matching descendants.
  std::vector<PtNode*> descendants_named(std::string_view element_name) const;
  int index_of_child(const PtNode* child) const;
  PtNode* next_sibling() const;
  PtNode* previous_sibling() const;
  PtNode* next_sibling_named(std::string_view element_name) const;
  PtNode* previous_sibling_named(std::string_view element_name) const;
  // The nearest sibling whose name is none of the list (an empty list: the plain
  // neighbour).
  PtNode* next_sibling_skipping(std::initializer_list<std::string_view> skipped) const;
  PtNode* previous_sibling_skipping(std::initializer_list<std::string_view> skipped) const;
  std::vector<PtNode*> children_named_any(std::initializer_list<std::string_view> names) const;
  std::vector<PtNode*> children_named_either(std::string_view a, std::string_view b) const;
  PtNode* last_child_named_any(std::initializer_list<std::string_view> names) const;
  // The first following "suffix" sibling whose "type" is not "charge", or null.
  PtNode* next_non_charge_suffix() const;
  // The "group" after this element in document order within its "molecule", or null.
  PtNode* next_group() const;
  // Follows the last child down to a leaf; the node must have a child.
  PtNode* deepest_last_descendant() const;
  std::unique_ptr<PtNode> clone() const;
  // Structure building's reads (defined with the build state).
  bool has_next_non_hyphen_sibling() const;
  std::vector<PtNode*> descendants_named_any(std::initializer_list<std::string_view> names) const;
  PtNode* last_group_child() const;
};

// A-Z lowered in a copy; every other byte unchanged.
std::string to_lower_ascii(std::string_view text);

}  // namespace quorvane::naming
