// The person window's pet records: arbitrary record 161 bodies through OnPetData and the card
// follow-up, with the exchange window, the shop, the linked-pet byte and the quality window in
// states the input picks. The input: a state byte (bit 0 exchange open, 1 shop open, 2 a linked
// pet asked for, 3 quality window open, 4 a summoned pet), the shop's selected pet (signed), the
// exchange's offered-pet count and the summoned index, then chunks of a length byte and that many
// bytes of record from the sub-type byte on.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "client/trade/exchange_wnd.h"
#include "client/character/person_wnd.h"
#include "client/character/pet_exchange_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/net/record_reader.h"
#include "client/trade/buy_wnd.h"
#include "client/ui/dialog_services.h"
#include "fuzz/fuzz_window.h"
#include "platform/engine/file.h"
#include "tools/imgcodec/encoder.h"
#include "tests/support/dispatch_world.h"

using fuzz_support::Check;

namespace {

CPersonWnd* g_person = nullptr;

// The pets' pictures as the game folder packs them: one small figure, the look a card falls
// back to when its own is missing, and the picture a skill without its own falls back to. With
// the packs open, showing a card or a skill reads memory; only a look or a skill the packs lack
// is searched on the disk.
void OpenPetPictures() {
    using namespace imgcodec;
    IndexedImage image(16, 24);
    image.FillRect(4, 4, 8, 16, 3);
    FrameOptions o;
    o.offsetX = 8;
    o.offsetY = 24;
    const Bytes frame = EncodeFrame(image, o);
    TcpHeader figure;
    figure.framesPerDirection = 1;
    figure.offsetX = 8;
    figure.offsetY = 24;
    const std::vector<Bytes> directions(8, frame);
    WFile::OpenMemoryDataFile("char/99.dat", {{"char/99/0053/01.tcp", WriteTcp(StandardPalette(), directions, figure)}});
    TcbHeader skill;
    skill.width = 16;
    skill.height = 24;
    WFile::OpenMemoryDataFile("menu/pic.dat", {{"menu/pic/01.tcb", WriteTcb(StandardPalette(), frame, skill)}});
}

void CheckRecord(const CPetRecord& pet) {
    Check(strnlen(pet.name, sizeof pet.name) < sizeof pet.name);
}

}  // namespace

// The world, the windows the records reach and the hooks are made once per process. Sounds go
// nowhere: each card shown would otherwise search the disk for its sound file.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    test_support::MakeDispatchWorld();
    std::atexit(test_support::ReleaseDispatchWorld);
    g_dialogServices.playSound = [](int) {};
    OpenPetPictures();
    if (!g_winGame->m_personWnd) g_winGame->m_personWnd = new CPersonWnd(nullptr, 0, 0, 0, 0);
    if (!g_winGame->m_exchangeWnd) g_winGame->m_exchangeWnd = new CExchangeWnd(nullptr, 0, 0, 0, 0);
    if (!g_winGame->m_buyWnd) g_winGame->m_buyWnd = new CBuyWnd(nullptr, 0, 0, 0, 0);
    g_person = g_winGame->m_personWnd;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    CPersonWnd* w = g_person;
    const uint8_t state = data[0];
    CExchangeWnd* ex = g_winGame->m_exchangeWnd;
    ex->m_open = state & 1;
    ex->m_partnerPetCount = data[2] % 12;
    for (int i = 0; i < CExchangeWnd::kPets; ++i) ex->m_partnerPets[i].id = 0x100 + i;
    ex->m_lastPartnerPet = static_cast<int8_t>(data[3]) % 12;
    CBuyWnd* shop = g_winGame->m_buyWnd;
    shop->m_open = (state >> 1) & 1;
    shop->m_petCount = data[2] % 11;
    shop->m_selectedPet = static_cast<int8_t>(data[1]) % 12;
    g_winGame->m_petLinkPending = (state >> 2) & 1;
    if (state & 8) {
        if (!g_winGame->m_petQualityWnd) g_winGame->m_petQualityWnd = new CPetQualityWnd(0, 0, 0, 0);
        g_winGame->m_petQualityWnd->m_open = 1;
    } else if (g_winGame->m_petQualityWnd) {
        g_winGame->m_petQualityWnd->m_open = 0;
    }
    // A summoned pet the window itself could have chosen: none (-1) or one of the pets it holds
    // (a slot past the last pet is none the server can summon, and adding pets would push it
    // past the own slots).
    if (state & 16) w->m_summonedPet = data[3] % (w->m_petCount + 1) - 1;
    size_t at = 4;
    while (at < size) {
        const size_t length = data[at++];
        const size_t n = length < size - at ? length : size - at;
        std::vector<uint8_t> record(n + 2);
        record[0] = static_cast<uint8_t>(n + 1);
        record[1] = 161;
        if (n) std::memcpy(record.data() + 2, data + at, n);
        const CRecordReader rec(record.data(), record.size());
        w->OnPetData(rec);
        w->ShowLinkedPetCard();
        at += n;
        Check(w->m_petCount >= 0 && w->m_petCount <= CPersonWnd::kOwnPets);
        Check(w->m_summonedPet >= -1 && w->m_summonedPet < CPersonWnd::kOwnPets);
        for (const CPetRecord& pet : w->m_pets) CheckRecord(pet);
        CheckRecord(*w->m_petCard);
        if (CPetQualityWnd* q = g_winGame->m_petQualityWnd) {
            Check(q->m_writeIndex >= 0 && q->m_writeIndex < CPetQualityWnd::kCacheEntries);
            // Every icon the window shows is a picture some record still owns.
            for (CPicture* icon : q->m_icons) {
                if (!icon) continue;
                bool owned = false;
                for (const CPetRecord& pet : w->m_pets)
                    for (CPicture* p : pet.skillPictures) owned = owned || p == icon;
                for (CPicture* p : w->m_petCard->skillPictures) owned = owned || p == icon;
                Check(owned);
            }
        }
    }
    return 0;
}
