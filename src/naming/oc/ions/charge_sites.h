// What the charge spelling of a finished name shares: the charged atoms of a
// component with their locants, and the regular-expression and locant helpers
// the spelling rules are written with.
#pragma once

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "naming/oc/base/locant_map.h"
#include "naming/oc/base/molecule.h"
#include "naming/oc/numbering/locant_omission.h"

namespace quorvane::naming::oc {

struct ChargeSite {
  int atom = 0;
  std::string locant;
  std::string element;
  int charge = 0;
};

// Locant text -> element symbols of the charged atoms at that locant.
using ChargeSiteMap = std::map<std::string, std::set<std::string>>;

// The charged atoms of the list, in list order.
std::vector<ChargeSite> collect_charge_sites(const Molecule& molecule, const std::vector<int>& atoms,
                                             const LocantMap& locants);

std::string regex_escape(const std::string& text);
// Only the leftmost match is replaced.
std::string regex_replace_first(const std::string& text, const std::regex& pattern,
                                 const std::function<std::string(const std::smatch&)>& replacement);
// Every match that does not follow an ASCII letter or digit is replaced; a
// refused match lets the search resume one character after its start.
std::string regex_replace_word_start(const std::string& text, const std::regex& pattern,
                                     const std::function<std::string(const std::smatch&, size_t)>& replacement);
// "2" < "10" < "2a" < "N": numbers by value, every other locant ranks as 999.
// Its own namespace: the fused-parent read-back has a locant_less that orders
// "8" < "8a" < "9".
namespace ionic {
bool locant_less(const std::string& a, const std::string& b);
}
std::string join_sorted_locants(std::vector<std::string> locants);
// All-digit keys first, then byte-wise within each class ("10" before "2").
bool site_key_less(const std::string& a, const std::string& b);

}  // namespace quorvane::naming::oc
