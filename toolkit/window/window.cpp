// Window settings, class registration, window and context creation, the error box, the
// status bar and the teardown.
#include <palvento/window/window.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include <palvento/core/messagebox.h>
#include <palvento/winsys/backend.h>
#include <palvento/winsys/native_backend.h>
#include <palvento/window/compose.h>
#include <palvento/window/imagebutton.h>
#include <palvento/window/msgpump.h>
#include <palvento/window/status_bar.h>

namespace Palvento {

using namespace platform;

namespace {

constexpr int32_t STATUSBAR_ID = 30482;

// Standard cursor resource of each cursor choice; 0 for none (FILECURSOR is loaded from a file).
int cursor_resource(LONGINT choice) {
  static const int resources[] = {0,           IDC_ARROW,    IDC_IBEAM,   IDC_WAIT,  IDC_CROSS,   IDC_UPARROW,
                                  IDC_SIZE,    0,            IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS,
                                  IDC_SIZEALL, IDC_NO,       IDC_HAND,    IDC_APPSTARTING, IDC_HELP};
  return (choice >= 1 && choice <= 16) ? resources[choice] : 0;
}

HANDLE class_cursor() {
  if (SETTYPECURSOR == FILECURSOR) return load_cursor_from_file(CURSORFILE);
  const int resource = cursor_resource(SETTYPECURSOR);
  return resource ? load_standard_cursor(resource) : 0;
}

HANDLE class_icon() {
  if (SETTYPEICON == GENERIC) return load_standard_icon(IDI_APPLICATION);
  if (SETTYPEICON == FILEICON) return load_cursor_from_file(ICONFILE);
  return 0;
}

// A program that installed no backend of its own gets its build's (SDL on the desktop). Its
// child windows are drawn over each frame before the swap.
void use_desktop() {
  if (!window_backend_installed()) use_native_backend();
  use_child_window_composition();
}

// The window system's own reason for a failure, on a line of its own on stderr: the error box
// says only that the window could not be made, and without a display the box itself cannot show.
void report_platform_reason() {
  const std::string reason = last_platform_error();
  if (!reason.empty()) std::fprintf(stderr, "windowing: %s\n", reason.c_str());
}

}  // namespace

void OGLWINDOWSETTING(LONGINT TYPECURSOR, PCHAR CURFILE, LONGINT TYPEICON, PCHAR ICOFILE) {
  use_desktop();
  if (MOUSEFREE) {
    START = get_tick_count();
    set_cursor_pos(WIDTH / 2, HEIGHT / 2);
  }
  FOGONOFF = true;
  SETTYPECURSOR = TYPECURSOR;
  CURSORFILE = CURFILE;
  SETTYPEICON = TYPEICON;
  ICONFILE = ICOFILE;
  // The empty list needs a current context; before the window exists there is none.
  if (RCWINDOW) {
    OBJNULL = glGenLists(1);
    glNewList(OBJNULL, GL_COMPILE);
    glEndList();
  }
}

BOOLEAN CREATEOGLWINDOW(PCHAR APPNAME, LONGINT APPWIDTH, LONGINT APPHEIGHT, LONGINT APPBITS,
                        BOOLEAN APPFULLSCREEN) {
  use_desktop();
  WIDTH = APPWIDTH;
  HEIGHT = APPHEIGHT;
  BITS = APPBITS;
  FULLSCREEN = APPFULLSCREEN;
  if (!WINDOWREGISTER()) THROWERROR("Errore di registro per la rispettiva applicazione!");
  HWINDOW = WINDOWCREATE(APPNAME);
  if (SHOWMENUBAR && CREATEMENUBAR) CREATEMENUBAR();
  if (SHOWSTATUSBAR) HSTATUS = CREATESTATUSBAR(HWINDOW);
  if (HWINDOW == 0) {
    report_platform_reason();
    THROWERROR("Impossibile creare la finestra per la rispettiva applicazione!");
  }
  if (!WINDOWINIT(HWINDOW)) {
    report_platform_reason();
    THROWERROR("la rispettiva applicazione non \xE8 stata inizilizata!");
  }
  return true;
}

BOOLEAN WINDOWREGISTER() {
  WNDCLASS cls{};
  cls.STYLE = CS_HREDRAW | CS_VREDRAW;
  cls.PROC = GLWNDPROC;
  cls.ICON = class_icon();
  cls.CURSOR = class_cursor();
  cls.BACKGROUND = get_sys_color_brush(COLOR_BTNFACE);
  cls.NAME = "GLWindow";
  const bool registered = register_class(cls);

  if (!get_class_info(SZHOVERCLASS, &WINDOWCLASSEX)) {
    WINDOWCLASSEX = {};
    WINDOWCLASSEX.STYLE = 0;
    WINDOWCLASSEX.PROC = HOVERBUTTONHANDLER;
    WINDOWCLASSEX.ICON = load_standard_icon(IDI_APPLICATION);
    WINDOWCLASSEX.CURSOR = load_standard_cursor(IDC_ARROW);
    WINDOWCLASSEX.BACKGROUND = get_stock_object(NULL_BRUSH);
    WINDOWCLASSEX.NAME = SZHOVERCLASS;
    WINDOWCLASSEX.SMALLICON = load_standard_icon(IDI_APPLICATION);
    register_class(WINDOWCLASSEX);  // a failure here is of no consequence to the main window
  }
  return registered;
}

LONGWORD WINDOWCREATE(PCHAR PCAPPLICATIONNAME) {
  uint32_t style;
  if (!FULLSCREEN) {
    style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  } else {
    // A borderless window of the screen's size: the display mode is never changed.
    WIDTH = get_system_metrics(SM_CXSCREEN);
    HEIGHT = get_system_metrics(SM_CYSCREEN);
    style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU;
  }
  const HANDLE window =
      create_window("GLWindow", PCAPPLICATIONNAME, style, CW_USEDEFAULT, CW_USEDEFAULT, WIDTH, HEIGHT, 0, 0);
  if (window) {
    show_window(window);
    update_window(window);
  }
  return window;
}

BOOLEAN WINDOWINIT(LONGWORD HPARENT) {
  int error = 0;
  DCWINDOW = get_dc(HPARENT);
  const BYTE bits = static_cast<BYTE>(range_checked(BITS, 0, 255));  // goes into byte fields
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.SIZE = 40;
  pfd.VERSION = 1;
  pfd.FLAGS = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.PIXELTYPE = 0;
  pfd.COLORBITS = bits;
  pfd.DEPTHBITS = bits;
  pfd.LAYERTYPE = 0;
  const int format = choose_pixel_format(DCWINDOW, pfd);
  if (format == 0) error = 1;
  set_pixel_format(DCWINDOW, format, pfd);
  RCWINDOW = gl_create_context(DCWINDOW);
  if (RCWINDOW == 0) error = 2;
  gl_make_current(DCWINDOW, RCWINDOW);
  return error == 0;
}

void DELETEOGLWINDOW() {
  gl_make_current(DCWINDOW, 0);
  gl_delete_context(RCWINDOW);
  release_dc(HWINDOW, DCWINDOW);
  destroy_window(HWINDOW);
}

// Ends the program with exit code 1: a window failure must not look like success.
void THROWERROR(PCHAR PCERRORMESSAGE) {
  message_box(PCERRORMESSAGE, "Error", MB_OK);
  throw ProgramExit{1};
}

LONGWORD CREATESTATUSBAR(LONGWORD PARENT) {
  FILENAME = {};
  std::memcpy(FILENAME.data(), "Percorso file", 13);
  AWND = create_status_window(WS_CHILD | WS_VISIBLE, FILENAME.data(), PARENT, STATUSBAR_ID);
  if (AWND != 0) {
    for (LONGINT i = 1; i <= MAXSTATUSITEM; ++i) EDGES[i] = STATUSITEM[i];
    set_status_parts(AWND, MAXSTATUSITEM, EDGES.data());
  }
  return AWND;
}

}  // namespace Palvento
