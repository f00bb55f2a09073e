#pragma once
// Sound effects and map music come from the shell.
#include "client/shell/sound.h"
