// The author's model viewer, shared by the example program and the vorm tool's view command.
#pragma once

// Shows MODEL (a .vorm file) with IMAGE as its texture (BMP, TGA or PCX; empty or null for
// none) until Escape or the close box, or after FRAMES frames when FRAMES > 0. PROGRAM begins
// every line the viewer writes on stderr (a missing file, a bad model, a fatal stop). Returns
// the exit code: 0, or that of a fatal stop.
int view_model(const char* program, const char* model, const char* image, long frames);
