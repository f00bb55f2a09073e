/*
 * Moves and draws a set of particles that are recycled instead of destroyed. Init must come first
 * and LoadImageCount before LoadImages, because Init zeroes the available count that LoadImages
 * checks. LoadImages creates the particles and deals out images, Start sets the tick interval, and
 * Scatter gives lives and places; Draw then runs once a frame and respawns what has ended.
 * Particles hold plain pointers into m_images, so the two have to be cleared together.
 */
#include "client/actor/particle_emitter.h"

#include <sched.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "client/actor/effect_texts.h"
#include "client/actor/pack_scope.h"
#include "client/shell/main_window.h"
#include "client/ui/animation.h"
#include "platform/engine/canvas.h"
#include "platform/win32/clock.h"

namespace {

constexpr const char* kParticlePack = "menu/particle.dat";
constexpr int kTickInterval = 100;   // ms per life tick
constexpr int kFall = 2;             // pixels a frame
// The top is no limit because particles start up to 19 pixels above it. The left limit lies just
// beyond the farthest left start, -29, so a new particle is not ended at once.
constexpr int kBottom = 650, kLeft = -30, kRight = 830;

// Callers add in 64 bits and narrow here, so a sum above the 32-bit range stays at the maximum
// instead of turning negative.
int32_t ClampLife(int64_t value) { return int32_t(std::clamp<int64_t>(value, 0, INT32_MAX)); }

}  // namespace

// Defined here, where CAnimation is a complete type: the unique_ptr to an array of it cannot be
// destroyed with the forward declaration in the header.
CParticleEmitter::CParticleEmitter() = default;
CParticleEmitter::~CParticleEmitter() = default;

void CParticleEmitter::Init(int step, int pattern) {
    if (step < 1 || step > 360) step = kDefaultStep;
    // Integer division: step 10 gives 36 particles, step 7 gives 51.
    m_particleCount = 360 / step;
    m_pattern = pattern;
    m_particles.clear();
    m_images.reset();
    m_imageCount = 0;
    m_imageCountAvailable = 0;
    m_firstImage = 0;
    m_startTime = 0;
}

void CParticleEmitter::LoadImageCount() {
    PackScope pack(kParticlePack);
    std::string text;
    // If the text cannot be read the count keeps its value, which is 0 after Init, and LoadImages
    // then loads nothing.
    if (ReadEffectText("menu/particle/file.dat", &text)) m_imageCountAvailable = ParseImageCount(text.c_str());
}

void CParticleEmitter::LoadImages(int count, int first) {
    if (count <= 0) return;
    PackScope pack(kParticlePack);
    // Done before the range check, so a refused range still leaves particles, with a null image;
    // MoveAndDraw moves those without drawing them.
    if (m_particles.empty()) m_particles.resize(size_t(m_particleCount));
    // With 10 images available, first 8 and count 3 would need 11 and is refused. The sum is taken
    // in 64 bits so that a large first cannot wrap.
    if (m_imageCountAvailable < count || first < 0 || int64_t(m_imageCountAvailable) < int64_t(first) + count) return;
    m_firstImage = first;
    if (!m_images) {
        m_images = std::make_unique<CAnimation[]>(size_t(count));
        m_imageCount = count;
        for (int i = 0; i < count; ++i) {
            char path[40];
            std::snprintf(path, sizeof path, "menu/particle/%04d.tca", first + i);
            m_images[size_t(i)].LoadTca(path);
        }
    }
    for (Particle& p : m_particles) {
        // Taken modulo the size of the array held, not the count passed in, so the index stays
        // inside an array made by an earlier call.
        p.image = &m_images[size_t(RandNext() % m_imageCount)];
        p.frameCount = p.image->m_frames ? p.image->m_frameCount : 0;
    }
}

void CParticleEmitter::SetLifetime(Particle& p, int extra) {
    const int n = p.frameCount;
    if (!p.image) {
        p.life = p.initialLife = extra;
    } else if (n < 2) {
        // A still image lives a random while; kept inside 32 bits whatever the generator gives.
        p.life = p.initialLife = p.frameStep = p.nextMark = ClampLife(int64_t(RandNext()) + 1);
    } else {
        // With 5 frames and extra 10 the life is 14 ticks and the step 14 / 4 = 3. The frame
        // advances once more than 3, 6, 9 and 12 ticks have passed, so the last frame shows before
        // the life ends. A non-negative extra keeps the step at 1 or more.
        const int64_t ticks = int64_t(n) - 1 + extra;
        p.life = p.initialLife = ClampLife(ticks);
        p.frameStep = p.nextMark = ClampLife(ticks / (n - 1));
    }
    p.frameIndex = 0;
}

void CParticleEmitter::Start() {
    m_startTime = timeGetTime();
    for (Particle& p : m_particles) {
        SetLifetime(p, 0);
        // Scatter and Respawn leave the interval alone; while it is 0, Draw would take a tick off
        // every frame.
        p.tickInterval = kTickInterval;
        p.drift = 0;
        p.sway = p.swayLimit = 0;
    }
}

void CParticleEmitter::SpawnPosition(Particle& p, int r) {
    // One random value decides everything. An even r of 14 is on the left side and gives x -14, y
    // 114; an even 50 gives x 50, y -10, above the top; an odd 1251 gives x 451, y 51, inside the
    // area.
    const int d = r % 30;
    const int side = r % 100;
    const bool left = side < 15, right = side > 85;
    const int f = left || right ? r % 200 + 100 : r % 300;
    if (r % 2 != 0) {
        p.y = float(f);
        p.x = float(left || right ? r % 30 : r % 800);
    } else if (left) {
        p.x = float(-d);
        p.y = float(f);
    } else if (right) {
        p.x = float(d);
        p.y = float(f);
    } else {
        p.x = float(r % 800);
        p.y = float(-(r % 20));
    }
}

void CParticleEmitter::Scatter() {
    const uint32_t now = timeGetTime();
    m_startTime = now;
    for (size_t i = 0; i < m_particles.size(); ++i) {
        Particle& p = m_particles[i];
        const int r = RandNext();
        SetLifetime(p, r % 30);
        p.lastTick = now;
        p.life = p.initialLife;
        p.frameIndex = 0;
        sched_yield();
        SpawnPosition(p, r);
        // Only particles 0, 5, 10 and so on get a new drift here, and a remainder of 0 leaves
        // theirs as it was.
        if (i % 5 == 0) {
            if (r % 3 == 1) p.drift = -1;
            if (r % 3 == 2) p.drift = 1;
        }
        p.swayLimit = float(r % 30 + 10);
        p.sway = p.swayLimit;
    }
}

// Image, drift and tick interval carry over from the ended life.
void CParticleEmitter::Respawn(Particle& p) {
    const int r = RandNext();
    sched_yield();
    const int d = r % 30;
    SetLifetime(p, d);
    SpawnPosition(p, r);
    p.swayLimit = float(d + 10);
    p.sway = p.swayLimit;
}

void CParticleEmitter::Draw(WCanvas& canvas) {
    const uint32_t now = timeGetTime();
    for (Particle& p : m_particles) {
        if (p.life == 0) continue;
        // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
        // 0x54 is 100. However long the frame took, one tick at most is counted.
        if (int64_t(uint32_t(now - p.lastTick)) >= p.tickInterval) {
            p.lastTick = now;
            --p.life;
        }
        if (p.y > kBottom || p.x < kLeft || p.x > kRight) p.life = 0;
        MoveAndDraw(canvas, p, 255);
        if (p.life == 0) Respawn(p);
    }
}

void CParticleEmitter::MoveAndDraw(WCanvas& canvas, Particle& p, int alpha) {
    if (p.drift > 0) {
        p.sway += 1;
        p.x += 1;
        // The sway starts at its limit, so a limit of 20 turns the particle at 22 and then at 18:
        // a swing of four pixels whatever the limit is.
        if (p.sway > p.swayLimit + p.drift) p.drift = -p.drift;
    } else if (p.drift < 0) {
        p.x -= 1;
        p.sway -= 1;
        if (p.sway < p.swayLimit + p.drift) p.drift = -p.drift;
    }
    p.y += kFall;
    // The particles keep their place in the world while the view scrolls.
    const CMainWindow* mw = g_mainWindow;
    const int viewX = mw ? mw->m_viewX : 0, viewY = mw ? mw->m_viewY : 0;
    const int dx = mw ? mw->base_canvas_x - viewX : 0, dy = mw ? mw->base_canvas_y - viewY : 0;
    if (dx > 0) p.x += 5;
    if (dx < 0) p.x -= 5;
    if (dy > 0) p.y += 5;
    if (dy < 0) p.y -= 3;
    const int x = viewX + int(p.x), y = viewY + int(p.y);
    if (!p.image || !p.image->m_frames || p.frameCount <= 0) return;
    // Elapsed ticks against the next mark; one frame at most is advanced per draw.
    if (p.frameIndex < p.frameCount - 1 && int64_t(p.initialLife) - p.life > p.nextMark) {
        ++p.frameIndex;
        p.nextMark = ClampLife(int64_t(p.nextMark) + p.frameStep);
    }
    WObject& sprite = p.image->m_frames[std::clamp(p.frameIndex, 0, p.frameCount - 1)];
    // Draw passes 255, which takes the opaque branch.
    if (alpha >= 0 && alpha <= 254) {
        sprite.SetUserData(alpha);
        canvas.SetPos(x, y).Draw(sprite, kDrawBlend);
    } else {
        canvas.SetPos(x, y).Draw(sprite, kDrawOpaque);
    }
}
