// The toolkit's one window and its OpenGL context: settings made before it exists, class
// registration, creation, the fatal error box, the status bar and the teardown.
#pragma once
#include <palvento/winsys/window_system.h>
#include <palvento/core/checked.h>
#include <palvento/core/types.h>
#include <palvento/core/window_globals.h>

namespace Palvento {

// Cursor choices (SETTYPECURSOR).
constexpr LONGINT ARROW = 1, IBEAM = 2, WAIT = 3, CROSS = 4, UPARROW = 5, SIZE = 6, FILECURSOR = 7,
                  SIZENWSE = 8, SIZENESW = 9, SIZEWE = 10, SIZENS = 11, SIZEALL = 12, NOCURSOR = 13,
                  HAND = 14, APPSTARTING = 15, HELP = 16;
// Icon choices (SETTYPEICON).
constexpr LONGINT GENERIC = 1, FILEICON = 2;

// Most parts a status bar takes.
constexpr LONGINT MAXSTATUSPARTS = 20;
// A zero-terminated file name of up to 260 characters.
using TFILENAME = CheckedArray<char, 0, 260>;

// The record the message pump fills.
inline platform::MSG MSG_ = {};
// The window's cursor choice, set by OGLWINDOWSETTING.
inline LONGINT SETTYPECURSOR = 0;
// The window's icon choice, set by OGLWINDOWSETTING.
inline LONGINT SETTYPEICON = 0;
// The cursor file of FILECURSOR, set by OGLWINDOWSETTING.
inline PCHAR CURSORFILE = nullptr;
// The icon file of FILEICON, set by OGLWINDOWSETTING.
inline PCHAR ICONFILE = nullptr;
// The program's menu bar maker, called by CREATEOGLWINDOW when SHOWMENUBAR is set.
inline void (*CREATEMENUBAR)() = nullptr;
// The program's context-menu maker, called on the context-menu message when SHOWMENUBAR is set.
inline void (*CREATEMOUSEMENU)() = nullptr;
// The program's handler of menu commands, called when SHOWMENUBAR is set.
inline platform::WNDPROC GETINPUTCOMMAND = nullptr;
// Whether the window has a menu bar, a context menu and menu commands.
inline BOOLEAN SHOWMENUBAR = false;
// Whether CREATEOGLWINDOW gives the window a status bar.
inline BOOLEAN SHOWSTATUSBAR = false;
// The status bar of the main window (0 without one).
inline LONGWORD HSTATUS = 0;
// The status bar CREATESTATUSBAR made last.
inline LONGWORD AWND = 0;
// The status bar's first text.
inline TFILENAME FILENAME = {};
// Right edges of the status bar's parts in pixels (-1: to the window's edge), set by the program.
inline CheckedArray<LONGINT, 1, 20> STATUSITEM = {};
// The edges CREATESTATUSBAR handed to the status bar.
inline CheckedArray<LONGINT, 1, 20> EDGES = {};
// How many of STATUSITEM the status bar takes.
inline LONGINT MAXSTATUSITEM = 0;
// Ticks when the free-mouse mode last centred the cursor.
inline LONGWORD START = 0;
// Set by OGLWINDOWSETTING; read by programs that switch fog.
inline BOOLEAN FOGONOFF = false;
// An empty display list, made by OGLWINDOWSETTING when a context exists.
inline LONGWORD OBJNULL = 0;
// The image-button class as registered (filled by WINDOWREGISTER).
inline platform::WNDCLASS WINDOWCLASSEX = {};

// Settings of the window to come: cursor (ARROW.. or FILECURSOR with CURFILE) and icon
// (GENERIC or FILEICON with ICOFILE).
void OGLWINDOWSETTING(LONGINT TYPECURSOR, PCHAR CURFILE, LONGINT TYPEICON, PCHAR ICOFILE);
// Creates the window and makes its OpenGL context current; returns true. On any failure shows
// an error box and ends the program (ProgramExit 1).
BOOLEAN CREATEOGLWINDOW(PCHAR APPNAME, LONGINT APPWIDTH, LONGINT APPHEIGHT, LONGINT APPBITS,
                        BOOLEAN APPFULLSCREEN);
// Releases the OpenGL context and destroys the window.
void DELETEOGLWINDOW();
// Shows PCERRORMESSAGE in an error box and ends the program (ProgramExit 1).
[[noreturn]] void THROWERROR(PCHAR PCERRORMESSAGE);
// Makes a status bar in PARENT with the parts STATUSITEM[1..MAXSTATUSITEM]; 0 on failure.
LONGWORD CREATESTATUSBAR(LONGWORD PARENT);

// Step of CREATEOGLWINDOW: registers the window classes.
BOOLEAN WINDOWREGISTER();
// Step of CREATEOGLWINDOW: creates the main window titled PCAPPLICATIONNAME.
LONGWORD WINDOWCREATE(PCHAR PCAPPLICATIONNAME);
// Step of CREATEOGLWINDOW: pixel format and OpenGL context of HPARENT, made current.
BOOLEAN WINDOWINIT(LONGWORD HPARENT);

}  // namespace Palvento
