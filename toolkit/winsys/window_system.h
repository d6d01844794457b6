// The windowing layer in one include: the portable window system of toolkit/winsys/ (windows,
// queue, contexts, resources, drawing objects). A program installs a backend first
// (native_backend.h: SDL on the desktop, the page in the browser build).
#pragma once
#include <palvento/winsys/context.h>
#include <palvento/winsys/gdi.h>
#include <palvento/winsys/messages.h>
#include <palvento/winsys/resources.h>
#include <palvento/winsys/types.h>
#include <palvento/winsys/windows.h>
