#pragma once
// The hero's data now lives with the actors.
#include "client/actor/hero.h"
