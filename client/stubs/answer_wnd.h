#pragma once
// The answer window is the toolkit's own; the game screen's slot holds it.
#include "client/ui/answer_wnd.h"
