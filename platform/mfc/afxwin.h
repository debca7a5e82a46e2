// The class library in one include.
#pragma once

#include "platform/mfc/dc.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/menu.h"
#include "platform/mfc/message_map.h"
#include "platform/mfc/run_time_class.h"
#include "platform/mfc/slider_ctrl.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/wnd.h"
#include "platform/win/common_controls.h"
#include "platform/win/desktop.h"
#include "platform/win/dialog.h"
#include "platform/win/menu.h"
#include "platform/win/paint.h"
#include "platform/win/perf_counter.h"
#include "platform/win/resources.h"
#include "platform/win/system.h"
#include "platform/win/timers.h"
#include "platform/win/window.h"

#pragma GCC visibility push(default)

#pragma GCC visibility pop
