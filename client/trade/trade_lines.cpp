#include "client/trade/trade_lines.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "client/character/person_wnd.h"
#include "client/character/pet_quality_wnd.h"
#include "client/game/win_game.h"
#include "client/ui/dialog_services.h"

void SendTradeLine(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n > 0 && static_cast<size_t>(n) < sizeof line) DialogSendCommand(line);
}

bool ParseTypedCount(const char* text, int32_t* count) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text) return false;
    *count = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    return true;
}

int32_t TypedCountOrZero(const char* text) {
    int32_t count = 0;
    return ParseTypedCount(text, &count) ? count : 0;
}

bool ShowKeptPetQuality(int firstRecord, int index, int count) {
    CPersonWnd* person = g_winGame ? g_winGame->m_personWnd : nullptr;
    if (!person || index < 0 || index >= count || index >= CPersonWnd::kOwnPets) return false;
    if (firstRecord < 0 || firstRecord + index >= CPersonWnd::kPets) return false;
    CPetRecord& pet = person->m_pets[firstRecord + index];
    if (pet.id == 0) return false;
    if (!g_winGame->m_petQualityWnd) g_winGame->m_petQualityWnd = new CPetQualityWnd(0, 0, 0, 0);
    return person->ShowForeignPet(pet);
}
