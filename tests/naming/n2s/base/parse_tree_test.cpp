/*
 * Builds small PtNode trees by hand and checks the attribute list, navigation, editing and cloning
 * on them. The second test is one long sequence on a single tree: each edit changes the child
 * lists that later index and size checks rely on, so its steps cannot be reordered. Parents own
 * their children through unique_ptr, while the raw pointers kept here only observe nodes.
 */
#include "naming/n2s/base/parse_tree.h"

#include <gtest/gtest.h>

namespace quorvane::naming {
namespace {

TEST(ParseTree, AttributesKeepFirstSetOrder) {
  PtNode n("group", "meth");
  n.set_attribute("type", "chain");
  n.set_attribute("value", "C");
  // Setting a key again overwrites its value in place, so "type" stays at index 0.
  n.set_attribute("type", "ring");
  ASSERT_EQ(n.attributes.size(), 2u);
  EXPECT_EQ(n.attributes[0].first, "type");
  EXPECT_EQ(n.attributes[0].second, "ring");
  EXPECT_EQ(*n.attribute("value"), "C");
  EXPECT_EQ(n.attribute("labels"), nullptr);
  EXPECT_EQ(n.attribute_or("labels", "none"), "none");
  n.remove_attribute("type");
  // Removing an absent key is a no-op.
  n.remove_attribute("absent");
  ASSERT_EQ(n.attributes.size(), 1u);
  EXPECT_EQ(n.attributes[0].first, "value");
}

TEST(ParseTree, NavigatesAndEditsTrees) {
  PtNode word("word");
  PtNode* chunk = word.add_new_child("substituent");
  PtNode* first_group = chunk->add_child(std::make_unique<PtNode>("group", "meth"));
  PtNode* inner = first_group->add_child(std::make_unique<PtNode>("group", "inner"));
  PtNode* root = word.add_new_child("root");
  PtNode* second_group = root->add_child(std::make_unique<PtNode>("group", "prop"));
  PtNode* suffix = root->add_child(std::make_unique<PtNode>("suffix", "ol"));

  const auto groups = word.descendants_named("group");
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0], first_group);
  EXPECT_EQ(groups[1], inner);
  EXPECT_EQ(groups[2], second_group);
  EXPECT_EQ(word.deepest_last_descendant(), suffix);
  EXPECT_EQ(chunk->previous_sibling(), nullptr);
  EXPECT_EQ(root->next_sibling(), nullptr);
  EXPECT_EQ(chunk->next_sibling(), root);
  EXPECT_EQ(word.next_sibling(), nullptr);
  EXPECT_EQ(word.previous_sibling(), nullptr);
  EXPECT_EQ(word.index_of_child(root), 1);
  // The suffix is a grandchild of word; only direct children have an index.
  EXPECT_EQ(word.index_of_child(suffix), -1);

  second_group->insert_before(std::make_unique<PtNode>("locant", "1-"));
  suffix->insert_after(std::make_unique<PtNode>("closebracket", ")"));
  ASSERT_EQ(root->children.size(), 4u);
  EXPECT_EQ(root->children[0]->name, "locant");
  EXPECT_EQ(root->children[3]->name, "closebracket");

  // Detaching hands ownership to the caller and clears the parent link, which insert_child sets
  // again.
  std::unique_ptr<PtNode> moved = word.detach_child(0);
  EXPECT_EQ(moved->parent, nullptr);
  root->insert_child(0, std::move(moved));
  EXPECT_EQ(root->children[0]->name, "substituent");
  EXPECT_EQ(root->children[0]->parent, root);

  auto copy = word.clone();
  EXPECT_EQ(copy->parent, nullptr);
  ASSERT_EQ(copy->children.size(), 1u);
  EXPECT_EQ(copy->children[0]->parent, copy.get());
  EXPECT_EQ(copy->descendants_named("group").size(), 3u);

  suffix->remove_from_parent();
  // Four children plus the moved substituent make five; removing the suffix leaves four.
  EXPECT_EQ(root->children.size(), 4u);
  root->clear_children();
  EXPECT_TRUE(root->children.empty());
  // Only ASCII letters change; the two UTF-8 bytes of the accented letter stay.
  EXPECT_EQ(to_lower_ascii("N,N-DiMethyl\xC3\x89"), "n,n-dimethyl\xC3\x89");
}

}  // namespace
}  // namespace quorvane::naming
