/*
 * Keeps the credits as a constant table of C strings and converts it, on the first call, into the
 * list of CreditEntry values that the About window draws. The window goes through that list from
 * top to bottom and prints a heading whenever the group differs from the one before, so the rows
 * of one group have to stay next to each other. An empty string means that a field has nothing to
 * show: the window then leaves out the version, holder, source, note or licence button. Adding a
 * credit takes one new row here and, if the row names a licence file, that file in the "licenses"
 * folder.
 */
#include "gui/menus/about_window.h"

namespace {

// Every library the program links and the faces and data it reads, in the order
// the window lists them. The licence texts are the copyright files that the
// packages install, gathered by the build into "licenses" beside the program.
struct Row {
  // The nine members stand in the same order as those of CreditEntry, except that "file" is called
  // licence_file there. They share one type, so two swapped columns still compile and simply show
  // up under the wrong caption. None may be null, because a std::string is built from each of
  // them; use "" for a field without a value.
  const char *group, *name, *version, *used_for, *licence, *holder, *source, *file, *note;
};
// The name also serves as the ImGui ID of its entry, so it has to be unique in the table. The
// licence text feeds short_licence_name: "Mozilla Public License 2.0 (MPL-2.0)" is headed
// "MPL-2.0", and "Published data, cited" becomes "Published data". Non-ASCII letters are written
// as UTF-8 escapes. A hex escape takes in as many hex digits as follow it, so the literal is split
// before "dinger"; otherwise its "d" would become part of the escape.
constexpr Row kCredits[] = {
    {"Libraries", "Dear ImGui", "1.86", "The user interface.", "MIT License",
     "Copyright (c) 2014-2021 Omar Cornut", "https://github.com/ocornut/imgui",
     "licenses/dear-imgui.txt", ""},
    {"Libraries", "CoordGen (coordgenlibs)", "3.0.1", "Two-dimensional coordinates.",
     "BSD 3-Clause License", "Copyright (c) 2017 Schr\xC3\xB6" "dinger, Inc.",
     "https://github.com/schrodinger/coordgenlibs", "licenses/coordgenlibs.txt", ""},
    {"Libraries", "stb (stb_image, stb_image_write, stb_truetype)", "",
     "Image reading and writing, font rasterisation.",
     "MIT License (dual-licensed MIT / public domain; used under MIT)",
     "Copyright (c) 2014-2022 Sean Barrett", "https://github.com/nothings/stb",
     "licenses/stb.txt", ""},
    {"Libraries", "SDL2", "2.26", "Window, input and OpenGL context of the editor.", "zlib License",
     "Copyright (C) 1997-2022 Sam Lantinga", "https://www.libsdl.org",
     "licenses/sdl2.txt", ""},
    {"Libraries", "gemmi", "0.5.7", "Reading CIF crystal structures, space groups and symmetry operations.",
     "Mozilla Public License 2.0 (MPL-2.0)", "Copyright (c) 2017-2022 Global Phasing Ltd.",
     "https://github.com/project-gemmi/gemmi", "licenses/gemmi.txt", ""},
    {"Libraries", "PEGTL", "3.2.7", "The CIF syntax parser inside gemmi.", "MIT License",
     "Copyright (c) 2007-2018 Dr. Colin Hirsch and Daniel Frey", "https://github.com/taocpp/PEGTL",
     "licenses/pegtl.txt", ""},
    {"Libraries", "zlib", "1.2.13", "Checking that the pictures a drawing holds inflate; compressing PDF and PNG exports.",
     "zlib License", "Copyright (C) 1995-2022 Jean-loup Gailly and Mark Adler", "https://zlib.net",
     "licenses/zlib.txt", ""},
    {"Libraries", "librsvg", "2.54", "Drawing the SVG pictures placed on a sheet.",
     "GNU Lesser General Public License 2.1 or later (LGPL-2.1-or-later)",
     "Copyright (C) 2000-2022 the librsvg authors", "https://gitlab.gnome.org/GNOME/librsvg",
     "licenses/librsvg.txt", ""},
    {"Libraries", "cairo", "1.16.0", "The surface librsvg draws SVG pictures on.",
     "LGPL-2.1 or MPL-1.1 (GNU Lesser General Public License 2.1 or Mozilla Public License 1.1; used under LGPL-2.1)",
     "Copyright (C) 2002-2018 the cairo authors", "https://www.cairographics.org", "licenses/cairo.txt", ""},
    {"Libraries", "GLib (GObject)", "2.74", "The object system of librsvg's interface.",
     "GNU Lesser General Public License 2.1 or later (LGPL-2.1-or-later)",
     "Copyright (C) 1995-2022 the GLib authors", "https://gitlab.gnome.org/GNOME/glib", "licenses/glib.txt", ""},
    {"Libraries", "libxcb", "1.15", "The desktop clipboard (X11 selections).", "MIT License",
     "Copyright (C) 2001-2006 Bart Massey, Jamey Sharp and Josh Triplett", "https://xcb.freedesktop.org",
     "licenses/libxcb.txt", ""},
    {"Libraries", "libglvnd (libOpenGL)", "1.6.0", "The OpenGL calls that draw the window.",
     "MIT-style licence (see the text)", "Copyright (c) 2013-2017 NVIDIA Corporation and others",
     "https://gitlab.freedesktop.org/glvnd/libglvnd", "licenses/libglvnd.txt", ""},
    {"Libraries", "GNU C Library", "2.36", "The C run-time library.",
     "GNU Lesser General Public License 2.1 or later (LGPL-2.1-or-later)",
     "Copyright (C) 1991-2022 Free Software Foundation, Inc.", "https://www.gnu.org/software/libc",
     "licenses/glibc.txt", ""},
    {"Libraries", "GCC run-time libraries (libstdc++, libgcc_s)", "12.2",
     "The C++ standard library and compiler support.",
     "GNU General Public License 3 with the GCC Runtime Library Exception 3.1 (GPL-3.0-with-GCC-exception)",
     "Copyright (C) 1986-2022 Free Software Foundation, Inc.", "https://gcc.gnu.org", "licenses/gcc-runtime.txt",
     ""},
    {"Typefaces", "Carlito", "", "Interface and label face (in place of the Aptos family).",
     "SIL Open Font License 1.1", "Copyright (c) 2010-2013 by tyPoland Lukasz Dziedzic",
     "https://packages.debian.org/fonts-crosextra-carlito",
     "licenses/fonts-carlito.txt", "Used from the system's font folders."},
    {"Typefaces", "Liberation Sans, Serif and Mono", "",
     "Label and drawing faces (in place of Arial and the serif and mono cuts).",
     "SIL Open Font License 1.1", "Copyright (c) 2012 Red Hat, Inc.",
     "https://github.com/liberationfonts/liberation-fonts", "licenses/fonts-liberation.txt",
     "Used from the system's font folders."},
    {"Typefaces", "DejaVu Sans", "", "Interface face (in place of Segoe UI and Verdana).",
     "Bitstream Vera Fonts License (DejaVu changes in the public domain)",
     "Copyright (c) 2003 by Bitstream, Inc.", "https://dejavu-fonts.github.io",
     "licenses/fonts-dejavu.txt", "Used from the system's font folders."},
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

// Hands out a reference to the same vector on each call, so a caller may keep references to the
// entries for as long as the process runs.
const std::vector<CreditEntry>& about_credits() {
  // A function-local static: built once, thread-safe, kept for the process.
  static const std::vector<CreditEntry> list = [] {
    // Built in a local vector and returned from the lambda, so the static is initialised in one
    // step and can be const from then on.
    std::vector<CreditEntry> out;
    // The braces fill CreditEntry by position, which is why the order of r's fields here must
    // follow the struct. Each pointer is turned into a std::string that owns its own copy of the
    // text.
    for (const Row& r : kCredits)
      out.push_back({r.group, r.name, r.version, r.used_for, r.licence, r.holder, r.source, r.file,
                     r.note});
    // The local is moved or constructed in place, so the strings are not copied a second time.
    return out;
  }();
  // After the first call this is the whole cost of the function, so the window can ask for the
  // list in each frame.
  return list;
}
