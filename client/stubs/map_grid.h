#pragma once
#include "client/map/map_grid.h"
