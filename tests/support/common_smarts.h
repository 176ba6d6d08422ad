// Everyday substructure queries (functional groups, ring classes, recursive and
// logical forms) shared by the SMARTS fuzz test and the matching benchmark.
#pragma once

namespace quorvane::test {

inline constexpr const char* kCommonSmarts[] = {
    "[CX3]=[OX1]",                        // carbonyl
    "[CX3](=O)[OX2H1]",                   // carboxylic acid
    "[CX3](=O)[OX1H0-,OX2H1]",            // acid or carboxylate
    "[#6][CX3](=O)[OX2H0][#6]",           // ester
    "[NX3][CX3](=[OX1])[#6]",             // amide
    "[CX3H1](=O)[#6]",                    // aldehyde
    "[#6][CX3](=O)[#6]",                  // ketone
    "[OX2H][CX4]",                        // alcohol
    "[OX2H]c",                            // phenol
    "[OD2]([#6])[#6]",                    // ether
    "[NX3;H2,H1;!$(NC=O)]",               // primary or secondary amine
    "[NX3;H0;!$(NC=O);!$(N=*)]([#6])([#6])[#6]",
    "[NX1]#[CX2]",                        // nitrile
    "[$([NX3](=O)=O),$([NX3+](=O)[O-])][!#8]",  // nitro
    "[SX4](=O)(=O)",                      // sulfonyl
    "[SX3](=O)",                          // sulfinyl
    "[#16X2H]",                           // thiol
    "[F,Cl,Br,I]",                        // halogen
    "[CX4][F,Cl,Br,I]",                   // alkyl halide
    "c1ccccc1",                           // benzene ring
    "a1aaaaa1",                           // six-membered aromatic ring
    "[nX2]1ccccc1",                       // pyridine
    "c1cc[nH]c1",                         // pyrrole
    "[r5]",                               // five-ring atom
    "[R2]",                               // fusion atom
    "[r{3-4}]",                           // small ring
    "[!R;CX4]",                           // chain sp3 carbon
    "C=C",                                // alkene
    "C#C",                                // alkyne
    "[CX3]=[CX3][CX3]=[OX1]",             // enone
    "[#6]@[#7]",                          // ring C-N bond
    "[#6]!@[#8]",                         // chain C-O bond
    "[$(C(=O)O),$(C(=O)N)]",              // acyl (recursive)
    "[C;!$(C=O);!$(C-[!#6])]",            // plain carbon
    "[N;!H0;$(N-C=O)]",                   // amide N-H
    "[#7,#8;!H0]",                        // hydrogen-bond donor
    "[#7,#8;H0;!$([N+])]",                // acceptor-like
    "[a;!c]",                             // aromatic heteroatom
    "*~*~*~*",                            // any four-atom path
    "[D3,D4;R]",                          // branched ring atom
    "[+,-]",                              // charged atom
    "[v4;#6]",                            // tetravalent carbon
    "[CH3][CH2]",                         // ethyl
    "O=C-[CH2]-C=O",                      // 1,3-dicarbonyl CH2
};

}  // namespace quorvane::test
