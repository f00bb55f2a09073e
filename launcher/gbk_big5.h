#pragma once
// The GBK <-> Big5 conversion tables the launcher loads from its game folder, and the two
// in-place converters over them. A table has one two-byte cell per lead byte 0x81-0xFE and
// trail byte 0x40-0xFE, in row order, holding the replacement pair in text order.
#include <cstdint>
#include <string>

constexpr int kCodeTableRows = 126;
constexpr int kCodeTableColumns = 191;
constexpr int kCodeTableBytes = kCodeTableRows * kCodeTableColumns * 2;

// Clears both tables and reads t_gbktob5.txt and t_b5togbk.txt of the folder. Without the
// first file neither table is read; a missing second file leaves its table zero; a short file
// leaves the rest zero.
void LoadGbkBig5Tables(const std::string& folder);

// Convert a NUL-terminated text in place through the GBK -> Big5 / Big5 -> GBK table.
void ConvertGbkToBig5(char* text);
void ConvertBig5ToGbk(char* text);

// The tables, for inspection.
const uint8_t* GbkToBig5Table();
const uint8_t* Big5ToGbkTable();
