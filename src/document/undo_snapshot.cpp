#include "document/undo_snapshot.h"

#include <string>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace quorvane {

namespace {

template <class C> size_t heap_bytes(const C& c) { return c.capacity() * sizeof(typename C::value_type); }
size_t heap_bytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() : 0; }
// The side tables of a graph, about: their records without what those own.
template <class C> size_t table_bytes(const C& c) { return c.size() * (sizeof(typename C::value_type) + 16); }

// The members of a placed structure are named one by one in these two (its graph
// has no equality of its own, and goes in as its structure copy).
// A placed structure whose graph is a structure copy.
PlacedFragment structure_copy(const PlacedFragment& f) {
  PlacedFragment placed;
  placed.id = f.id;
  placed.style = f.style;
  placed.x = f.x;
  placed.y = f.y;
  placed.scale = f.scale;
  placed.z = f.z;
  placed.group = f.group;
  placed.identifiers = f.identifiers;
  placed.looks = f.looks;
  f.graph.copy_structure_to(placed.graph);
  return placed;
}

bool same_fragment(const PlacedFragment& a, const PlacedFragment& b) {
  return a.id == b.id && a.x == b.x && a.y == b.y && a.scale == b.scale && a.z == b.z && a.group == b.group &&
         a.style == b.style && a.identifiers == b.identifiers && a.looks == b.looks &&
         a.graph.same_structure(b.graph);
}

// A piece counted in the ledger for as long as any step holds it.
template <class T>
std::shared_ptr<const T> counted_piece(T&& value, size_t bytes, const std::shared_ptr<UndoLedger>& ledger) {
  if (ledger) {
    ledger->bytes += bytes;
    ++ledger->pieces;
  }
  return std::shared_ptr<const T>(new T(std::move(value)), [ledger, bytes](const T* p) {
    if (ledger) {
      ledger->bytes -= bytes;
      --ledger->pieces;
    }
    delete p;
  });
}

std::shared_ptr<const SheetObject> new_piece(const SheetObject& o, const std::shared_ptr<UndoLedger>& ledger) {
  SheetObject copy;
  if (const PlacedFragment* f = o.as_fragment()) {
    copy = structure_copy(*f);
  } else {
    copy = o;
  }
  const size_t bytes = undo_piece_bytes(copy);
  return counted_piece(std::move(copy), bytes, ledger);
}

}  // namespace

bool same_undo_object(const SheetObject& a, const SheetObject& b) {
  if (a.kind() != b.kind()) return false;
  return std::visit(
      [&b](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, PlacedFragment>)
          return same_fragment(x, b.get<PlacedFragment>());
        else
          return x == b.get<T>();
      },
      a.value);
}

size_t undo_piece_bytes(const MoleculeGraph& g) {
  size_t bytes = sizeof(MoleculeGraph) + heap_bytes(g.atoms) + heap_bytes(g.bonds) + heap_bytes(g.atom_live) +
                 heap_bytes(g.bond_live) + g.adjacency.size() * sizeof(AtomBonds) +
                 heap_bytes(g.stereo_elements);
  for (const AtomBonds& list : g.adjacency)
    if (list.second.size() > BondList::kInline) bytes += (list.second.size() + 1) * sizeof(BondList::value_type);
  bytes += table_bytes(g.contractions) + table_bytes(g.polymer_sgroups) + table_bytes(g.ring_fills) +
           table_bytes(g.highlights) + table_bytes(g.orbitals) + table_bytes(g.atom_numbers) +
           table_bytes(g.label_family) + table_bytes(g.charge_marks) + table_bytes(g.reaction_centers) +
           table_bytes(g.atom_queries) + table_bytes(g.bond_queries) + table_bytes(g.attachment_points) +
           table_bytes(g.rgroup_rows) + table_bytes(g.smiles_order) + table_bytes(g.stereo_groups);
  return bytes;
}

size_t undo_piece_bytes(const SheetObject& o) {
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

std::vector<UndoSheet> undo_sheets(const std::vector<Sheet>& sheets, const UndoSnapshot* earlier,
                                   const std::shared_ptr<UndoLedger>& ledger) {
  std::vector<UndoSheet> out(sheets.size());
  for (size_t s = 0; s < sheets.size(); ++s) {
    const Sheet& sheet = sheets[s];
    UndoSheet& step = out[s];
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
    const std::vector<std::shared_ptr<const SheetObject>>* before =
        earlier && s < earlier->sheets.size() ? &earlier->sheets[s].objects : nullptr;
    std::unordered_map<int32_t, const std::shared_ptr<const SheetObject>*> by_id;
    bool indexed = false;
    step.objects.reserve(sheet.objects.size());
    for (size_t i = 0; i < sheet.objects.size(); ++i) {
      const SheetObject& o = sheet.objects[i];
      const std::shared_ptr<const SheetObject>* found = nullptr;
      if (before) {
        if (i < before->size() && (*before)[i]->id() == o.id()) {
          found = &(*before)[i];
        } else {
          if (!indexed) {
            for (const std::shared_ptr<const SheetObject>& p : *before) by_id.emplace(p->id(), &p);
            indexed = true;
          }
          const auto it = by_id.find(o.id());
          if (it != by_id.end()) found = it->second;
        }
      }
      step.objects.push_back(found && same_undo_object(o, **found) ? *found : new_piece(o, ledger));
    }
  }
  return out;
}

std::shared_ptr<const MoleculeGraph> undo_graph(const MoleculeGraph& graph, const UndoSnapshot* earlier,
                                                const std::shared_ptr<UndoLedger>& ledger) {
  if (earlier && earlier->graph && graph.same_structure(*earlier->graph)) return earlier->graph;
  MoleculeGraph copy = graph.copy_structure();
  const size_t bytes = undo_piece_bytes(copy);
  return counted_piece(std::move(copy), bytes, ledger);
}

std::vector<Sheet> sheets_of_undo_step(const UndoSnapshot& snapshot) {
  std::vector<Sheet> out;
  out.reserve(snapshot.sheets.size());
  for (const UndoSheet& step : snapshot.sheets) {
    Sheet sheet = step.sheet;
    sheet.objects.reserve(step.objects.size());
    for (const std::shared_ptr<const SheetObject>& p : step.objects) {
      if (const PlacedFragment* f = p->as_fragment()) {
        sheet.objects.emplace_back(structure_copy(*f));
      } else {
        sheet.objects.push_back(*p);
      }
    }
    out.push_back(std::move(sheet));
  }
  return out;
}

}  // namespace quorvane
