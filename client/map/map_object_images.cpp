/*
 * Keeps one record for each group and image pair, with its size, hot spot and flat flag, and a
 * smaller set of slots that hold the loaded pictures. A record owns a slot while its stamp equals
 * the slot's serial, so a reused slot cuts off its former record without touching it. Prepare
 * finds or fills a slot; Loaded and Tick then give the drawing side the picture and its counter.
 * Methods that lock the mutex must not call one another, since it is not recursive; IsLoaded and
 * ChooseSlot run with it already held.
 */
#include "client/map/map_object_images.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "client/shell/log.h"
#include "client/ui/animation.h"
#include "platform/engine/file.h"
#include "platform/win32/path.h"

namespace {

constexpr const char* kFlatList = "object/obj.txt";
constexpr const char* kSizeFile = "object/chkobj.dat";
constexpr int kSizeRecord = 16;   // hotX, hotY, width, height
constexpr int kSizeFileBytes = CMapObjectImages::kGroups * CMapObjectImages::kImages * kSizeRecord;

int32_t ReadInt32(const uint8_t* p) {
    // The bytes are widened to unsigned before shifting: a byte of 128 or more shifted left by 24
    // would not fit a signed int.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void PutInt32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}

void ImagePath(char* out, size_t size, int group, int image) { std::snprintf(out, size, "object/%02d/%02d.tca", group, image); }
void PackPath(char* out, size_t size, int group) { std::snprintf(out, size, "object/%02d.dat", group); }

}  // namespace

CMapObjectImages::CMapObjectImages() {
    ReadFlatList();
    ReadSizeFile();
}

CMapObjectImages::~CMapObjectImages() { Clear(); }

void CMapObjectImages::ReadFlatList() {
    WFile file;
    if (file.Open(kFlatList) != 0) {
        TakeFlatList(nullptr, 0);
        return;
    }
    TakeFlatList(file.GetData(), size_t(file.GetSize()));
}

// Old flags are cleared first, so a pair dropped from the list loses its flag on a second read,
// and null bytes leave no pair flat.
void CMapObjectImages::TakeFlatList(const uint8_t* bytes, size_t size) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& group : m_images)
        for (ObjectImage& record : group) record.flat = 0;
    // "group image" a line, up to the first line that does not give two numbers. A pair
    // outside the table is skipped.
    const std::string text(reinterpret_cast<const char*>(bytes), bytes ? size : 0);
    // File bytes need not end in a NUL, which sscanf relies on; the string copy supplies one.
    const char* p = text.c_str();
    for (;;) {
        int group = 0, image = 0, used = 0;
        if (std::sscanf(p, "%d %d%n", &group, &image, &used) != 2) break;
        // %n counted the characters consumed, so the next scan starts right behind this pair. The
        // line "3 12" sets m_images[2][11].
        p += used;
        if (Valid(group, image)) m_images[group - 1][image - 1].flat = 1;
    }
}

void CMapObjectImages::ReadSizeFile() {
    // Read only: an installation the player cannot write to still has its sizes.
    WFile file;
    if (file.Open(kSizeFile) != 0) {
        TakeSizeFile(nullptr, 0);
        return;
    }
    // A wrong length is only logged, because TakeSizeFile copes with a short file and ignores
    // surplus bytes.
    if (file.GetSize() != kSizeFileBytes)
        AppendLog("kverror.txt", "%s: %d bytes, %d expected; the missing sizes are 0\n", kSizeFile, file.GetSize(),
                  kSizeFileBytes);
    TakeSizeFile(file.GetData(), size_t(file.GetSize()));
}

void CMapObjectImages::TakeSizeFile(const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> lock(m_lock);
    // Records the data does not reach, or whose size is rejected, stay at 0, and Prepare turns
    // such pairs away before it looks for a slot.
    for (auto& group : m_images)
        for (ObjectImage& record : group) record.width = record.height = record.hotX = record.hotY = 0;
    if (!data) return;
    // The division drops a cut-off last record: 40 bytes give two records, and the remaining 8
    // bytes are not read.
    const size_t records = std::min(size, size_t(kSizeFileBytes)) / kSizeRecord;
    for (size_t k = 0; k < records; ++k) {
        // Records run image by image within a group: record 130 is m_images[2][2], the pair (3,
        // 3).
        ObjectImage& record = m_images[k / kImages][k % kImages];
        const uint8_t* r = data + k * kSizeRecord;
        const int32_t width = ReadInt32(r + 8), height = ReadInt32(r + 12);
        // A negative size is no size.
        if (width <= 0 || height <= 0) continue;
        record.hotX = ReadInt32(r);
        record.hotY = ReadInt32(r + 4);
        record.width = width;
        record.height = height;
    }
}

// Works on the file alone: the sizes in memory stay as they are until ReadSizeFile runs. An image
// that does not load, or has no frames, keeps its zeros and so counts as having no size.
bool CMapObjectImages::RebuildSizeFile() {
    std::vector<uint8_t> out(size_t(kSizeFileBytes), 0);
    CAnimation scratch;
    char pack[32], path[48];
    for (int g = 1; g <= kGroups; ++g) {
        PackPath(pack, sizeof pack, g);
        // A pack that was already open may be in use elsewhere, so only a pack opened here is
        // closed again after its group.
        const bool wasOpen = WFile::IsDataFileOpen(pack);
        const bool opened = !wasOpen && WFile::OpenDataFile(pack) == 0;
        for (int i = 1; i <= kImages; ++i) {
            ImagePath(path, sizeof path, g, i);
            scratch.Free();
            if (scratch.LoadTcaHeader(path, 1) != 0 || !scratch.m_frames || scratch.m_frameCount <= 0) continue;
            const WSprite& first = scratch.m_frames[0];
            // Same order as TakeSizeFile reads: the pair (2, 3) lands at (64 + 2) * 16 = 1056.
            uint8_t* r = out.data() + size_t((g - 1) * kImages + (i - 1)) * kSizeRecord;
            PutInt32(r, first.GetOffsetX());
            PutInt32(r + 4, first.GetOffsetY());
            PutInt32(r + 8, first.GetW());
            PutInt32(r + 12, first.GetH());
        }
        if (opened) WFile::CloseDataFile(pack);
    }
    scratch.Free();
    MakeResolvedFolder("object");
    FILE* file = OpenResolvedFile(kSizeFile, "wb");
    bool ok = file != nullptr;
    if (file) {
        ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
        // fclose comes first in the condition so that it runs even after a short write; it can
        // also report a failure to flush buffered data.
        ok = std::fclose(file) == 0 && ok;
    }
    if (!ok) AppendLog("kverror.txt", "%s: cannot be written\n", kSizeFile);
    return ok;
}

void CMapObjectImages::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    // Serials and lastUse stay untouched: without an animation IsLoaded already answers false, and
    // the next load into the slot brings a new serial.
    for (LoadSlot& slot : m_slots) {
        delete slot.animation;
        slot.animation = nullptr;
    }
}

void CMapObjectImages::AdvanceTicks() {
    std::lock_guard<std::mutex> lock(m_lock);
    // A loaded image is the one its slot was last loaded for: the slots lead to every loaded
    // record without a walk over the whole table of 16,384 records every frame.
    for (int s = 0; s < kSlots; ++s) {
        const LoadSlot& slot = m_slots[s];
        if (!slot.animation || slot.owner < 0) continue;
        ObjectImage& record = m_images[slot.owner / kImages][slot.owner % kImages];
        // The counter moves only if slot and record point at each other; an owner left from an
        // earlier load is not enough.
        if (record.slot != s || !IsLoaded(record)) continue;
        const CAnimation* anim = slot.animation;
        const int period = anim->m_frames && anim->m_frameCount > 0 ? 3 * anim->m_frameCount : 0;
        // With 4 frames the period is 12 and the counter runs from 0 to 11.
        record.tick = period > 0 ? (record.tick + 1) % period : 0;
        if (record.tick < 0) record.tick = 0;
    }
}

void CMapObjectImages::AgeSlots() {
    std::lock_guard<std::mutex> lock(m_lock);
    for (LoadSlot& slot : m_slots)
        if (slot.animation && slot.age < INT32_MAX) ++slot.age;
}

int CMapObjectImages::FreeAgedSlots() {
    std::lock_guard<std::mutex> lock(m_lock);
    int freed = 0;
    for (LoadSlot& slot : m_slots) {
        // The comparison is strict: a slot aged exactly 100 is kept, one aged 101 is freed. Its
        // lastUse of 0 afterwards marks it as free for ChooseSlot.
        if (!slot.animation || slot.age <= kMaxSlotAge) continue;
        // A new serial tells every record that pointed here that its image is gone.
        delete slot.animation;
        slot.animation = nullptr;
        slot.serial = ++m_serial;
        slot.owner = -1;
        slot.lastUse = 0;
        slot.age = 0;
        ++freed;
    }
    return freed;
}

// The serial is what tells two loads of one slot apart. If a record got stamp 7 in slot 3 and the
// slot is later loaded with serial 12, the record still names slot 3 but no longer counts as
// loaded.
bool CMapObjectImages::IsLoaded(const ObjectImage& record) const {
    if (record.slot < 0 || record.slot >= kSlots) return false;
    const LoadSlot& slot = m_slots[record.slot];
    return slot.animation && slot.serial == record.stamp;
}

// Slots fill from the low end, so a last slot with lastUse 0 means the range has not been used up
// and the first free one is taken. Otherwise the least recently used slot is chosen, the lowest
// index on a tie.
int CMapObjectImages::ChooseSlot(int first, int last, int now) const {
    if (m_slots[last].lastUse == 0) {
        for (int s = first; s <= last; ++s)
            if (m_slots[s].lastUse == 0) return s;
    }
    int oldest = first, latest = m_slots[first].lastUse;
    for (int s = first; s <= last; ++s) {
        if (m_slots[s].lastUse < m_slots[oldest].lastUse) oldest = s;
        latest = std::max(latest, m_slots[s].lastUse);
    }
    // The newer of `now` and the latest use is the reference, so a caller with an older frame
    // number cannot make slots look less recent. A slot last used at frame 100 is refused at frame
    // 131 and can be taken at 132.
    if (m_slots[oldest].lastUse + kRecentFrames >= std::max(now, latest)) return -1;
    return oldest;
}

int CMapObjectImages::Prepare(int group, int image, int now, int x, int y, int mode) {
    if (!Valid(group, image)) return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    ObjectImage& record = m_images[group - 1][image - 1];
    if (record.width == 0 || record.height == 0) return 0;
    // The sizes file's hot spot and size are any 32-bit values: the screen rectangle is worked out
    // in 64 bits so that a far hot spot is off screen rather than an overflow.
    const int64_t imageLeft = int64_t(x) - record.hotX, imageTop = int64_t(y) - record.hotY;
    // The rectangle is clipped to the screen, and an empty result means off screen. With x 10, hot
    // spot 30 and width 20 the image spans -20 to 0, so left and right both become 0.
    const int64_t left = std::max<int64_t>(imageLeft, 0), top = std::max<int64_t>(imageTop, 0);
    const int64_t right = std::min<int64_t>(imageLeft + record.width, kScreenWidth);
    const int64_t bottom = std::min<int64_t>(imageTop + record.height, kScreenHeight);
    const bool offScreen = left >= right || top >= bottom;

    const bool loaded = IsLoaded(record);
    if (mode == 1 && !loaded) return 0;
    if (!loaded) {
        // Flat and standing images have separate slot ranges, so loading one kind cannot push out
        // the other.
        const int slot = mode == 0 ? ChooseSlot(0, kFlatSlots - 1, now) : ChooseSlot(kFlatSlots, kSlots - 1, now);
        if (slot < 0) return -1;
        record.slot = slot;
        m_slots[slot].lastUse = now;
        // The old frames must go before the test below, which would otherwise take them for the
        // requested image and report it ready.
        if (m_slots[slot].animation) m_slots[slot].animation->Free();
    }
    LoadSlot& slot = m_slots[record.slot];
    if (slot.animation && slot.animation->m_frames) {
        // An off-screen image is not marked as used, so it can grow old and give up its slot.
        if (mode == 1 && offScreen) return 0;
        slot.lastUse = now;
        slot.age = 0;
        return 1;
    }

    char pack[32], path[48];
    PackPath(pack, sizeof pack, group);
    WFile::OpenDataFile(pack);
    if (!slot.animation) slot.animation = new CAnimation();
    ImagePath(path, sizeof path, group, image);
    if (slot.animation->LoadTcaHeader(path, 1) != 0 || !slot.animation->m_frames || slot.animation->m_frameCount <= 0) {
        // The slot goes back as free. The record still names it, but without an animation IsLoaded
        // rejects it, so a later call tries the file again.
        delete slot.animation;
        slot.animation = nullptr;
        slot.lastUse = 0;
        return -2;
    }
    // The new serial is given out only after a successful load; copying it into the record makes
    // the pair count as loaded.
    slot.serial = ++m_serial;
    slot.owner = (group - 1) * kImages + (image - 1);
    record.stamp = slot.serial;
    ++record.loads;
    slot.lastUse = now;
    slot.age = 0;
    return mode == 1 && offScreen ? 0 : 1;
}

int CMapObjectImages::IsFlat(int group, int image) const {
    if (!Valid(group, image)) return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    return m_images[group - 1][image - 1].flat;
}

// The pointer is used after the lock is released, so Clear and FreeAgedSlots, which delete
// animations, must not run while a caller still draws from it.
const CAnimation* CMapObjectImages::Loaded(int group, int image) const {
    if (!Valid(group, image)) return nullptr;
    std::lock_guard<std::mutex> lock(m_lock);
    const ObjectImage& record = m_images[group - 1][image - 1];
    return IsLoaded(record) ? m_slots[record.slot].animation : nullptr;
}

int CMapObjectImages::Tick(int group, int image) const {
    if (!Valid(group, image)) return 0;
    std::lock_guard<std::mutex> lock(m_lock);
    return m_images[group - 1][image - 1].tick;
}

CMapObjectImages::ObjectImage CMapObjectImages::Record(int group, int image) const {
    if (!Valid(group, image)) return ObjectImage{};
    std::lock_guard<std::mutex> lock(m_lock);
    return m_images[group - 1][image - 1];
}
