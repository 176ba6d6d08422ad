// Small structures with hand-set 2D coordinates (one bond is about 1 unit,
// y grows downwards) for depiction tests, the gallery and benchmarks. There is
// no SMILES reader at this level, so the fixtures are built atom by atom.
#pragma once

#include <cstdint>
#include <span>

#include "core/graph.h"

namespace quorvane::testing {

struct FixtureAtom {
  const char* symbol;
  float x, y;
  int charge;
  int radical;
};

struct FixtureBond {
  int a, b;
  int order;
  int stereo;  // 0 plain, 1 wedge, 2 hash (narrow end at a)
};

// Builds a graph from tables; bond types follow the orders.
MoleculeGraph build_structure(std::span<const FixtureAtom> atoms, std::span<const FixtureBond> bonds);

// Adds an atom by symbol ("*" or "" for a dummy) at (x, y); returns its id. A
// radical atom gets an explicit hydrogen count of 0.
int32_t add_fixture_atom(MoleculeGraph& g, const char* symbol, float x, float y, int charge = 0,
                         int radical = 0);

MoleculeGraph benzene_fixture(bool aromatic_flags);
MoleculeGraph caffeine_fixture();
MoleculeGraph steroid_fixture();  // testosterone, with wedged and hashed bonds
MoleculeGraph salt_fixture();     // sodium acetate, drawn as two ions
MoleculeGraph radical_fixture();  // a nitroxide radical (TEMPO)
// Ferrocene-like sandwich: two five-rings with every ring atom bonded to the
// iron, which the coordination perception turns into two hapto groups.
MoleculeGraph sandwich_fixture();
MoleculeGraph polymer_fixture();  // -[CH2-CH2]n- between two methyl ends

// About `atoms` atoms: a chain of para-linked benzene rings carrying OH, NH2 and
// Cl substituents in turn; each substituent is its bond's second atom, or its
// first with substituent_first.
MoleculeGraph ring_chain_fixture(int atoms, bool substituent_first = false);

}  // namespace quorvane::testing
