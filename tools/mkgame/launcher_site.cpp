#include "tools/mkgame/launcher_site.h"

#include <openssl/evp.h>

#include <cstdio>
#include <functional>

#include "tools/imgcodec/bmp_jpeg.h"
#include "tools/imgcodec/indexed_image.h"
#include "tools/mkgame/game_folder.h"

namespace mkgame {

using imgcodec::IndexedImage;

namespace {

int32_t Cube(int r, int g, int b) { return 16 + 36 * r + 6 * g + b; }

// The colour of pixel (0, 0) is the launcher's key: every pixel of it lies outside the window.
const int32_t kKey = Cube(5, 0, 5);
const int32_t kBody = Cube(0, 1, 2);
const int32_t kBand = Cube(1, 1, 3);
const int32_t kBorder = imgcodec::kGold;

// Inside a rectangle whose corners are rounded with radius r.
bool InRoundedRect(int x, int y, int left, int top, int right, int bottom, int r) {
    if (x < left || x >= right || y < top || y >= bottom) return false;
    const int cx = x < left + r ? left + r : x >= right - r ? right - r - 1 : x;
    const int cy = y < top + r ? top + r : y >= bottom - r ? bottom - r - 1 : y;
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= r * r;
}

// A picture of the key colour with the shape `inside` filled with the body colour and edged
// with a border of `thickness` pixels along its outline.
IndexedImage ShapedPanel(int width, int height, const std::function<bool(int, int)>& inside, int thickness) {
    IndexedImage image(width, height, kKey);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!inside(x, y)) continue;
            const bool edge = !inside(x - thickness, y) || !inside(x + thickness, y) || !inside(x, y - thickness) ||
                              !inside(x, y + thickness);
            image.Set(x, y, edge ? kBorder : kBody);
        }
    return image;
}

// The launcher's window: 650 x 578, rounded corners and a name tab standing out of the top edge.
// The program draws in it 3 pixels in from the top-left: the link buttons at (134, 142), the
// announcement page at (45, 176) 560 x 316, the progress bar at (46, 499), the status line at
// (46, 517) in black and the Quit and Start buttons at (407, 517) and (512, 517).
IndexedImage BackPicture() {
    constexpr int kWidth = 650, kHeight = 578, kTabTop = 0, kBodyTop = 18;
    auto inside = [](int x, int y) {
        return InRoundedRect(x, y, 0, kBodyTop, kWidth, kHeight, 32) ||
               InRoundedRect(x, y, 28, kTabTop, 250, kBodyTop + 20, 12);
    };
    IndexedImage image = ShapedPanel(kWidth, kHeight, inside, 3);
    image.FillRect(31, 3, 216, 30, kBand);
    image.CentredText(31, 3, 216, 30, "TOVARIN", imgcodec::kWhite, 2);
    // The game's name over the link buttons.
    image.CentredText(3, 52, 644, 48, "Tovarin", kBorder, 5);
    image.CentredText(3, 104, 644, 20, "Auto-patching", imgcodec::kWhite, 2);
    // A frame round the page area, a groove under the progress bar and a light plate under the
    // status text, whose letters are black: the launcher's whole status room and a margin of two
    // pixels, from x 44 to 403 (the room ends there, left of the Quit button at 407) and as high
    // as the three lines of 16 pixels from y 517 that a long status takes.
    const int ox = 3, oy = 3;
    image.Outline(ox + 43, oy + 174, 564, 320, kBorder, 2);
    image.FillRect(ox + 46, oy + 499, 550, 12, Cube(0, 0, 1));
    image.FillRect(ox + 44, oy + 515, 360, 52, Cube(4, 4, 5));
    return image;
}

// The notice box: 326 x 200, rounded corners and a small tab at the top. The program writes its
// title "Notice" at (195, 43) and up to five lines of at most 225 pixels from (95, 74), both in
// white, and draws its OK button at (177, 176): a text column from x 95 to 320 whose middle
// (about 208) the title band, the tab and the button share, beside a sign on the left.
IndexedImage NoticePicture() {
    constexpr int kWidth = 326, kHeight = 200, kBodyTop = 14;
    auto inside = [](int x, int y) {
        return InRoundedRect(x, y, 0, kBodyTop, kWidth, kHeight, 20) || InRoundedRect(x, y, 150, 0, 266, kBodyTop + 12, 9);
    };
    IndexedImage image = ShapedPanel(kWidth, kHeight, inside, 2);
    image.FillRect(158, 38, 100, 24, kBand);
    image.Disc(50, 100, 26, kBorder);
    image.CentredText(24, 74, 52, 52, "!", kBody, 4);
    return image;
}

std::string WebAddress(const GameFolderOptions& o) { return "http://" + o.host + ":" + std::to_string(o.webPort) + "/"; }

}  // namespace

std::map<std::string, std::vector<uint8_t>> LauncherArt() {
    return {{"back.bmp", imgcodec::WriteBmp(BackPicture())}, {"MB.bmp", imgcodec::WriteBmp(NoticePicture())}};
}

std::string PatchBase(const GameFolderOptions& o) { return WebAddress(o) + "patch/"; }

std::string Sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    std::string hex;
    char byte[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, "%02x", digest[i]);
        hex += byte;
    }
    return hex;
}

std::map<std::string, std::string> PatchSite(const GameFolderOptions& o, const std::string& program) {
    const std::string web = WebAddress(o), base = PatchBase(o);
    const std::string offered = kOfferedVersion, installed = kInstalledVersion;
    std::map<std::string, std::string> files;
    files["Announce.html"] =
        "<html><head><title>Tovarin</title></head><body>\r\n"
        "<h3>Welcome to Tovarin</h3>\r\n"
        "<p>The demo server is open: log in with any account and password.</p>\r\n"
        "<p>Version " + offered + " is out. The launcher installs it for you; Start lights up once your game is up to "
        "date.</p>\r\n"
        "<p>The server list page shows the version you have as Local Version.</p>\r\n"
        "<p><a href=\"news.html\">What is new</a></p>\r\n"
        "</body></html>\r\n";
    files["news.html"] =
        "<html><body>\r\n"
        "<h3>What is new in " + offered + "</h3>\r\n"
        "<p>Mira, beside the start point, sells herbs and tonics.</p>\r\n"
        "<p>The guide book holds a few pages for newcomers.</p>\r\n"
        "<p><a href=\"Announce.html\">Back to the announcement</a></p>\r\n"
        "</body></html>\r\n";
    files["server.lst"] = ServerList(o);
    // The version page of the installed version names the next one and where its program is,
    // with the program's SHA-256 (the launcher runs no program that does not match it); the
    // offered version's page says there is nothing newer.
    files["patch/" + offered + ".exe"] = program;
    files["patch/1/" + installed + ".html"] =
        "[" + offered + "]\r\nHTTP " + base + offered + ".exe " + Sha256Hex(program) + "\r\n";
    files["patch/1/" + offered + ".html"] = "END\r\n";
    // The cipher plug-in the launcher asks about at every start: version 0, the one a folder
    // without a plug-in has (the client and the demo server use the built-in cipher), so nothing
    // is fetched.
    files["patch/1/code.txt"] = "HTTP " + base + "code/0.dll\r\nMD5:0\r\n";
    return files;
}

}  // namespace mkgame
