#pragma once
// What the engine keeps for each thread that uses it (the last error text of an image load, for
// one). A thread the program starts itself calls this before it ends, so that nothing of it is
// left behind.
void ReleaseEngineThreadState();
