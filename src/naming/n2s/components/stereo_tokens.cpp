// Stereo tokens prepared for the stereo stage: a racemic optical rotation gets a
// "RAC" companion, a single sign before a parent recorded with its (+) enantiomer
// selects that enantiomer, and an alpha/beta list is cut into one element per
// descriptor with its numbers handed on as a locant unless the group numbers its
// own faces.
#include <algorithm>
#include <cctype>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {

namespace {

// The signs inside the rotation's brackets, strokes dropped: "(+/-)-" gives "+-".
std::string bracketed_signs(const std::string& text) {
  if (text.empty() || (text[0] != '(' && text[0] != '[')) return {};
  const size_t close = text.find_first_of(")]");
  std::string signs;
  for (size_t i = 1; i < close && i < text.size(); ++i)
    if (text[i] != '/') signs += text[i];
  return signs;
}

// A parent the table records without its configuration but with the enantiomer of
// each sign ("(+)-limonene" is the (R) compound): the sign selects it.
void select_signed_enantiomer(PtNode* rotation, const std::string& signs) {
  if (signs != "+" && signs != "-") return;
  PtNode* group = rotation->next_sibling();
  while (group && group->name == "stereoChemistry") group = group->next_sibling();
  if (!group || group->name != "group") return;
  const std::string* plus = group->attribute("enantiomerPlus");
  if (!plus || group->attribute_or("value", "").find('@') != std::string::npos) return;
  group->set_attribute("value", *plus);
  group->set_attribute("signOfRotation", "+");
}

}  // namespace

void mark_racemic_optical_rotation(PtNode* rotation) {
  if (!rotation->parent) return;
  // Every spelling of both signs names the racemate: "(+/-)-", "(+-)-", "(-+)-", "[+/-]-".
  const std::string signs = bracketed_signs(rotation->value);
  select_signed_enantiomer(rotation, signs);
  if (signs != "+-" && signs != "-+") return;
  auto rac = make_node("stereoChemistry", rotation->value);
  rac->set_attribute("type", "RAC");
  rotation->insert_before(std::move(rac));
}

void expand_alpha_beta_stereo(PtNode* a) {
  std::vector<std::string> numbers, anomeric;
  bool unrecognised = false;
  for (const std::string& piece : split_at_commas(strip_trailing_hyphen(a->value))) {
    size_t d = 0;
    while (d < piece.size() && std::isdigit(static_cast<unsigned char>(piece[d]))) ++d;
    if (d == 0) {
      anomeric.push_back(to_lower_ascii(piece));
      continue;
    }
    const std::string number = piece.substr(0, d);
    numbers.push_back(number);
    std::string greek;
    for (char c : piece)
      if (!std::isdigit(static_cast<unsigned char>(c))) greek += char(std::tolower(static_cast<unsigned char>(c)));
    const char* word = greek == "a" || greek == "alpha" ? "alpha"
                       : greek == "b" || greek == "beta" ? "beta"
                       : greek == "x" || greek == "xi"   ? "xi"
                                                          : nullptr;
    if (!word) {
      unrecognised = true;
      continue;
    }
    auto s = make_node("stereoChemistry", piece);
    s->set_attribute("locant", number);
    s->set_attribute("type", "alphaOrBeta");
    s->set_attribute("value", word);
    a->insert_before(std::move(s));
  }
  // An unnumbered alpha or beta (alpha-D-glucopyranose) names the anomeric centre of
  // the sugar after it: it goes on as the locant the sugar passes read.
  const PtNode* sugar = a->next_sibling_skipping({"stereoChemistry"});
  if (numbers.empty() && !anomeric.empty() && sugar && sugar->name == "group" &&
      sugar->attribute_or("type", "") == "carbohydrate") {
    for (const std::string& w : anomeric)
      if (w != "alpha" && w != "beta") throw_deferred_feature("unrecognised anomeric descriptor: " + a->value);
    a->insert_after(make_node("locant", join_with_commas(anomeric)));
    a->remove_from_parent();
    return;
  }
  // Before an amino acid it names the acid carbon of the acyl group (L-alpha-aspartyl,
  // beta-aspartyl): alpha is the group's own; the others are not read yet. Elsewhere
  // it is a Greek locant of the prefix after it (beta-hydroxypropionic acid): it goes
  // on as that locant, so a parent without Greek locants refuses it rather than the
  // prefix taking its default position.
  if (numbers.empty() && !anomeric.empty() &&
      std::all_of(anomeric.begin(), anomeric.end(), [](const std::string& w) { return w == "alpha" || w == "beta"; })) {
    if (sugar && sugar->name == "group" && sugar->attribute_or("type", "") == "aminoAcid") {
      if (anomeric.size() != 1 || anomeric.front() != "alpha")
        throw_deferred_feature("amino acyl group named by its " + join_with_commas(anomeric) + " acid carbon");
    } else {
      a->insert_after(make_node("locant", join_with_commas(anomeric)));
    }
    a->remove_from_parent();
    return;
  }
  bool hand_on = true;
  if (!unrecognised)
    for (const PtNode* s = a->next_sibling(); s; s = s->next_sibling())
      if (s->name == "group" && s->attribute("alphaBetaClockWiseAtomOrdering")) {
        hand_on = false;
        break;
      }
  if (hand_on && !numbers.empty()) a->insert_after(make_node("locant", join_with_commas(numbers)));
  a->remove_from_parent();
}

// A Greek locant before an amino acid names which acid carbon its acyl group is
// (gamma-glutamyl), not a position on the parent: not read yet.
void refuse_greek_amino_acyl_locants(PtNode* component) {
  for (PtNode* l : component->children_named("locant")) {
    const std::string v = to_lower_ascii(strip_trailing_hyphen(l->value));
    if (v != "gamma" && v != "delta" && v != "epsilon" && v != "omega") continue;
    const PtNode* g = l->next_sibling_skipping({"stereoChemistry"});
    if (g && g->name == "group" && g->attribute_or("type", "") == "aminoAcid")
      throw_deferred_feature("amino acyl group named by its " + l->value + " acid carbon");
  }
}

void expand_stereo_tokens(PtNode* component) {
  refuse_greek_amino_acyl_locants(component);
  for (PtNode* s : component->children_named("stereoChemistry")) {
    const std::string type = s->attribute_or("type", "");
    if (type == "alphaOrBeta") expand_alpha_beta_stereo(s);
    else if (type == "opticalRotation") mark_racemic_optical_rotation(s);
  }
}

}  // namespace quorvane::naming
