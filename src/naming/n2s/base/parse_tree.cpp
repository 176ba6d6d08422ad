/*
 * Edits and searches a tree whose nodes own their children through unique_ptr and point back to
 * their parent with a raw pointer. Adding or inserting a child sets that back pointer and
 * detaching clears it, so the sibling lookups, which ask the parent for this node's index, depend
 * on edits going through these methods. Positions are not stored: index_of_child scans for them on
 * demand. The searches return raw pointers to nodes the tree still owns, valid until the node is
 * destroyed.
 */
#include "naming/n2s/base/parse_tree.h"

#include <stdexcept>

namespace quorvane::naming {

PtNode::PtNode(std::string element_name, std::string text)
    : name(std::move(element_name)), value(std::move(text)) {}

// The pointer aims into the attributes vector, so adding or removing an attribute can leave it
// dangling.
const std::string* PtNode::attribute(std::string_view attr) const {
  for (const auto& [k, v] : attributes)
    if (k == attr) return &v;
  return nullptr;
}

// An attribute that is present but empty yields the empty string; the fallback stands in for a
// missing name.
std::string PtNode::attribute_or(std::string_view attr, std::string_view fallback) const {
  const std::string* v = attribute(attr);
  return v ? *v : std::string(fallback);
}

void PtNode::set_attribute(std::string_view attr, std::string_view val) {
  for (auto& [k, v] : attributes)
    if (k == attr) {
      // The copy is made before the assignment, so val may be a view of the old value.
      v = std::string(val);
      return;
    }
  attributes.emplace_back(std::string(attr), std::string(val));
}

void PtNode::remove_attribute(std::string_view attr) {
  std::erase_if(attributes, [&](const auto& p) { return p.first == attr; });
}

// The returned pointer survives later growth of the vector, which moves the owners and leaves the
// nodes where they are.
PtNode* PtNode::add_child(std::unique_ptr<PtNode> child) {
  child->parent = this;
  children.push_back(std::move(child));
  return children.back().get();
}

PtNode* PtNode::add_new_child(std::string element_name) {
  return add_child(std::make_unique<PtNode>(std::move(element_name)));
}

// An index equal to the child count appends, which insert_after relies on for a last child.
PtNode* PtNode::insert_child(size_t index, std::unique_ptr<PtNode> child) {
  if (index > children.size()) throw std::out_of_range("PtNode child index out of range");
  child->parent = this;
  PtNode* raw = child.get();
  children.insert(children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
  return raw;
}

PtNode* PtNode::insert_before(std::unique_ptr<PtNode> node) {
  if (!parent) throw std::logic_error("PtNode has no parent to insert into");
  return parent->insert_child(size_t(parent->index_of_child(this)), std::move(node));
}

PtNode* PtNode::insert_after(std::unique_ptr<PtNode> node) {
  if (!parent) throw std::logic_error("PtNode has no parent to insert into");
  return parent->insert_child(size_t(parent->index_of_child(this)) + 1, std::move(node));
}

// Moves the owner out before erasing its slot; erasing first would destroy the subtree. A dropped
// return value destroys it too.
std::unique_ptr<PtNode> PtNode::detach_child(size_t index) {
  if (index >= children.size()) throw std::out_of_range("PtNode child index out of range");
  std::unique_ptr<PtNode> child = std::move(children[index]);
  children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
  child->parent = nullptr;
  return child;
}

// A node without a parent is left untouched. Otherwise this object is gone on return, and the
// caller must not use it again.
void PtNode::remove_from_parent() {
  if (!parent) return;
  // The returned owner destroys this node at the end of the statement.
  parent->detach_child(size_t(parent->index_of_child(this)));
}

// Throws on a root, because no parent holds an owner that could be handed over.
std::unique_ptr<PtNode> PtNode::detach_from_parent() {
  if (!parent) throw std::logic_error("PtNode has no parent to detach from");
  return parent->detach_child(size_t(parent->index_of_child(this)));
}

void PtNode::replace_child(PtNode* old_child, std::unique_ptr<PtNode> new_child) {
  const int i = index_of_child(old_child);
  if (i < 0) throw std::logic_error("PtNode::replace_child: not a child");
  // The discarded owner destroys the old child here. Index i stays valid for the insert: replacing
  // the last of three leaves two children, and inserting at 2 appends.
  detach_child(size_t(i));
  insert_child(size_t(i), std::move(new_child));
}

void PtNode::clear_children() { children.clear(); }

std::vector<PtNode*> PtNode::children_named(std::string_view element_name) const {
  std::vector<PtNode*> out;
  for (const auto& c : children)
    if (c->name == element_name) out.push_back(c.get());
  return out;
}

namespace {
void collect_named(const PtNode& node, std::string_view element_name, std::vector<PtNode*>& out) {
  for (const auto& c : node.children) {
    if (c->name == element_name) out.push_back(c.get());
    collect_named(*c, element_name, out);
  }
}
}  // namespace

// The search starts at the children, so this node is not a result even when its own name matches.
std::vector<PtNode*> PtNode::descendants_named(std::string_view element_name) const {
  std::vector<PtNode*> out;
  collect_named(*this, element_name, out);
  return out;
}

// Compares addresses, so siblings with equal names stay distinct. A pointer that is not a direct
// child gives -1.
int PtNode::index_of_child(const PtNode* child) const {
  for (size_t i = 0; i < children.size(); ++i)
    if (children[i].get() == child) return int(i);
  return -1;
}

PtNode* PtNode::next_sibling() const {
  if (!parent) return nullptr;
  const int i = parent->index_of_child(this);
  if (i < 0 || size_t(i) + 1 >= parent->children.size()) return nullptr;
  return parent->children[size_t(i) + 1].get();
}

PtNode* PtNode::previous_sibling() const {
  if (!parent) return nullptr;
  const int i = parent->index_of_child(this);
  // Covers both a first child and a node its parent does not list.
  if (i <= 0) return nullptr;
  return parent->children[size_t(i) - 1].get();
}

namespace {
bool named_in(const PtNode& n, std::initializer_list<std::string_view> names) {
  for (std::string_view s : names)
    if (n.name == s) return true;
  return false;
}
}  // namespace

// Each step rescans the parent's children for the current index, so a long walk costs about the
// square of the sibling count.
PtNode* PtNode::next_sibling_named(std::string_view element_name) const {
  for (PtNode* s = next_sibling(); s; s = s->next_sibling())
    if (s->name == element_name) return s;
  return nullptr;
}

PtNode* PtNode::previous_sibling_named(std::string_view element_name) const {
  for (PtNode* s = previous_sibling(); s; s = s->previous_sibling())
    if (s->name == element_name) return s;
  return nullptr;
}

PtNode* PtNode::next_sibling_skipping(std::initializer_list<std::string_view> skipped) const {
  if (!parent) return nullptr;
  const auto& sibs = parent->children;
  for (size_t i = size_t(parent->index_of_child(this)) + 1; i < sibs.size(); ++i)
    if (!named_in(*sibs[i], skipped)) return sibs[i].get();
  return nullptr;
}

PtNode* PtNode::previous_sibling_skipping(std::initializer_list<std::string_view> skipped) const {
  if (!parent) return nullptr;
  const auto& sibs = parent->children;
  // The index is signed so that the countdown can pass zero and end the loop.
  for (int i = parent->index_of_child(this) - 1; i >= 0; --i)
    if (!named_in(*sibs[size_t(i)], skipped)) return sibs[size_t(i)].get();
  return nullptr;
}

// Results follow the order of the children, not of the names, and a name listed twice adds no
// duplicates.
std::vector<PtNode*> PtNode::children_named_any(std::initializer_list<std::string_view> names) const {
  std::vector<PtNode*> out;
  for (const auto& c : children)
    if (named_in(*c, names)) out.push_back(c.get());
  return out;
}

std::vector<PtNode*> PtNode::children_named_either(std::string_view a, std::string_view b) const {
  return children_named_any({a, b});
}

PtNode* PtNode::last_child_named_any(std::initializer_list<std::string_view> names) const {
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (named_in(**it, names)) return it->get();
  return nullptr;
}

PtNode* PtNode::deepest_last_descendant() const {
  if (children.empty()) throw std::logic_error("PtNode::deepest_last_descendant on a leaf");
  PtNode* n = children.back().get();
  while (!n->children.empty()) n = n->children.back().get();
  return n;
}

// add_child sets the parent of each copied descendant; the copy itself starts as a root with no
// parent.
std::unique_ptr<PtNode> PtNode::clone() const {
  auto copy = std::make_unique<PtNode>(name, value);
  copy->attributes = attributes;
  for (const auto& c : children) copy->add_child(c->clone());
  return copy;
}

std::string to_lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

}  // namespace quorvane::naming
