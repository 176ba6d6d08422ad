// Group fragments from fragment SMILES: the dialect (bond markers at either end,
// valency notes in bracket atoms), atom order as written, locants by label scheme,
// ring marks, spare valencies of aromatic atoms, and registration.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "naming/n2s/base/build_budget.h"
#include "naming/n2s/base/build_state.h"
#include "naming/n2s/base/tree_edits.h"

namespace quorvane::naming {
namespace {

// Turns a group's SMILES text into a registered fragment. Bond markers at the ends are stripped
// and become out atoms, and valency notes in brackets are rewritten into plain SMILES before the
// general reader runs. The note values travel through that reader as isotope numbers from 900 up
// and are turned back into hydrogen counts afterwards. Locants, ring marks, spare valencies and
// proton adjustments are then set from the finished graph, in that order. Registration replaces an
// earlier fragment under the same parse element, and a later recheck can clear a spare valency
// once bonds use it up.
int marker_order(char c) { return c == '-' ? 1 : c == '=' ? 2 : c == '#' ? 3 : 0; }

[[noreturn]] void only_a_marker() { throw std::invalid_argument("ZODEV fragment SMILES is only a bond marker"); }

}  // namespace

// Gives the valency expected of a charged aromatic atom, for example 4 for N+ and 2 for N-. A
// charge of 0 would fall in with the negative case, so callers test for it first.
int charged_aromatic_valency(int z, int charge) {
  const bool plus = charge > 0;
  if (z == 5) return plus ? 2 : 4;
  if (z == 6 || z == 14 || z == 32) return 3;
  if (z == 7 || z == 15 || z == 33) return plus ? 4 : 2;
  if (z == 8 || z == 16 || z == 34) return plus ? 3 : 1;
  throw_deferred_feature("element with this charge is not expected to be aromatic");
}

// Covers neutral atoms; -1 means the element has no expected value, and callers must check for it
// before doing arithmetic.
int expected_aromatic_valency(int z) {
  switch (z) {
    case 5: case 13: case 31: case 49: case 81: case 7: case 15: case 33: case 51: case 83: return 3;
    case 6: case 14: case 32: case 50: case 82: return 4;
    case 8: case 16: case 34: case 52: case 80: return 2;
    case 9: case 17: case 35: case 53: return 1;
    default: return -1;
  }
}

// Rewrites brackets holding a '|' note and copies other text as it stands. Each value that cannot
// be written as a hydrogen count is appended to valencies, and its index is carried in the isotope
// number.
std::string rewrite_valency_annotations(const std::string& text, bool leading, bool trailing,
                                        std::vector<int>& valencies) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '[') {
      out += text[i++];
      continue;
    }
    const size_t close = text.find(']', i);
    // An unclosed bracket is copied through unchanged, leaving it to the SMILES reader.
    if (close == std::string::npos) {
      out += text.substr(i);
      break;
    }
    const std::string content = text.substr(i + 1, close - i - 1);
    const size_t bar = content.find('|');
    if (bar == std::string::npos) {
      out += text.substr(i, close - i + 1);
      i = close + 1;
      continue;
    }
    const std::string element = content.substr(0, bar);
    const std::string note = content.substr(bar + 1);
    size_t d = 0;
    while (d < note.size() && std::isdigit(static_cast<unsigned char>(note[d]))) ++d;
    const int value = d == 0 ? 0 : text_to_int(note.substr(0, d));
    const char sign = d < note.size() ? note[d] : '\0';
    const std::string rest = d + 1 < note.size() ? note.substr(d + 1) : std::string();
    // An isolated atom has no bonds, neither to a neighbour nor through an end marker, so its
    // valency equals its hydrogen count: [N|4+] alone becomes [NH4+].
    const bool isolated = (i == 0 ? !leading : text[i - 1] == '.') &&
                          (close + 1 == text.size() ? !trailing : text[close + 1] == '.');
    if ((sign == '+' || sign == '-') && value > 0 && isolated) {
      out += "[" + element + "H" + (value > 1 ? std::to_string(value) : std::string()) + sign + rest + "]";
    } else if (sign == '+' || sign == '-') {
      out += "[";
      // An element text starting with a digit gets no marker, since the digits would run together
      // into one isotope number. In C[N|4+] the bracket becomes [900N+] and valencies holds 4.
      if (!element.empty() && std::isalpha(static_cast<unsigned char>(element[0])) && value > 0) {
        out += std::to_string(900 + valencies.size());
        valencies.push_back(value);
      }
      out += element + sign + rest + "]";
    } else {
      out += "[" + element + "]";
    }
    i = close + 1;
  }
  return out;
}

// Slot numbers need not follow the text, so atoms are sorted by input position; labels and the
// first and last atom depend on this order.
std::vector<int32_t> atoms_in_smiles_order(const MoleculeGraph& graph) {
  std::vector<int32_t> out;
  for (int32_t a = 0; a < graph.atom_slot_count; ++a)
    if (graph.is_atom_live(a)) out.push_back(a);
  std::stable_sort(out.begin(), out.end(), [&](int32_t a, int32_t b) {
    return graph.atoms[size_t(a)].input_index < graph.atoms[size_t(b)].input_index;
  });
  return out;
}

// Reads the dialect into a graph: -CC= gives leading order 1 and trailing order 2 around CC. Text
// with nothing left besides markers throws.
FragmentSmiles read_fragment_smiles(const std::string& text) {
  FragmentSmiles r;
  if (text.empty()) only_a_marker();
  std::string body = text;
  if (const int o = marker_order(body.front())) {
    if (body.size() == 1) only_a_marker();
    r.leading_order = o;
    body.erase(0, 1);
  }
  if (const int o = marker_order(body.back())) {
    r.trailing_order = o;
    body.pop_back();
  }
  if (body.empty()) only_a_marker();
  std::vector<int> valencies;
  const std::string plain = rewrite_valency_annotations(body, r.leading_order > 0, r.trailing_order > 0, valencies);
  r.graph = parse_smiles(plain);
  // The reader turns the unfilled valences of bracket atoms into radicals; in a
  // fragment they are open valences that bonds to other fragments fill.
  for (int32_t a = 0; a < r.graph.atom_slot_count; ++a)
    if (r.graph.is_atom_live(a)) r.graph.atoms[size_t(a)].radical = 0;
  const std::vector<int32_t> order = atoms_in_smiles_order(r.graph);
  if (!order.empty()) {
    r.first_atom = order.front();
    r.last_atom = order.back();
  }
  if (!valencies.empty())
    for (int32_t a = 0; a < r.graph.atom_slot_count; ++a) {
      if (!r.graph.is_atom_live(a)) continue;
      AtomRecord& rec = r.graph.atoms[size_t(a)];
      // Recognises just the isotope numbers handed out by the rewriting; others are kept as real
      // isotopes.
      if (rec.iso < 900 || rec.iso >= 900 + int(valencies.size())) continue;
      const int valency = valencies[size_t(rec.iso - 900)];
      rec.iso = 0;
      int sum = 0;
      for (int32_t b : r.graph.incident_bonds(a)) sum += r.graph.bonds[size_t(b)].order;
      // The hydrogens are what inner bonds leave of the valency: in C[900N+] that is 4 - 1 = 3. A
      // bond through an end marker is not in the sum yet. A negative result becomes -1, which
      // later tests skip.
      rec.explicit_h = valency - sum < 0 ? int8_t(-1) : int8_t(valency - sum);
      r.annotated_atoms.push_back(a);
    }
  return r;
}

// Recomputes the marks from scratch, so it must run again after bonds or atoms change.
void Frag::mark_ring_atoms() {
  in_ring.assign(size_t(graph.atom_slot_count), 0);
  for (const Ring& ring : find_sssr(graph))
    for (int32_t a : ring) in_ring[size_t(a)] = 1;
}

// Labels are applied by written atom order: numeric counts from 1, while a list has one '/' field
// per atom, with ',' between several locants of one atom.
Frag* BuildState::build_smiles_fragment(const std::string& smiles, PtNode* element, const std::string& labels) {
  charge_made_atoms(smiles_atom_count(smiles));  // before reading: the reader ranks what it reads
  FragmentSmiles read = read_fragment_smiles(smiles);
  auto frag = std::make_unique<Frag>();
  frag->graph = std::move(read.graph);
  frag->atoms = atoms_in_smiles_order(frag->graph);
  frag->resize_atom_arrays();
  frag->token = element;
  if (read.leading_order > 0) frag->add_out_atom(read.first_atom, read.leading_order, true);
  if (read.trailing_order > 0) frag->add_out_atom(read.last_atom, read.trailing_order, true);
  auto annotated = [&](int32_t a) {
    return std::find(read.annotated_atoms.begin(), read.annotated_atoms.end(), a) != read.annotated_atoms.end();
  };
  // A stated hydrogen count already allows for the marker bond, so its order is noted as prepaid.
  // Annotated atoms are left out because their count still includes it. The sum matters when one
  // atom carries both markers: -[NH]- gives 2.
  for (auto [atom, order] : {std::pair{read.first_atom, read.leading_order}, {read.last_atom, read.trailing_order}})
    if (order > 0 && frag->graph.atoms[size_t(atom)].explicit_h >= 0 && !annotated(atom))
      frag->prepaid_bond_orders[atom] += order;
  if (labels == "fusedRing") throw_deferred_feature("fusedRing label assignment (FusedRingBuilder numbering)");
  if (labels == "numeric") {
    for (size_t i = 0; i < frag->atoms.size(); ++i) frag->locants[size_t(frag->atoms[i])].push_back(std::to_string(i + 1));
  } else if (!labels.empty() && labels != "none") {
    const std::vector<std::string> fields = split_string(labels, '/');
    if (fields.size() != frag->atoms.size())
      throw std::runtime_error("Group numbering has been invalidly defined in resource file: labels: " +
                               std::to_string(fields.size()) + ", atoms: " + std::to_string(frag->atoms.size()));
    for (size_t i = 0; i < fields.size(); ++i)
      for (const std::string& piece : split_string(fields[i], ','))
        if (!piece.empty()) frag->locants[size_t(frag->atoms[i])].push_back(piece);
  }
  frag->mark_ring_atoms();
  for (int32_t a : frag->atoms) {
    const AtomRecord& rec = frag->graph.atoms[size_t(a)];
    if (!rec.aromatic) continue;
    frag->spare_valency[size_t(a)] = 1;
    // An aromatic carbon has one ordinary hydrogen, so it takes two to count as an extra; on
    // nitrogen one is enough, as in pyrrole.
    const bool group14 = rec.elem == 6 || rec.elem == 14;
    if (rec.explicit_h >= (group14 ? 2 : 1)) frag->aromatic_hydrogen_atoms.push_back(a);
  }
  for (int32_t a : frag->atoms) {
    const AtomRecord& rec = frag->graph.atoms[size_t(a)];
    if (!frag->spare_valency[size_t(a)] || rec.explicit_h < 0) continue;
    int g = rec.explicit_h + bond_order_sum(*frag, a) + frag->explicit_out_valency(a);
    int e = expected_aromatic_valency(rec.elem);
    if (e == -1 || std::abs(int(rec.charge)) > 1) throw_deferred_feature("element is not expected to be aromatic");
    if (rec.charge != 0) e = charged_aromatic_valency(rec.elem, rec.charge);
    // Adds the aromatic atom's share in a double bond if there is room. For [nH+], 1 hydrogen and
    // 2 ring bonds give 3, below the expected 4, so g becomes 4; against the default 3 the proton
    // adjustment is +1.
    if (g < e) ++g;
    const int d = default_valency(rec.elem);
    if (d == -1) continue;
    const int c = std::abs(int(rec.charge));
    if (g == d && rec.charge == 0) continue;
    if (std::abs(g - d) == c) {
      frag->proton_adjustment[size_t(a)] = int8_t(g - d);
      continue;
    }
    // Where the default valency does not explain the charge, the first other neutral valency that
    // differs by exactly its size is used.
    for (int v : neutral_valencies(rec.elem))
      if (std::abs(g - v) == c) {
        frag->proton_adjustment[size_t(a)] = int8_t(g - v);
        break;
      }
  }
  Frag* raw = frag.get();
  register_fragment(element, std::move(frag));
  fragments.push_back(raw);
  return raw;
}

// Puts the fragment in the registry only; callers add it to fragments themselves. An older one
// under the key loses its queued bonds and list entry and is retired, not destroyed.
void BuildState::register_fragment(const PtNode* key, std::unique_ptr<Frag> frag) {
  auto it = registry.find(key);
  if (it != registry.end() && it->second.get() != frag.get()) {
    Frag* old = it->second.get();
    std::erase(fragments, old);
    absorbed.erase(old);
    std::erase_if(pending_bonds, [&](const InterFragmentBond& q) { return q.frag_a == old || q.frag_b == old; });
    retired.push_back(std::move(it->second));
  }
  registry[key] = std::move(frag);
}

// Clears the mark when no valency is left for a double bond and never sets it. A neutral aromatic
// nitrogen with two ring bonds and one queued single bond has 3 - 3 = 0 left, so it loses the
// mark.
void BuildState::recheck_spare_valency(Frag* frag, int32_t atom, bool count_pending) {
  if (!frag->spare_valency[size_t(atom)]) return;
  int v = frag->explicit_valency(atom);
  if (v < 0) {
    const int e = expected_aromatic_valency(frag->graph.atoms[size_t(atom)].elem);
    if (e == -1) throw_deferred_feature("element is not expected to be aromatic");
    v = e + (size_t(atom) < frag->proton_adjustment.size() ? frag->proton_adjustment[size_t(atom)] : 0);
  }
  int s = bond_order_sum(*frag, atom);
  if (count_pending) {
    for (const InterFragmentBond& q : pending_bonds) {
      if (q.frag_a == frag && q.atom_a == atom) s += q.order;
      if (q.frag_b == frag && q.atom_b == atom) s += q.order;
    }
    s += frag->explicit_out_valency(atom);
  }
  if (v - s <= 0) frag->spare_valency[size_t(atom)] = 0;
}

}  // namespace quorvane::naming
