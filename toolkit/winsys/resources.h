// Cursors, icons, brushes, system metrics and the tick count of the portable window system.
#pragma once
#include <palvento/winsys/types.h>

namespace Palvento::platform {

int32_t get_system_metrics(int index);
uint32_t get_tick_count();

HANDLE load_standard_cursor(int resource);
HANDLE load_cursor_from_file(const char* file_name);  // 0 when the file cannot be loaded
HANDLE load_standard_icon(int resource);
HANDLE get_sys_color_brush(int index);
HANDLE get_stock_object(int index);

}  // namespace Palvento::platform
