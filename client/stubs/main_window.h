#pragma once
// The main window is the shell's.
#include "client/shell/main_window.h"
