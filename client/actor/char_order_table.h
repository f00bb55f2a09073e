#pragma once
// The drawing-order tables of the character sets: per body group, weapon class, action, frame
// and direction, which part layer is drawn where. They are read once, when the game screen is
// built, from text files in the game folder; the presence of "char\order1.dat" switches the
// whole client to layered character sets.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/engine/zeroed_array.h"

// 1: layered character sets (body, hair, face, equipment in packs of their own); 0: whole-body
// sets. Set when the order tables are read, before any character loads.
extern int g_layeredCharacters;

class CCharOrderTable {
public:
    static constexpr int kBodies = 18;
    static constexpr int kWholeClasses = 20;
    static constexpr int kClasses = 7;
    static constexpr int kActs = 11;
    static constexpr int kFrames = 40;
    static constexpr int kDirs = 8;
    static constexpr int kCategories = 4;
    static constexpr int kMParts = 8;
    static constexpr size_t kWholeOrderSize = size_t(kBodies) * kWholeClasses * kActs * kFrames * kDirs;
    static constexpr size_t kLayerOrderSize = size_t(2) * kCategories * kClasses * kActs * kFrames * kDirs;
    static constexpr size_t kEquipPlaceSize = size_t(2) * kClasses * kActs * kFrames * kDirs;
    static constexpr size_t kMPartPlaceSize = size_t(2) * kClasses * kMParts * kActs * kFrames * kDirs;
    static constexpr int kMaxOrder = 12;   // an order list never holds more than the twelve slots

    // Reads the tables from the current game folder.
    CCharOrderTable();
    ~CCharOrderTable() { Release(); }
    CCharOrderTable(const CCharOrderTable&) = delete;
    CCharOrderTable& operator=(const CCharOrderTable&) = delete;

    void ReadOrderText();
    void ReadLayeredOrder();
    void Release();

    // Whole-body mode: the order of the body (0), the weapon (1) and its three lights.
    void GetLayerOrder(int body, int weapon, int action, int hitKind, int frame, int dir, int32_t out[5]) const;
    // Layered mode: `out` holds the twelve slots 0-11 beforehand; *count becomes the length of
    // the order written at its front.
    void BuildLayeredOrder(int bodySet, int equipId, int cls, int mPart, int action, int hitKind, int frame, int dir,
                           int32_t* out, int* count) const;
    void BuildEquipOrder(int bodySet, int g, int cls, int mPart, int act, int frame, int dir, int32_t* out,
                         int* count) const;
    void PlaceMPart(int bodySet, int cls, int mPart, int act, int frame, int dir, int32_t* out, int* count) const;
    static void PlaceTPart(int dir, int32_t* out, int* count);

    // The equipment category of step 3 of the layered order: 0-3, or 7 for the two-sheet sets.
    static int EquipCategory(int group, int equipId);
    // The weapon class used for the table lookups of an action.
    static int LookupClass(int act, int cls);

    // The four file readers, on the file's text; each allocates its table when missing.
    void ParseWholeOrder(const char* text, size_t size);
    void ParseLayerOrder(const char* text, size_t size);
    void ParseEquipPlace(const char* text, size_t size);
    void ParseMPartPlace(const char* text, size_t size);

    // Megabytes of mostly zeros, taken zeroed from the allocator: memory never written costs nothing.
    ZeroedArray<uint8_t> m_wholeOrder;
    ZeroedArray<uint8_t> m_layerOrder;
    ZeroedArray<uint8_t> m_equipPlace;
    ZeroedArray<uint8_t> m_equip2Place;
    ZeroedArray<uint8_t> m_mPartPlace;
    int32_t m_bodyIds[kBodies] = {};

    // Position 0-17 of a body id in m_bodyIds, or -1.
    int BodyIndex(int body) const;
    // The body id at position 0-17 of the known bodies, in table order (the preview keys step
    // through them); position outside 0-17 gives 0.
    static int KnownBody(int index);

private:
    // A table made by construction without reading files (the fuzz target and tests fill it).
    struct NoFiles {};

public:
    explicit CCharOrderTable(NoFiles);
    static CCharOrderTable* MakeEmpty() { return new CCharOrderTable(NoFiles{}); }
};
