#pragma once
// Helpers of the figure's animation sets (the loaders are members of CCharacter) and the
// developer appearance that the keyboard and chat commands step.
#include <cstdint>
#include <string>

// A file name of the sets: the format as snprintf writes it into 128 bytes (cut at 127
// characters). Decimal numbers ("%d", "%05d") are written without going through snprintf.
std::string FormatAnimationName(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Tints a 256-entry RGB565 palette in place: each channel of `colour` (0xRRGGBB) is a factor
// in 64ths, so 64 leaves the channel unchanged; results are limited to full intensity.
void TintPalette565(uint16_t* palette, int32_t colour);
// The alternative folder of a layered weapon class: 98 for classes 3, 4, 13 and 14, else 97.
int AlternativeFolder(int folderClass);
// A layered part's set number moved into the body set's thousand.
int RebaseLayeredSet(int set, int bodySet);
// The action folder of a player in whole-body sets: the player folder of the action and hit
// kind, with the strike folders 7 and 8 only where the body class and weapon folder have them.
int WholeBodyFolder(int action, int hitKind, int cloth, int weaponFolder);
// The same in layered sets, which have one strike folder.
int LayeredFolder(int action, int hitKind);

// Developer appearance of the own figure ("debug_new_char") and the action folder override
// ("debug_framecount"); the chat commands and the keyboard change them.
extern int g_debugNewChar;
extern int g_previewBody;          // 30100 at start
extern int g_previewPosture;       // 2 at start
extern int g_previewWeaponLevel;   // 1 at start
extern int g_debugFrameCount;
extern int g_previewActionFolder;  // 1 at start
// Developer character test ("chartest 0".."chartest 6"): while the mode is 1-6 the own figure is
// drawn bare (mode 5: all its parts; other modes: its body and shadow only) without texts,
// effects or rings.
extern int g_charTestMode;
