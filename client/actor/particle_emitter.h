#pragma once
// The seasonal particles: an emitter's particles fall and drift over the game area, each
// running its image's frames once over its life, and come back at an edge when they leave the
// area or their life runs out. Six emitters make the seasonal scene of the game screen.
#include <cstdint>
#include <memory>
#include <vector>

class CAnimation;
class WCanvas;

struct Particle {
    float x = 0, y = 0;          // game-area position
    float drift = 0;             // -1, 0 or +1 pixels a frame sideways
    float sway = 0, swayLimit = 0;
    int32_t life = 0, initialLife = 0;   // ticks left and ticks given
    int32_t tickInterval = 0;            // ms
    uint32_t lastTick = 0;
    int32_t frameCount = 0;
    CAnimation* image = nullptr;         // one of the emitter's images
    int32_t frameStep = 0, frameIndex = 0, nextMark = 0;
};

class CParticleEmitter {
public:
    static constexpr int kDefaultStep = 10;
    static constexpr int kFallingPattern = 2;

    CParticleEmitter();
    ~CParticleEmitter();
    CParticleEmitter(const CParticleEmitter&) = delete;
    CParticleEmitter& operator=(const CParticleEmitter&) = delete;

    // 360 / step particles (a step outside 1..360 counts as 10); the rest is cleared.
    void Init(int step, int pattern);
    // Reads the number of particle images from the particle pack's counter file.
    void LoadImageCount();
    // Loads `count` images from number `first` and gives every particle one of them.
    void LoadImages(int count, int first);
    void Start();
    void Scatter();
    void Draw(WCanvas& canvas);
    void SetLifetime(Particle& particle, int extra);
    // A new place at an edge of the game area for the random value `r`.
    static void SpawnPosition(Particle& particle, int r);

    std::vector<Particle> m_particles;
    int32_t m_particleCount = 0;
    int32_t m_pattern = 0;
    std::unique_ptr<CAnimation[]> m_images;
    int32_t m_imageCount = 0;            // images loaded
    int32_t m_imageCountAvailable = 0;   // from the counter file
    int32_t m_firstImage = 0;
    uint32_t m_startTime = 0;

private:
    void MoveAndDraw(WCanvas& canvas, Particle& particle, int alpha);
    void Respawn(Particle& particle);
};
