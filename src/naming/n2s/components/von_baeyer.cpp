// Von Baeyer descriptors: the chain of a bicyclo[2.2.2]octane-style name becomes a
// ring SMILES whose atoms stand in von Baeyer numbering order.
#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

#include "naming/n2s/base/tree_edits.h"
#include "naming/n2s/components/component_generation.h"

namespace quorvane::naming {
namespace {

// One bridge of the descriptor. The three main bridges fill only length. A secondary bridge also
// gets its two end atoms, with high never below low, and the ring closure labels that join it to
// them.
struct VonBaeyerBridge {
  int length = 0;
  bool has_positions = false;
  int high = 0;
  int low = 0;
  int closure_high = 0;
  int closure_low = 0;
};

// Returns each unbroken stretch of digits as its own string, so "1^3" gives "1" and "3" while "13"
// stays one run. The descriptor loop tells from the number of runs whether length and locant were
// written apart or together.
std::vector<std::string> digit_runs(const std::string& text) {
  std::vector<std::string> runs;
  for (size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    runs.push_back(text.substr(i, j - i));
    i = j;
  }
  return runs;
}

int number_or_zero(const std::string& digits) { return digits.empty() ? 0 : text_to_int(digits); }

}  // namespace

std::string ring_closure_label(int n) { return n < 10 ? std::to_string(n) : "%" + std::to_string(n); }

// A bracket atom is one entry and outside brackets each character is one, so a two-letter element
// has to be bracketed: "CCl" would split into three entries. A bracket that is never closed takes
// the rest of the chain.
std::vector<std::string> split_chain_atoms(const std::string& chain) {
  std::vector<std::string> atoms;
  for (size_t i = 0; i < chain.size();) {
    if (chain[i] == '[') {
      const size_t close = chain.find(']', i);
      const size_t end = close == std::string::npos ? chain.size() : close + 1;
      atoms.push_back(chain.substr(i, end - i));
      i = end;
    } else {
      atoms.push_back(chain.substr(i, 1));
      ++i;
    }
  }
  return atoms;
}

// Parses the bridges, gives every secondary bridge its ring closure labels, then writes the atoms
// in one pass, taking them from the chain in numbering order. Eight carbons with [2.2.2] and rings
// = 2 give C1(CCC2CC1)CC2.
std::string von_baeyer_smiles(const std::string& chain, const std::string& descriptor, int rings) {
  const std::vector<std::string> atoms = split_chain_atoms(chain);
  const size_t n = atoms.size();
  const size_t open = descriptor.find('[');
  const size_t close = descriptor.rfind(']');
  if (open == std::string::npos || close == std::string::npos || open >= close)
    throw std::runtime_error("Invalid vonBaeyer descriptor: " + descriptor);
  std::vector<std::string> parts;
  {
    std::string piece;
    for (char c : descriptor.substr(open + 1, close - open - 1)) {
      if (c == '.' || c == ',') {
        if (!piece.empty()) parts.push_back(piece);
        piece.clear();
      } else {
        piece += c;
      }
    }
    if (!piece.empty()) parts.push_back(piece);
  }
  std::vector<VonBaeyerBridge> bridges;
  std::map<int, std::vector<int>> closures;
  // Labels 1 and 2 belong to the main ring and main bridge written further down, so secondary
  // bridges start at 3.
  int next_label = 3;
  int sum = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    VonBaeyerBridge b;
    if (i < 3) {
      b.length = leading_number(parts[i]);
    } else {
      if (i + 1 >= parts.size()) throw_deferred_feature("missing locant end for vonBaeyer secondary bridge");
      std::string second;
      for (char c : parts[i + 1])
        if (std::isdigit(static_cast<unsigned char>(c))) second += c;
      const std::vector<std::string> runs = digit_runs(parts[i]);
      std::string first;
      if (runs.size() == 1) {
        const std::string& d = runs[0];
        // Length and first locant have run together as one number and are split by its digit
        // count: "02" is length 0 at atom 2, "012" length 0 at atom 12, "1012" length 10 at atom
        // 12.
        if (d.size() == 2) b.length = d[0] - '0', first = d.substr(1);
        else if (d.size() == 3) b.length = d[0] - '0', first = d.substr(1);
        else if (d.size() == 4) b.length = text_to_int(d.substr(0, 2)), first = d.substr(2);
        else throw_deferred_feature("unsupported vonBaeyer locant description");
      } else if (runs.size() >= 2) {
        b.length = text_to_int(runs[0]);
        first = runs[1];
      } else {
        throw_deferred_feature("malformed vonBaeyer secondary bridge descriptor");
      }
      const int a = number_or_zero(first);
      const int c = number_or_zero(second);
      if (a > int(n) || c > int(n)) throw_deferred_feature("bridge position not on chain");
      b.has_positions = true;
      b.high = std::max(a, c);
      b.low = std::min(a, c);
      // The high end gets a label in either case. A bridge with atoms needs a second label for its
      // low end, while a bridge of length 0 is a plain bond and puts the same label on both ends.
      // "0^2,6" as first secondary bridge writes 3 on atoms 2 and 6.
      closures[b.high].push_back(next_label);
      b.closure_high = next_label;
      if (b.length > 0) {
        closures[b.low].push_back(next_label + 1);
        b.closure_low = next_label + 1;
        next_label += 2;
      } else {
        closures[b.low].push_back(next_label);
        b.closure_low = next_label;
        next_label += 1;
      }
      // Steps over the piece just read as the second locant.
      ++i;
    }
    sum += b.length;
    bridges.push_back(b);
  }
  if (size_t(sum + 2) != n) throw std::runtime_error("Disagreement between lengths of bridges and chain length");
  // A bicycle has three bridges and each further ring adds one. With rings at 2 or more, which
  // apply_von_baeyer_descriptor demands, this also guarantees that bridges[0] to bridges[2] exist.
  if (size_t(rings + 1) != bridges.size())
    throw std::runtime_error("Disagreement between number of rings and number of bridges");

  std::string out;
  // pos is the 1-based number of the atom last written and k the 0-based index of the next one.
  // They must advance together, or labels_of would put closures on the wrong atoms.
  int pos = 1;
  size_t k = 0;
  auto take = [&] {
    if (k >= n) throw_deferred_feature("vonBaeyer chain too short for its bridges");
    out += atoms[k++];
  };
  auto labels_of = [&](int atom) {
    const auto it = closures.find(atom);
    if (it != closures.end())
      for (int l : it->second) out += ring_closure_label(l);
  };
  auto bridge_atoms = [&](int length) {
    for (int j = 0; j < length; ++j) {
      ++pos;
      take();
      labels_of(pos);
    }
  };
  take();
  out += "1";
  labels_of(1);
  // The parenthesis holds both arms of the main ring and the second bridgehead. Closing it returns
  // to atom 1, from which the main bridge runs on to close label 2.
  out += "(";
  bridge_atoms(bridges[0].length);
  ++pos;
  take();
  out += "2";
  labels_of(pos);
  bridge_atoms(bridges[1].length);
  out += "1)";
  bridge_atoms(bridges[2].length);
  out += "2";

  // Bridges of length 0 are complete by now, since labels_of wrote both of their closures.
  std::vector<VonBaeyerBridge> pending;
  for (size_t i = 3; i < bridges.size(); ++i)
    if (bridges[i].length > 0) pending.push_back(bridges[i]);
  // The order decides which bridge gets the next atom numbers: the highest end atom goes first,
  // then the higher low end, then the longer bridge. Full ties keep descriptor order.
  std::stable_sort(pending.begin(), pending.end(), [](const VonBaeyerBridge& a, const VonBaeyerBridge& b) {
    if (a.high != b.high) return a.high > b.high;
    if (a.low != b.low) return a.low > b.low;
    return a.length > b.length;
  });
  while (!pending.empty()) {
    std::vector<VonBaeyerBridge> aside;
    for (const VonBaeyerBridge& b : pending) {
      // The high end is not written yet, so it lies on another secondary bridge and this one waits
      // for a later round.
      if (pos < b.high) {
        aside.push_back(b);
        continue;
      }
      // The dot breaks the chain, and the closure labels make the bonds across it. The first atom
      // joins the high end and the last the low end, so numbering continues from the high end.
      out += ".";
      for (int j = 0; j < b.length; ++j) {
        ++pos;
        take();
        if (j == 0) out += ring_closure_label(b.closure_high);
        labels_of(pos);
      }
      out += ring_closure_label(b.closure_low);
    }
    // A round that placed nothing would repeat forever.
    if (!aside.empty() && aside.size() == pending.size()) throw_deferred_feature("unable to resolve all dependant bridges");
    pending = std::move(aside);
  }
  return out;
}

void apply_von_baeyer_descriptor(PtNode* group, PtNode* before, PtNode* von_baeyer) {
  if (!before || before->name != "multiplier" || before->attribute_or("type", "") != "VonBaeyer")
    throw_deferred_feature("vonBaeyer systems beyond simple bicyclo");
  const int rings = leading_number(before->attribute_or("value", ""));
  if (rings < 2) throw_deferred_feature("vonBaeyer multiplier must be bi- or higher");
  const std::string smiles = von_baeyer_smiles(group->attribute_or("value", ""), von_baeyer->value, rings);
  group->set_attribute("value", smiles);
  // The SMILES is in numbering order, so numbering its atoms 1 to n, as build_smiles_fragment does
  // for "numeric", yields the von Baeyer locants.
  group->set_attribute("labels", "numeric");
  group->set_attribute("type", "ring");
  group->remove_attribute("usableAsAJoiner");
  before->remove_from_parent();
  von_baeyer->remove_from_parent();
}

}  // namespace quorvane::naming
