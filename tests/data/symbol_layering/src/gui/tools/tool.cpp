// A tool calls the canvas, a lower floor of gui.
int paint_canvas(int tool);

int tool_frame(int tool) { return tool; }
int tool_redraw(int tool) { return paint_canvas(tool); }
