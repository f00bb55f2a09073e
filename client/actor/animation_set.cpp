// The figure's animation sets: which files make up its look and action, loaded through the
// shared animation cache into the twelve part slots, each part with a tinted copy of its
// palette, and the figure's walking speed. Whole-body sets keep a player's body in one pack
// per body; layered sets (switched on by the order files) keep body, hair, face, equipment,
// weapon and mount in packs of their own.
#include "client/actor/animation_set.h"
#include "client/actor/pack_scope.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "client/actor/char_order_table.h"
#include "client/actor/character.h"
#include "client/actor/part_order.h"
#include "client/actor/tcp_cache.h"
#include "client/game/win_game.h"
#include "client/shell/settings.h"
#include "client/shell/sound.h"
#include "client/shell/wrapping_int.h"
#include "client/game/setting_wnd.h"
#include "client/ui/dir_animation.h"
#include "platform/engine/file.h"

// Turns a figure's body number, action and equipment into file names and puts the loaded
// animations into its part slots. LoadAnimation goes on to LoadAnimationLayered when
// g_layeredCharacters is set. Both begin with BeginAnimationLoad, which empties the slots, then
// fill them through SetAnimationLayer and close with a step that takes over frame counts, tints or
// frame timing. Slots point into the shared g_tcpCache and keep the entry's serial beside the
// pointer, while tints go to the figure's own palette copies. Each group of files is asked for
// inside a LazyPackScope naming its pack.
int g_debugNewChar = 0;
int g_previewBody = 30100;
int g_previewPosture = 2;
int g_previewWeaponLevel = 1;
// Non-zero makes both player loaders use g_previewActionFolder instead of the folder worked out
// from the action.
int g_debugFrameCount = 0;
int g_previewActionFolder = 1;
int g_charTestMode = 0;

// Each channel is widened to 8 bits, multiplied by its tint byte and divided by 64, so 0x40 leaves
// a channel as it is. Red 248 with tint 0x20 gives 124, stored as 120; larger results stop at 255.
// The 256 entries change in place, so a second call multiplies on top of the first.
void TintPalette565(uint16_t* palette, int32_t colour) {
    const int fr = (colour >> 16) & 0xFF, fg = (colour >> 8) & 0xFF, fb = colour & 0xFF;
    for (int i = 0; i < 256; ++i) {
        const int p = palette[i];
        const int r = std::min(((p >> 8) & 0xF8) * fr / 64, 255);
        const int g = std::min(((p >> 3) & 0xFC) * fg / 64, 255);
        const int b = std::min(((p & 0x1F) << 3) * fb / 64, 255);
        palette[i] = uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    }
}

// The second folder to look in when a set has no folder of its own for the class.
int AlternativeFolder(int folderClass) {
    return folderClass == 3 || folderClass == 4 || folderClass == 13 || folderClass == 14 ? 98 : 97;
}

// Keeps the last three digits of the set and takes the thousands from the body: set 1006 with body
// 2001 gives 2006. A set of 0 stays 0 only while the body is below 1000; with body 2001 it becomes
// 2000.
int RebaseLayeredSet(int set, int bodySet) { return set % 1000 + (bodySet / 1000) * 1000; }

// Folders 7 and 8 fall back to 6 where the body class, cloth / 10000, or the weapon folder has no
// use for them. Cloth 30100 is class 3: 8 becomes 6, and 7 stays unless the weapon folder is 0 or
// 10.
int WholeBodyFolder(int action, int hitKind, int cloth, int weaponFolder) {
    int f = GetPlayerFolder(action, hitKind);
    const int k = cloth / 10000;
    // Only body class 2 has both strike folders; classes 3 and 4 have the first.
    if ((k == 1 || (k >= 5 && k <= 8)) && (f == 7 || f == 8)) f = 6;
    if ((k == 3 || k == 4) && f == 8) f = 6;
    if (k != 2 && (weaponFolder == 0 || weaponFolder == 10) && (f == 7 || f == 8)) f = 6;
    return f;
}

int LayeredFolder(int action, int hitKind) {
    // The layered sets have a single strike folder and no folders 5 and 10; the body-class
    // rules of the whole-body sets cannot give 7 or 8 any more after this.
    const int f = GetPlayerFolder(action, hitKind);
    if (f == 7 || f == 8) return 6;
    if (f == 10) return 9;
    if (f == 5) return 1;
    return f;
}

namespace {

// True when every conversion of the format is "%d" or a zero-padded "%0<width>d" (width 1-9).
bool NumbersOnly(const char* format) {
    // Anything else, such as "%s", "%4d" or "%%", gives false and leaves the work to vsnprintf. A
    // lone % at the end also fails, because the terminator is not a 'd'.
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        if (p[1] == '0' && p[2] >= '1' && p[2] <= '9') p += 2;
        if (p[1] != 'd') return false;
        ++p;
    }
    return true;
}

std::string FormatNameV(const char* format, va_list args) {
    constexpr size_t kLimit = 127;   // what a 128-byte vsnprintf buffer holds
    char buffer[kLimit + 1];
    // Must be decided before an argument is taken: the loop below reads each one as an int and
    // steps over the conversion without checking it again.
    if (!NumbersOnly(format)) {
        std::vsnprintf(buffer, sizeof buffer, format, args);
        return buffer;
    }
    // A figure formats a handful of names at every reload of its sets: the numbers are written
    // here directly, as vsnprintf would write them, for a fraction of its cost.
    size_t n = 0;
    auto put = [&](char c) {
        // Characters past the limit are dropped while the loop runs on, which cuts a long name
        // where vsnprintf would cut it.
        if (n < kLimit) buffer[n++] = c;
    };
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            put(*p);
            continue;
        }
        int width = 0;
        if (p[1] == '0') {
            width = p[2] - '0';
            p += 2;
        }
        ++p;   // the 'd'
        const int value = va_arg(args, int);
        // Negating as unsigned keeps the smallest int from overflowing; its magnitude 2147483648
        // just fills the ten digits.
        const unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
        char digits[10];
        int count = 0;
        // Digits come out lowest first and are written back in reverse. The count == 0 test lets
        // the value 0 produce one digit.
        for (unsigned v = magnitude; count == 0 || v != 0; v /= 10) digits[count++] = char('0' + v % 10);
        if (value < 0) put('-');
        // The sign counts towards the width: -5 with "%04d" gets two zeros and becomes "-005". A
        // number wider than the field gets none and is written whole.
        for (int pad = width - count - (value < 0 ? 1 : 0); pad > 0; --pad) put('0');
        while (count > 0) put(digits[--count]);
    }
    return std::string(buffer, n);
}

}  // namespace

// The arguments must be ints matching the conversions in number, since nothing can check them
// here.
std::string FormatAnimationName(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string name = FormatNameV(format, args);
    va_end(args);
    return name;
}

namespace {

// Without a game or a settings window the sound counts as off.
bool SoundOptionOn() {
    const CSettingWnd* settings = g_winGame ? g_winGame->m_settingWnd : nullptr;
    return settings && settings->OptionValue(CSettingWnd::kOptionSound) > 0;
}

void PlayOneShot(const std::string& path) {
    if (!SoundOptionOn()) return;
    LazyPackScope::OpenWanted();   // the sound is read as the animations are
    if (CSoundManager* sound = SoundManager()) sound->PlayOnce(path.c_str(), 1.0f);
}

// Open returns 0 on success, so this tells whether the file can be opened without keeping it.
bool FileReadable(const std::string& path) {
    LazyPackScope::OpenWanted();
    WFile file;
    return file.Open(path.c_str()) == 0;
}

int32_t FrameCounter() { return g_winGame ? g_winGame->m_frameCount : 0; }

// Only the last three digits count, so 7, 1007 and 2007 are alike. These categories have two
// sheets: the layered loader takes sheet 02 for slot 7 and sheet 01 for slot 4.
bool ChainedCategory(int equip) {
    const int e = equip % 1000;
    return e == 7 || e == 8 || (e >= 21 && e <= 28);
}

// The monster image of an action folder for the whole-body sets.
std::string WholeMonsterImage(int image, int f, bool spreadFolder5) {
    if (image == 9905) image = 9904;
    // These images have one folder, 01, for every action.
    if ((image >= 9901 && image <= 9904) || image == 9380) return FormatAnimationName("char/99/%04d/01", image);
    // With spreadFolder5 set, image 8100 in folder 5 is read from char/99/8100/01; the same image
    // in folder 6 keeps its own folder.
    if (spreadFolder5 && f == 5 && (image == 8100 || (image >= 3007 && image <= 3030)))
        return FormatAnimationName("char/99/%04d/01", image);
    return FormatAnimationName("char/99/%04d/%02d", image, f);
}

}  // namespace

// The serial stored by SetAnimationLayer must still match the entry's. If the cache entry has been
// given another serial since, the slot reads as empty instead of showing a different animation.
CDirAnimation* CCharacter::PartAnimation(int slot) const {
    if (slot < 0 || slot >= kParts || !tcp[slot] || counts[slot] == 0 || tcp[slot]->serial != counts[slot]) return nullptr;
    return tcp[slot]->animation;
}

// On failure the slot keeps what it held. The loaders rely on this: after BeginAnimationLoad has
// cleared the slots, a null tcp[slot] tells them to try the next file.
void CCharacter::SetAnimationLayer(int slot, const char* name, int32_t stamp) {
    if (slot < 0 || slot >= kParts || !name) return;
    int i = GetCachedTcp(name, stamp);
    // The change of action stays on the figure after the load, while a caller that worked out its
    // folder beforehand still holds the old one.
    if (i < 0 && cloth == 99 && cType == 128 && action == 5) {
        // An NPC monster without the action's frames stands instead.
        action = 1;
        CountChar = 0;
        // The monster's own standing folder comes first, then that of image 000000.
        i = GetCachedTcp(FormatAnimationName("char/99/%04d/%02d", hair, ActionFolder(1)).c_str(), stamp);
        if (i < 0) i = GetCachedTcp(FormatAnimationName("char/99/000000/%02d", ActionFolder(1)).c_str(), stamp);
    }
    if (i < 0 || i >= kTcpCacheSize) return;
    TcpCacheEntry* entry = &g_tcpCache[i];
    if (!entry->animation || !entry->animation->m_frames) return;
    // A slot that already holds this entry keeps its palette, so the tint below is not applied
    // again.
    if (tcp[slot] == entry) return;
    tcp[slot] = entry;
    entry->stamp = stamp;
    counts[slot] = entry->serial;
    // The tint goes into this private copy; the palette in the cache is shared with other figures
    // and must stay as loaded.
    if (m_partPalettes[slot]) std::memcpy(m_partPalettes[slot], entry->animation->m_palette, kPaletteBytes);

    const bool tintedAction = action != 6 && action != 9;
    // On a mounted figure these slots hold the mount's sheets. It returns even with no mount
    // colour, so that the part colours do not fall on the mount; in actions 6 and 9 the part
    // colours apply as usual.
    if ((slot == 1 || slot == 2) && m_mountId > 0 && tintedAction) {
        if (m_mountColour) TintPart(slot, m_mountColour);
        return;
    }
    // The second mount's sheets sit in slots 3 and 8 and follow the same rule with their own
    // colour.
    if ((slot == 3 || slot == 8) && m_mount2Id > 0 && tintedAction) {
        if (m_mount2Colour) TintPart(slot, m_mount2Colour);
        return;
    }
    // Hair 6 and 7 of any thousand, such as 1006, keeps its own colours here.
    if (slot == 5 && (is_player != 0 || iFlag == kOwn) && (hair % 1000 == 6 || hair % 1000 == 7)) return;
    if (m_partColours[slot]) TintPart(slot, m_partColours[slot]);
}

// Works on the palette as it stands, and a colour of 0 would turn it black, which is why the
// callers test for 0 first.
void CCharacter::TintPart(int slot, int32_t colour) {
    if (slot < 0 || slot >= kParts || !m_partPalettes[slot]) return;
    TintPalette565(m_partPalettes[slot], colour);
}

// A figure with a single body image gets its palette restored from the animation before c1 is
// applied, so repeated calls do not add up. For other bodies the colours go on top of what the
// palettes hold, each to the slot of its number; slots 0 and 3 are left out.
void CCharacter::TintParts(int32_t c1, int32_t c2, int32_t c3, int32_t c4, int32_t c5, int32_t c6) {
    m_partsDirty = 1;
    if (cloth == 99 || (cloth >= 1 && cloth <= 9999)) {
        CDirAnimation* body = tcp[0] ? tcp[0]->animation : nullptr;
        if (body && m_partPalettes[0]) {
            std::memcpy(m_partPalettes[0], body->m_palette, kPaletteBytes);
            if (c1) TintPart(0, c1);
        }
        return;
    }
    const int32_t colours[7] = {0, c1, c2, c3, c4, c5, c6};
    for (int slot = 1; slot <= 6; ++slot)
        if (slot != 3 && counts[slot] && colours[slot]) TintPart(slot, colours[slot]);
}

// Walking speed, the developer appearance, and the common start of both loaders. False when
// the figure is an effect, which has no sets.
bool CCharacter::BeginAnimationLoad() {
    const bool heroStealthed = g_heroCharacter && g_heroCharacter->m_stealthMirror;
    if (g_localAction) {
        // Set afresh on every load before the doubling, so a stealthed figure stays at 520 or 500
        // however often it reloads.
        m_stepTime = cloth == 10002 || cloth == 11002 ? 250 : 260;
        if (m_stealthed || heroStealthed) m_stepTime *= 2;
    }
    if (g_debugNewChar && this == g_heroCharacter) {
        cloth = g_previewBody;
        // Body 30100 has 1 as its hundreds digit, so posture 2 becomes weapon 12.
        weapon = g_previewPosture + ((cloth / 100) % 10 == 1 ? 10 : 0);
        action = 2;
        weaponlevel = g_previewWeaponLevel;
    }
    if (iFlag == kFlyingEffect || iFlag == kAreaEffect) return false;
    // Only ever raised, never set back; it is the stamp passed with every cache request of this
    // load.
    if_blit = std::max(if_blit, FrameCounter());
    // High starting values for the minimum taken in FinishAnimationLoad; they remain if no part
    // loads.
    maxframe = 1000;
    maxdir = 1000;
    m_partsDirty = 1;
    m_actionSoundFlag = 0;
    // Without this a file that fails to load would leave the previous look in its slot and stop
    // the fallbacks from running.
    for (int i = 0; i < kParts; ++i) {
        tcp[i] = nullptr;
        counts[i] = 0;
    }
    if (action == 0) action = 1;
    return true;
}

// Frame and direction counts from every loaded slot, whose entries count as asked for now.
void CCharacter::FinishAnimationLoad() {
    // The smallest counts win, so no part is asked for a frame it lacks: a body of 8 frames with a
    // weapon of 6 plays 6.
    for (int i = 0; i < kParts; ++i) {
        if (counts[i] <= 0 || !tcp[i] || !tcp[i]->animation) continue;
        maxframe = std::min<int32_t>(maxframe, tcp[i]->animation->m_framesPerDirection);
        maxdir = std::min<int32_t>(maxdir, tcp[i]->animation->m_directions);
        tcp[i]->stamp = if_blit;
    }
    SetFrameDuration();
}

// Frame and direction counts of a one-slot figure (monsters and ambient creatures).
void CCharacter::TakeBodyCounts() {
    if (CDirAnimation* body = tcp[0] ? tcp[0]->animation : nullptr) {
        maxframe = body->m_framesPerDirection;
        maxdir = body->m_directions;
    }
}

// The end of a monster's load: counts, the tint of part colour 1 and the frame setup when the
// body loaded; otherwise a monster by image is freed and leaves the scene.
void CCharacter::FinishBodyLoad(bool freeWhenEmpty) {
    // TintParts restores the body's palette before colouring a single-image figure, so the tint
    // from SetAnimationLayer is replaced, not doubled. Without a body the frame setup is skipped.
    if (counts[0]) {
        TakeBodyCounts();
        TintParts(m_partColours[1], 0, 0, 0, 0, 0);
        SetFrameDuration();
    } else if (freeWhenEmpty) {
        id = -1;
    }
}

// An ambient creature: one image by its number, tinted with part colour 4.
void CCharacter::LoadAmbient() {
    {
        LazyPackScope pack("char/100.dat");
        SetAnimationLayer(0, FormatAnimationName("char/100/%02d", hair).c_str(), if_blit);
    }
    if (counts[0]) {
        TakeBodyCounts();
        TintParts(m_partColours[4], 0, 0, 0, 0, 0);
    }
    SetFrameDuration();
}

// The order of the tests on cloth matters: 99 takes its image from hair and 100 is an ambient
// creature, and both must be caught before the general case below 10000, where cloth itself is the
// image. Everything from 10000 up is a player.
void CCharacter::LoadAnimation() {
    if (g_layeredCharacters) {
        LoadAnimationLayered();
        return;
    }
    if (!BeginAnimationLoad()) return;

    if (cloth == 99) {
        const int f = ActionFolder(action);
        PlayOneShot(FormatAnimationName("music/char/99/%04d/%02d.ogg", hair, f));
        {
            LazyPackScope pack("char/99.dat");
            SetAnimationLayer(0, WholeMonsterImage(hair, f, true).c_str(), if_blit);
            // The replacement image is written to hair, so later loads ask for image 53 straight
            // away.
            if (!tcp[0]) {
                hair = 53;
                SetAnimationLayer(0, FormatAnimationName("char/99/%04d/%02d", hair, f).c_str(), if_blit);
            }
        }
        FinishBodyLoad(true);
        return;
    }
    if (cloth == 100) {
        LoadAmbient();
        return;
    }
    if (cloth < 10000) {
        const int f = ActionFolder(action);
        PlayOneShot(FormatAnimationName("music/char/99/%04d/%02d.ogg", cloth, f));
        {
            LazyPackScope pack("char/99.dat");
            SetAnimationLayer(0, WholeMonsterImage(cloth, f, false).c_str(), if_blit);
            // Falls back to folder 01 of the same image and notes it in m_imageFallback.
            if (!tcp[0]) {
                m_imageFallback = 1;
                SetAnimationLayer(0, FormatAnimationName("char/99/%04d/%02d", cloth, 1).c_str(), if_blit);
            }
        }
        FinishBodyLoad(false);
        return;
    }

    // Players in whole-body sets.
    const int w = GetWeaponFolder(weapon, cloth);
    int f = WholeBodyFolder(action, m_hitKind, cloth, w);
    if (g_debugFrameCount) f = g_previewActionFolder;
    // The level is part of the file name: 0 loads sheet 01 and 20 loads sheet 14.
    const int v = std::clamp<int32_t>(weaponlevel, 1, 14);
    // Kept because folders 1 and 11 both become 12 for the rider, while the mount needs 14 when it
    // was 11.
    const int firstFolder = f;
    const bool mounted = m_mountId > 0;
    {
        LazyPackScope pack(FormatAnimationName("char/c%05d.dat", cloth).c_str());
        if (mounted) {
            // Other folders have no riding form and stay as they are; the figure is then drawn
            // with its weapon instead of the mount.
            if (f == 1 || f == 11) f = 12;
            else if (f == 2) f = 13;
        }
        const std::string a = FormatAnimationName("char/c%05d/%02d/%02d", cloth, w, f);
        const std::string b = FormatAnimationName("char/c%05d/99/%02d", cloth, f);
        // A cached sheet for the weapon folder is taken first, then the shared folder 99, and only
        // then the weapon folder from file. For cloth 30100, weapon folder 2 and action folder 6
        // these are c30100/02/06 and c30100/99/06.
        if (IsTcpCached(a.c_str())) {
            SetAnimationLayer(0, a.c_str(), if_blit);
        } else {
            // Asked before the load so that it tells the state beforehand: a file the cache
            // already knew is not followed by a second try.
            const bool bKnown = IsTcpCached(b.c_str());
            SetAnimationLayer(0, b.c_str(), if_blit);
            if (!bKnown && !tcp[0]) SetAnimationLayer(0, a.c_str(), if_blit);
        }
    }
    // The mount's two sheets take the slots that otherwise hold the weapon and its first light.
    if (mounted && f >= 12) {
        if (firstFolder == 11) f = 14;
        LazyPackScope pack(FormatAnimationName("char/r%03d.dat", m_mountId).c_str());
        SetAnimationLayer(1, FormatAnimationName("char/r%03d/%02d/01", m_mountId, f).c_str(), if_blit);
        SetAnimationLayer(2, FormatAnimationName("char/r%03d/%02d/02", m_mountId, f).c_str(), if_blit);
    } else {
        // The body number is any 32-bit value the server sends: the weapon set wraps as 32-bit
        // arithmetic does instead of overflowing (such a set names no file).
        const int weaponSet = WrappingAdd(w, (cloth / 100) * 100);
        // The set is the body rounded down to hundreds plus the weapon folder: 30145 with folder 3
        // gives 30103.
        LazyPackScope pack(FormatAnimationName("char/w%05d.dat", weaponSet).c_str());
        // Sets 20000 to 20099 load no weapon sheet, though their lights still load below.
        if (weaponSet / 100 != 200)
            SetAnimationLayer(1, FormatAnimationName("char/w%05d/%02d/%02d", weaponSet, f, v).c_str(), if_blit);
        if (weaponlight > 0) {
            SetAnimationLayer(2, FormatAnimationName("char/w%05d/%02d/00/%02d", weaponSet, f, weaponlight).c_str(),
                              if_blit);
            // Sound numbers start one lower than the sheets: light 1 plays 00.ogg.
            PlayOneShot(FormatAnimationName("music/char/w%05d/%02d/00/%02d.ogg", weaponSet, f, weaponlight - 1));
        }
        if (weaponlight2 > 0)
            SetAnimationLayer(3, FormatAnimationName("char/w%05d/%02d/00/%02d", weaponSet, f, weaponlight2).c_str(),
                              if_blit);
        if (m_weaponLight3 > 0)
            SetAnimationLayer(4, FormatAnimationName("char/w%05d/%02d/00/%02d", weaponSet, f, m_weaponLight3).c_str(),
                              if_blit);
    }
    FinishAnimationLoad();
}

// The pattern must take set, folder and action in that order, and the caller must have the set's
// pack in scope. Cached sheets are preferred, class folder before alternative. With neither
// cached, the order turns round: shared folder 99, then alternative, then class. Set 2006, class
// 1, action folder 6 tries 99/06, 97/06 and 01/06.
void CCharacter::LoadLayeredChain(int slot, const char* pattern, int set, int c, int f) {
    const int a = AlternativeFolder(c);
    const std::string byClass = FormatAnimationName(pattern, set, c, f);
    const std::string byAlternative = FormatAnimationName(pattern, set, a, f);
    if (IsTcpCached(byClass.c_str())) {
        SetAnimationLayer(slot, byClass.c_str(), if_blit);
    } else if (IsTcpCached(byAlternative.c_str())) {
        SetAnimationLayer(slot, byAlternative.c_str(), if_blit);
    } else {
        SetAnimationLayer(slot, FormatAnimationName(pattern, set, 99, f).c_str(), if_blit);
        if (!tcp[slot]) SetAnimationLayer(slot, byAlternative.c_str(), if_blit);
        if (!tcp[slot]) SetAnimationLayer(slot, byClass.c_str(), if_blit);
    }
}

// Fills only an empty slot. The patterns have the set number built in and take just folder and
// action; equipId matters for slot 7 alone.
void CCharacter::LoadDefaultPart(int slot, int equipId, int c, int f) {
    if (slot < 0 || slot >= kParts || tcp[slot]) return;
    const char* pattern = nullptr;
    switch (slot) {
        case 0: pattern = "char/b0001/%02d/%02d/01"; break;
        case 4: pattern = "char/e0007/%02d/%02d/01"; break;
        case 5: pattern = "char/h0001/%02d/%02d"; break;
        case 6: pattern = "char/b0001/%02d/%02d/02"; break;
        case 7: pattern = ChainedCategory(equipId) ? "char/e0001/%02d/%02d/02" : "char/e0001/%02d/%02d"; break;
        case 8: pattern = "char/e0001/%02d/%02d/02"; break;
        default: return;
    }
    // The default lives in its own set's pack ("char/b0001" in "char/b0001.dat"), which the
    // caller has not opened: without it the default could only come from a loose file.
    const std::string set(pattern, 10);
    LazyPackScope pack((set + ".dat").c_str());
    SetAnimationLayer(slot, FormatAnimationName(pattern, AlternativeFolder(c), f).c_str(), if_blit);
    if (!tcp[slot]) SetAnimationLayer(slot, FormatAnimationName(pattern, c, f).c_str(), if_blit);
}

// Works like LoadAnimation, but first derives the set numbers that choose the packs for each part,
// then loads body, hair, face, equipment and finally weapon or mount.
void CCharacter::LoadAnimationLayered() {
    if (!BeginAnimationLoad()) return;

    // Set numbers.
    m_bodySet = cloth;
    if (cloth >= 10000) {
        // Body 12005 becomes set 2005. The others put the middle digits in the thousands and the
        // class in the units: 30100 gives 1003 and 10100 gives 1001.
        if (cloth > 10000 && cloth <= 19999 && cloth != 10100) m_bodySet = cloth - 10000;
        else m_bodySet = ((cloth / 100) % 100) * 1000 + cloth / 10000;
    }
    m_hairSet = hair;
    if (cloth > 10000 && m_bodySet > 1000) {
        // Moves the parts into the thousands used with such bodies. The ids are changed on the
        // figure itself, and the test below 1000 keeps the next load from adding again. An id of 0
        // becomes 1000.
        if (m_equipId < 1000) m_equipId += 1000;
        if (m_equip2Id < 1000) m_equip2Id += 1000;
        if (m_hairSet < 1000) m_hairSet += 1000;
    }
    // Weapons 61 to 63 and 71 to 73 give sets 100 to 300. Lower numbers in either range end at 0,
    // meaning no weapon, and higher ones at 300, so the class c stays within 0 to 3.
    m_weaponSet = std::clamp((weapon < 70 ? weapon - 60 : weapon - 70) * 100, 0, 300);
    const int c = m_weaponSet / 100;
    const int a = AlternativeFolder(c);
    const auto rebased = [this](int set) { return RebaseLayeredSet(set, m_bodySet); };

    if (cloth == 99) {
        const int f = ActionFolder(action);
        const bool bigImage = hair >= 400000 && hair <= 499999;
        if (SoundOptionOn()) {
            const std::string sound = bigImage ? FormatAnimationName("music/char/99/%06d/%02d.ogg", hair, f)
                                               : FormatAnimationName("music/char/99/%04d/%02d.ogg", hair, f);
            // Checks the folder of the previous load, so it has to run before m_lastSoundFolder is
            // updated below; after folder 6 the next sound is left out.
            if (FileReadable(sound) && m_lastSoundFolder != 6) PlayOneShot(sound);
        }
        m_lastSoundFolder = f;
        {
            LazyPackScope pack("char/99.dat");
            std::string image;
            // For these images the standing folder also serves folder 5.
            if (hair >= 152260 && hair <= 152280 && f == 5) image = FormatAnimationName("char/99/%04d/%02d", hair, 1);
            else if (bigImage) image = FormatAnimationName("char/99/%06d/%02d", hair, f);
            else image = WholeMonsterImage(hair, f, true);
            SetAnimationLayer(0, image.c_str(), if_blit);
            if (!tcp[0]) {
                hair = 0;
                SetAnimationLayer(0, FormatAnimationName("char/99/%06d/%02d", 0, f).c_str(), if_blit);
            }
        }
        FinishBodyLoad(true);
        return;
    }
    if (cloth == 100) {
        LoadAmbient();
        return;
    }
    // Exactly 100000 is not included and goes on to the player code, as do 0 and negative numbers.
    if (cloth > 100000 || (cloth >= 1 && cloth <= 9999)) {
        const int f = ActionFolder(action);
        // Looks at hair, not cloth: a hair number in this range supplies both picture and sound in
        // place of the body number.
        const bool bigImage = hair >= 400000 && hair <= 499999;
        PlayOneShot(bigImage ? FormatAnimationName("music/char/99/%06d/%02d.ogg", hair, f)
                             : FormatAnimationName("music/char/99/%04d/%02d.ogg", cloth, f));
        {
            LazyPackScope pack("char/99.dat");
            std::string image;
            const int shown = cloth == 9905 ? 9904 : cloth;
            if ((shown >= 9901 && shown <= 9904) || shown == 9380)
                image = FormatAnimationName("char/99/%04d/01", shown);
            else if (bigImage) image = FormatAnimationName("char/99/%06d/%02d", hair, f);
            else image = FormatAnimationName("char/99/%04d/%02d", cloth, f);
            SetAnimationLayer(0, image.c_str(), if_blit);
            // Two steps down: folder 01 of the same image, then image 000000, which also resets
            // hair.
            if (!tcp[0]) {
                m_imageFallback = 1;
                SetAnimationLayer(0, FormatAnimationName("char/99/%06d/%02d", cloth, 1).c_str(), if_blit);
            }
            if (!tcp[0]) {
                hair = 0;
                SetAnimationLayer(0, FormatAnimationName("char/99/%06d/%02d", 0, 1).c_str(), if_blit);
            }
        }
        FinishBodyLoad(false);
        return;
    }

    // Players (bodies 10000-100000, and 0 and below).
    int f = LayeredFolder(action, m_hitKind);
    if (g_debugFrameCount) f = g_previewActionFolder;
    const int v = std::clamp<int32_t>(weaponlevel, 1, 14);
    const int firstFolder = f;
    const bool mounted = m_mountId > 0;
    if (mounted) {
        // Riding folders as in the whole-body sets; on foot, folder 11 is drawn with 6.
        if (f == 1 || f == 11) f = 12;
        else if (f == 2) f = 13;
    } else if (f == 11) {
        f = 6;
    }

    // Body, sheets 01 and 02.
    const int b = m_bodyOverride ? m_bodyOverride : m_bodySet;
    {
        LazyPackScope pack(FormatAnimationName("char/b%04d.dat", b).c_str());
        const struct { int slot; const char* pattern; } sheets[2] = {{0, "char/b%04d/%02d/%02d/01"},
                                                                    {6, "char/b%04d/%02d/%02d/02"}};
        for (const auto& sheet : sheets) {
            LoadLayeredChain(sheet.slot, sheet.pattern, b, c, f);
            // The default body is used only when a set was really asked for; a set of 0 or below
            // without an override stays empty.
            if (!tcp[sheet.slot] && (m_bodyOverride != 0 || b > 0)) LoadDefaultPart(sheet.slot, m_equipId, c, f);
        }
    }
    // Hair, face, equipment.
    if (const int m = rebased(m_hairSet)) {
        LazyPackScope pack(FormatAnimationName("char/h%04d.dat", m).c_str());
        LoadLayeredChain(5, "char/h%04d/%02d/%02d", m, c, f);
        if (!tcp[5]) {
            // The default hair is in another pack than the hair asked for, so it needs a scope of
            // its own.
            LazyPackScope fallback("char/h0001.dat");
            SetAnimationLayer(5, FormatAnimationName("char/h0001/%02d/%02d", a, f).c_str(), if_blit);
        }
    }
    if (const int o = rebased(m_faceId)) {
        LazyPackScope pack(FormatAnimationName("char/f%04d.dat", o).c_str());
        LoadLayeredChain(9, "char/f%04d/%02d/%02d", o, c, f);
    }
    if (const int t = m_equipId) {
        LazyPackScope pack(FormatAnimationName("char/e%04d.dat", t).c_str());
        LoadLayeredChain(7, ChainedCategory(t) ? "char/e%04d/%02d/%02d/02" : "char/e%04d/%02d/%02d", t, c, f);
        if (ChainedCategory(m_equip2Id)) LoadLayeredChain(4, "char/e%04d/%02d/%02d/01", m_equip2Id, c, f);
    }
    // Numbers outside 1 to 8 mean the part is not worn; the test comes before rebasing, which
    // would make even 0 look like a set.
    if (m_mPartId >= 1 && m_mPartId <= 8) {
        const int m = rebased(m_mPartId);
        LazyPackScope pack(FormatAnimationName("char/m%04d.dat", m).c_str());
        LoadLayeredChain(10, "char/m%04d/%02d/%02d", m, c, f);
    }
    if (m_tPartId >= 1 && m_tPartId <= 8) {
        const int t = rebased(m_tPartId);
        LazyPackScope pack(FormatAnimationName("char/t%04d.dat", t).c_str());
        LoadLayeredChain(11, "char/t%04d/%02d/%02d", t, c, f);
    }

    if (!mounted || f < 12) {
        if (m_weaponSet > 0) {
            // The weapon set takes the body's thousands: 100 with body 2005 reads char/p2100.
            const int p = rebased(m_weaponSet);
            LazyPackScope pack(FormatAnimationName("char/p%04d.dat", p).c_str());
            SetAnimationLayer(1, FormatAnimationName("char/p%04d/%02d/%02d", p, f, v).c_str(), if_blit);
            if (m_partColours[3] > 0)
                SetAnimationLayer(3, FormatAnimationName("char/p%04d/%02d/00/02", p, f).c_str(), if_blit);
        }
        if (weaponlight > 0) {
            // The light comes from the plain set without the body's thousands, so it opens a
            // different pack than the weapon when the body is 1000 or above.
            const int q = m_weaponSet % 1000;
            LazyPackScope pack(FormatAnimationName("char/p%04d.dat", q).c_str());
            SetAnimationLayer(2, FormatAnimationName("char/p%04d/%02d/00/%d", q, f, weaponlight).c_str(), if_blit);
            PlayOneShot(FormatAnimationName("music/char/p%04d/%02d/00/%d.ogg", q, f, weaponlight));
        }
    } else {
        if (firstFolder == 11) f = 14;
        {
            LazyPackScope pack(FormatAnimationName("char/nr%03d.dat", m_mountId).c_str());
            SetAnimationLayer(1, FormatAnimationName("char/nr%03d/%02d/01", m_mountId, f).c_str(), if_blit);
            SetAnimationLayer(2, FormatAnimationName("char/nr%03d/%02d/02", m_mountId, f).c_str(), if_blit);
        }
        // Each sheet is replaced by itself, so one that did load is kept.
        if (!tcp[1] || !tcp[2]) {
            // The default mount's sheets, from its own pack.
            LazyPackScope fallback("char/nr001.dat");
            if (!tcp[1]) SetAnimationLayer(1, FormatAnimationName("char/nr001/%02d/01", f).c_str(), if_blit);
            if (!tcp[2]) SetAnimationLayer(2, FormatAnimationName("char/nr001/%02d/02", f).c_str(), if_blit);
        }
        // Slots 3 and 8 are the ones SetAnimationLayer colours with the second mount's colour. A
        // missing sheet here has no default.
        if (m_mount2Id > 0) {
            LazyPackScope pack(FormatAnimationName("char/nr%03d.dat", m_mount2Id).c_str());
            SetAnimationLayer(3, FormatAnimationName("char/nr%03d/%02d/03", m_mount2Id, f).c_str(), if_blit);
            SetAnimationLayer(8, FormatAnimationName("char/nr%03d/%02d/04", m_mount2Id, f).c_str(), if_blit);
        }
    }
    FinishAnimationLoad();
}
