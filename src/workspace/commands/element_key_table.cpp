// The letter keys' lists, in cycling order.
#include <array>
#include <cstddef>

#include "workspace/commands/bond_styles.h"

namespace quorvane {

namespace {

using E = ElementKeyEntry;
// Each of these helpers fills one kind of entry, an element symbol, a group number or a query
// code, and leaves the other two empty. Entries that need the flag or an isotope mass are written
// out in braces instead.
constexpr E el(const char* s) { return {s, 0, false, nullptr, 0, nullptr}; }
constexpr E group(uint8_t g, const char* text) { return {nullptr, g, false, text, 0, nullptr}; }
constexpr E query(const char* q, const char* text) { return {nullptr, 0, false, text, 0, q}; }

constexpr E kA[] = {el("Al"), el("Ag"), el("Au"), el("As"), el("Ar"), el("At"), el("Ac"), el("Am"),
                    group(3, "phenyl (the conventional aryl key)")};
constexpr E kB[] = {el("B"), el("Br"), el("Ba"), el("Be"), el("Bi"), el("Bk"), el("Bh")};
// C comes twice: the second entry has the same symbol and differs by its flag and text.
constexpr E kC[] = {el("C"),  {"C", 0, true, "explicit carbon label", 0, nullptr},
                    el("Cl"), el("Ca"), el("Cu"), el("Cr"), el("Co"), el("Cd"), el("Ce"), el("Cs"), el("Cf"),
                    el("Cm"), el("Cn")};
// Deuterium is stored as H with mass 2, and tritium under T as H with mass 3.
constexpr E kD[] = {{"H", 0, false, "deuterium", 2, nullptr}, el("Dy"), el("Db"), el("Ds")};
constexpr E kE[] = {el("Er"), el("Eu"), el("Es"), group(12, "ethyl (the conventional E key)")};
constexpr E kF[] = {el("F"), el("Fe"), el("Fr"), el("Fm"), el("Fl")};
constexpr E kG[] = {el("Ga"), el("Ge"), el("Gd")};
constexpr E kH[] = {el("H"), el("He"), el("Hg"), el("Hf"), el("Ho"), el("Hs")};
constexpr E kI[] = {el("I"), el("In"), el("Ir")};
constexpr E kK[] = {el("K"), el("Kr"), group(11, "tert-butyl (the conventional K key)")};
// A symbol may stand in more than one list: Cl is reached here and under C, Br under B and R.
constexpr E kL[] = {el("Cl"), el("Li"), el("La"), el("Lu"), el("Lr"), el("Lv")};
constexpr E kM[] = {el("Mg"), el("Mn"), el("Mo"), el("Mt"), el("Md"), el("Mc"),
                    group(1, "methyl (the conventional M key)")};
constexpr E kN[] = {el("N"), el("Na"), el("Ni"), el("Ne"), el("Nb"), el("Nd"), el("Np"), el("No"), el("Nh")};
constexpr E kO[] = {el("O"), el("Os"), el("Og")};
constexpr E kP[] = {el("P"), el("Pd"), el("Pt"), el("Pb"), el("Pr"), el("Po"), el("Pa"), el("Pm"), el("Pu")};
constexpr E kQ[] = {query("A", "A: any atom except H"), query("Q", "Q: any heteroatom"),
                    query("X", "X: any halogen"), query("M", "M: any metal")};
constexpr E kR[] = {el("Br"), el("Rb"), el("Ru"), el("Rh"), el("Re"), el("Rn"), el("Ra"), el("Rf"), el("Rg"),
                    query("R", "R-group site (type R1, R2 ... to number it)")};
constexpr E kS[] = {el("S"), el("Si"), el("Sb"), el("Se"), el("Sn"), el("Sr"), el("Sc"), el("Sm"), el("Sg")};
constexpr E kT[] = {{"H", 0, false, "tritium", 3, nullptr}, el("Ti"), el("Ta"), el("Tc"), el("Te"), el("Tb"),
                    el("Tm"), el("Tl"), el("Th"), el("Ts")};
constexpr E kU[] = {el("U")};
constexpr E kV[] = {el("V")};
constexpr E kW[] = {el("W")};
constexpr E kY[] = {el("Y"), el("Yb")};
constexpr E kZ[] = {el("Zn"), el("Zr")};

// Taking the array by reference lets the compiler supply N, so adding or removing an entry needs
// no count changed by hand.
template <std::size_t N>
constexpr ElementKeyList list(const E (&entries)[N]) {
  return {entries, int(N)};
}
constexpr ElementKeyList kNone{nullptr, 0};

// A list's position is its letter's distance from A, so the order and the 26 slots must stay; J
// (9) and X (23) hold the empty list.
constexpr std::array<ElementKeyList, 26> kLists = {
    list(kA), list(kB), list(kC), list(kD), list(kE), list(kF), list(kG), list(kH), list(kI),
    kNone,    list(kK), list(kL), list(kM), list(kN), list(kO), list(kP), list(kQ), list(kR),
    list(kS), list(kT), list(kU), list(kV), list(kW), kNone,    list(kY), list(kZ),
};

}  // namespace

ElementKeyList element_key_list(char letter) {
  // Only capitals are accepted; a lower-case letter or a digit gets the empty list, with a null
  // pointer and count 0. The check also keeps the index within 0 to 25: 'C' gives 2.
  if (letter < 'A' || letter > 'Z') return kNone;
  return kLists[size_t(letter - 'A')];
}

}  // namespace quorvane
