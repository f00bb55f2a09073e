#pragma once
// Stand-in: a particle emitter of the scene.
// It records its construction and the set-up calls the seasonal scene makes; the emitter's own
// code replaces it.
#include "client/stubs/stub_wnd.h"

class CParticleEmitter : public CStubWnd {
public:
    CParticleEmitter() : CStubWnd("CParticleEmitter") {}
    void Init(int count, int kind) { Call("Init", {stub_log::Int(count), stub_log::Int(kind)}); }
    void LoadImageCount() { Call("LoadImageCount", {}); }
    void LoadImages(int first, int kind) { Call("LoadImages", {stub_log::Int(first), stub_log::Int(kind)}); }
    void Start() { Call("Start", {}); }
    void Scatter() { Call("Scatter", {}); }
};
