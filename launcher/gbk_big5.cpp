/*
 * Swaps two-byte characters between GBK and Big5 in place by table lookup. LoadGbkBig5Tables fills
 * two static tables from the game folder, and both converters run the same loop, each over its own
 * table. The load has to come before the first conversion, since the tables start out zero.
 */
#include "launcher/gbk_big5.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/path.h"

namespace {
uint8_t g_gbkToBig5[kCodeTableBytes];
uint8_t g_big5ToGbk[kCodeTableBytes];

// Reads the file cell by cell; a short file leaves the remaining cells zero.
void ReadTable(FILE* file, uint8_t* table) {
    for (int cell = 0; cell < kCodeTableRows * kCodeTableColumns; ++cell)
        if (std::fread(table + cell * 2, 2, 1, file) != 1) break;
}

void Convert(char* text, const uint8_t* table) {
    if (!text) return;
    size_t length = std::strlen(text);
    size_t i = 0;
    while (i + 1 < length) {
        uint8_t lead = uint8_t(text[i]);
        uint8_t trail = uint8_t(text[i + 1]);
        // Trail 0xFF lies outside the table's columns: such a pair is passed byte by byte.
        if (lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE) {
            // Lead 0xB0 with trail 0xA1 is row 47, column 97: cell 47 * 191 + 97 = 9074, at byte
            // 18148.
            const uint8_t* cell = table + ((lead - 0x81) * kCodeTableColumns + (trail - 0x40)) * 2;
            text[i] = char(cell[0]);
            text[i + 1] = char(cell[1]);
            i += 2;
        } else {
            // A single-byte character stays as it is, and the next byte is tried as a lead.
            ++i;
        }
    }
}
}  // namespace

void LoadGbkBig5Tables(const std::string& folder) {
    // Cleared first, so that no cell of an earlier load survives a missing or short file.
    std::memset(g_gbkToBig5, 0, sizeof g_gbkToBig5);
    std::memset(g_big5ToGbk, 0, sizeof g_big5ToGbk);
    FILE* first = OpenResolvedFile((folder + "/t_gbktob5.txt").c_str(), "rb");
    if (!first) return;
    ReadTable(first, g_gbkToBig5);
    std::fclose(first);
    FILE* second = OpenResolvedFile((folder + "/t_b5togbk.txt").c_str(), "rb");
    if (!second) return;
    ReadTable(second, g_big5ToGbk);
    std::fclose(second);
}

void ConvertGbkToBig5(char* text) { Convert(text, g_gbkToBig5); }
void ConvertBig5ToGbk(char* text) { Convert(text, g_big5ToGbk); }
const uint8_t* GbkToBig5Table() { return g_gbkToBig5; }
const uint8_t* Big5ToGbkTable() { return g_big5ToGbk; }
