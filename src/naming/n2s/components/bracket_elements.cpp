// Matched bracket tokens become "bracket" elements around the components they hold;
// heteroatom prefixes written before a bracket move to the group after it.
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

std::vector<PtNode*> components_inside(const PtNode& bracket) {
  std::vector<PtNode*> out;
  for (std::string_view name : {"substituent", "root"})
    for (const auto& c : bracket.children) {
      if (c->name == name) out.push_back(c.get());
      for (PtNode* d : c->descendants_named(name)) out.push_back(d);
    }
  return out;
}

// "chloro(trimethyl)silane", "chloro(diphenyl)methane", "imino(dimethyl)-lambda6-
// sulfanone", "chloro(dimethyl)phenylsilane": brackets round one multiplied simple
// prefix of the word, before its parent or before another prefix of it, only set it
// apart from the prefix before; the prefix is substituted as written without them.
// Inside a substituent ("((dihydroxyamino)amino)") the brackets decide what the
// multiplier covers and stay. The closing bracket, or -1 when the element is no such
// prefix.
int enclosing_bracket_of_one_multiplied_prefix(const PtNode& e) {
  const auto& c = e.children;
  const size_t close = !c.empty() && c.back()->name == "hyphen" ? c.size() - 2 : c.size() - 1;
  if (e.name != "substituent" || c.size() < 4 || close < 3 || c.front()->name != "openbracket" ||
      c[close]->name != "closebracket" || c[1]->name != "multiplier" || c[2]->name != "group")
    return -1;
  const PtNode* next = e.next_sibling();
  if (!e.parent || e.parent->name != "word" || !next || (next->name != "root" && next->name != "substituent"))
    return -1;
  for (size_t i = 3; i < close; ++i)
    if (c[i]->name != "suffix") return -1;
  return int(close);
}

}  // namespace

void make_bracket_elements(const std::vector<PtNode*>& components, std::vector<PtNode*>& brackets) {
  int depth = 0;
  PtNode* open = nullptr;
  bool nested = false;
  for (PtNode* e : components) {
    if (const int close = depth == 0 ? enclosing_bracket_of_one_multiplied_prefix(*e) : -1; close >= 0) {
      e->children[size_t(close)]->remove_from_parent();
      e->children.front()->remove_from_parent();
      continue;
    }
    std::vector<PtNode*> snapshot;
    for (const auto& c : e->children) snapshot.push_back(c.get());
    for (PtNode* c : snapshot) {
      if (c->name == "openbracket") {
        ++depth;
        if (open) nested = true;
        else open = c;
      } else if (c->name == "closebracket") {
        if (depth-- != 1) continue;
        PtNode* bracket = wrap_in_bracket(open, c);
        brackets.push_back(bracket);
        if (nested) make_bracket_elements(components_inside(*bracket), brackets);
        nested = false;
        open = nullptr;
      }
    }
  }
  if (depth != 0) throw std::runtime_error("Brackets do not match!");
}

PtNode* wrap_in_bracket(PtNode* open, PtNode* close) {
  // A pair without its opening token (a closing token met first) has nothing to wrap.
  if (!open) throw std::runtime_error("Brackets do not match!");
  PtNode* a = open->parent;
  PtNode* bracket = a->insert_before(make_node("bracket"));
  while (a->children.front().get() != open) bracket->add_child(a->detach_child(0));
  PtNode* q = a;
  while (q != close->parent) {
    PtNode* next = q->next_sibling();
    bracket->add_child(q->detach_from_parent());
    if (!next) throw std::runtime_error("Brackets within a word do not match!");
    q = next;
  }
  bracket->add_child(q->detach_from_parent());
  const size_t at = size_t(q->index_of_child(close));
  while (q->children.size() > at + 1) bracket->add_child(q->detach_child(at + 1));
  open->remove_from_parent();
  close->remove_from_parent();
  return bracket;
}

void move_heteroatom_prefixes(PtNode* bracket) {
  int last = -1;
  for (int i = int(bracket->children.size()) - 1; i >= 0; --i)
    if (bracket->children[size_t(i)]->name == "heteroatom") {
      last = i;
      break;
    }
  if (last < 0) return;
  PtNode* target = nullptr;
  for (PtNode* s = bracket->next_sibling(); s; s = s->next_sibling())
    for (const auto& c : s->children)
      if (c->name == "group") target = c.get();
  if (!target)
    throw std::runtime_error("Unable to find group for: " + bracket->children.front()->value + " to apply to!");
  PtNode* holder = target->parent;
  for (int i = last; i >= 0; --i) holder->insert_child(0, bracket->detach_child(size_t(i)));
}

}  // namespace quorvane::naming
