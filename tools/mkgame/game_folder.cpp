#include "tools/mkgame/game_folder.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/mkgame/char_art.h"
#include "tools/mkgame/perform_art.h"
#include "tools/mkgame/game_art.h"
#include "tools/mkgame/ground_art.h"
#include "tools/mkgame/language_text.h"
#include "tools/mkgame/launcher_site.h"
#include "tools/mkgame/quiz_database.h"

namespace mkgame {

namespace fs = std::filesystem;

namespace {

bool WriteText(const fs::path& path, const std::string& text, std::string* error) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), std::streamsize(text.size()));
    out.close();
    if (!out) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::string KvIni(const GameFolderOptions& o) {
    return "[LOGIN]\r\n"
           "Host=" + o.host + "\r\n"
           "Port=" + std::to_string(o.port) + "\r\n"
           "NoUpdate=1\r\n"
           "WriteLog=0\r\n"
           "Record=0\r\n"
           "RecordMode=0\r\n"
           "PlayMode=0\r\n"
           "System=0\r\n"
           "ServerGroup=1\r\n"
           "SelServer=1\r\n"
           "CheckMap=0\r\n"
           "cmd=0\r\n"
           "UseChatFirst=0\r\n"
           "useuimaker=0\r\n"
           "[CHS]\r\n"
           "LOCAL=0\r\n"
           "ACP=0\r\n";
}

std::string PlayIni(const GameFolderOptions& o) {
    const std::string web = "http://" + o.host + ":" + std::to_string(o.webPort) + "/";
    std::string s = "[URLLINK]\r\n";
    for (const char* key : {"Guest", "Help", "Web", "Register", "Pay", "Forum", "Exp", "Patch", "Announce", "ManMaps",
                            "Products", "Shop"})
        s += std::string(key) + "=" + web + key + ".html\r\n";
    s += "Welcome=" + web + "welcome.txt\r\n";
    s += "ServerLoadAddr=" + web + "zo.xml\r\n";
    s += "ServerListAddr=" + web + "server.lst\r\n";
    s += "[CLIENTURL]\r\nPay=" + web + "pay.html\r\nBuyCard=" + web + "card.html\r\n";
    return s;
}

// More groups than the page shows at once, so that its list scrolls (by wheel and bar).
std::string MoreGroups(const GameFolderOptions& o) {
    std::string text;
    for (int g = 3; g <= 14; ++g) {
        const std::string n = std::to_string(g);
        text += "[Region-" + n + "]\r\n" + o.host + " " + n + "\r\nRegion-" + n + " " + o.host + " " +
                std::to_string(100 * g + 1);
        for (int port = o.port; port < o.port + 4; ++port) text += " " + std::to_string(port);
        text += "\r\n";
    }
    return text;
}
}  // namespace

std::string ServerList(const GameFolderOptions& o) {
    // Header, probe line (host and group id), then "name address id port1 port2 port3 port4".
    const int p = o.port;
    auto ports = [&](int first) {
        return std::to_string(first) + " " + std::to_string(first + 1) + " " + std::to_string(first + 2) + " " +
               std::to_string(first + 3);
    };
    return "[Local]\r\n" + o.host + " 1\r\n" +
           "Tovarin-1 " + o.host + " 101 " + ports(p) + "\r\n" +
           "Tovarin-2 " + o.host + " 102 " + ports(p + 1) + "\r\n" +
           "[Test]\r\n" + o.host + " 2\r\n" +
           "Test-1 " + o.host + " 201 " + ports(p) + "\r\n" +
           MoreGroups(o) + "[END]\r\n";
}

std::vector<std::pair<std::string, std::string>> OrderFiles(bool layered) {
    std::vector<std::pair<std::string, std::string>> files;
    char line[64];
    // Whole-body sets: the first two bodies strike with the weapon in front of the body in the
    // middle frames of the attack folder (6), facing down and right; class 99 is the bare hand.
    std::string whole;
    for (int body : {10000, 10100})
        for (int cls : {1, 11, 99})
            for (int frame = 2; frame <= 5; ++frame)
                for (int dir : {1, 7, 8}) {
                    std::snprintf(line, sizeof line, "%d %d 6 %d %d\n", body, cls, frame, dir);
                    whole += line;
                }
    files.emplace_back("char/order.txt", whole);
    if (!layered) return files;
    // Layered sets: every order code 0-5 somewhere in the stand, walk and attack folders of
    // both groups, classes 0-3 and the four equipment categories.
    std::string layer, equip, mPart;
    for (int group = 0; group <= 1; ++group)
        for (int cls = 0; cls <= 3; ++cls)
            for (int act : {1, 2, 6})
                for (int dir = 1; dir <= 8; ++dir)
                    for (int category = 0; category <= 3; ++category) {
                        const int code = (cls + act + dir + category) % 6;
                        std::snprintf(line, sizeof line, "%d %d %d 0 %d %d %d\n", group, cls, act, dir, category, code);
                        layer += line;
                        if (category == 0) {
                            std::snprintf(line, sizeof line, "%d %d %d 0 %d %d %d\n", group, cls, act, dir, dir % 3,
                                          (dir + 1) % 3);
                            equip += line;
                        }
                    }
    for (int group = 0; group <= 1; ++group)
        for (int part = 1; part <= 8; ++part)
            for (int dir = 1; dir <= 8; ++dir) {
                std::snprintf(line, sizeof line, "%d 0 %d 1 0 %d %d\n", group, part, dir, 1 + (part + dir) % 3);
                mPart += line;
            }
    files.emplace_back("char/order1.dat", layer);
    files.emplace_back("char/order2.dat", equip);
    files.emplace_back("order3.dat", mPart);
    return files;
}

bool WritePacks(const PackSet& packs, const std::string& dir, std::string* error) {
    for (auto& [name, pack] : packs) {
        const fs::path path = fs::path(dir) / name;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (!pack.Write(path.string(), error)) return false;
    }
    return true;
}

namespace {

// Everything of the folder that does not depend on where the servers are: the packs, the loose
// art, the sounds, the order files and the texts.
bool WriteContent(const fs::path& root, const GameFolderOptions& o, std::string* error) {
    std::error_code ec;
    const std::string version = kInstalledVersion;
    if (!WriteText(root / "patchlog.ini", "[VERVION]\r\nCurDatVersion=" + version + "\r\n[Resources]\r\nResourcesNo=0\r\n", error) ||
        !WriteText(root / "patch.ini", "[Net]\r\nDatVersion=" + version + "\r\n", error) ||
        !WriteText(root / "LanguageData.dat", LanguageFile(), error) ||
        // The launcher downloads patches only into a folder that holds this file.
        !WriteText(root / "patch.txt", "", error) ||
        // The chat side panel's emote table: command, blank, label; a line that begins with a
        // blank ends it.
        !WriteText(root / "emote.txt", "wave Wave\nbow Bow\r\nlaugh Laugh\ncheer Cheer\n dance Dance\nhidden Hidden\n", error))
        return false;
    fs::create_directories(root / "char", ec);
    for (const auto& [name, text] : OrderFiles(o.layered))
        if (!WriteText(root / name, text, error)) return false;
    fs::create_directories(root / "menu" / "chatwnd", ec);
    const std::vector<uint8_t> banned = MaskWordList();
    if (!WriteText(root / "menu" / "chatwnd" / "banstr.dat", std::string(banned.begin(), banned.end()), error))
        return false;
    PackSet packs = BuildPacks();
    AddCharacterPacks(packs, o.layered);
    AddPerformArt(packs);
    AddScreenEffectArt(packs);
    AddGroundPacks(packs);
    AddMapPack(packs, "map/080", CheckMap());
    for (auto& [name, bytes] : ScreenEffectFiles())
        if (!WriteText(root / name, std::string(bytes.begin(), bytes.end()), error)) return false;
    for (auto& [name, bytes] : PerformSounds())
        if (!WriteText(root / name, std::string(bytes.begin(), bytes.end()), error)) return false;
    for (auto& [name, bytes] : CharacterSounds())
        if (!WriteText(root / name, std::string(bytes.begin(), bytes.end()), error)) return false;
    if (!WritePacks(packs, root.string(), error)) return false;
    fs::create_directories(root / "menu" / "IntelligenceQuestion", ec);
    if (!WriteQuizDatabase((root / "menu" / "IntelligenceQuestion" / "quest_info").string(), error)) return false;
    std::map<std::string, std::vector<uint8_t>> loose = BuildLooseArt();
    loose.merge(GroundTextures());
    loose.merge(LauncherArt());
    const std::string flat = FlatObjectList();
    loose["object/obj.txt"] = std::vector<uint8_t>(flat.begin(), flat.end());
    loose["object/chkobj.dat"] = GameObjectSizeFile();
    for (auto& [name, bytes] : loose) {
        const fs::path path = root / name;
        fs::create_directories(path.parent_path(), ec);
        if (!WriteText(path, std::string(bytes.begin(), bytes.end()), error)) return false;
    }
    if (o.samples) {
        for (auto& [name, bytes] : BuildSamples())
            if (!WriteText(root / "samples" / name, std::string(bytes.begin(), bytes.end()), error)) return false;
    }
    return true;
}

// The size and time of a file as a name part, or empty when it cannot be read.
std::string FileStamp(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return {};
    const auto stamp = fs::last_write_time(file, ec).time_since_epoch().count();
    if (ec) return {};
    return std::to_string(size) + "-" + std::to_string(static_cast<unsigned long long>(stamp));
}

// Where a finished copy of the content for these options is kept between runs, or empty when
// TOVARIN_MKGAME_CACHE names no folder. The name holds the size and time of the files the content
// comes from, so that a rebuilt maker (which may draw different art) never takes an older copy:
// the libraries that make it when TOVARIN_MKGAME_CACHE_KEY names them (separated by ':'), so
// that every program built with the same libraries shares one copy; else the running program.
fs::path CachedContent(const GameFolderOptions& o) {
    const char* cache = std::getenv("TOVARIN_MKGAME_CACHE");
    if (!cache || !*cache) return {};
    std::string name;
    const char* key = std::getenv("TOVARIN_MKGAME_CACHE_KEY");
    if (key && *key) {
        name = "content";
        const std::string files = key;
        for (size_t start = 0; start <= files.size();) {
            size_t end = files.find(':', start);
            if (end == std::string::npos) end = files.size();
            const std::string stamp = FileStamp(files.substr(start, end - start));
            if (stamp.empty()) return {};
            name += "-" + stamp;
            start = end + 1;
        }
    } else {
        std::error_code ec;
        const fs::path self = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return {};
        const std::string stamp = FileStamp(self);
        if (stamp.empty()) return {};
        name = self.filename().string() + "-" + stamp;
    }
    return fs::path(cache) / (name + (o.layered ? "-layered" : "") + (o.samples ? "-samples" : ""));
}

// Copies the cached content into `root`, writing it to the cache first when no copy is there.
// Several programs may start at once: one writes its copy aside and renames it in while the others
// wait (another maker of the same cache, without the lock, still loses nothing: the first rename
// wins). False when the cache cannot be used (the caller then writes the content).
bool CopyCachedContent(const fs::path& cached, const fs::path& root, const GameFolderOptions& o) {
    std::error_code ec;
    if (!fs::is_directory(cached, ec)) {
        fs::create_directories(cached.parent_path(), ec);
        // Test programs start many at once on a fresh build: one writes the content while the
        // others wait for it, rather than each drawing the same art beside the rest. The lock
        // goes with the descriptor, also when its writer dies.
        struct Lock {
            int fd;
            ~Lock() { if (fd >= 0) ::close(fd); }
        } lock{::open((cached.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)};
        if (lock.fd >= 0) ::flock(lock.fd, LOCK_EX);
        if (!fs::is_directory(cached, ec)) {
            const fs::path aside = cached.string() + ".part" + std::to_string(::getpid());
            fs::remove_all(aside, ec);
            std::string error;
            if (!WriteContent(aside, o, &error)) {
                fs::remove_all(aside, ec);
                return false;
            }
            fs::rename(aside, cached, ec);
            if (ec) fs::remove_all(aside, ec);
            if (!fs::is_directory(cached, ec)) return false;
        }
    }
    fs::copy(cached, root, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    return !ec;
}

// An ini text with the given keys of one section set (ASCII case ignored in the names): a key
// already there gets the new value in its place, a missing one is added at the end of the
// section (the section is added when there is none). Every other line stays as it was.
std::string SetIniKeys(const std::string& old, const std::string& sectionName,
                       const std::vector<std::pair<std::string, std::string>>& keys) {
    const std::string wanted = "[" + sectionName + "]";
    std::vector<bool> done(keys.size(), false);
    std::string out, section;
    auto addMissing = [&] {
        for (size_t k = 0; k < keys.size(); ++k)
            if (!done[k]) {
                if (!out.empty() && out.back() != '\n') out += "\r\n";
                out += keys[k].first + "=" + keys[k].second + "\r\n";
                done[k] = true;
            }
    };
    size_t at = 0;
    while (at < old.size()) {
        size_t end = old.find('\n', at);
        end = end == std::string::npos ? old.size() : end + 1;
        std::string line = old.substr(at, end - at);
        at = end;
        std::string bare = line;
        while (!bare.empty() && (bare.back() == '\n' || bare.back() == '\r')) bare.pop_back();
        if (!bare.empty() && bare[0] == '[') {
            if (strcasecmp(section.c_str(), wanted.c_str()) == 0) addMissing();
            section = bare;
        }
        if (strcasecmp(section.c_str(), wanted.c_str()) == 0)
            for (size_t k = 0; k < keys.size(); ++k) {
                const std::string& name = keys[k].first;
                if (bare.size() > name.size() && strncasecmp(bare.c_str(), name.c_str(), name.size()) == 0 &&
                    bare[name.size()] == '=') {
                    line = name + "=" + keys[k].second + "\r\n";
                    done[k] = true;
                }
            }
        out += line;
    }
    // Keys the file's section did not have go at its end; a section of that name is begun
    // only when the last one is another and some key is still to be written.
    const bool missing = std::find(done.begin(), done.end(), false) != done.end();
    if (missing && strcasecmp(section.c_str(), wanted.c_str()) != 0) {
        if (!out.empty() && out.back() != '\n') out += "\r\n";
        out += wanted + "\r\n";
    }
    addMissing();
    return out;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string ServerLoads(const GameFolderOptions&) {
    // Every server of the list open: Tovarin-1 and the later regions "Free" (state 1), the
    // others "Good" (state 2).
    std::string xml = "<?xml version=\"1.0\"?>\r\n<Load>\r\n";
    auto area = [&](int id, std::initializer_list<std::pair<int, int>> servers) {
        xml += "  <Area id=\"" + std::to_string(id) + "\">\r\n";
        for (const auto& [server, state] : servers)
            xml += "    <Server id=\"" + std::to_string(server) + "\" state=\"" + std::to_string(state) + "\"/>\r\n";
        xml += "  </Area>\r\n";
    };
    area(1, {{101, 1}, {102, 2}});
    area(2, {{201, 2}});
    for (int g = 3; g <= 14; ++g) area(g, {{100 * g + 1, 1}});
    return xml + "</Load>\r\n";
}

bool MakeGameFolder(const std::string& dir, const GameFolderOptions& o, std::string* error) {
    const fs::path root(dir);
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) {
        *error = "cannot create " + dir + ": " + ec.message();
        return false;
    }
    std::string program;
    if (!o.patchProgram.empty()) {
        std::ifstream in(o.patchProgram, std::ios::binary);
        if (!in) {
            *error = "cannot read the patch program " + o.patchProgram;
            return false;
        }
        program = ReadFile(o.patchProgram);
    }
    // A kept folder keeps the version it has installed (its patches stay applied).
    std::map<std::string, std::string> kept;
    if (o.keepSettings)
        for (const char* name : {"patch.ini", "patchlog.ini"})
            if (fs::exists(root / name, ec)) kept[name] = ReadFile(root / name);
    const fs::path cached = CachedContent(o);
    if (cached.empty() || !CopyCachedContent(cached, root, o)) {
        if (!WriteContent(root, o, error)) return false;
    }
    for (const auto& [name, text] : kept)
        if (!WriteText(root / name, text, error)) return false;
    // The settings that name the servers are written for every folder; a kept kv.ini only gets
    // the new server address.
    std::string kv = KvIni(o);
    if (o.keepSettings && fs::exists(root / "kv.ini", ec)) kv = ReadFile(root / "kv.ini");
    kv = SetIniKeys(kv, "LOGIN", {{"Host", o.host}, {"Port", std::to_string(o.port)}});
    fs::create_directories(root / "web", ec);
    if (!o.patchProgram.empty()) {
        // A player's folder: the client hands over to the launcher, which asks the web port.
        kv = SetIniKeys(kv, "LOGIN", {{"NoUpdate", "0"}});
        if (!WriteText(root / "patch.ini", SetIniKeys(ReadFile(root / "patch.ini"), "Net", {{"patch", PatchBase(o)}}),
                       error))
            return false;
        for (const auto& [name, bytes] : PatchSite(o, program))
            if (!WriteText(root / "web" / name, bytes, error)) return false;
    }
    return WriteText(root / "kv.ini", kv, error) && WriteText(root / "play.ini", PlayIni(o), error) &&
           WriteText(root / "server.lst", ServerList(o), error) && WriteText(root / "web" / "zo.xml", ServerLoads(o), error);
}

}  // namespace mkgame
