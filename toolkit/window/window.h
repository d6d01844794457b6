// The toolkit's one window and its OpenGL context: settings made before it exists, class
// registration, creation, the fatal error box, the status bar and the teardown.
#pragma once
#include "platform/window_system.h"
#include "runtime/checked.h"
#include "types.h"
#include "window_globals.h"

namespace Palvento {

// Cursor choices (SETTYPECURSOR).
constexpr LONGINT ARROW = 1, IBEAM = 2, WAIT = 3, CROSS = 4, UPARROW = 5, SIZE = 6, FILECURSOR = 7,
                  SIZENWSE = 8, SIZENESW = 9, SIZEWE = 10, SIZENS = 11, SIZEALL = 12, NOCURSOR = 13,
                  HAND = 14, APPSTARTING = 15, HELP = 16;
// Icon choices (SETTYPEICON).
constexpr LONGINT GENERIC = 1, FILEICON = 2;

constexpr LONGINT MAXSTATUSPARTS = 20;
using TFILENAME = CheckedArray<char, 0, 260>;

inline platform::MSG MSG_ = {};  // the record the message pump fills
inline LONGINT SETTYPECURSOR = 0;
inline LONGINT SETTYPEICON = 0;
inline PCHAR CURSORFILE = nullptr;
inline PCHAR ICONFILE = nullptr;
inline void (*CREATEMENUBAR)() = nullptr;
inline void (*CREATEMOUSEMENU)() = nullptr;
inline platform::WNDPROC GETINPUTCOMMAND = nullptr;
inline BOOLEAN SHOWMENUBAR = false;
inline BOOLEAN SHOWSTATUSBAR = false;
inline LONGWORD HSTATUS = 0;
inline LONGWORD AWND = 0;
inline TFILENAME FILENAME = {};
inline CheckedArray<LONGINT, 1, 20> STATUSITEM = {};
inline CheckedArray<LONGINT, 1, 20> EDGES = {};
inline LONGINT MAXSTATUSITEM = 0;
inline LONGWORD START = 0;
inline BOOLEAN FOGONOFF = false;
inline LONGWORD OBJNULL = 0;
inline platform::WNDCLASS WINDOWCLASSEX = {};

void OGLWINDOWSETTING(LONGINT TYPECURSOR, PCHAR CURFILE, LONGINT TYPEICON, PCHAR ICOFILE);
// Returns true; on any failure shows an error box and ends the program (ProgramExit 1).
BOOLEAN CREATEOGLWINDOW(PCHAR APPNAME, LONGINT APPWIDTH, LONGINT APPHEIGHT, LONGINT APPBITS,
                        BOOLEAN APPFULLSCREEN);
void DELETEOGLWINDOW();
[[noreturn]] void THROWERROR(PCHAR PCERRORMESSAGE);
LONGWORD CREATESTATUSBAR(LONGWORD PARENT);

// Steps of CREATEOGLWINDOW.
BOOLEAN WINDOWREGISTER();
LONGWORD WINDOWCREATE(PCHAR PCAPPLICATIONNAME);
BOOLEAN WINDOWINIT(LONGWORD HPARENT);

}  // namespace Palvento
