#pragma once
// The item bag now lives with the actors.
#include "client/actor/item_bag.h"
