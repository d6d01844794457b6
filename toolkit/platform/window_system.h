// The windowing layer in one include: the portable window system of toolkit/platform/winsys/
// (windows, queue, status bar, contexts, resources, drawing objects). A program installs a
// backend first (toolkit/platform/sdl/sdl_backend.h on the desktop).
#pragma once
#include "platform/winsys/compose.h"
#include "platform/winsys/context.h"
#include "platform/winsys/gdi.h"
#include "platform/winsys/messages.h"
#include "platform/winsys/resources.h"
#include "platform/winsys/status_bar.h"
#include "platform/winsys/types.h"
#include "platform/winsys/windows.h"
