#pragma once
// The headers the scene records' handlers take their actor services from; no stand-in is left
// here.
#include <cstdint>

#include "client/actor/character.h"
#include "client/actor/item_bag.h"
#include "client/actor/char_order_table.h"
#include "client/stubs/stub_log.h"
