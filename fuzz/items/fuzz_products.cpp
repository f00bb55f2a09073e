// The compound window's product table (menu/compoundwnd/product.txt) on arbitrary bytes: the
// reader stays within the text it is given, keeps every name terminated in its field and never
// returns more entries than asked for.
#include <cstdint>
#include <cstring>
#include <vector>

#include "client/items/compound_wnd.h"
#include "fuzz/fuzz_window.h"

using fuzz_support::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the limit, so the cut at the limit is reached with short inputs too.
    const size_t limit = data[0] % 8 == 0 ? CCompoundWnd::kProducts : data[0] % 8;
    // A copy of exactly the text's bytes: a read past the end is an overflow the sanitizer sees.
    std::vector<char> text(data + 1, data + size);
    const std::vector<CompoundProduct> products = ParseCompoundProducts(text.data(), text.size(), limit);
    Check(products.size() <= limit);
    for (const CompoundProduct& p : products) {
        Check(strnlen(p.name, sizeof p.name) < sizeof p.name);
        Check(strnlen(p.description, sizeof p.description) < sizeof p.description);
    }
    return 0;
}
