// XYZ coordinate files: the plain layout (count, comment, symbol and three
// coordinates per line) and the dialect with serial, atom type and connection
// list on every atom line. Frames are also the output record of the crystal
// builder, hence the bond-order flag.
#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/graph.h"

namespace quorvane {

struct XyzAtom {
  int element = 0;  // 1-118; 0 unset; -1 dummy (lone pair, placeholder)
  double x = 0.0, y = 0.0, z = 0.0;
  int tag = -1;  // the integer after a "#" token; -1 when none
  // 1-based serials while a frame is read, 0-based atom indices once it is finished.
  std::vector<int> neighbours;
};

struct XyzFrame {
  std::string comment;  // as read, without the line feed
  std::string label;    // trimmed line before the count line
  std::vector<XyzAtom> atoms;
  int dropped = 0;          // dummy atoms left out
  bool guess_orders = true;  // false: bonds perceived from 3D are all single
};

// Helpers of the reader, exposed for the tests.
bool is_integer_token(std::string_view token);
bool is_full_number(std::string_view token);
bool is_dummy_xyz_symbol(std::string_view symbol);
std::string trim_blanks(std::string_view text);
// The atom count of a count line; 0 when the line is not one.
long parse_xyz_count(std::string_view line);
// False when the line is no atom line; connections only from the serial dialect.
// A coordinate that is not finite makes it none; `not_finite` (when given) then
// holds its text.
bool parse_xyz_atom_line(std::string_view line, XyzAtom& atom, std::string_view* not_finite = nullptr);

// 1 a frame was read, 0 the input ended before another non-blank line, -1 error.
// An atom line refused for a coordinate that is not finite names the file's line
// too: "bad atom line 2 (line 4: inf is not a finite number)".
int read_xyz_frames(std::istream& in, XyzFrame& frame, std::string& error);
// Every frame of the text; an error after the first good frame is ignored.
bool import_xyz_file(const std::string& text, std::vector<XyzFrame>& frames, std::string& error);

// One plain frame; the k-th live atom takes the k-th triple (0, 0, 0 when missing).
void write_xyz(const MoleculeGraph& graph, const std::vector<std::array<double, 3>>& coords,
               std::ostream& out, const std::string& comment);
// One frame with serials, atom types and connections; lines end in CR LF.
void write_tinker_xyz(const MoleculeGraph& graph, const std::vector<std::array<double, 3>>& coords,
                      std::ostream& out);
// One plain frame per conformer whose size matches the live atom count.
void write_xyz_conformers(const MoleculeGraph& graph, const std::vector<Conformer>& conformers,
                          std::ostream& out);
// The dialect's atom type of a live atom.
int tinker_atom_type(const MoleculeGraph& graph, int32_t atom);

}  // namespace quorvane
