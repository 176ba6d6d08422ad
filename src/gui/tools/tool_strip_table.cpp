/*
 * Constant rows behind the bond, ring and readout buttons of the strip. The drawing code walks
 * them in the order written here, shows a row if its bit is set in the toolbar setting, and on a
 * click copies the row's values into the editor state.
 */
#include "gui/tools/tool_strip.h"

#include "core/graph_records.h"
#include "workspace/state/editor_states.h"

namespace quorvane {

// Fields are positional: id, icon, bit, order, stereo, type, tooltip. The id is not the index (7
// stands before 5), so search by id. A row with a type other than 0 is applied by type alone, so
// the order 0 of the hydrogen bond is not used on an existing bond.
const std::array<BondStyleTile, 13> kBondStyleTiles = {{
    {0, "b1", 13, 1, BS_NONE, 0, "Single bond"},
    {1, "b2", 14, 2, BS_NONE, 0, "Double bond"},
    {2, "b3", 15, 3, BS_NONE, 0, "Triple bond"},
    {3, "bw", 16, 1, BS_WEDGE, 0, "Solid wedge (up)"},
    {4, "bh", 17, 1, BS_HASH, 0, "Hashed wedge (down)"},
    {7, "bb", 18, 1, BS_BOLD, 0, "Bold bond (thick single, joins wedges \xE2\x80\x94 raised bridges)"},
    {5, "bv", 19, 1, BS_WAVY, 0, "Wavy bond (unknown stereo)"},
    {6, "bd", 20, 1, BS_DOTTED, 0, "Dotted bond (partial / coordination)"},
    {8, "bx", 29, 2, BS_CROSSED, 0,
     "Crossed double bond (E/Z deliberately unspecified)\nClears any stored cis/trans stamp"},
    {9, "bo", 30, 1, BS_HOLLOW_WEDGE, 0, "Hollow wedge (outline) - display only, makes no stereo claim"},
    {10, "bv2", 31, 1, BS_NONE, BT_DATIVE,
     "Dative / coordinate bond - arrowhead at the acceptor\nClick again on the same bond to reverse "
     "the direction"},
    {11, "bhb", 32, 0, BS_NONE, BT_HYDROGEN,
     "Hydrogen bond - a CONTACT, not a connection\nInvisible to formula, MW, valence, SMILES and 3D"},
    {12, "bm", 37, 1, BS_MIXED1, 0,
     "Mixed bond - solid + dashed, the \"1.5\" of a delocalized\nsystem (allyl cation, carboxylate). "
     "Drawing only: the\nchemistry counts it as single or double - click the bond\nagain to swap"},
}};

// If the array size were raised without a new row, the extra entry would be all zeros and be shown
// under bit 0, the E/Z switch's bit.
const std::array<RingTile, 7> kRingTiles = {{
    {3, false, "Cyclopropane", 21},
    {4, false, "Cyclobutane", 22},
    {5, false, "Cyclopentane", 23},
    {6, false, "Cyclohexane", 24},
    {7, false, "Cycloheptane", 25},
    {8, false, "Cyclooctane", 26},
    {6, true, "Benzene / phenyl", 27},
}};

// The order must match the switches array in readout_switches. Each tooltip needs its single %s,
// and a literal percent sign would have to be doubled.
const std::array<ReadoutSwitchRow, 5> kReadoutSwitchRows = {{
    {0, "tg_ez", "E/Z", 15, true, "(E)/(Z) labels on stereogenic double bonds: %s"},
    {1, "tg_rs", "R/S", 15, true, "(R)/(S) labels on flagged stereocentres: %s"},
    {39, "tg_chpka", "pKa", 14, false,
     "C-H acidity: %s\nWrites the pKa (DMSO) beside every acidic C-H, from Tavel's table\nof Quimsley's "
     "data (exact, or \xE2\x89\x88 for the nearest analogue).\nHover a label to see its reference and "
     "citation."},
    {2, "tg_fix", nullptr, 0, false,
     "Fixed bonds: %s\nDragging a bond clamps it to the standard length\nand snaps the angle to 15-degree "
     "steps"},
    {38, "tg_align", nullptr, 0, false,
     "Auto-align: %s\nMoving a whole molecule or object snaps it into line\nwith the others (edges, "
     "centres, equal spacing) and shows guides.\nHold Alt to move freely. Part of a molecule never snaps."},
}};

}  // namespace quorvane
