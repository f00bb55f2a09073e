#pragma once
// The travel map's places: names, buttons and hot spots on its 800 x 600 picture. The game
// folder generator draws its pictures from the same table.

// A hot spot on the picture, all four edges inside; a spot whose left lies right of its right
// edge holds no point.
struct DakSpot {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

struct DakPlace {
    const char* name;         // sent to the server, in the game's double-byte code page
    const char* buttonPath;   // "<path>/1.tcb" and "<path>/2.tcb": normal and hover
    int x, y;                 // the button's place on the picture
    DakSpot spots[4];         // the list ends at a spot whose left and top are both 0
};

// The first place of `places` (in their order) with a hot spot holding the point; -1 for none.
inline int DakPlaceAt(const DakPlace* places, int count, int x, int y) {
    for (int p = 0; p < count; ++p)
        for (const DakSpot& s : places[p].spots) {
            if (s.left == 0 && s.top == 0) break;
            if (s.Contains(x, y)) return p;
        }
    return -1;
}

constexpr int kDakPlaceCount = 16;

// The places in place order. The names are the game's double-byte text, byte for byte.
inline constexpr DakPlace kDakPlaces[kDakPlaceCount] = {
    {"\xcc\xc6\xc3\xc5", "menu/dak/menpai_tang", 348, 429,   // the Tang sect
     {{382, 441, 432, 477}, {370, 477, 432, 548}, {432, 483, 467, 548}}},
    {"\xd4\xc6\xc3\xce\xd4\xf3", "menu/dak/menpai_yun", 154, 460,   // the cloud marsh
     {{176, 504, 208, 581}, {208, 484, 277, 581}}},
    {"\xc3\xa9\xc9\xbd", "menu/dak/menpai_mao", 414, 384,   // Mao mountain
     {{428, 392, 480, 436}, {443, 436, 480, 464}, {480, 405, 545, 492}}},
    {"\xb3\xfe\xb9\xfa", "menu/dak/country_chu", 218, 370,   // the kingdom of Chu
     {{279, 400, 352, 412}, {230, 413, 363, 459}, {264, 459, 349, 479}}},
    {"\xd0\xc2\xca\xd6\xb4\xe5", "menu/dak/country_xin", 86, 376,   // the newcomers' village
     {{64, 441, 96, 480}, {96, 399, 158, 507}, {158, 381, 193, 486}}},
    {"\xba\xab\xb9\xfa", "menu/dak/country_han", 353, 270,   // Han
     {{367, 325, 408, 421}, {408, 312, 468, 376}, {468, 308, 515, 388}}},
    {"\xbd\xfb\xce\xc0\xbe\xfc", "menu/dak/menpai_jin", 196, 286,   // the palace guard
     {{283, 296, 349, 333}, {261, 333, 345, 379}, {210, 343, 260, 394}}},
    // The third spot's left lies right of its right edge: it never matches.
    {"\xcc\xd2\xbb\xa8\xd4\xb4", "menu/dak/menpai_tao", 13, 249,   // the peach blossom spring
     {{22, 288, 39, 363}, {39, 266, 141, 381}, {410, 317, 156, 369}}},
    {"\xc6\xeb\xb9\xfa", "menu/dak/country_qi", 501, 203,   // Qi
     {{580, 199, 640, 239}, {567, 239, 614, 263}, {537, 263, 606, 291}, {518, 291, 598, 327}}},
    {"\xca\xf1\xc9\xbd", "menu/dak/menpai_shu", 423, 162,   // Shu mountain
     {{461, 182, 566, 214}, {449, 214, 556, 240}, {439, 240, 524, 265}, {437, 265, 501, 293}}},
    {"\xce\xba\xb9\xfa", "menu/dak/country_wei", 296, 127,   // Wei
     {{348, 176, 424, 214}, {326, 214, 411, 262}, {337, 262, 412, 291}}},
    {"\xd6\xdc\xb9\xfa", "menu/dak/country_zhou", 138, 187,   // Zhou
     {{202, 196, 286, 237}, {160, 237, 286, 277}, {164, 277, 261, 319}}},
    {"\xc7\xd8\xb9\xfa", "menu/dak/country_qin", 31, 108,   // Qin
     {{94, 120, 144, 141}, {63, 141, 188, 217}, {63, 217, 138, 244}}},
    {"\xd1\xe0\xb9\xfa", "menu/dak/country_yan", 440, 35,   // Yan
     {{488, 68, 562, 100}, {469, 100, 583, 124}, {457, 124, 589, 163}}},
    {"\xd5\xd4\xb9\xfa", "menu/dak/country_zhao", 290, 6,   // Zhao
     {{384, 21, 433, 59}, {367, 59, 433, 88}, {304, 88, 434, 119}, {326, 119, 434, 152}}},
    {"\xc0\xa5\xc2\xd8\xc9\xbd", "menu/dak/menpai_kun", 20, 1,   // Kunlun mountain
     {{37, 14, 157, 97}, {37, 97, 78, 130}}},
};
