#pragma once
// The pictures a frame composes, taken down as the frame draws them, to be composed again plainly.
//
// The benchmark program is linked with WCanvas::Draw wrapped (see CMakeLists.txt): every draw the
// game code asks of a canvas passes through OnDraw below before the engine draws it. While a
// canvas is being recorded, each picture drawn onto it is noted with its place, mode and user
// value; glyphs are text, not pictures, and are left out. Compose then draws the same pictures in
// the same order at the same places onto a canvas, with nothing else: what composing the frame's
// pictures costs the engine by itself.
//
// Pictures are noted by address, so they must still live when the list is composed: the lists
// are composed right after the frame that made them. Boxes, lines and lozenges are small values
// that drawing code may make on its stack, so they are copied; any other picture found on the
// stack is counted in `stackPictures` (the list could not be composed safely).
#include <pthread.h>

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/font.h"
#include "platform/engine/shapes.h"

namespace frame_pictures {

struct Picture {
    WObject* object;
    int x, y, mode;
    intptr_t user;
};

// Copies of the small value pictures, reused from frame to frame.
template <typename T>
struct Copies {
    std::vector<std::unique_ptr<T>> made;
    size_t used = 0;
    T* Take(const T& from) {
        if (used == made.size()) made.push_back(std::make_unique<T>());
        T* copy = made[used++].get();
        *copy = from;
        return copy;
    }
};

struct Recording {
    const WCanvas* canvas = nullptr;   // the canvas whose draws are noted, or none
    std::vector<Picture> pictures;
    int glyphs = 0;
    int stackPictures = 0;
    Copies<WBox> boxes;
    Copies<WLine> lines;
    Copies<WLozenge> lozenges;

    void Start(const WCanvas& c) {
        canvas = &c;
        pictures.clear();
        glyphs = stackPictures = 0;
        boxes.used = lines.used = lozenges.used = 0;
    }
    void Stop() { canvas = nullptr; }
};

inline Recording& TheRecording() {
    static Recording recording;
    return recording;
}

// Whether `p` lies on this thread's stack.
inline bool OnStack(const void* p) {
    static thread_local uintptr_t low = 0, high = 0;
    if (high == 0) {
        pthread_attr_t attr;
        void* base = nullptr;
        size_t size = 0;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            pthread_attr_getstack(&attr, &base, &size);
            pthread_attr_destroy(&attr);
        }
        low = reinterpret_cast<uintptr_t>(base);
        high = low + size;
    }
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    return a >= low && a < high;
}

inline void OnDraw(const WCanvas& canvas, WObject& object, int mode) {
    Recording& r = TheRecording();
    if (&canvas != r.canvas) return;
    // Compared by address: the whole program is one statically linked executable, so each type
    // has one type_info (operator== would compare the names as strings, at every draw).
    const std::type_info* type = &typeid(object);
    WObject* noted = &object;
    if (type == &typeid(WChar)) {
        ++r.glyphs;
        return;
    } else if (type == &typeid(WBox)) {
        noted = r.boxes.Take(static_cast<const WBox&>(object));
    } else if (type == &typeid(WLine)) {
        noted = r.lines.Take(static_cast<const WLine&>(object));
    } else if (type == &typeid(WLozenge)) {
        noted = r.lozenges.Take(static_cast<const WLozenge&>(object));
    } else if (OnStack(&object)) {
        ++r.stackPictures;
        return;
    }
    r.pictures.push_back({noted, canvas.GetPosX(), canvas.GetPosY(), mode, object.GetUserData()});
}

// The noted pictures drawn again, then the frame ended as the game's frame is.
inline void Compose(WCanvas& canvas, const std::vector<Picture>& pictures) {
    for (const Picture& p : pictures) {
        if (p.object->GetUserData() != p.user) p.object->SetUserData(p.user);
        canvas.SetPos(p.x, p.y).Draw(*p.object, p.mode);
    }
    canvas.Clear();
}

}  // namespace frame_pictures
