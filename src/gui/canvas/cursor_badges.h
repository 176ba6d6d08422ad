// The element badge beside the mouse pointer: while an element picked for a
// single use is armed, a disc in the element's colour showing its symbol, 16 px
// below and to the right of the pointer. Not in the capture frame, and only while
// the pointer is inside the drawing area.
#pragma once

struct CanvasFrame;

void paint_element_badge(CanvasFrame& f);
