#pragma once
// The hot-key bar now lives with the actors.
#include "client/actor/hot_key_bar.h"
