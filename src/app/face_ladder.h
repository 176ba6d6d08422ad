// FaceLadder: up to eight faces of one font file at increasing pixel sizes. Text
// drawn at any zoom takes the nearest face and scales it, so each file is loaded
// at a few fixed sizes instead of once per size on screen.
#pragma once

#include <cstdint>
#include <string>

struct ImFont;

struct FaceLadder {
  static constexpr int kMaxFaces = 8;

  ImFont* faces[8] = {};
  float sizes[8] = {};  // pixel sizes, increasing
  int32_t count = 0;    // 0: an empty ladder

  bool empty() const { return count <= 0; }
  // The face whose size is nearest to px by |log(size / px)| (px taken as at least
  // 0.5; the first of equally near faces wins); the user interface's current font
  // when the ladder is empty.
  ImFont* nearest_face(float px) const;
  // On a block of four ladders (regular, bold, italic, bold italic): the ladder for
  // style bits 1 bold and 2 italic, falling back to ladders that hold faces.
  static const FaceLadder* face_for_style(const FaceLadder* block, unsigned style_bits);
};
