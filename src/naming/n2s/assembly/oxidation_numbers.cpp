// Oxido groups (an oxide oxygen that becomes doubly bonded, or stays an oxide anion
// beside a positive neighbour) and the charges that declared oxidation numbers give
// lone element atoms once their ligands are bonded.
#include <cstdio>

#include "core/valence_limits.h"
#include "naming/n2s/assembly/structure_building.h"
#include "platform/environment.h"

namespace quorvane::naming {
namespace {

// A carbon or nitrogen whose bonds (other than `skip`) all go doubly or triply to
// oxygen: a carbonyl- or nitrosyl-like ligand that does not load the metal.
bool is_oxo_ligand(const Frag* g, int32_t m, int32_t skip_bond) {
  if (!g->graph.is_atom_live(m) || (g->element(m) != 6 && g->element(m) != 7)) return false;
  int count = 0;
  for (int32_t b : g->graph.incident_bonds(m)) {
    if (b == skip_bond) continue;
    ++count;
    const int32_t o = g->graph.other_atom(b, m);
    if (g->element(o) != 8 || g->graph.bonds[size_t(b)].order < 2) return false;
  }
  return count > 0;
}

void raise_charge(Frag* t, int32_t u) {
  AtomRecord& r = t->atom_rec(u);
  r.charge = int8_t(r.charge + 1);
  if (r.explicit_h >= 0) ++r.explicit_h;
  t->add_proton(u, 1);
}

}  // namespace

void make_oxido_double_bonded(BuildState& state, Frag* f, int32_t o, const BondedPartner& p) {
  f->clear_charge(o);
  if (p.queue_index >= 0) {
    state.pending_bonds[size_t(p.queue_index)].order = 2;
    return;
  }
  for (int32_t b : f->graph.incident_bonds(o)) {
    BondRecord& br = f->graph.bonds[size_t(b)];
    br.order = 2;
    if (br.bond_type <= BT_TRIPLE) br.bond_type = BT_DOUBLE;
  }
}

void BuildState::resolve_oxido_groups(PtNode* root) {
  const bool trace = platform::switch_on(platform::Switch::oxido_trace);
  for (Frag* f : fragments_of_element(root)) {
    if (f->token->attribute_or("subType", "") != "oxidoLike") continue;
    const int32_t o = f->first_atom_id();
    if (o < 0 || !f->graph.is_atom_live(o)) continue;
    const std::vector<BondedPartner> partners = bonded_partners(f, o);
    if (partners.size() != 1) continue;
    Frag* t = partners.front().frag;
    const int32_t u = partners.front().atom;
    bool has_oxo = false;
    for (const BondedPartner& q : bonded_partners(t, u))
      if (q.frag->token && q.frag->token->value == "oxo") has_oxo = true;
    if (has_oxo) continue;
    const int z = t->element(u), q = t->charge(u);
    const int incoming = bond_order_sum_with_pending(t, u);
    int m = t->explicit_valency(u);
    if (m < 0) {
      m = valence_for_charge(z, q);
      if (m <= 0) m = max_valency(z) > 0 ? max_valency(z) : -1;
    }
    if (t->token && t->token->attribute_or("type", "") == "elementaryAtom") {
      make_oxido_double_bonded(*this, f, o, partners.front());
    } else if ((z == 16 || z == 15) && q == 0) {
      if (m < 0 || incoming + 1 <= m) {
        make_oxido_double_bonded(*this, f, o, partners.front());
        // The oxide keeps the hydrogens its atom had, as on sulfur (PhS(=O)H):
        // oxidophosphanyl is the P-oxide of PH2, not a bare P=O.
        if (z == 15 && t->explicit_valency(u) < 0) t->explicit_valencies[u] = 5;
      }
    } else if (z == 7 && q == 0) {
      const int w = incoming + t->placed_out_valency(u);
      if (w == 3) {
        if (t->spare(u)) raise_charge(t, u);
      } else if (w == 4) {
        if (t->explicit_valency(u) == 5)
          make_oxido_double_bonded(*this, f, o, partners.front());
        else
          raise_charge(t, u);
      }
    }
    if (trace) std::fprintf(stderr, "special: oxido on Z=%d incoming=%d -> charge %d\n", z, incoming, t->charge(u));
  }
}

void BuildState::apply_oxidation_numbers(PtNode* root) {
  for (Frag* f : fragments_of_element(root)) {
    if (f->token->attribute_or("type", "") != "elementaryAtom") continue;
    const int32_t a = f->first_atom_id();
    if (a < 0 || !f->graph.is_atom_live(a)) continue;
    auto it = f->oxidation_numbers.find(a);
    if (it == f->oxidation_numbers.end()) continue;
    int load = 0;
    for (int32_t b : f->graph.incident_bonds(a)) {
      const int32_t m = f->graph.other_atom(b, a);
      if (!is_oxo_ligand(f, m, b)) load += f->graph.bonds[size_t(b)].order;
    }
    for (const InterFragmentBond& q : pending_bonds) {
      const Frag* g = nullptr;
      int32_t m = -1;
      if (q.frag_a == f && q.atom_a == a) {
        g = q.frag_b;
        m = q.atom_b;
      } else if (q.frag_b == f && q.atom_b == a) {
        g = q.frag_a;
        m = q.atom_a;
      } else {
        continue;
      }
      if (!(g && is_oxo_ligand(g, m, -1))) load += q.order;
    }
    f->atom_rec(a).charge = int8_t(it->second - load);
  }
}

}  // namespace quorvane::naming
