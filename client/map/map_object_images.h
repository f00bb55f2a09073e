#pragma once
// The map object image library the game screen embeds: trees, houses, rocks and decorations
// placed on ground tiles by the map grid's object words (group 1..256, image 1..64). The file
// of image (g, i) is "object/GG/II.tca" in the pack "object/GG.dat" (three digits from group
// 100 on). Sizes and hot spots come from object/chkobj.dat, read at start; the flat objects,
// which belong to the ground canvas, are listed in object/obj.txt. Images load on demand into
// 700 slots (0-59 for flat objects, 60-699 for standing ones) and are replaced least recently
// used first, counted in frames; an image used within the last 31 frames is never replaced.
//
// Threads: the map worker and the main thread's ground render prepare images (modes 0 and 2),
// the scene drawing asks for loaded ones only (mode 1). The records and slots are guarded by
// one mutex, held for a load but never while anything is drawn. A picture handed out stays
// valid while it is drawn: it was used in this frame, so no slot holding it is replaced within
// the next 31 frames.
#include <cstddef>
#include <cstdint>
#include <mutex>

class CAnimation;

class CMapObjectImages {
public:
    static constexpr int kGroups = 256, kImages = 64;
    static constexpr int kSlots = 700, kFlatSlots = 60;
    static constexpr int kRecentFrames = 31;
    static constexpr int kScreenWidth = 992, kScreenHeight = 728;

    struct ObjectImage {
        int32_t slot = 0;
        int32_t stamp = 0;
        int32_t tick = 0;
        int32_t flat = 0;
        int32_t loads = 0;
        int32_t width = 0, height = 0;
        int32_t hotX = 0, hotY = 0;
        int32_t unused = 0;
    };
    struct LoadSlot {
        CAnimation* animation = nullptr;
        int32_t serial = 0;
        int32_t lastUse = 0;
        int32_t age = 0;
        // The record whose image the slot holds, as (group - 1) * kImages + image - 1; -1 none.
        int32_t owner = -1;
    };

    // Reads object/obj.txt and object/chkobj.dat (either may be missing).
    CMapObjectImages();
    ~CMapObjectImages();
    CMapObjectImages(const CMapObjectImages&) = delete;
    CMapObjectImages& operator=(const CMapObjectImages&) = delete;

    // Makes image (g, i) ready at screen point (x, y) at frame `now`:
    //   1 ready (mode 1: and on screen), 0 invalid pair, no size, or (mode 1) not loaded or
    //   off screen, -1 no slot could be freed now, -2 the file could not be loaded.
    // Mode 0: flat objects (slots 0-59); 2: standing objects (60-699); 1: the scene drawing,
    // which never loads.
    int Prepare(int group, int image, int now, int x, int y, int mode);
    // Rewrites object/chkobj.dat from the images in the object packs.
    bool RebuildSizeFile();
    // Deletes the animation of every slot.
    void Clear();
    // Reads the flat flags and the sizes again (the constructor's reads).
    void ReadFlatList();
    void ReadSizeFile();
    // The same from the bytes of object/obj.txt and object/chkobj.dat (null: no file).
    void TakeFlatList(const uint8_t* bytes, size_t size);
    void TakeSizeFile(const uint8_t* bytes, size_t size);

    // 1 when the pair is listed in object/obj.txt; 0 for other or invalid pairs.
    int IsFlat(int group, int image) const;
    // The loaded picture of a pair, or null.
    const CAnimation* Loaded(int group, int image) const;
    // The pair's animation counter (the frame drawn is the counter / 3).
    int Tick(int group, int image) const;
    // A copy of the pair's record (a zero record for an invalid pair).
    ObjectImage Record(int group, int image) const;
    // Once a frame, by the scene drawing: every loaded image's counter advances, wrapping at
    // three times its frame count (0 without frames), so animations show one frame per three.
    void AdvanceTicks();
    // Ageing for a caller that wants to free images no longer drawn (the client itself relies on
    // the least-recently-used replacement): every slot holding an image grows one older (use
    // makes it new again); the second frees the images of slots older than kMaxSlotAge and
    // returns how many. A freed image is loaded again when it is next prepared.
    void AgeSlots();
    int FreeAgedSlots();
    static constexpr int kMaxSlotAge = 100;

private:
    static bool Valid(int group, int image) {
        return group >= 1 && group <= kGroups && image >= 1 && image <= kImages;
    }
    bool IsLoaded(const ObjectImage& record) const;
    // The slot a new image goes to in [first, last], or -1 when every slot is recent.
    int ChooseSlot(int first, int last, int now) const;

    mutable std::mutex m_lock;
    ObjectImage m_images[kGroups][kImages];
    LoadSlot m_slots[kSlots];
    int32_t m_serial = 0;
};
