// Group fragments from the fragment-SMILES dialect of the grammar resources: bond
// markers at either end become out-atoms, "|" valency annotations in bracket atoms
// fix hydrogen counts, label schemes give locants, and aromatic atoms get the spare
// valencies that the double-bond assignment later pairs off.
#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "chem/smiles_reader.h"
#include "chem/sssr.h"
#include "naming/n2s/build_state.h"
#include "naming/n2s/tree_edits.h"

namespace quorvane::naming {
namespace {

// 0 means the character is no bond marker, and leading_order and trailing_order keep that meaning
// of no open bond.
int marker_order(char c) {
  switch (c) {
    case '-': return 1;
    case '=': return 2;
    case '#': return 3;
    default: return 0;
  }
}

[[noreturn]] void only_marker() { throw std::invalid_argument("ZODEV fragment SMILES is only a bond marker"); }

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The valency of a charged aromatic atom (charge +1 or -1); -1 when not listed.
int charged_aromatic_valency(int z, int q) {
  // Only the sign of q is looked at, as build_smiles_fragment refuses charges beyond one before it
  // calls this.
  const bool plus = q > 0;
  switch (z) {
    case 5: return plus ? 2 : 4;
    case 6: case 14: case 32: return 3;
    case 7: case 15: case 33: return plus ? 4 : 2;
    case 8: case 16: case 34: return plus ? 3 : 1;
    default: return -1;
  }
}

}  // namespace

// Turns "|" annotations into text for parse_smiles. The hydrogen count depends on bonds known only
// after parsing, so the valency is stored in valencies and the atom is tagged with the mass number
// 900 plus its index. read_fragment_smiles resolves the tags. "C[N|4+]C" becomes "C[900N+]C" with
// valencies {4}.
std::string rewrite_valency_annotations(std::string_view text, bool leading, bool trailing,
                                        std::vector<int>& valencies) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '[') {
      out += text[i++];
      continue;
    }
    const size_t close = text.find(']', i);
    if (close == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    const std::string_view content = text.substr(i + 1, close - i - 1);
    const size_t bar = content.find('|');
    if (bar == std::string_view::npos) {
      out += text.substr(i, close - i + 1);
      i = close + 1;
      continue;
    }
    const std::string_view element = content.substr(0, bar);
    const std::string_view annotation = content.substr(bar + 1);
    // Leading digits are the valency, the next character is the sign and the remainder is copied
    // after it. "3+" gives value 3, sign '+' and an empty rest.
    size_t d = 0;
    while (d < annotation.size() && annotation[d] >= '0' && annotation[d] <= '9') ++d;
    const int value = d == 0 ? 0 : std::atoi(std::string(annotation.substr(0, d)).c_str());
    const char sign = d < annotation.size() ? annotation[d] : '\0';
    const std::string_view rest = d < annotation.size() ? annotation.substr(d + 1) : std::string_view();
    // An end of the text counts as free only without a bond marker there, because the marker,
    // already stripped from text, stands for a bond to come.
    const bool before_free = (i == 0 && !leading) || (i > 0 && text[i - 1] == '.');
    const bool after_free = (close + 1 == text.size() && !trailing) || (close + 1 < text.size() && text[close + 1] == '.');
    const bool isolated = before_free && after_free;
    const bool signed_charge = sign == '+' || sign == '-';
    // With no bonds at all the whole valency is hydrogen, so it can be written at once: a lone
    // "[N|4+]" becomes "[NH4+]".
    if (signed_charge && value > 0 && isolated) {
      out += '[';
      out += element;
      out += 'H';
      if (value > 1) out += std::to_string(value);
      out += sign;
      out += rest;
      out += ']';
    } else if (signed_charge) {
      out += '[';
      // The tag takes the place of a mass number in front of the symbol, so element text that
      // starts with a digit gets none; the two numbers would run together.
      if (!element.empty() && is_ascii_letter(element[0]) && value > 0) {
        // The size is read before push_back, which makes it the index of the value stored next.
        out += std::to_string(900 + int(valencies.size()));
        valencies.push_back(value);
      }
      out += element;
      out += sign;
      out += rest;
      out += ']';
    } else {
      out += '[';
      out += element;
      out += ']';
    }
    i = close + 1;
  }
  return out;
}

// Slot order need not be the order of writing, so atoms are sorted by input_index. Labels and the
// first and last atom depend on this order.
std::vector<int32_t> atoms_in_smiles_order(const MoleculeGraph& graph) {
  std::vector<int32_t> out;
  for (int32_t a : graph.atom_slots()) out.push_back(a);
  std::stable_sort(out.begin(), out.end(), [&](int32_t x, int32_t y) {
    return graph.atoms[size_t(x)].input_index < graph.atoms[size_t(y)].input_index;
  });
  return out;
}

// Strips one marker from each end, then parses what is left: "-C=" gives leading order 1, trailing
// order 2 and the graph of "C". Text made up of markers alone throws, whether it is one character
// or two.
FragmentSmiles read_fragment_smiles(std::string_view text) {
  FragmentSmiles r;
  if (text.empty()) only_marker();
  if (const int o = marker_order(text.front())) {
    if (text.size() == 1) only_marker();
    r.leading_order = o;
    text.remove_prefix(1);
  }
  if (const int o = marker_order(text.back())) {
    r.trailing_order = o;
    text.remove_suffix(1);
  }
  if (text.empty()) only_marker();
  std::vector<int> valencies;
  const std::string rewritten = rewrite_valency_annotations(text, r.leading_order > 0, r.trailing_order > 0, valencies);
  r.graph = parse_smiles(rewritten);
  // The dialect has no radicals: hydrogen counts of bracket atoms are what the
  // builders adjust as bonds are made.
  for (int32_t a : r.graph.atom_slots()) r.graph.atoms[size_t(a)].radical = 0;
  const std::vector<int32_t> order = atoms_in_smiles_order(r.graph);
  if (!order.empty()) {
    r.first_atom = order.front();
    r.last_atom = order.back();
  }
  if (!valencies.empty()) {
    for (int32_t a : r.graph.atom_slots()) {
      AtomRecord& rec = r.graph.atoms[size_t(a)];
      // Masses outside the tag range are real isotopes and stay.
      if (rec.iso < 900 || rec.iso >= 900 + int(valencies.size())) continue;
      const int v = valencies[size_t(rec.iso - 900)];
      rec.iso = 0;
      int sum = 0;
      for (int32_t b : r.graph.incident_bonds(a)) sum += r.graph.bonds[size_t(b)].order;
      // Hydrogens fill what the bonds leave open: valency 4 with two single bonds gives 2. Marker
      // bonds are not in the sum, so their share is still counted as hydrogen. A negative result
      // becomes -1, which the code below treats as no fixed count.
      rec.explicit_h = v - sum < 0 ? int8_t(-1) : int8_t(v - sum);
      r.annotated_atoms.push_back(a);
    }
  }
  return r;
}

// Rebuilds the flags from the graph, with one entry per atom slot, so it has to run again when
// ring bonds change.
void Frag::mark_ring_atoms() {
  in_ring.assign(size_t(graph.atom_slot_count), 0);
  for (const auto& ring : sssr_in_any_order(graph))
    for (int32_t a : ring) in_ring[size_t(a)] = 1;
}

// The registry owns the fragment of each parse node. When a node gets a new one, the old is taken
// out of the fragment list, the absorbed map and the bond queue.
void BuildState::register_fragment(const PtNode* key, std::unique_ptr<Frag> frag) {
  auto it = registry.find(key);
  if (it != registry.end() && it->second.get() != frag.get()) {
    Frag* old = it->second.get();
    std::erase(fragments, old);
    absorbed.erase(old);
    std::erase_if(pending_bonds, [&](const InterFragmentBond& b) { return b.frag_a == old || b.frag_b == old; });
    // The old fragment is kept alive in retired, so raw pointers still held to it do not dangle.
    retired.push_back(std::move(it->second));
  }
  registry[key] = std::move(frag);
}

// Builds the fragment, registers it under group and appends it to fragments. The registry owns it;
// the returned pointer is a plain reference.
Frag* BuildState::build_smiles_fragment(const std::string& smiles, PtNode* group, const std::string& labels) {
  FragmentSmiles fs = read_fragment_smiles(smiles);
  auto frag = std::make_unique<Frag>();
  Frag& f = *frag;
  f.graph = std::move(fs.graph);
  f.atoms = atoms_in_smiles_order(f.graph);
  const size_t slots = size_t(f.graph.atom_slot_count);
  // Per-atom arrays are indexed by slot, whereas f.atoms lists slots in SMILES order. Going from
  // position to data therefore takes f.locants[f.atoms[i]].
  f.locants.assign(slots, {});
  f.may_carry_hydrogen.assign(slots, 1);
  f.token = group;
  if (fs.leading_order > 0) f.add_out_atom(fs.first_atom, fs.leading_order, true);
  if (fs.trailing_order > 0) f.add_out_atom(fs.last_atom, fs.trailing_order, true);
  // Written hydrogens, as in "-[NH]-", leave the marker bonds out, so their orders are noted as
  // paid for; with one atom at both ends they add up to 2. Annotated atoms are skipped, since
  // their count still includes the marker bond.
  auto prepay = [&](int32_t atom, int order) {
    if (order <= 0 || atom < 0) return;
    if (f.atom_rec(atom).explicit_h < 0) return;
    if (std::find(fs.annotated_atoms.begin(), fs.annotated_atoms.end(), atom) != fs.annotated_atoms.end()) return;
    f.prepaid_bond_orders[atom] += order;
  };
  prepay(fs.first_atom, fs.leading_order);
  prepay(fs.last_atom, fs.trailing_order);

  if (labels.empty() || labels == "none") {
  } else if (labels == "numeric") {
    for (size_t i = 0; i < f.atoms.size(); ++i) f.locants[size_t(f.atoms[i])].push_back(std::to_string(i + 1));
  } else if (labels == "fusedRing") {
    throw_deferred_feature("fusedRing label assignment (FusedRingBuilder numbering)");
  } else {
    // A slash separates atoms and a comma separates several locants of one atom: "1/2,a/3" labels
    // three atoms, the second with both "2" and "a". The field count must equal the atom count.
    const std::vector<std::string> fields = split_string(labels, '/');
    if (fields.size() != f.atoms.size())
      throw std::runtime_error("Group numbering has been invalidly defined in resource file: labels: " +
                               std::to_string(fields.size()) + ", atoms: " + std::to_string(f.atoms.size()));
    for (size_t i = 0; i < fields.size(); ++i)
      for (const std::string& piece : split_string(fields[i], ','))
        if (!piece.empty()) f.locants[size_t(f.atoms[i])].push_back(piece);
  }

  f.mark_ring_atoms();
  f.spare_valency.assign(slots, 0);
  f.proton_adjustment.assign(slots, 0);
  for (int32_t a : f.atoms) {
    const AtomRecord& rec = f.atom_rec(a);
    if (!rec.aromatic) continue;
    // Each aromatic atom starts with a spare valency, and recheck_spare_valency can later take it
    // away.
    f.spare_valency[size_t(a)] = 1;
    // One hydrogen is normal on an aromatic carbon, so carbon and silicon are listed from two on
    // and other elements from one, as in [nH].
    const int limit = rec.elem == 6 || rec.elem == 14 ? 2 : 1;
    if (rec.explicit_h >= limit) f.aromatic_hydrogen_atoms.push_back(a);
  }
  for (int32_t a : f.atoms) {
    const AtomRecord& rec = f.atom_rec(a);
    if (!f.spare_valency[size_t(a)] || rec.explicit_h < 0) continue;
    int g = rec.explicit_h + f.incoming_valency(a) + f.placed_out_valency(a);
    int e = expected_aromatic_valency(rec.elem);
    if (e == -1 || std::abs(int(rec.charge)) > 1) throw_deferred_feature("element is not expected to be aromatic");
    if (rec.charge != 0) {
      e = charged_aromatic_valency(rec.elem, rec.charge);
      if (e == -1) throw_deferred_feature("element with this charge is not expected to be aromatic");
    }
    // Adds the share of the aromatic double bond if there is room. For a [nH+] whose ring bonds
    // count 2, g is 3 and e is 4, so g becomes 4; against a default valency of 3 that gives a
    // proton adjustment of +1.
    if (g < e) ++g;
    const int d = default_valency(rec.elem);
    if (d == -1) continue;
    if (g == d && rec.charge == 0) continue;
    const int q = std::abs(int(rec.charge));
    if (std::abs(g - d) == q) {
      f.proton_adjustment[size_t(a)] = int8_t(g - d);
      continue;
    }
    // The default valency did not fit the charge, so the other neutral valencies are tried and the
    // first fit wins. Without a fit the adjustment stays 0.
    for (int v : neutral_valencies(rec.elem))
      if (std::abs(g - v) == q) {
        f.proton_adjustment[size_t(a)] = int8_t(g - v);
        break;
      }
  }
  // The pointer must be taken before the move, which leaves frag empty.
  Frag* raw = frag.get();
  register_fragment(group, std::move(frag));
  fragments.push_back(raw);
  return raw;
}

// Clears the spare valency once bonds use up the atom's valency, and never sets it. With a valency
// of 4, bonds adding up to 3 leave it in place and a fourth clears it. count_pending also counts
// queued bonds and placed out-atoms.
void BuildState::recheck_spare_valency(Frag* f, int32_t atom, bool count_pending) {
  if (!f->spare(atom)) return;
  int v = f->explicit_valency(atom);
  // A negative value means no valency was fixed for this atom, so the expected aromatic one plus
  // the proton adjustment is used.
  if (v < 0) {
    const int e = expected_aromatic_valency(f->element(atom));
    if (e == -1) throw_deferred_feature("element is not expected to be aromatic");
    v = e + f->proton(atom);
  }
  int s = f->incoming_valency(atom);
  if (count_pending) {
    for (const InterFragmentBond& b : pending_bonds) {
      if (b.frag_a == f && b.atom_a == atom) s += b.order;
      if (b.frag_b == f && b.atom_b == atom) s += b.order;
    }
    s += f->placed_out_valency(atom);
  }
  if (v - s <= 0) f->set_spare(atom, false);
}

}  // namespace quorvane::naming
