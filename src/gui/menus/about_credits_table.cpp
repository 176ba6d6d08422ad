#include "gui/menus/about_window.h"

namespace {

// What the program links and reads, in the order the window lists them. The
// licence texts are the copyright files that the Debian packages install.
struct Row {
  const char *group, *name, *version, *used_for, *licence, *holder, *source, *file, *note;
};
constexpr Row kCredits[] = {
    {"Libraries", "Dear ImGui", "1.86", "The user interface.", "MIT License",
     "Copyright (c) 2014-2021 Omar Cornut", "https://github.com/ocornut/imgui",
     "/usr/share/doc/libimgui-dev/copyright", ""},
    {"Libraries", "CoordGen (coordgenlibs)", "3.0.1", "Two-dimensional coordinates.",
     "BSD 3-Clause License", "Copyright (c) 2017 Schr\xC3\xB6" "dinger, Inc.",
     "https://github.com/schrodinger/coordgenlibs", "/usr/share/doc/libcoordgen-dev/copyright", ""},
    {"Libraries", "stb (stb_image, stb_image_write, stb_truetype)", "",
     "Image reading and writing, font rasterisation.",
     "MIT License (dual-licensed MIT / public domain; used under MIT)",
     "Copyright (c) 2014-2022 Sean Barrett", "https://github.com/nothings/stb",
     "/usr/share/doc/libstb-dev/copyright", ""},
    {"Libraries", "SDL2", "2.26", "Window, input and OpenGL context of the editor.", "zlib License",
     "Copyright (C) 1997-2022 Sam Lantinga", "https://www.libsdl.org",
     "/usr/share/doc/libsdl2-dev/copyright", ""},
    {"Libraries", "gemmi", "0.5.7", "Reading CIF crystal structures, space groups and symmetry operations.",
     "Mozilla Public License 2.0 (MPL-2.0)", "Copyright (c) 2017-2022 Global Phasing Ltd.",
     "https://github.com/project-gemmi/gemmi", "/usr/share/doc/gemmi-dev/copyright", ""},
    {"Libraries", "PEGTL", "3.2.7", "The CIF syntax parser inside gemmi.", "MIT License",
     "Copyright (c) 2007-2018 Dr. Colin Hirsch and Daniel Frey", "https://github.com/taocpp/PEGTL",
     "/usr/share/doc/tao-pegtl-dev/copyright", ""},
    {"Typefaces", "Carlito", "", "Interface and label face (in place of the Aptos family).",
     "SIL Open Font License 1.1", "Copyright (c) 2010-2013 by tyPoland Lukasz Dziedzic",
     "https://packages.debian.org/fonts-crosextra-carlito",
     "/usr/share/doc/fonts-crosextra-carlito/copyright", "Used from the system's font folders."},
    {"Typefaces", "Liberation Sans, Serif and Mono", "",
     "Label and drawing faces (in place of Arial and the serif and mono cuts).",
     "SIL Open Font License 1.1", "Copyright (c) 2012 Red Hat, Inc.",
     "https://github.com/liberationfonts/liberation-fonts", "/usr/share/doc/fonts-liberation2/copyright",
     "Used from the system's font folders."},
    {"Typefaces", "DejaVu Sans", "", "Interface face (in place of Segoe UI and Verdana).",
     "Bitstream Vera Fonts License (DejaVu changes in the public domain)",
     "Copyright (c) 2003 by Bitstream, Inc.", "https://dejavu-fonts.github.io",
     "/usr/share/doc/fonts-dejavu-core/copyright", "Used from the system's font folders."},
    {"Data", "Equilibrium acidities in DMSO", "",
     "The reference table of the C-H pKa estimates (data/pka).", "Published data, cited",
     "F. G. Bordwell, Acc. Chem. Res. 1988, 21, 456-463, and the papers summarised there", "", "",
     "Entered by hand from the published tables."},
    {"Data", "Covalent radii", "", "Bond lengths of the metal-ligand geometry.",
     "Published data, cited",
     "P. Pyykk\xC3\xB6 and M. Atsumi, Chem. Eur. J. 15 (2009) 186-197 and 12770-12779; "
     "P. Pyykk\xC3\xB6, S. Riedel and M. Patzschke, Chem. Eur. J. 11 (2005) 3511-3520",
     "", "", ""},
    {"Data", "Effective ionic radii", "", "Metal-ligand distances of ionic bonds.",
     "Published data, cited", "R. D. Shannon, Acta Cryst. A32 (1976) 751-767", "", "", ""},
    {"Data", "Atomic weights and isotopic compositions", "", "Exact masses and isotope patterns.",
     "Public domain (a work of the United States government)", "NIST",
     "https://www.nist.gov/pml/atomic-weights-and-isotopic-compositions-relative-atomic-masses", "", ""},
};

}  // namespace

const std::vector<CreditEntry>& about_credits() {
  // A function-local static: built once, thread-safe, kept for the process.
  static const std::vector<CreditEntry> list = [] {
    std::vector<CreditEntry> out;
    for (const Row& r : kCredits)
      out.push_back({r.group, r.name, r.version, r.used_for, r.licence, r.holder, r.source, r.file,
                     r.note});
    return out;
  }();
  return list;
}
