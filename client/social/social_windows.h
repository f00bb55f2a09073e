#pragma once
// The social windows that the game screen's slots only declare (client/game/all_windows.h), for
// the few files that make, route to or delete them.
#include "client/social/auto_wnd.h"
#include "client/social/check_org_state_wnd.h"
#include "client/social/contribute_wnd.h"
#include "client/social/encouragement_wnd.h"
#include "client/social/find_pair_wnd.h"
#include "client/social/group_menu_wnd.h"
#include "client/social/marriage_wnd.h"
#include "client/social/master_sys_wnds.h"
#include "client/social/org_donate_wnd.h"
#include "client/social/unchain_relation_wnd.h"
