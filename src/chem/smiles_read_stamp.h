// What a SMILES read leaves for the canonical writer. The reader renumbers each
// structure into canonical order; where that order follows from the structure
// alone it stamps the graph, and the writer then takes its atom ids as ranks
// instead of ranking it again. The aromaticity the read perceived, and its
// rings, are kept per thread for the graph it returned (the last SMILES read),
// so that writing that very graph does not perceive it once more.
#pragma once

#include <cstdint>
#include <vector>

#include "core/graph.h"

namespace quorvane {

// Whether the graph has dense slots, at least one atom and no stereo beyond atom
// parities (no stereo elements or groups, no bond marks): the graphs the SMILES
// reader may stamp. There the writer's copy keeps the graph's ids, the writer
// ranks it as a whole (no direction marks to assign afresh), and the parities it
// drops are those the ranking's copy dropped.
bool smiles_stamp_shape(const MoleculeGraph& graph);

// canonical_renumber for the SMILES reader, which keeps what it perceived as the
// last SMILES read. The result is stamped when it has the stamp shape and its
// ranks followed from its structure alone (the graph agreed with the ranking's
// copy, and the search was exact). Where each of its parts holds one run of ids
// the stamp says that ranking it again, as a whole or part by part, gives its
// own atom order back (known_smiles_order); where parts interleave (the ranking
// orders atoms by refined class first: a salt whose ions share elements) it
// says that the atoms of each part still come in that part's own canonical
// order, which is all the SMILES writer reads of a ranking. sssr holds the
// graph's rings in any order (sssr_in_any_order), or nothing.
MoleculeGraph renumber_smiles_read(const MoleculeGraph& graph,
                                   const std::vector<std::vector<int32_t>>& sssr);

// When the graph carries the stamp of the last SMILES read on this thread and
// that read kept its perception (Kekule input whose rings it knew): sets on
// `copy`, a structure copy of the graph, the fields that perceiving aromaticity
// on it would set, and returns true. The caller has found that the stamp still
// holds (known_smiles_part_order).
bool take_stamped_read_perception(const MoleculeGraph& graph, MoleculeGraph& copy);
// The same when the last SMILES read on this thread was not stamped and `graph`
// is its result unchanged (canonical_order_key): sets on `copy` the fields its
// perception set where that read kept them and returns whether it did; *rings
// receives that read's rings by the graph's ids (the SSSR as a set), or nullptr.
bool take_unstamped_read_perception(const MoleculeGraph& graph, MoleculeGraph& copy,
                                    const std::vector<std::vector<int32_t>>** rings);

// Whether the graph carries the stamp of a read whose parts each hold one run of
// ids, and has not changed since. The stamp is not known_canonical's: the
// component order of a document is not claimed. Only tests ask (the writer
// needs no more than known_smiles_part_order).
bool known_smiles_order(const MoleculeGraph& graph);
// Whether the graph carries either SMILES stamp and has not changed since: the
// atoms of each part come in that part's canonical order.
bool known_smiles_part_order(const MoleculeGraph& graph);

}  // namespace quorvane
