#pragma once
#include "tests/support/scripted_server.h"

using ServerProcess = ScriptedServer;
