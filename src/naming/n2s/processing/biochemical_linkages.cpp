// Linkage descriptors between residues, (1->4) or (3'->5'): the source position is
// checked against the residue before the descriptor (a nucleotide's phosphate is
// bonded to the hydroxy it names), the target becomes an element-prefixed locant
// ("O4") on what attaches there, and a run of linked residues is bracketed so that
// each one attaches to the one after it.
#include <algorithm>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/processing/carbohydrates.h"

namespace quorvane::naming {
namespace {

// Drops the first and last characters, which are the enclosing brackets: "(1->4)" gives "1->4". A
// value shorter than two characters comes back unchanged.
std::string descriptor_of(const PtNode* linkage) {
  const std::string& t = linkage->value;
  return t.size() < 2 ? t : t.substr(1, t.size() - 2);
}

bool is_residue(const PtNode* e) {
  return e && (e->name == "substituent" || e->name == "bracket" || e->name == "root");
}

}  // namespace

// Takes what follows the last '>' or '-', so "1->4" and "1-4" both give "4". A descriptor with
// neither character comes back whole.
std::string linkage_target_position(const std::string& descriptor) {
  const size_t at = descriptor.find_last_of(">-");
  return at == std::string::npos ? descriptor : descriptor.substr(at + 1);
}

// Works on the first group of the substituent. A glycosyl group is checked and left unchanged, as
// its anomeric carbon must already have an out-atom. For other groups the bond is made here,
// inside the fragment, after the checks have passed.
void prepare_linkage_source(BuildState& state, PtNode* substituent, const std::string& descriptor) {
  const std::vector<PtNode*> groups = substituent->children_named("group");
  if (groups.empty()) throw_deferred_feature("biochemical linkage on a substituent with no group");
  Frag* f = state.frag_of(groups[0]);
  if (!f) throw_deferred_feature("biochemical linkage: substituent fragment not built");
  const size_t dash = descriptor.find('-');
  if (dash == std::string::npos) throw_deferred_feature("malformed biochemical linkage descriptor '" + descriptor + "'");
  // The source ends at the first dash: "3'->5'" gives "3'", and the oxygen looked up below is then
  // "O3'".
  const std::string n = descriptor.substr(0, dash);
  if (groups[0]->attribute_or("type", "") == "carbohydrate") {
    const int32_t a = f->atom_position_by_locant(n);
    if (a < 0) throw_deferred_feature("biochemical linkage: locant " + n + " not found on the glycosyl fragment");
    if (f->out_atom_index(a) < 0)
      throw_deferred_feature("invalid glycoside linkage descriptor: locant " + n + " should point to the anomeric carbon");
    return;
  }
  const int32_t o = f->atom_position_by_locant("O" + n);
  // One neighbour means the oxygen is still a free hydroxy; with two it is already bridged or part
  // of a ring.
  if (o < 0 || f->graph.neighbors(o).size() != 1)
    throw_deferred_feature("biochemical linkage: " + n + " should be a carbon bearing a hydroxy group");
  if (f->out_atoms.size() != 1) throw_deferred_feature("biochemical linkage expected on a group with one out-atom");
  state.add_bond(f, o, f, f->out_atoms[0].atom, 1);
}

void process_biochemical_linkages(BuildState& state, const std::vector<PtNode*>& substituents,
                                  std::vector<PtNode*>& brackets) {
  // A nucleotide residue's phosphorus stands apart from its nucleoside until a
  // descriptor says which oxygen carries it; without one the residue is refused.
  std::vector<const PtNode*> linked;
  // In A(1->4)B(1->4)C, A has no residue before it and gets the locant O4 itself. B then finds A
  // in front of it, so [A B] is formed and the bracket gets O4: A attaches to B, and the pair to
  // C.
  for (PtNode* s : substituents) {
    const std::vector<PtNode*> links = s->children_named("biochemicalLinkage");
    if (links.empty()) continue;
    if (links.size() > 1) throw_deferred_feature("more than one biochemical linkage on a substituent");
    const std::string d = descriptor_of(links[0]);
    prepare_linkage_source(state, s, d);
    linked.push_back(s);
    const std::string target = "O" + linkage_target_position(d);
    PtNode* parent = s->parent;
    if (!parent) throw_deferred_feature("biochemical linkage: substituent has no parent");
    const bool followed = is_residue(s->next_sibling());
    std::vector<PtNode*> run;
    // Residues are collected nearest first, whether or not they have a descriptor of their own;
    // the walk stops at the first sibling of another kind.
    if (followed)
      for (PtNode* p = s->previous_sibling(); p && (p->name == "substituent" || p->name == "bracket");
           p = p->previous_sibling())
        run.push_back(p);
    if (!run.empty()) {
      if (const std::string* l = s->attribute("locant"))
        throw_deferred_feature("substituent with a biochemical linkage descriptor should not also carry a locant: " + *l);
      // Back in document order, run.front() is the leftmost sibling. Its index must be read before
      // the nodes are detached, because that is the slot the bracket takes.
      std::reverse(run.begin(), run.end());
      const int at = parent->index_of_child(run.front());
      auto bracket = make_node("bracket");
      bracket->set_attribute("locant", target);
      for (PtNode* e : run) bracket->add_child(e->detach_from_parent());
      bracket->add_child(s->detach_from_parent());
      brackets.push_back(parent->insert_child(size_t(at), std::move(bracket)));
    } else {
      // The last residue in a bracket is the one through which the bracket attaches, so the
      // bracket takes the locant. Elsewhere the residue takes it.
      PtNode* receiver = parent->name == "bracket" && !followed ? parent : s;
      if (const std::string* l = receiver->attribute("locant"))
        throw_deferred_feature("substituent with a biochemical linkage descriptor should not also carry a locant: " + *l);
      receiver->set_attribute("locant", target);
    }
    links[0]->remove_from_parent();
  }
  // Here the descriptor is a direct child of the bracket. The substituent just before it supplies
  // the source atom, while the target locant goes on the bracket. Brackets built above hold no
  // descriptor as a direct child and pass through unchanged.
  for (size_t i = 0; i < brackets.size(); ++i) {
    PtNode* k = brackets[i];
    const std::vector<PtNode*> links = k->children_named("biochemicalLinkage");
    if (links.empty()) continue;
    if (links.size() > 1) throw_deferred_feature("more than one biochemical linkage on a bracket");
    PtNode* h = links[0]->previous_sibling();
    if (!h || h->name != "substituent") throw_deferred_feature("biochemical linkage: expected a substituent before it");
    const std::string d = descriptor_of(links[0]);
    prepare_linkage_source(state, h, d);
    linked.push_back(h);
    if (k->attribute("locant"))
      throw_deferred_feature("bracket with a biochemical linkage descriptor should not also carry a locant");
    k->set_attribute("locant", "O" + linkage_target_position(d));
    links[0]->remove_from_parent();
  }
  // This has to follow both loops, since a residue may be linked by its bracket's descriptor.
  // Comparing pointers works because residues are moved between parents, not copied.
  for (const PtNode* s : substituents)
    for (const PtNode* g : s->children_named("group"))
      if (g->attribute_or("linkedResidue", "") == "yes" && std::find(linked.begin(), linked.end(), s) == linked.end())
        throw_deferred_feature("a nucleotide residue without its linkage descriptor: " + g->value);
}

}  // namespace quorvane::naming
