#include "naming/oc/groups/characteristic_groups.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "naming/oc/base/namer_rules.h"
#include "naming/oc/groups/group_recognisers.h"
#include "naming/oc/groups/nitrogen_chains.h"

namespace quorvane::naming::oc {
namespace {

bool is_halogen_symbol(const std::string& s) { return s == "F" || s == "Cl" || s == "Br" || s == "I"; }

// The working state of one perception call.
struct Perception {
  const Molecule& m;
  std::set<int> cyclic;  // R
  std::set<int> consumed;  // C
  std::vector<GroupMatch> out;

  bool free(int a) const { return !consumed.count(a); }
  bool ring(int a) const { return cyclic.count(a) > 0; }
  const std::string& symbol(int a) const { return m.atom(a).symbol; }
  // A carbon of an aldehyde or thioaldehyde carries its hydrogen: C(=O)=O is no
  // methanedial, CH2=C=O no ethenal.
  bool has_hydrogen(int a) const {
    if (m.atom(a).total_h > 0) return true;
    for (const int n : m.neighbors(a))
      if (symbol(n) == "H") return true;
    return false;
  }
  int order(int a, int b) const { return m.bond_order(a, b); }

  // The ring atom of a ring-attached carbon, -1 when it is not ring-attached.
  int ring_atom(int g) const {
    if (ring(g)) return -1;
    int r = -1, count = 0;
    for (const int n : m.neighbors(g))
      if (ring(n)) {
        ++count;
        r = n;
      }
    return count == 1 && order(g, r) == 1 ? r : -1;
  }
  std::vector<int> with_symbol(int a, const std::string& s, bool only_free) const {
    std::vector<int> v;
    for (const int n : m.neighbors(a))
      if (symbol(n) == s && (!only_free || free(n))) v.push_back(n);
    return v;
  }
  int first_with_order(const std::vector<int>& list, int ref, int o) const {
    for (const int x : list)
      if (order(x, ref) == o) return x;
    return -1;
  }
  int first_terminal_double(const std::vector<int>& list, int ref) const {
    for (const int x : list)
      if (order(x, ref) == 2 && m.degree(x) == 1) return x;
    return -1;
  }
  bool has_heavy_neighbour_besides(int a, int ref) const {
    for (const int x : m.neighbors(a))
      if (x != ref && symbol(x) != "H") return true;
    return false;
  }
  void emit(std::string kind, bool principal, int anchor, std::set<int> atoms) {
    out.emplace_back(std::move(kind), principal, anchor, std::move(atoms));
  }
  void consume(std::initializer_list<int> atoms) { consumed.insert(atoms.begin(), atoms.end()); }
  void consume(const std::set<int>& atoms) { consumed.insert(atoms.begin(), atoms.end()); }
};

void nitro_pass(Perception& p) {
  for (const int a : p.m.atom_indices) {
    if (p.symbol(a) != "N" || !p.free(a) || p.ring(a)) continue;
    std::vector<int> o, x;
    for (const int b : p.m.neighbors(a)) (p.symbol(b) == "O" ? o : x).push_back(b);
    if (o.size() == 2 && x.size() == 1 &&
        (p.m.atom(a).charge == 1 || p.order(a, o[0]) == 2 || p.order(a, o[1]) == 2)) {
      p.emit("nitro", false, x[0], {a, o[0], o[1]});
      p.consume({a, o[0], o[1]});
    } else if (o.size() == 1 && x.size() == 1 && p.order(a, o[0]) == 2) {
      p.emit("nitroso", false, x[0], {a, o[0]});
      p.consume({a, o[0]});
    }
  }
}

void hydrazide_pass(Perception& p) {
  std::vector<GroupMatch> found;
  std::set<int> pending;
  for (const int c : p.m.atom_indices) {
    if (p.symbol(c) != "C" || !p.free(c) || p.ring(c)) continue;
    std::vector<int> d;
    for (const int o : p.with_symbol(c, "O", true))
      if (p.order(c, o) == 2 && p.m.degree(o) == 1) d.push_back(o);
    if (d.size() != 1) continue;
    int na = -1, nb = -1;
    for (const int n : p.with_symbol(c, "N", true))
      if (p.order(c, n) == 1 && is_hydrazide_nitrogen(p.m, c, n, p.cyclic, na, nb)) break;
    if (na < 0) continue;
    const int r = p.ring_atom(c);
    found.emplace_back(r >= 0 ? "ring_hydrazide" : "hydrazide", true, r >= 0 ? r : c, std::set<int>{c, d[0], na, nb});
    pending.insert({d[0], na, nb});
  }
  for (GroupMatch& g : found) p.out.push_back(std::move(g));
  p.consume(pending);
}

void nitrogen_chain_pass(Perception& p) {
  for (NitrogenChainMatch& r : perceive_nitrogen_chain_groups(p.m, p.cyclic, p.consumed)) {
    // Hydrazones and hydrazine prefixes are still taken by the imine and
    // hydrazine passes below, in the forms the prefix and suffix writers cite.
    if (r.key == "hydrazine" || r.pattern == "carbon_nitrogen_double_bond") continue;
    GroupMatch g(r.key, r.suffix_eligible, r.attachment, r.atoms);
    g.pattern = r.pattern;
    g.family = "nitrogen_chain";
    g.notes = {r.evidence};
    p.consume(r.atoms);
    p.out.push_back(std::move(g));
  }
}

void imino_prefix_pass(Perception& p) {
  for (const int n : p.m.atom_indices) {
    if (p.symbol(n) != "N" || !p.free(n) || p.ring(n) || p.m.degree(n) != 1) continue;
    const int x = p.m.neighbors(n)[0];
    if (p.order(n, x) != 2 || p.symbol(x) == "C") continue;
    GroupMatch g("imino_prefix", false, x, {n});
    g.pattern = "terminal_heteroatom_imino";
    g.family = "chalcogen_imide";
    g.notes = {"Matched terminal N double-bonded to heteroatom " + std::to_string(x) + "."};
    p.out.push_back(std::move(g));
    p.consume({n});
  }
}

void azido_pass(Perception& p) {
  for (const int n : p.m.atom_indices) {
    if (p.symbol(n) != "N" || !p.free(n) || p.ring(n)) continue;
    std::vector<int> nn, x;
    for (const int b : p.m.neighbors(n)) (p.symbol(b) == "N" ? nn : x).push_back(b);
    if (x.size() != 1 || nn.size() != 1 || p.order(n, x[0]) != 1) continue;
    const int mm = nn[0];
    std::vector<int> t;
    for (const int b : p.m.neighbors(mm))
      if (b != n && p.symbol(b) == "N") t.push_back(b);
    if (t.size() != 1 || p.m.degree(t[0]) != 1) continue;
    p.emit("azido", false, x[0], {n, mm, t[0]});
    p.consume({n, mm, t[0]});
  }
}

void anhydride_pass(Perception& p) {
  for (const int o : p.m.atom_indices) {
    if (p.symbol(o) != "O" || !p.free(o) || p.m.degree(o) != 2) continue;
    const int c1 = p.m.neighbors(o)[0], c2 = p.m.neighbors(o)[1];
    if (p.symbol(c1) != "C" || p.symbol(c2) != "C") continue;
    const int e1 = p.first_with_order(p.with_symbol(c1, "O", false), c1, 2);
    const int e2 = p.first_with_order(p.with_symbol(c2, "O", false), c2, 2);
    if (e1 < 0 || e2 < 0) continue;
    if (has_alternate_path(p.m, c1, c2, {o, c1}, nullptr)) continue;
    p.emit("anhydride", true, c1, {o, e1, e2});
    p.consume({o, e1, e2});
  }
}

void sulfur_pass(Perception& p) {
  for (const int s : p.m.atom_indices) {
    if (p.symbol(s) != "S" || !p.free(s)) continue;
    std::vector<int> o, x;
    for (const int b : p.m.neighbors(s)) (p.symbol(b) == "O" ? o : x).push_back(b);
    std::string kind;
    int anchor = -1, h = -1;
    if (match_sulfonyl_group(p.m, s, o, x, p.cyclic, kind, anchor, h)) {
      std::set<int> atoms{s, h};
      atoms.insert(o.begin(), o.end());
      p.consume(atoms);
      p.emit(kind, true, anchor, std::move(atoms));
      continue;
    }
    if (o.size() < 3 || x.size() != 1) continue;
    std::vector<int> d, s1;
    for (const int b : o) {
      if (p.order(s, b) == 2) d.push_back(b);
      if (p.order(s, b) == 1) s1.push_back(b);
    }
    if (d.size() < 2) continue;
    if (p.ring(s) && std::any_of(s1.begin(), s1.end(), [&](int b) { return p.ring(b); })) continue;
    const bool ester_or_anion = std::any_of(s1.begin(), s1.end(), [&](int b) {
      return p.m.degree(b) == 2 || p.m.atom(b).charge == -1;
    });
    if (!ester_or_anion && s1.empty()) continue;
    std::set<int> atoms{s};
    atoms.insert(o.begin(), o.end());
    p.consume(atoms);
    p.emit(ester_or_anion ? "sulfonate" : "sulfonic_acid", true, x[0], std::move(atoms));
  }
}

void cumulated_pass(Perception& p) {
  for (const int c : p.m.atom_indices) {
    if (p.symbol(c) != "C" || !p.free(c)) continue;
    const std::vector<int> n = p.with_symbol(c, "N", true), o = p.with_symbol(c, "O", true),
                           s = p.with_symbol(c, "S", true);
    const int nd = p.first_with_order(n, c, 2), od = p.first_terminal_double(o, c), sd = p.first_terminal_double(s, c);
    if (nd >= 0) {
      std::vector<int> w;
      for (const int b : p.m.neighbors(nd))
        if (b != c) w.push_back(b);
      if (sd < 0 && od >= 0 && !w.empty()) {
        p.emit("isocyanato", false, w[0], {c, nd, od});
        p.consume({c, nd, od});
        continue;
      }
      if (sd >= 0 && !w.empty()) {
        p.emit("isothiocyanato", false, w[0], {c, nd, sd});
        p.consume({c, nd, sd});
        continue;
      }
      std::string kind;
      int anchor = -1;
      std::set<int> g;
      if (!p.ring(c) && match_amidine_group(p.m, c, nd, n, p.cyclic, kind, anchor, g)) {
        std::set<int> consumed = g;
        consumed.erase(anchor);
        p.consume(consumed);
        p.emit(kind, true, anchor, std::move(g));
        continue;
      }
    }
    const int nt = p.first_with_order(n, c, 3), os = p.first_with_order(o, c, 1), ss = p.first_with_order(s, c, 1);
    if (nt < 0) continue;
    const int link = ss >= 0 ? ss : os;
    if (link < 0) continue;
    std::vector<int> w;
    for (const int b : p.m.neighbors(link))
      if (b != c) w.push_back(b);
    if (w.empty()) continue;
    p.emit(ss >= 0 ? "thiocyanato" : "cyanato", false, w[0], {c, nt, link});
    p.consume({c, nt, link});
  }
}

void nitrile_pass(Perception& p) {
  for (const int c : p.m.atom_indices) {
    if (p.symbol(c) != "C" || !p.free(c)) continue;
    const int nt = p.first_with_order(p.with_symbol(c, "N", true), c, 3);
    if (nt < 0) continue;
    int ox = -1;
    for (const int b : p.m.neighbors(nt))
      if (b != c && p.symbol(b) == "O" && p.order(nt, b) == 1) {
        ox = b;
        break;
      }
    const int r = p.ring_atom(c);
    if (ox < 0) {
      std::vector<int> w;
      for (const int b : p.m.neighbors(nt))
        if (b != c) w.push_back(b);
      if (w.empty()) {
        p.emit(r >= 0 ? "ring_nitrile" : "nitrile", true, r >= 0 ? r : c, {c, nt});
        p.consume({nt});
      } else {
        p.emit("isocyano", false, w[0], {c, nt});
        p.consume({c, nt});
      }
    } else {
      p.emit(r >= 0 ? "ring_nitrile_oxide" : "nitrile_oxide", true, r >= 0 ? r : c, {c, nt, ox});
      p.consume({nt, ox});
    }
  }
}

// The hydrazone carbon of C=N-NH-C(=O)NH2 or its sulfur analogue, whose
// carbamoyl carbon is c; -1 when c is none.
int semicarbazone_hydrazone_carbon(const Perception& p, int c) {
  for (const int h : p.with_symbol(c, "N", true)) {
    if (p.ring(h) || p.order(c, h) != 1 || !carbamoyl_atoms(p.m, h, {}).count(c)) continue;
    std::vector<int> rest;
    for (const int b : p.m.neighbors(h))
      if (b != c && p.symbol(b) != "H") rest.push_back(b);
    if (rest.size() != 1 || p.symbol(rest[0]) != "N" || p.ring(rest[0]) || p.order(h, rest[0]) != 1 ||
        !p.free(rest[0]) || p.m.atom(h).charge != 0 || p.m.atom(rest[0]).charge != 0)
      continue;
    const int f = rest[0];
    for (const int k : p.m.neighbors(f))
      if (k != h && p.symbol(k) == "C" && p.order(f, k) == 2) return k;
  }
  return -1;
}

// A chain carbon with at most one carbon neighbour and no ring neighbour: an
// aldehyde of the chain.
bool is_chain_aldehyde_carbon(const Perception& p, int k) {
  if (p.ring(k)) return false;
  int carbons = 0;
  for (const int b : p.m.neighbors(k)) {
    if (p.ring(b)) return false;
    carbons += p.symbol(b) == "C";
  }
  return carbons <= 1;
}

// The carbamoyl carbon of a semicarbazone: left to the imine pass, which names
// the whole as one functional term. Not where two of them sit on chain aldehydes,
// whose multiplied term (butanedial disemicarbazone) is not read back yet.
bool is_semicarbazone_carbon(const Perception& p, int c) {
  const int k = semicarbazone_hydrazone_carbon(p, c);
  if (k < 0) return false;
  if (!is_chain_aldehyde_carbon(p, k)) return true;
  for (const int other : p.m.atom_indices) {
    if (other == c || p.symbol(other) != "C") continue;
    const int j = semicarbazone_hydrazone_carbon(p, other);
    if (j >= 0 && j != k && is_chain_aldehyde_carbon(p, j)) return false;
  }
  return true;
}

void carbonyl_pass(Perception& p) {
  for (const int c : p.m.atom_indices) {
    if (p.symbol(c) != "C") continue;
    if (is_semicarbazone_carbon(p, c)) continue;
    const std::vector<int> o = p.with_symbol(c, "O", true), n = p.with_symbol(c, "N", true),
                           s = p.with_symbol(c, "S", true);
    std::vector<int> x;
    for (const int b : p.m.neighbors(c))
      if (p.free(b) && is_halogen_symbol(p.symbol(b))) x.push_back(b);
    const int od = p.first_terminal_double(o, c), sd = p.first_terminal_double(s, c);
    const int os = p.first_with_order(o, c, 1), xs = p.first_with_order(x, c, 1);
    std::vector<int> ns_list;
    for (const int b : n)
      if (p.order(c, b) == 1) ns_list.push_back(b);
    std::stable_sort(ns_list.begin(), ns_list.end(), [&](int a, int b) {
      return p.has_heavy_neighbour_besides(a, c) && !p.has_heavy_neighbour_besides(b, c);
    });
    // Beside a hydrazinyl nitrogen (N-NH2) an NH2 is the amide's own nitrogen: the
    // hydrazinyl group is the substituent of hydrazinecarboxamide.
    if (ns_list.size() == 2 && !p.has_heavy_neighbour_besides(ns_list[1], c)) {
      bool hydrazinyl = false;
      for (const int b : p.m.neighbors(ns_list[0]))
        hydrazinyl = hydrazinyl || (b != c && p.symbol(b) == "N" && !p.has_heavy_neighbour_besides(b, ns_list[0]));
      if (hydrazinyl) std::swap(ns_list[0], ns_list[1]);
    }
    const int ns = ns_list.empty() ? -1 : ns_list[0];
    const int r = p.ring_atom(c);
    const bool ring_form = r >= 0;
    const int anchor = ring_form ? r : c;
    const auto kind_of = [&](const std::string& k) { return ring_form ? "ring_" + k : k; };
    if (od >= 0) {
      // A carbonyl halide with a nitrogen is a carbamic halide: the halide is the
      // principal group, the nitrogen its amino prefix (methylcarbamic chloride).
      if (os < 0 && ns >= 0 && xs < 0) {
        if (!ring_form && p.ring(ns) && has_alternate_path(p.m, ns, c, {c, od}, &p.cyclic)) {
          p.emit("ketone", true, anchor, {c, od});
          p.consume({od});
          continue;
        }
        std::vector<int> urea;
        if (is_urea_carbonyl(p.m, c, ns_list, p.cyclic, urea)) {
          p.emit("urea", true, c, {c, od, urea[0], urea[1]});
          p.consume({od, urea[0], urea[1]});
        } else {
          // The amide nitrogen is the first acyclic one: a carbonyl between a ring
          // nitrogen and NH2 is the ring's carboxamide (piperidine-1-carboxamide).
          const auto acyclic = std::find_if(ns_list.begin(), ns_list.end(), [&](int b) { return !p.ring(b); });
          if (acyclic != ns_list.end()) {
            p.emit(kind_of("amide"), true, anchor, {c, od, *acyclic});
            p.consume({od, *acyclic});
          }
        }
      } else if (os < 0 && xs >= 0) {
        const std::string& xsym = p.symbol(xs);
        const std::string k = xsym == "F"    ? "acid_fluoride"
                              : xsym == "Cl" ? "acid_chloride"
                              : xsym == "Br" ? "acid_bromide"
                                             : "acid_iodide";
        p.emit(kind_of(k), true, anchor, {c, od, xs});
        p.consume({od, xs});
      } else if (os >= 0) {
        std::vector<int> y;
        for (const int b : p.m.neighbors(os))
          if (b != c) y.push_back(b);
        int peroxide = -1;
        if (y.size() == 1 && p.symbol(y[0]) == "O") {
          peroxide = y[0];
        } else if (y.size() >= 2) {
          for (const int b : y)
            if (p.symbol(b) == "O") {
              peroxide = b;
              break;
            }
        }
        if (peroxide >= 0) {
          if (!ring_form && p.ring(os) && p.ring(peroxide)) {
            p.emit("ketone", true, anchor, {c, od});
            p.consume({od});
          } else {
            const bool acid = p.m.degree(peroxide) == 1 && p.m.atom(peroxide).charge != -1;
            p.emit(kind_of(acid ? "peroxy_acid" : "peroxy_ester"), true, anchor, {c, od, os, peroxide});
            p.consume({od, os, peroxide});
          }
        } else if (!ring_form && p.ring(os) && has_alternate_path(p.m, os, c, {c, od}, &p.cyclic)) {
          p.emit("ketone", true, anchor, {c, od});
          p.consume({od});
        } else {
          std::string k;
          if (p.m.atom(os).charge == -1) k = kind_of("carboxylate");
          else if (p.m.degree(os) == 1) k = kind_of("carboxylic_acid");
          else k = ring_form ? "ring_carboxylate" : "ester";
          p.emit(k, true, anchor, {c, od, os});
          p.consume({od, os});
        }
      }
      continue;
    }
    if (sd < 0) continue;
    std::vector<int> rn, cn, hn;
    for (const int b : p.m.neighbors(c)) {
      if (p.ring(b)) rn.push_back(b);
      if (p.symbol(b) == "C") cn.push_back(b);
      if (b != sd && p.symbol(b) != "H") hn.push_back(b);
    }
    if (ns < 0 || p.ring(ns)) {
      if (!p.ring(c) && rn.size() == 1 && hn == rn) {
        if (p.order(c, rn[0]) == 1) {
          p.emit("ring_thioaldehyde", true, rn[0], {c, sd});
          p.consume({sd});
        }
      } else if (p.ring(c) || hn.size() >= 2 || !p.has_hydrogen(c)) {
        // A thiocarbonyl in a ring, or between carbons and ring nitrogens, is the
        // thione suffix (pyridine-2(1H)-thione, 1-(piperidin-1-yl)ethane-1-thione),
        // as its oxygen analogue is a ketone.
        const auto carbon_or_ring_nitrogen = [&](int b) { return p.symbol(b) == "C" || (p.symbol(b) == "N" && p.ring(b)); };
        if (p.ring(c) || (hn.size() >= 2 && std::all_of(hn.begin(), hn.end(), carbon_or_ring_nitrogen))) {
          p.emit("thione", true, c, {sd});
          p.consume({sd});
        }
      } else if (std::all_of(hn.begin(), hn.end(), [&](int b) { return p.symbol(b) == "C"; })) {
        p.emit("thioaldehyde", true, c, {c, sd});
        p.consume({sd});
      }
    } else {
      // Two amino nitrogens on the thiocarbonyl carbon: thiourea, as urea is read
      // on the carbonyl carbon, so that the one-carbon parent takes its own name.
      std::vector<int> thiourea;
      if (is_urea_carbonyl(p.m, c, ns_list, p.cyclic, thiourea)) {
        p.emit("thiourea", true, c, {c, sd, thiourea[0], thiourea[1]});
        p.consume({sd, thiourea[0], thiourea[1]});
        continue;
      }
      const bool ring_amide = !p.ring(c) && rn.size() == 1 && cn.size() == 1 && p.order(c, rn[0]) == 1;
      p.emit(ring_amide ? "ring_thioamide" : "thioamide", true, ring_amide ? rn[0] : c, {c, sd, ns});
      p.consume({sd, ns});
    }
  }
}

void imine_pass(Perception& p) {
  for (const int n : p.m.atom_indices) {
    if (p.symbol(n) != "N" || !p.free(n) || p.ring(n)) continue;
    const int k = p.first_with_order(p.with_symbol(n, "C", false), n, 2);
    if (k < 0) continue;
    const std::string t = p.m.atom(n).charge > 0 ? "iminium" : "imine";
    const std::vector<int> nn = p.with_symbol(n, "N", false);
    if (nn.empty()) {
      p.emit(t, true, k, {n});
      p.consume({n});
      continue;
    }
    const int mm = nn[0];
    if (p.order(n, mm) != 1 || is_nitro_nitrogen(p.m, mm)) {
      p.emit(t, true, k, {n});
      p.consume({n});
      continue;
    }
    const std::set<int> a = amidino_carbon_group(p.m, mm, {n});
    // The N' carbamoyl of a semicarbazone, left free by the carbonyl pass.
    std::set<int> carbamoyl;
    std::string term = a.empty() ? "hydrazone" : "amidinohydrazone";
    if (a.empty() && p.m.atom(mm).charge == 0) {
      carbamoyl = carbamoyl_atoms(p.m, mm, {n});
      const bool alone = std::count_if(p.m.neighbors(mm).begin(), p.m.neighbors(mm).end(), [&](int b) {
                           return b != n && p.symbol(b) != "H";
                         }) == 1;
      if (!alone || !std::all_of(carbamoyl.begin(), carbamoyl.end(), [&](int b) { return p.free(b); })) carbamoyl.clear();
      for (const int b : carbamoyl)
        if (p.symbol(b) == "O" || p.symbol(b) == "S") term = p.symbol(b) == "O" ? "semicarbazone" : "thiosemicarbazone";
    }
    if (has_multiple_bond_outside(p.m, mm, {n}) && a.empty() && carbamoyl.empty()) continue;
    if (p.ring(mm)) {
      p.emit(t, true, k, {n});
      p.consume({n});
      continue;
    }
    std::vector<int> rk, ck;
    for (const int b : p.m.neighbors(k)) {
      if (p.ring(b)) rk.push_back(b);
      if (p.symbol(b) == "C") ck.push_back(b);
    }
    std::set<int> h{n, mm};
    h.insert(a.begin(), a.end());
    h.insert(carbamoyl.begin(), carbamoyl.end());
    std::string kind;
    int anchor = k;
    std::set<int> atoms = h;
    if (!p.ring(k) && rk.size() == 1 && ck.size() == 1 && p.order(k, rk[0]) == 1) {
      kind = "ring_aldehyde_" + term;
      anchor = rk[0];
      atoms.insert(k);
    } else if (ck.size() >= 2 || p.ring(k)) {
      // A ketone's amidinohydrazone is its hydrazone with the amidino group cited.
      kind = carbamoyl.empty() ? "hydrazone" : term;
    } else {
      kind = "aldehyde_" + term;
    }
    p.emit(kind, true, anchor, std::move(atoms));
    p.consume(h);
  }
}

void hydrazine_pass(Perception& p) {
  for (const int n : p.m.atom_indices) {
    if (p.symbol(n) != "N" || !p.free(n) || p.ring(n)) continue;
    const std::vector<int> cn = p.with_symbol(n, "C", false), nn = p.with_symbol(n, "N", false);
    if (cn.empty() || nn.empty()) continue;
    const int c = cn[0], mm = nn[0];
    if (p.order(n, c) != 1 || p.order(n, mm) != 1 || has_multiple_bond_outside(p.m, mm, {n})) continue;
    if (p.ring(mm)) {
      p.emit("amine", true, c, {n});
      p.consume({n});
      continue;
    }
    GroupMatch g("hydrazine", false, c, {n, mm});
    g.pattern = "prefix";
    g.family = "nitrogen_chain";
    g.notes = {"Matched C-N-N hydrazine fragment at atom " + std::to_string(c) + "; render as prefix."};
    p.out.push_back(std::move(g));
    p.consume({n, mm});
  }
}

void terminal_chalcogen_pass(Perception& p) {
  for (const int a : p.m.atom_indices) {
    if (!p.free(a)) continue;
    const Molecule::Atom& at = p.m.atom(a);
    if (at.symbol == "O" && p.m.degree(a) == 1) {
      const int c = p.m.neighbors(a)[0];
      if (p.symbol(c) == "C") {
        if (p.order(a, c) == 2) {
          if (p.ring(c)) {
            p.emit("ketone", true, c, {a});
          } else if (p.m.degree(c) < 3 && p.has_hydrogen(c)) {
            const int r = p.ring_atom(c);
            p.emit(r >= 0 ? "ring_aldehyde" : "aldehyde", true, r >= 0 ? r : c, {c, a});
          } else {
            p.emit("ketone", true, c, {a});
          }
        } else if (p.order(a, c) == 1) {
          p.emit(at.charge < 0 ? "olate" : "alcohol", true, c, {a});
        }
      }
      p.consume({a});
    } else if (at.symbol == "S" && p.m.degree(a) == 1 && !p.ring(a)) {
      const int b = p.m.neighbors(a)[0];
      // A sulfonium group ([SH2+]-) is no thiol: it is cited as sulfaniumyl.
      if (p.order(a, b) != 1 || p.symbol(b) == "H" || at.charge > 0) continue;
      p.emit(at.charge < 0 ? "thiolate" : "thiol", true, b, {a});
      p.consume({a});
    }
  }
}

void amine_pass(Perception& p) {
  for (const int n : p.m.atom_indices) {
    if (p.symbol(n) != "N" || !p.free(n) || p.ring(n) || p.m.neighbors(n).empty()) continue;
    // A nitrogen of an azine (C=N-N=C), which the hydrazone pass leaves free, is no
    // amine: an amine suffix on its carbon would lose the double bond. It is named
    // as the imino or ylidene-amino prefix it is.
    if (std::any_of(p.m.neighbors(n).begin(), p.m.neighbors(n).end(), [&](int b) { return p.order(n, b) >= 2; }))
      continue;
    const int charge = p.m.atom(n).charge;
    const std::string kind = charge > 0 ? "aminium" : charge < 0 ? "aminide" : "amine";
    for (const int b : p.m.neighbors(n)) p.emit(kind, true, b, {n});
    p.consume({n});
  }
}

void ether_pass(Perception& p, const std::string& symbol, const std::string& kind) {
  for (const int o : p.m.atom_indices) {
    if (p.symbol(o) != symbol || !p.free(o) || p.ring(o) || p.m.degree(o) != 2) continue;
    for (const int b : p.m.neighbors(o)) p.emit(kind, false, b, {o});
    p.consume({o});
  }
}

void halogen_pass(Perception& p) {
  static const std::map<std::string, std::string> kinds = {
      {"F", "fluoro"}, {"Cl", "chloro"}, {"Br", "bromo"}, {"I", "iodo"}};
  for (const int x : p.m.atom_indices) {
    const auto it = kinds.find(p.symbol(x));
    if (it == kinds.end() || !p.free(x) || p.ring(x) || p.m.degree(x) != 1) continue;
    p.emit(it->second, false, p.m.neighbors(x)[0], {x});
    p.consume({x});
  }
}

}  // namespace

std::set<int> group_atoms_with_anchor(const GroupMatch& match) {
  std::set<int> atoms = match.atoms;
  atoms.insert(match.anchor_atom);
  return atoms;
}

std::vector<GroupMatch> find_characteristic_groups(const Molecule& m) {
  Perception p{m, m.cyclic_atoms(), {}, {}};
  nitro_pass(p);
  hydrazide_pass(p);
  nitrogen_chain_pass(p);
  imino_prefix_pass(p);
  azido_pass(p);
  anhydride_pass(p);
  sulfur_pass(p);
  cumulated_pass(p);
  nitrile_pass(p);
  carbonyl_pass(p);
  imine_pass(p);
  hydrazine_pass(p);
  terminal_chalcogen_pass(p);
  amine_pass(p);
  ether_pass(p, "O", "ether");
  ether_pass(p, "S", "thioether");
  halogen_pass(p);
  return std::move(p.out);
}

void demote_zwitterion_cations(const Molecule& m, std::vector<GroupMatch>& groups) {
  static const std::set<std::string> cationic = {"aminium", "iminium", "diazonio"};
  static const std::set<std::string> anionic = {"olate", "thiolate", "carboxylate", "ring_carboxylate", "sulfonate"};
  std::set<int> anchors;
  bool any_cation = false;
  for (const GroupMatch& g : groups) {
    if (anionic.count(g.kind)) anchors.insert(g.anchor_atom);
    any_cation = any_cation || cationic.count(g.kind) > 0;
  }
  if (!any_cation || anchors.empty()) return;
  for (GroupMatch& g : groups) {
    if (!cationic.count(g.kind) || !g.principal_candidate) continue;
    std::set<int> visited;
    std::vector<int> stack{g.anchor_atom};
    while (!stack.empty()) {
      const int a = stack.back();
      stack.pop_back();
      if (!visited.insert(a).second) continue;
      if (anchors.count(a)) {
        g.principal_candidate = false;
        break;
      }
      for (const int b : m.neighbors(a))
        if (!visited.count(b)) stack.push_back(b);
    }
  }
}

void demote_groups_below_ring_cations(const Molecule& m, std::vector<GroupMatch>& groups) {
  static const std::set<std::string> onium = {"N", "O", "S", "Se", "Te", "P", "As", "Sb", "Bi"};
  static const std::set<std::string> senior = {"aminium", "iminium", "diazonio"};
  const std::set<int> cyclic = m.cyclic_atoms();
  for (const int a : m.atom_indices) {
    const Molecule::Atom& at = m.atom(a);
    if (at.charge != 1 || !onium.count(at.symbol) || !cyclic.count(a)) continue;
    // A zwitterion is not a cation.
    const std::set<int> component = collect_reachable_atoms(m, a, {});
    if (holds_unpaired_anion(m, component)) continue;
    // Groups on the cation's own ring system stay suffixes of that parent.
    std::set<int> ring_system{a};
    std::vector<int> stack{a};
    while (!stack.empty()) {
      const int x = stack.back();
      stack.pop_back();
      for (const int n : m.neighbors(x))
        if (cyclic.count(n) && ring_system.insert(n).second) stack.push_back(n);
    }
    for (GroupMatch& g : groups)
      if (g.principal_candidate && !senior.count(g.kind) && component.count(g.anchor_atom) &&
          !ring_system.count(g.anchor_atom))
        g.principal_candidate = false;
  }
}

std::vector<GroupMatch> perceive_characteristic_groups(const Molecule& m) {
  return m.derived<std::vector<GroupMatch>>("characteristic groups", [&] {
    std::vector<GroupMatch> groups = find_characteristic_groups(m);
    demote_zwitterion_cations(m, groups);
    demote_groups_below_ring_cations(m, groups);
    return groups;
  });
}

std::vector<GroupMatch> component_group_candidates(const Molecule& m, const std::set<int>& atoms) {
  std::vector<GroupMatch> out;
  for (GroupMatch& g : perceive_characteristic_groups(m))
    if (atoms.count(g.anchor_atom)) out.push_back(std::move(g));
  return out;
}

std::string principal_group_key(const std::vector<GroupMatch>& groups) {
  std::vector<std::string> keys;
  for (const GroupMatch& g : groups)
    if (g.principal_candidate) keys.push_back(g.kind);
  if (keys.empty()) return "";
  return namer_rules().functional_groups.most_senior(keys).key;
}

void split_groups_by_key(const std::vector<GroupMatch>& groups, const std::string& key,
                         std::vector<int>& principal_attachments, std::vector<GroupMatch>& others) {
  principal_attachments.clear();
  others.clear();
  for (const GroupMatch& g : groups) {
    if (!key.empty() && g.kind == key) {
      principal_attachments.push_back(g.anchor_atom);
    } else {
      others.push_back(g);
    }
  }
}

void split_groups_on_parent(const std::vector<GroupMatch>& groups, const std::set<int>& parent_atoms,
                            std::vector<GroupMatch>& on_parent, std::string& principal_key,
                            std::vector<int>& principal_attachments, std::vector<GroupMatch>& others) {
  on_parent.clear();
  for (const GroupMatch& g : groups)
    if (parent_atoms.count(g.anchor_atom)) on_parent.push_back(g);
  principal_key = principal_group_key(on_parent);
  split_groups_by_key(on_parent, principal_key, principal_attachments, others);
}

std::set<std::string> parse_disabled_features(const std::string& value) {
  std::set<std::string> out;
  std::string item;
  const auto finish = [&] {
    const size_t b = item.find_first_not_of(" \t"), e = item.find_last_not_of(" \t");
    if (b != std::string::npos) out.insert(item.substr(b, e - b + 1));
    item.clear();
  };
  for (const char c : value) {
    if (c == ',' || c == ';') {
      finish();
    } else {
      item.push_back(c);
    }
  }
  finish();
  return out;
}

namespace {

struct SwitchedOff {
  std::mutex mutex;
  std::set<std::string> features;
  std::atomic<int> scopes{0};
};
SwitchedOff& switched_off() {
  static SwitchedOff s;
  return s;
}

}  // namespace

bool oc_feature_disabled(const std::string& feature) {
  SwitchedOff& s = switched_off();
  if (s.scopes.load(std::memory_order_acquire) == 0) return false;
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.features.count(feature) > 0;
}

FeaturesSwitchedOff::FeaturesSwitchedOff(const std::string& list) {
  SwitchedOff& s = switched_off();
  std::lock_guard<std::mutex> lock(s.mutex);
  previous_ = s.features;
  for (const std::string& f : parse_disabled_features(list)) s.features.insert(f);
  s.scopes.fetch_add(1, std::memory_order_release);
}

FeaturesSwitchedOff::~FeaturesSwitchedOff() {
  SwitchedOff& s = switched_off();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.features = std::move(previous_);
  s.scopes.fetch_sub(1, std::memory_order_release);
}

}  // namespace quorvane::naming::oc
