#pragma once
// Stand-in: a particle emitter of the scene.
// It records its construction for the tests; the window's own code replaces it.
#include "client/stubs/stub_wnd.h"

class CParticleEmitter : public CStubWnd {
public:
    CParticleEmitter() : CStubWnd("CParticleEmitter") {}
};
