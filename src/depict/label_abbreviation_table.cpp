/*
 * Holds the fixed abbreviation list that label parsing matches against. Order matters: TMTr stands
 * before TMT, which would otherwise match first and leave the r behind as a separate token.
 */
#include <array>

#include "depict/label_tokens.h"

namespace quorvane {

namespace {

// Searched in this order; the first that matches wins.
constexpr std::array<std::string_view, 82> kAbbreviations = {
    "TBDPS", "TEMPO", "ivDde", "Alloc", "TIPS",  "Fmoc", "Troc", "Teoc", "Phth", "Bpin", "Bcat",
    "Dipp",  "MMTr",  "DMTr",  "TMTr",  "cPent", "TBS",  "TES",  "TMS",  "Cbz",  "Boc",  "PMB",
    "PMP",   "MOM",   "MEM",   "BOM",   "SEM",   "EOM",  "MTM",  "THP",  "Piv",  "MMT",  "DMT",
    "TMT",   "Mmt",   "Mtt",   "Trt",   "Xan",   "Pbf",  "Pmc",  "Mtr",  "Acm",  "Dde",  "Dmb",
    "Hmb",   "Bzl",   "Moz",   "Tfa",   "Lev",   "Dns",  "Dnp",  "Nap",  "TDS",  "Pfp",  "Tol",
    "Mes",   "tBu",   "iPr",   "nBu",   "nPr",   "cBu",  "cPr",  "Ac",   "Bn",   "Bz",   "Bu",
    "Ms",    "Ts",    "Tf",    "Tr",    "Ph",    "Et",   "Me",   "Cy",   "EE",   "Bs",   "Ns",
    "Fm",    "Su",    "Bt",    "Ad",    "Cp",
};

}  // namespace

// The span views a constant array with static storage, so callers may keep it, and the views in
// it, for the whole run.
std::span<const std::string_view> label_abbreviations() { return kAbbreviations; }

}  // namespace quorvane
