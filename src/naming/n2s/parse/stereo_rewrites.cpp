/*
 * Produces alternative spellings for names whose stereodescriptors are attached to locants, as in
 * "butane-2R,3S-diol". Two regex passes first tidy alpha and beta forms; then the locant lists
 * carrying R, S, E or Z are located, and the name is rebuilt once for each placement. The original
 * name and all these results are finally offered to ester_word_rewrite, whose answers follow the
 * stereo candidates. Duplicates and the unchanged name are left out.
 */
#include <algorithm>
#include <regex>

#include "naming/n2s/parse/name_rewrites.h"
#include "naming/n2s/parse/word_trees.h"

namespace quorvane::naming {
namespace {

// Joins "3-beta-" into "3beta-", but not before "-D-" or "-L-", where the Greek letter belongs to
// the sugar name that follows, as in "3-beta-D-".
const std::regex& hyphenated_alpha_beta() {
  static const std::regex r("(^|[^A-Za-z0-9'])(\\d+)-(alpha|beta)(?=[-,])(?!-[DL]-)", std::regex::ECMAScript);
  return r;
}
const std::regex& indicated_hydrogen_stereo() {
  static const std::regex r("(^|[^A-Za-z0-9'(,])((?:\\d+(?:alpha|beta)H,)*\\d+(?:alpha|beta)H)-",
                            std::regex::ECMAScript);
  return r;
}
// Group 2 is a second locant in brackets. It stays with the locant but is left out of the
// descriptor, so "8(14)E" gives the locant "8(14)" and the descriptor "8E".
const std::regex& locant_item() {
  static const std::regex r("(\\d+[a-z]?'*)(\\(\\d+[a-z]?'*\\))?(?:\\(([RSEZ])\\)|([RSEZ]))?", std::regex::ECMAScript);
  return r;
}
const std::regex& ending() {
  static const std::regex r("^-(?:di|tri|tetra|penta|hexa)?(?:en|yn|ol|on|al|oic|olid|carb)", std::regex::ECMAScript);
  return r;
}
const std::regex& prefix_content() {
  static const std::regex r(
      "(?:\\d+[a-z]?'*(?:[RSEZ]|alpha|beta)|[RSEZ])(?:,(?:\\d+[a-z]?'*(?:[RSEZ]|alpha|beta)|[RSEZ]))*",
      std::regex::ECMAScript);
  return r;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out;
}

void add_unique(std::vector<std::string>& list, const std::string& text, std::string_view name) {
  if (text != name && std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

}  // namespace

// Offsets in the result refer to this exact text, and the lists come out in order without
// overlapping, which place_stereo_descriptors relies on. For "butane-2R,3S-diol" the one list has
// locants "2,3" and descriptors "2R" and "3S".
std::vector<StereoLocantList> find_stereo_locant_lists(std::string_view view) {
  const std::string text(view);
  std::vector<StereoLocantList> out;
  size_t v = 0;
  while (v < text.size()) {
    const bool start = is_digit(text[v]) &&
                       (v == 0 || !(is_letter(text[v - 1]) || is_digit(text[v - 1]) || text[v - 1] == '\'' ||
                                    text[v - 1] == ')'));
    if (!start) {
      ++v;
      continue;
    }
    StereoLocantList list;
    size_t items = 0;
    size_t p = v;
    size_t q = v;
    while (true) {
      std::smatch m;
      if (!std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(p), text.cend(), m, locant_item(),
                             std::regex_constants::match_continuous)) {
        q = p;
        break;
      }
      const size_t e = p + size_t(m.length(0));
      const std::string letter = m[3].matched ? m[3].str() : m[4].str();
      // A capital followed by another letter begins a word, not a descriptor, as the E of
      // "2Ethyl". The scan then stops on a digit, so the hyphen test below rejects the list.
      if (!letter.empty() && e < text.size() && is_letter(text[e])) {
        q = p;
        break;
      }
      if (items) list.locants += ",";
      list.locants += m[1].str() + m[2].str();
      if (!letter.empty()) list.descriptors.push_back(m[1].str() + letter);
      ++items;
      if (e + 1 < text.size() && text[e] == ',' && is_digit(text[e + 1])) {
        p = e + 1;
        continue;
      }
      q = e;
      break;
    }
    // Descriptors already in brackets, as in "(2R,3S)-", are skipped because a closing bracket
    // follows them, not a hyphen.
    if (items > 0 && !list.descriptors.empty() && q < text.size() && text[q] == '-') {
      list.start = v;
      list.end = q;
      list.single = items == 1;
      list.before_ending = std::regex_search(text.cbegin() + static_cast<std::ptrdiff_t>(q), text.cend(), ending());
      out.push_back(std::move(list));
    }
    // Moves at least one character on, even when the first item was rejected and q is still v.
    v = q > v ? q : v + 1;
  }
  return out;
}

// Adds to a descriptor group already at the front instead of opening a second one: "(5Z)-" with
// "3E" gives "(5Z,3E)-", in that order, unsorted. Any other leading bracket, such as a
// substituent, is left alone and gets a new group before it.
std::string merge_front_stereo_descriptors(std::string_view text, const std::vector<std::string>& moved) {
  if (moved.empty()) return std::string(text);
  const std::string j = join(moved);
  if (!text.empty() && text[0] == '(') {
    const size_t u = text.find(')');
    if (u != std::string_view::npos && u + 1 < text.size() && text[u + 1] == '-') {
      const std::string inner(text.substr(1, u - 1));
      if (std::regex_match(inner, prefix_content())) return "(" + inner + "," + j + ")" + std::string(text.substr(u + 1));
    }
  }
  return "(" + j + ")-" + std::string(text);
}

// For "pent-3E-en-2-one", InPlace gives "pent-(3E)-3-en-2-one", ToFront gives
// "(3E)-pent-3-en-2-one" and Bracketed gives "pent-(3E)-en-2-one". ByEnding chooses for each list,
// moving descriptors to the front only where an ending such as "-en" or "-diol" follows.
std::string place_stereo_descriptors(std::string_view text, const std::vector<StereoLocantList>& lists,
                                     StereoPlacement placement) {
  std::string out;
  std::vector<std::string> moved;
  size_t c = 0;
  for (const StereoLocantList& list : lists) {
    out += text.substr(c, list.start - c);
    const std::string j = join(list.descriptors);
    StereoPlacement mode = placement;
    if (mode == StereoPlacement::ByEnding) mode = list.before_ending ? StereoPlacement::ToFront : StereoPlacement::InPlace;
    if (mode == StereoPlacement::Bracketed) {
      // In this form the locant appears only within the descriptor, so it is used for a list of
      // one locant; longer lists fall back to InPlace.
      if (list.single && list.descriptors.size() == 1) out += "(" + j + ")";
      else mode = StereoPlacement::InPlace;
    }
    if (mode == StereoPlacement::InPlace) out += "(" + j + ")-" + list.locants;
    if (mode == StereoPlacement::ToFront) {
      moved.insert(moved.end(), list.descriptors.begin(), list.descriptors.end());
      out += list.locants;
    }
    c = list.end;
  }
  out += text.substr(c);
  return merge_front_stereo_descriptors(out, moved);
}

std::vector<std::string> stereo_rewrites(std::string_view name) {
  std::vector<std::string> result;
  if (name.size() > kMaxNameLength) return result;
  const std::string s1 = std::regex_replace(std::string(name), hyphenated_alpha_beta(), "$1$2$3");
  const std::string s2 = std::regex_replace(s1, indicated_hydrogen_stereo(), "$1($2)-");
  // The lists are found in s2 and must be applied to s2, since the two passes above may have
  // shifted positions.
  const std::vector<StereoLocantList> lists = find_stereo_locant_lists(s2);
  if (!lists.empty()) {
    for (StereoPlacement p : {StereoPlacement::ByEnding, StereoPlacement::InPlace, StereoPlacement::ToFront,
                              StereoPlacement::Bracketed})
      add_unique(result, place_stereo_descriptors(s2, lists, p), name);
  } else {
    add_unique(result, s2, name);
  }
  // A separate copy is needed because result grows inside the loop, which would invalidate
  // iterators into it.
  std::vector<std::string> sources{std::string(name)};
  sources.insert(sources.end(), result.begin(), result.end());
  for (const std::string& t : sources) {
    const std::string e = ester_word_rewrite(t);
    if (!e.empty()) add_unique(result, e, name);
  }
  return result;
}

}  // namespace quorvane::naming
