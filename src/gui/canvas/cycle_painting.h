// The catalytic cycles of the active sheet on the canvas: every cycle laid out
// again from where its intermediates stand this frame, its arcs and side arrows
// painted like arrow objects, and, with the Select tool, the three handles of the
// focused or dragged arc (round start and end handles, a diamond for the bow).
#pragma once

struct CanvasFrame;

void paint_cycle_arcs(CanvasFrame& f);
