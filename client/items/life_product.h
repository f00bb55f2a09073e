#pragma once
// The life-skill product table (menu/lifemake/product.txt in menu/lifemake.dat): one product a
// line, "<id> <image id> <name>". The make window looks entries up by id, the material compound
// window by name; each window reads its own copy when it is made.
#include <cstddef>
#include <cstdint>
#include <vector>

struct LifeProduct {
    int32_t id = 0;
    int32_t imageId = 0;
    char name[20] = {};  // at most 19 bytes
};

constexpr size_t kLifeProductLimit = 160;
constexpr const char* kLifeProductPack = "menu/lifemake.dat";
constexpr const char* kLifeProductFile = "menu/lifemake/product.txt";

// Reads the table from `size` bytes of text, never past them. A line gives an entry when it
// starts with two numbers; its name is the rest of the line after the line's second space, cut
// to 19 bytes, without a carriage return before the line feed (CR LF and LF-only files read
// alike). Reading stops at the first line without both numbers, at the end or at `limit`.
std::vector<LifeProduct> ParseLifeProducts(const char* text, size_t size, size_t limit = kLifeProductLimit);
// Reads the table from the pack (the pack opened for the call), names in their display form.
std::vector<LifeProduct> LoadLifeProducts();
// The first entry with the id (or the name), or -1.
int FindLifeProductById(const std::vector<LifeProduct>& table, int32_t id);
int FindLifeProductByName(const std::vector<LifeProduct>& table, const char* name);
