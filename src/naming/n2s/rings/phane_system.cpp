// Phane names: the simplified skeleton's nodes (superatoms) are replaced by whole
// rings, the amplificants, bonded through the attachment locants the name gives
// (1(1,3),4(1,4)-dibenzenacyclohexaphane); amplificant atoms take superscript
// locants such as 1^3.
#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/rings/fused_ring_builder.h"

namespace quorvane::naming {

// Turns attachment text such as "1(1,3),4(1,4)-" into one record per skeleton node, then swaps
// those nodes for ring fragments and bonds the rings to the neighbouring nodes. A list such as
// "1,4(1,3)" gives two records with the same attachment locants. build_phane_system runs in
// dependent stages: it collects records from the children before the skeleton group, checks them
// while the original locants still resolve, relabels the ring atoms, merges the rings into the
// skeleton fragment, adds the new bonds and then removes the replaced atoms.
std::vector<SuperatomRecord> parse_superatom_locants(std::string text, int n) {
  if (!text.empty() && text.back() == '-') text.pop_back();
  static const std::regex pattern("([1-9][0-9]*(?:,[1-9][0-9]*)*)\\(([^()]+)\\)");
  std::vector<SuperatomRecord> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
    const std::vector<std::string> locants = split_string((*it)[2].str(), ',');
    for (const std::string& number : split_string((*it)[1].str(), ',')) {
      const int node = std::stoi(number);
      if (node > n)
        throw std::runtime_error("Superatom locant " + number + " exceeds the number of skeleton nodes: " +
                                 std::to_string(n));
      out.push_back({node, locants, nullptr});
    }
  }
  return out;
}

// Keeps digit runs that do not touch a caret on either side: "1^4,7" yields 7 alone, because 1 has
// a caret after it and 4 has one before it.
void collect_plain_numbers(const std::string& text, std::set<std::string>& out) {
  for (size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    const bool caret_before = i > 0 && text[i - 1] == '^', caret_after = j < text.size() && text[j] == '^';
    if (!caret_before && !caret_after) out.insert(text.substr(i, j - i));
    i = j;
  }
}

void warn_ambiguous_amplificant_locants(BuildState& state, const PtNode* element, const std::set<std::string>& ambiguous) {
  // Locants that cite the phane may sit outside this element, so the search widens to the
  // enclosing wordRule and falls back to the element itself when there is none.
  const PtNode* scope = element->parent;
  while (scope && scope->name != "wordRule") scope = scope->parent;
  if (!scope) scope = element;
  std::vector<std::string> texts;
  for (const PtNode* l : scope->descendants_named("locant")) texts.push_back(l->value);
  for (const char* name : {"indicatedHydrogen", "addedHydrogen", "hydro", "heteroatom", "unsaturator", "suffix", "stereoChemistry"})
    for (const PtNode* e : scope->descendants_named(name))
      if (const std::string* l = e->attribute("locant")) texts.push_back(*l);
  // A single caret in these texts shows that the name already writes superscript locants, so its
  // plain numbers raise no warning.
  for (const std::string& t : texts)
    if (t.find('^') != std::string::npos) return;
  std::set<std::string> used;
  for (const std::string& t : texts) collect_plain_numbers(t, used);
  for (const std::string& q : ambiguous)
    if (used.count(q))
      state.warnings.push_back("The locant " + q +
                               " could refer to an atom of the simplified skeleton or to an atom of an amplificant "
                               "(superscript locants should be written e.g. 1^4)");
}

void build_phane_system(BuildState& state, PtNode* element) {
  PtNode* skeleton_group = nullptr;
  for (PtNode* g : element->children_named("group"))
    if (g->attribute_or("subType", "") == "phane") skeleton_group = g;
  if (!skeleton_group) return;
  Frag* s = state.frag_of(skeleton_group);
  if (!s) return;
  const int n = s->atom_count();
  int multiplier = -1;
  std::vector<SuperatomRecord> pending, records;
  bool locants_pending = false;
  // Nodes are gathered here and detached at the very end, since removing them inside the loop
  // would change the children list being iterated. If no record is found, the early return leaves
  // the tree as it was.
  std::vector<PtNode*> consumed;
  for (const auto& child : element->children) {
    PtNode* c = child.get();
    if (c == skeleton_group) break;
    if (c->name == "phaneLocants") {
      pending = parse_superatom_locants(c->value, n);
      locants_pending = true;
      consumed.push_back(c);
    } else if (c->name == "multiplier") {
      multiplier = text_to_int(c->attribute_or("value", ""));
      consumed.push_back(c);
    } else if (c->name == "group" && locants_pending) {
      // Without a multiplier one superatom is expected. With "di" (value 2), the locants
      // 1(1,3),4(1,4) give two records and pass.
      const size_t wanted = multiplier == -1 ? 1 : size_t(multiplier);
      if (pending.size() != wanted)
        throw std::runtime_error("Disagreement between the multiplier and the number of superatoms of the amplificant");
      Frag* f = state.frag_of(c);
      if (!f) throw_deferred_feature("phane: amplificant " + c->value + " has no fragment");
      // Each superatom needs a fragment of its own, because its atoms are later relabelled with
      // the node number and merged separately. The first record takes the parsed fragment and the
      // others take copies, made while the original locants are still on it.
      for (size_t i = 0; i < pending.size(); ++i) pending[i].amplificant = i == 0 ? f : state.add_plain_fragment_copy(f);
      records.insert(records.end(), pending.begin(), pending.end());
      pending.clear();
      consumed.push_back(c);
      multiplier = -1;
      locants_pending = false;
    } else if (c->name == "group") {
      throw std::runtime_error("Amplificant " + c->value + " has no locants indicating the superatoms it replaces");
    } else if (c->name == "structuralOpenBracket" || c->name == "structuralCloseBracket") {
      consumed.push_back(c);
    }
  }
  if (locants_pending) throw std::runtime_error("Amplification locants are not followed by an amplificant");
  if (records.empty()) return;

  std::vector<int32_t> node_atom(size_t(n) + 1, -1);
  std::vector<std::vector<int>> neighbours(size_t(n) + 1);
  // These pointers refer into records, so that vector must not grow or be reordered from here on.
  std::vector<const SuperatomRecord*> owner(size_t(n) + 1, nullptr);
  std::vector<std::vector<int32_t>> attachments(size_t(n) + 1);
  for (int k = 1; k <= n; ++k) node_atom[size_t(k)] = s->atom_position_by_locant_or_throw(std::to_string(k));
  for (int k = 1; k <= n; ++k) {
    // Sorting the neighbour numbers fixes the pairing: the i-th attachment locant bonds towards
    // the i-th lowest neighbour. In a six-membered skeleton node 1 has neighbours 2 and 6, so
    // 1(1,3) sends ring atom 1 to node 2 and ring atom 3 to node 6. The numbers come from skeleton
    // locants, so this has to precede their clearing below.
    for (int32_t nb : s->graph.neighbors(node_atom[size_t(k)])) neighbours[size_t(k)].push_back(std::stoi(s->first_locant_at(nb)));
    std::sort(neighbours[size_t(k)].begin(), neighbours[size_t(k)].end());
  }
  for (const SuperatomRecord& r : records) {
    const std::string node = std::to_string(r.node);
    if (owner[size_t(r.node)]) throw std::runtime_error("Skeleton node " + node + " is amplified more than once");
    owner[size_t(r.node)] = &r;
    if (r.locants.size() != neighbours[size_t(r.node)].size())
      throw std::runtime_error("Superatom " + node + " is bonded to " + std::to_string(neighbours[size_t(r.node)].size()) +
                               " skeleton nodes but " + std::to_string(r.locants.size()) + " attachment locants were given");
  }
  for (const SuperatomRecord& r : records) {
    std::vector<int32_t>& at = attachments[size_t(r.node)];
    for (const std::string& l : r.locants) at.push_back(r.amplificant->atom_position_by_locant_or_throw(l));
    for (int32_t x : at) {
      // A flagged carbon still has to receive a double bond, so its present bonds plus the new
      // ones may total at most 3. A benzene carbon with two single ring bonds accepts one
      // attachment (2 + 1 = 3), but citing the same locant twice gives 4 and throws.
      if (r.amplificant->element(x) != 6 || !r.amplificant->spare(x)) continue;
      const int c = int(std::count(at.begin(), at.end(), x));
      if (c + bond_order_sum(*r.amplificant, x) > 3)
        throw std::runtime_error("The mancude amplificant atom " + r.amplificant->first_locant_at(x) +
                                 " cannot form the requested number of bonds to the simplified skeleton");
    }
  }
  // The replaced atoms give up their numbers now but stay in the graph until the new bonds are in
  // place.
  for (const SuperatomRecord& r : records) s->clear_locants_at(node_atom[size_t(r.node)]);
  std::vector<std::string> plain_order;
  std::map<std::string, std::vector<std::pair<Frag*, int32_t>>> plain;
  for (const SuperatomRecord& r : records) {
    const std::string node = std::to_string(r.node);
    for (int32_t a : r.amplificant->live_atom_list()) {
      const std::vector<std::string> old = r.amplificant->locants_at(a);
      r.amplificant->clear_locants_at(a);
      for (const std::string& t : old) {
        r.amplificant->add_locant(a, node + "^" + t);
        if (t.empty() || !std::isdigit(static_cast<unsigned char>(t[0]))) continue;
        // The caret-free spelling is only collected at this point, because whether it is unique is
        // known after all rings have been seen. Atom 3 of node 1 gives "13", while atom 12 of node
        // 1 and atom 2 of node 11 both give "112". Locants that do not start with a digit get the
        // superscript form alone.
        const std::string key = node + t;
        if (!plain.count(key)) plain_order.push_back(key);
        plain[key].push_back({r.amplificant, a});
      }
    }
  }
  std::set<std::string> ambiguous;
  for (const std::string& key : plain_order) {
    const bool numeric = key.size() <= 4 && std::all_of(key.begin(), key.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (numeric) {
      const int v = std::stoi(key);
      // A skeleton node that was not replaced keeps its number. With 13 nodes and node 13 intact,
      // "13" stays with that node and ring atom 1^3 is reachable by its superscript locant. The
      // length limit above keeps std::stoi within range.
      if (v >= 1 && v <= n && !owner[size_t(v)]) {
        ambiguous.insert(key);
        continue;
      }
    }
    const auto& atoms = plain[key];
    if (atoms.size() == 1)
      atoms.front().first->add_locant(atoms.front().second, key);
    else
      ambiguous.insert(key);
  }
  if (!ambiguous.empty()) warn_ambiguous_amplificant_locants(state, element, ambiguous);
  for (const SuperatomRecord& r : records) {
    std::vector<int32_t> map;
    state.merge_fragment_into(r.amplificant, s, &map);
    // Attachment ids were indices into the amplificant; after the merge they must be translated to
    // ids in the skeleton fragment before any bond uses them.
    for (int32_t& a : attachments[size_t(r.node)]) a = map[size_t(a)];
  }
  // Gives the atom through which node j bonds towards node a: the skeleton atom if j was kept,
  // otherwise the attachment at a's position among j's sorted neighbours. The earlier size check
  // guarantees that this position exists.
  const auto side = [&](int j, int a) {
    if (!owner[size_t(j)]) return node_atom[size_t(j)];
    const std::vector<int>& nb = neighbours[size_t(j)];
    return attachments[size_t(j)][size_t(std::find(nb.begin(), nb.end(), a) - nb.begin())];
  };
  for (int j = 1; j <= n; ++j)
    for (int a : neighbours[size_t(j)]) {
      // Each skeleton edge is listed from both ends and handled from the lower one. Edges between
      // two kept nodes already have their bond. With nodes 1 and 4 of six replaced, 1-2, 1-6, 3-4
      // and 4-5 are rebuilt, while 2-3 and 5-6 stay.
      if (a < j || (!owner[size_t(j)] && !owner[size_t(a)])) continue;
      const int32_t x = side(j, a), y = side(a, j);
      state.add_bond(s, x, s, y, 1);
      // Each new bond takes the place of one explicit hydrogen at either end; an atom attached
      // twice is lowered twice.
      s->lower_explicit_hydrogens(x, 1);
      s->lower_explicit_hydrogens(y, 1);
    }
  for (const SuperatomRecord& r : records) state.remove_atom(s, node_atom[size_t(r.node)]);
  std::set<Frag*> merged;
  for (const SuperatomRecord& r : records) merged.insert(r.amplificant);
  for (Frag* f : merged) state.remove_fragment(f);
  for (PtNode* c : consumed) c->remove_from_parent();
}

void process_phane_nomenclature(BuildState& state, PtNode* component) { build_phane_system(state, component); }

}  // namespace quorvane::naming
