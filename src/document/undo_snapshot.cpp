/*
 * Builds the sheets and working structure of an undo step from the document and turns a step's
 * sheets back into document sheets. For each object undo_sheets finds the counterpart in the
 * earlier step and compares the two; an equal object shares the old pieces, any other goes through
 * new_pieces. Each new piece is wrapped by counted_piece, which adds its size to the ledger at
 * once and takes it off when the last holder lets go. Comparing, copying and restoring must cover
 * the same members: one missing from a comparison would let a changed object pass as unchanged and
 * lose that edit from the history.
 */
#include "document/undo_snapshot.h"

#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace quorvane {

namespace {

// Counts reserved room rather than used elements, and not what the elements themselves own on the
// heap.
template <class C> size_t heap_bytes(const C& c) { return c.capacity() * sizeof(typename C::value_type); }
// A capacity of up to 15 is taken as stored inside the string object, which sizeof already covers:
// a capacity of 12 adds 0, one of 40 adds 40.
size_t heap_bytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() : 0; }
// The side tables of a graph, about: their records without what those own.
template <class C> size_t table_bytes(const C& c) { return c.size() * (sizeof(typename C::value_type) + 16); }

// The records below name their members through structured bindings, which must
// name every member: a member added to one of them stops the build here until it
// is compared and copied too.

// A placed structure whose graph is a structure copy.
PlacedFragment structure_copy(const PlacedFragment& f) {
  // Names bind by position. If x and y changed places in the struct, this would still compile and
  // exchange the two values.
  const auto& [id, graph, style, x, y, scale, z, group, identifiers, looks] = f;
  PlacedFragment placed;
  placed.id = id;
  placed.style = style;
  placed.x = x;
  placed.y = y;
  placed.scale = scale;
  placed.z = z;
  placed.group = group;
  placed.identifiers = identifiers;
  placed.looks = looks;
  // The graph goes through copy_structure_to instead of an assignment, matching same_fragment,
  // which compares graphs by same_structure.
  graph.copy_structure_to(placed.graph);
  return placed;
}

bool same_fragment(const PlacedFragment& a, const PlacedFragment& b) {
  const auto& [id, graph, style, x, y, scale, z, group, identifiers, looks] = a;
  // The graph comparison stands last, so it runs only when all the other members agree.
  return std::tie(id, x, y, scale, z, group, style, identifiers, looks) ==
             std::tie(b.id, b.x, b.y, b.scale, b.z, b.group, b.style, b.identifiers, b.looks) &&
         graph.same_structure(b.graph);
}

// Every member but the text.
bool same_but_text(const PlacedText& a, const PlacedText& b) {
  // The text is bound because the binding needs every member, then left out; same_undo_object
  // compares it against the separate piece.
  [[maybe_unused]] const auto& [id, x, y, text, font_size, color, z, group, tcycle, dtag, tflags, tfamily, tchem,
                                talign, tnum, twrap, tlsp] = a;
  return std::tie(id, x, y, font_size, color, z, group, tcycle, dtag, tflags, tfamily, tchem, talign, tnum, twrap,
                  tlsp) == std::tie(b.id, b.x, b.y, b.font_size, b.color, b.z, b.group, b.tcycle, b.dtag, b.tflags,
                                    b.tfamily, b.tchem, b.talign, b.tnum, b.twrap, b.tlsp);
}

// Every member but the picture's file.
bool same_but_file(const PlacedImage& a, const PlacedImage& b) {
  // The revision is compared, so a new revision with the same bytes gives a new record, while
  // new_pieces still shares the file.
  [[maybe_unused]] const auto& [id, x, y, w, h, z, group, data, pxw, pxh, revision] = a;
  return std::tie(id, x, y, w, h, z, group, pxw, pxh, revision) ==
         std::tie(b.id, b.x, b.y, b.w, b.h, b.z, b.group, b.pxw, b.pxh, b.revision);
}

// The record without its text, and the picture's without its file, built member
// by member: a copy of the whole object would copy the text or file only to let
// go of it.
PlacedText without_text(const PlacedText& t) {
  [[maybe_unused]] const auto& [id, x, y, text, font_size, color, z, group, tcycle, dtag, tflags, tfamily, tchem,
                                talign, tnum, twrap, tlsp] = t;
  // Values are matched to members by position, in declaration order; the empty braces fill the
  // text's place.
  return PlacedText{id,     x,      y,       {},    font_size, color, z,    group, tcycle,
                    dtag,   tflags, tfamily, tchem, talign,    tnum,  twrap, tlsp};
}

PlacedImage without_file(const PlacedImage& im) {
  [[maybe_unused]] const auto& [id, x, y, w, h, z, group, data, pxw, pxh, revision] = im;
  return PlacedImage{id, x, y, w, h, z, group, {}, pxw, pxh, revision};
}

// A piece counted in the ledger for as long as any step holds it.
template <class T>
std::shared_ptr<const T> counted_piece(T&& value, size_t bytes, const std::shared_ptr<UndoLedger>& ledger) {
  // A null ledger switches counting off. Otherwise the size is fixed here and captured by the
  // deleter, so exactly what was added is taken off again.
  if (ledger) {
    ledger->bytes += bytes;
    ++ledger->pieces;
  }
  // The deleter holds the ledger pointer too, which keeps the ledger alive until the last piece is
  // gone. The value must be passed as an rvalue: for an lvalue T would be a reference type, which
  // new cannot create.
  return std::shared_ptr<const T>(new T(std::move(value)), [ledger, bytes](const T* p) {
    if (ledger) {
      ledger->bytes -= bytes;
      --ledger->pieces;
    }
    delete p;
  });
}

// Kinds without a branch count as their fixed size. For a record out of new_pieces the text or
// file is already empty and adds nothing here; its own piece carries that size.
size_t record_bytes(const SheetObject& o) {
  size_t bytes = sizeof(SheetObject);
  if (const PlacedFragment* f = o.as_fragment()) {
    bytes += undo_piece_bytes(f->graph) + heap_bytes(f->looks);
  } else if (const PlacedText* t = o.get_if<PlacedText>()) {
    bytes += heap_bytes(t->text);
  } else if (const PlacedImage* im = o.get_if<PlacedImage>()) {
    bytes += heap_bytes(im->data);
  } else if (const PlacedArrow* a = o.get_if<PlacedArrow>()) {
    bytes += heap_bytes(a->spline) + heap_bytes(a->nodes) + heap_bytes(a->tails);
  } else if (const PlacedStoichTable* st = o.get_if<PlacedStoichTable>()) {
    bytes += heap_bytes(st->rows);
  }
  return bytes;
}

// The pieces of an object that differs from `earlier` (null when it has none):
// the text or file apart, the earlier one's while it is the same.
UndoObject new_pieces(const SheetObject& o, const UndoObject* earlier, const std::shared_ptr<UndoLedger>& ledger) {
  UndoObject out;
  SheetObject record;
  if (const PlacedFragment* f = o.as_fragment()) {
    record = structure_copy(*f);
  } else if (const PlacedText* t = o.get_if<PlacedText>()) {
    if (earlier && earlier->text && *earlier->text == t->text) {
      out.text = earlier->text;
    } else {
      // The size is taken from the copy, whose capacity may differ from the original's, and before
      // the move empties it.
      std::string text = t->text;
      const size_t bytes = sizeof(std::string) + heap_bytes(text);
      out.text = counted_piece(std::move(text), bytes, ledger);
    }
    record = without_text(*t);
  } else if (const PlacedImage* im = o.get_if<PlacedImage>()) {
    // Compared by content. Dragging a picture thus makes a new small record but takes over the
    // file piece, and the ledger does not grow by the file's size.
    if (earlier && earlier->picture && *earlier->picture == im->data) {
      out.picture = earlier->picture;
    } else {
      std::vector<uint8_t> data = im->data;
      const size_t bytes = sizeof(data) + heap_bytes(data);
      out.picture = counted_piece(std::move(data), bytes, ledger);
    }
    record = without_file(*im);
  } else {
    record = o;
  }
  const size_t bytes = record_bytes(record);
  out.object = counted_piece(std::move(record), bytes, ledger);
  return out;
}

}  // namespace

bool same_undo_object(const SheetObject& a, const UndoObject& piece) {
  const SheetObject& b = *piece.object;
  // The visit below picks its type from a and asks b for the same one, so the kinds must agree
  // first.
  if (a.kind() != b.kind()) return false;
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        const T& y = b.get<T>();
        if constexpr (std::is_same_v<T, PlacedFragment>)
          return same_fragment(x, y);
        else if constexpr (std::is_same_v<T, PlacedText>)
          return same_but_text(x, y) && (piece.text ? x.text == *piece.text : x.text == y.text);
        else if constexpr (std::is_same_v<T, PlacedImage>)
          return same_but_file(x, y) && (piece.picture ? x.data == *piece.picture : x.data == y.data);
        else
          return x == y;
      },
      a.value);
}

size_t undo_piece_bytes(const MoleculeGraph& g) {
  size_t bytes = sizeof(MoleculeGraph) + heap_bytes(g.atoms) + heap_bytes(g.bonds) + heap_bytes(g.atom_live) +
                 heap_bytes(g.bond_live) + g.adjacency.size() * sizeof(AtomBonds) +
                 heap_bytes(g.stereo_elements);
  // Lists of up to kInline bonds lie within the AtomBonds entries counted above; a longer one adds
  // its heap entries and one more.
  for (const AtomBonds& list : g.adjacency)
    if (list.second.size() > BondList::kInline) bytes += (list.second.size() + 1) * sizeof(BondList::value_type);
  bytes += table_bytes(g.contractions) + table_bytes(g.polymer_sgroups) + table_bytes(g.ring_fills) +
           table_bytes(g.highlights) + table_bytes(g.orbitals) + table_bytes(g.atom_numbers) +
           table_bytes(g.label_family) + table_bytes(g.charge_marks) + table_bytes(g.reaction_centers) +
           table_bytes(g.atom_queries) + table_bytes(g.bond_queries) + table_bytes(g.attachment_points) +
           table_bytes(g.rgroup_rows) + table_bytes(g.smiles_order) + table_bytes(g.stereo_groups);
  return bytes;
}

// Shared pieces are counted in full for every object that holds them, so a sum over several steps
// exceeds the ledger's total, which counts each piece once.
size_t undo_piece_bytes(const UndoObject& o) {
  size_t bytes = o.object ? record_bytes(*o.object) : 0;
  if (o.text) bytes += sizeof(std::string) + heap_bytes(*o.text);
  if (o.picture) bytes += sizeof(*o.picture) + heap_bytes(*o.picture);
  return bytes;
}

// Sheets are paired by index. After a sheet is inserted or removed in front, objects may find no
// equal piece, which costs memory but not correctness.
std::vector<UndoSheet> undo_sheets(const std::vector<Sheet>& sheets, const UndoSnapshot* earlier,
                                   const std::shared_ptr<UndoLedger>& ledger) {
  std::vector<UndoSheet> out(sheets.size());
  for (size_t s = 0; s < sheets.size(); ++s) {
    const Sheet& sheet = sheets[s];
    UndoSheet& step = out[s];
    // Copied member by member so that the objects are not copied along. No binding guards this
    // list: a member added to Sheet must be added here by hand.
    step.sheet.size = sheet.size;
    step.sheet.page_width = sheet.page_width;
    step.sheet.page_height = sheet.page_height;
    step.sheet.zoom = sheet.zoom;
    step.sheet.scroll_x = sheet.scroll_x;
    step.sheet.scroll_y = sheet.scroll_y;
    step.sheet.rlogic = sheet.rlogic;
    step.sheet.cycles = sheet.cycles;
    step.sheet.energy_diagrams = sheet.energy_diagrams;
    // The earlier step's pieces of the same sheet, looked for at the same place
    // first, by id when objects were added, removed or moved.
    const std::vector<UndoObject>* before =
        earlier && s < earlier->sheets.size() ? &earlier->sheets[s].objects : nullptr;
    std::unordered_map<int32_t, const UndoObject*> by_id;
    bool indexed = false;
    step.objects.reserve(sheet.objects.size());
    for (size_t i = 0; i < sheet.objects.size(); ++i) {
      const SheetObject& o = sheet.objects[i];
      const UndoObject* found = nullptr;
      if (before) {
        if (i < before->size() && (*before)[i]->id() == o.id()) {
          found = &(*before)[i];
        } else {
          // The index is built at the first miss and at most once per sheet. Deleting the first of
          // five objects shifts the other four, and all four are then found by id.
          if (!indexed) {
            for (const UndoObject& p : *before) by_id.emplace(p->id(), &p);
            indexed = true;
          }
          const auto it = by_id.find(o.id());
          if (it != by_id.end()) found = it->second;
        }
      }
      // An id now used by another kind of object is treated as new, so no text or file is looked
      // for in the old pieces.
      if (found && found->object->kind() != o.kind()) found = nullptr;
      // Taking over an object copies its shared pointers, not the record, text or file.
      step.objects.push_back(found && same_undo_object(o, *found) ? *found : new_pieces(o, found, ledger));
    }
  }
  return out;
}

std::shared_ptr<const MoleculeGraph> undo_graph(const MoleculeGraph& graph, const UndoSnapshot* earlier,
                                                const std::shared_ptr<UndoLedger>& ledger) {
  if (earlier && earlier->graph && graph.same_structure(*earlier->graph)) return earlier->graph;
  MoleculeGraph copy = graph.copy_structure();
  // Measured before the move, which leaves the copy without its contents.
  const size_t bytes = undo_piece_bytes(copy);
  return counted_piece(std::move(copy), bytes, ledger);
}

SheetObject object_of_undo_step(const UndoObject& piece) {
  const SheetObject& o = *piece.object;
  if (const PlacedFragment* f = o.as_fragment()) return structure_copy(*f);
  // Cheap for a text or picture, whose record was stored without its large part; the next two
  // lines put that back.
  SheetObject out = o;
  if (PlacedText* t = out.get_if<PlacedText>(); t && piece.text) t->text = *piece.text;
  if (PlacedImage* im = out.get_if<PlacedImage>(); im && piece.picture) im->data = *piece.picture;
  return out;
}

// Rebuilds the sheets alone; the snapshot's graph, style, atom labels and active sheet are left to
// the caller. The snapshot is not changed and can be restored again.
std::vector<Sheet> sheets_of_undo_step(const UndoSnapshot& snapshot) {
  std::vector<Sheet> out;
  out.reserve(snapshot.sheets.size());
  for (const UndoSheet& step : snapshot.sheets) {
    Sheet sheet = step.sheet;
    sheet.objects.reserve(step.objects.size());
    for (const UndoObject& p : step.objects) sheet.objects.push_back(object_of_undo_step(p));
    out.push_back(std::move(sheet));
  }
  return out;
}

}  // namespace quorvane
