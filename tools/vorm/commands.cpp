// The table of the vorm tool's subcommands and their help texts.
#include "commands.h"

namespace vorm_tool {

// Each subcommand's file defines its run function.
int run_check(const args& words);
// Each is declared with the signature command::run expects, so the table can take its address. A
// defining file with another signature would leave the name unresolved at link time.
int run_info(const args& words);
int run_fmt(const args& words);
int run_export(const args& words);
int run_export_showcase(const args& words);
int run_render(const args& words);
int run_view(const args& words);

namespace {

// Appended to every command's options by print_command_help, because read_options accepts
// --decimal for every command. Its description starts at column 21, like each command's own option
// lines and the --help line.
constexpr const char* DECIMAL_HELP =
    "  --decimal . | ,   the decimal separator the files are written with (default: the one of\n"
    "                    the LC_NUMERIC locale, from LC_ALL, LC_NUMERIC or LANG)\n";

// Printed by both print_overview and print_command_help. It has to match the EXIT_ constants in
// cli.h, where EXIT_USAGE and EXIT_IO share the value 1.
constexpr const char* EXIT_HELP =
    "Exit status: 0 done (every model good), 1 a wrong command line or a file that cannot be\n"
    "read or written, 2 a model that does not load or build.\n";

}  // namespace

const std::vector<command>& all_commands() {
  // A function-local static is built once, on the first call, so the pointers find_command hands
  // out stay valid until the program ends. Each entry gives name, synopsis, summary, help, options
  // and run function in that order. Every help text ends in a newline, and every options text is
  // "" or lines ending in one.
  static const std::vector<command> table = {
      {"check", "check FILE... [--decimal . | ,]", "read each model as the loader does; report faults and likely mistakes",
       "Reads each .vorm file as the model loader does and goes on after a bad one.\n"
       "A good file: its counts per kind and its bounds, on stdout.\n"
       "A bad file: FILE:LINE: FIELD: what is wrong, and a hint of how to fix it, on stderr.\n"
       "Warnings (FILE:LINE: FIELD: warning: ...) point at what loads but is surely a mistake:\n"
       "a value started left of column 5, \"[\" in column 1 or 3, a byte-order mark, a negative\n"
       "count, marker lines after the last element, elements that draw nothing, a field name\n"
       "after column 18 that is not the field being read (a line missing or doubled above).\n",
       "",
       run_check},
      {"info", "info FILE [--decimal . | ,]", "placement, counts, bounds and triangles of one model",
       "Placement, element counts, bounds (placement applied) and the number of triangles the\n"
       "model's build emits, per kind and in all, on stdout.\n",
       "",
       run_info},
      {"fmt", "fmt FILE... [--decimal . | ,] [--check]", "rewrite models in the canonical layout, values unchanged",
       "Rewrites each model in the canonical layout: every value right-aligned in columns 5 to 18,\n"
       "the field's name after column 18, whole numbers without a decimal separator, one decimal\n"
       "separator throughout; comment lines, the header and lines the loader never reads are kept\n"
       "as they are. The result is read back before it is kept: every value reads the same.\n"
       "A file is read with the separator in force, or with the other one when only that reads\n"
       "it; it is written with the one it was read with, or with --decimal's when given (so\n"
       "--decimal , turns a file written with \".\" into one written with \",\").\n"
       "A model that does not load is left alone (exit 2).\n",
       "  --check           change nothing; name each file that would change (exit 1 if any)\n",
       run_fmt},
      {"export", "export MODEL [--image IMAGE] -o OUT [--decimal . | ,]",
       "write a model as glTF 2.0 (.glb, .gltf) or OBJ (.obj), by OUT's ending",
       "Writes the model as the toolkit draws it (the same builder and emitters): .glb one\n"
       "file; .gltf with .bin and .png beside it; .obj with .mtl and .png beside it.\n",
       "  --image IMAGE     the model's texture (BMP, TGA or PCX)\n"
       "  -o OUT            the file to write\n",
       run_export},
      {"export-showcase", "export-showcase OUTDIR [--from DIR] [--decimal . | ,]", "the showcase's four cars as .glb scenes",
       "Writes the showcase's four cars as OUTDIR/NAME.glb, one node per piece.\n",
       "  --from DIR        the folder holding modelli/ and immagini/ (default: the current one)\n",
       run_export_showcase},
      {"render", "render MODEL [--image IMAGE] -o OUT.png [--size WxH] [--yaw DEG] [--pitch DEG] [--decimal . | ,]",
       "a picture of a model, drawn offscreen",
       "Draws the model offscreen with the showcase's view set-up and light, framed to its bounds.\n",
       "  --image IMAGE     the model's texture (BMP, TGA or PCX)\n"
       "  -o OUT.png        the picture to write\n"
       "  --size WxH        its size in pixels (default 800x600)\n"
       "  --yaw DEG         turn about the vertical axis (default 30)\n"
       "  --pitch DEG       tilt towards the viewer (default 35)\n",
       run_render},
      {"view", "view MODEL [IMAGE] [--decimal . | ,]", "the author's viewer: turn, zoom, reload with R",
       "Shows one model in a window, framed to its bounds: a left drag turns it, the wheel or a\n"
       "right drag zooms, R reads the file again (a bad file keeps the last good model on screen\n"
       "and says what is wrong), Escape quits. IMAGE is its texture (BMP, TGA or PCX).\n",
       "  --frames N        quit after N frames (scripted screenshots)\n",
       run_view},
  };
  return table;
}

// A linear search by exact, case-sensitive name; the first match wins. Callers must check for
// nullptr when the name is unknown.
const command* find_command(const std::string& name) {
  for (const command& c : all_commands())
    if (name == c.name) return &c;
  return nullptr;
}

void print_overview(std::FILE* out) {
  std::fprintf(out, "usage: vorm COMMAND [ARGUMENTS]\n\ncommands:\n");
  // Names are padded to 16 columns. The longest, "export-showcase" with 15 characters, still
  // leaves a blank before its summary.
  for (const command& c : all_commands()) std::fprintf(out, "  %-16s %s\n", c.name, c.summary);
  std::fprintf(out,
               "\n  vorm help COMMAND   a command's usage and options (also: vorm COMMAND --help)\n"
               "  vorm --version      the version\n\n%s",
               EXIT_HELP);
}

void print_command_help(const command& c, std::FILE* out) {
  // The help text ends in its own newline, so the "\n" before "options:" leaves a blank line. A
  // command whose options are "" lists only --decimal and --help.
  std::fprintf(out, "usage: vorm %s\n\n%s\noptions:\n%s%s  --help            this text\n\n%s", c.synopsis, c.help,
               c.options, DECIMAL_HELP, EXIT_HELP);
}

}  // namespace vorm_tool
