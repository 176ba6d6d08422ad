// The reactions drawn on a page as a CDXML scheme of steps.
#include <map>

#include "formats/cdxml/cdxml_writer_parts.h"
#include "reaction/reaction_perception.h"

namespace quorvane::cdxml_out {

namespace {

// Writes the reactions perceived around a page's arrows as one scheme element with a step for each
// usable reaction. write_cdxml_schemes turns the species that perceive_reactions returns into ids
// of fragments already written, and pairs reactant atoms with product atoms through
// collect_mapped_nodes, which gathers node ids by atom map number. The fragment, node and arrow
// ids come from the page state, so fragments and arrows must be written before it runs. Ids for
// the scheme and its steps are drawn from the shared next_id counter.
std::map<int32_t, std::vector<uint32_t>> collect_mapped_nodes(
    const Sheet& sheet, const std::map<int32_t, CdxmlFragmentResult>& fragments,
    const std::vector<ReactionSpecies>& side) {
  std::map<int32_t, std::vector<uint32_t>> out;
  for (const ReactionSpecies& s : side) {
    if (s.fragment_id <= 0) continue;
    const SheetObject* o = sheet.object_by_id(s.fragment_id);
    const PlacedFragment* pf = o ? o->as_fragment() : nullptr;
    if (!pf) continue;
    auto fr = fragments.find(s.fragment_id);
    for (int32_t a : s.atoms) {
      if (!pf->graph.is_atom_live(a)) continue;
      const int32_t map = pf->graph.atoms[size_t(a)].atom_map;
      if (map <= 0) continue;
      uint32_t node = 0;
      if (fr != fragments.end() && size_t(a) < fr->second.node_ids.size()) node = fr->second.node_ids[size_t(a)];
      if (node != 0) out[map].push_back(node);
    }
  }
  return out;
}

std::string id_list(const std::vector<uint32_t>& ids) {
  std::string s;
  for (uint32_t id : ids) {
    if (!s.empty()) s += ' ';
    s += std::to_string(id);
  }
  return s;
}

}  // namespace

void write_cdxml_schemes(std::ostream& out, const Sheet& sheet, uint32_t& next_id,
                         const PageState& page, const TextBoundsHook& measure) {
  if (page.arrows.empty()) return;
  std::vector<PerceivedReaction> reactions;
  // A failure in perception costs just the scheme: nothing has gone to the stream yet, so the rest
  // of the page stays well formed.
  try {
    reactions = quorvane::perceive_reactions(sheet, page.arrows, {}, measure);
  } catch (...) {
    return;
  }
  // Steps are held back as attribute strings so that no empty scheme is opened when no reaction
  // has a written fragment on either side.
  std::vector<std::string> steps;
  for (const PerceivedReaction& r : reactions) {
    auto fragment_ids = [&](const std::vector<ReactionSpecies>& side) {
      std::vector<uint32_t> ids;
      for (const ReactionSpecies& s : side)
        if (auto it = page.fragments.find(s.fragment_id); it != page.fragments.end() && it->second.fragment_id != 0)
          ids.push_back(it->second.fragment_id);
      return ids;
    };
    const std::vector<uint32_t> reactants = fragment_ids(r.reactants), products = fragment_ids(r.products);
    if (reactants.empty() && products.empty()) continue;
    const auto left = collect_mapped_nodes(sheet, page.fragments, r.reactants);
    const auto right = collect_mapped_nodes(sheet, page.fragments, r.products);
    std::vector<uint32_t> pairs;
    // A map number is paired when it names exactly one node on each side. With left {1: 11, 2: 12
    // and 13} and right {1: 21, 2: 22} the result is "11 21"; number 2 is ambiguous and left out.
    for (const auto& [map, nodes] : left) {
      auto it = right.find(map);
      if (it == right.end() || nodes.size() != 1 || it->second.size() != 1) continue;
      pairs.push_back(nodes[0]);
      pairs.push_back(it->second[0]);
    }
    // An arrow index outside the recorded ids gives 0, and the step is then written without its
    // arrow.
    const uint32_t arrow = r.arrow_index >= 0 && size_t(r.arrow_index) < page.arrow_ids.size()
                               ? page.arrow_ids[size_t(r.arrow_index)]
                               : 0;
    std::string a;
    if (!reactants.empty()) a += attr("ReactionStepReactants", id_list(reactants));
    if (!products.empty()) a += attr("ReactionStepProducts", id_list(products));
    if (arrow != 0) a += attr_int("ReactionStepArrows", arrow);
    if (!pairs.empty()) a += attr("ReactionStepAtomMap", id_list(pairs));
    steps.push_back(std::move(a));
  }
  if (steps.empty()) return;
  out << "<scheme" << attr_int("id", next_id++) << ">\n";
  for (const std::string& s : steps) out << "<step" << attr_int("id", next_id++) << s << "/>\n";
  out << "</scheme>\n";
}

}  // namespace quorvane::cdxml_out
