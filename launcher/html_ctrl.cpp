/*
 * Loads a web page on a worker thread, lays its text out as positioned runs and draws them in a
 * scrollable rectangle with clickable links. Navigate starts a worker that fetches the bytes, has
 * LayoutHtml turn them into an HtmlPage and stores that in the Shared block, from which Draw, the
 * mouse handlers and the getters read it under its lock. A generation number lets a newer address
 * overrule a load still under way. ReplaceStatic must come before Navigate, which does nothing
 * while the view has no rectangle.
 */
#include "launcher/html_ctrl.h"

#include <libxml/HTMLparser.h>
#include <libxml/uri.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>

#include "launcher/common.h"
#include "launcher/http.h"
#include "launcher/worker.h"
#include "platform/engine/application.h"
#include "platform/engine/font.h"

// What the view and its load workers have in common. Each worker keeps its own shared_ptr to it,
// so a load that outlasts the view still writes to valid memory and finds `stopped` set. The
// fields after `lock` are read and written under it.
struct CHtmlCtrl::Shared {
    std::mutex lock;
    std::condition_variable changed;
    HtmlPage page;
    std::string address;
    // Counts workers not yet finished, replaced ones included; WaitLoaded waits for it to reach
    // zero.
    int pending = 0;
    // Raised by each load that Navigate starts. A worker whose number is no longer the current one
    // drops its result.
    int generation = 0;
    bool stopped = false;
    std::string notice;              // said in the view while no page could be loaded
    std::function<void()> onChange;  // the view shows something new
    // Tells the owner, under the lock, unless the view was destroyed.
    void Changed() {
        // The hook runs with `lock` held, and the mutex is not recursive: a hook that calls Page,
        // Notice or Address on the same thread would deadlock. It should only signal that a redraw
        // is due.
        if (!stopped && onChange) onChange();
    }
};

namespace {
// A page that cannot be fetched is asked for again this many times in all, the waits between
// the tries doubling from the first: its server may still be coming up.
constexpr int kLoadTries = 5;
// Five tries have four waits between them: 2, 4, 8 and 16 seconds, 30 in all, besides the time the
// fetches take.
constexpr int kFirstRetryMs = 2000;
const char kNotLoaded[] = "The announcement could not be loaded.";
const char kRetrying[] = "The announcement could not be loaded. Trying again...";

// The page's bytes; false (with the reason) when no whole page came.
bool FetchPage(const std::string& url, std::string* body, std::string* why) {
    std::unique_ptr<CHttpFile> file = CHttpFile::Open(url, "", false, why);
    if (!file) return false;
    if (!file->StatusOk()) {
        *why = "status " + std::to_string(file->StatusCode());
        return false;
    }
    char chunk[4096];
    int n;
    // An announcement page is small; a bound keeps a wrong address from filling memory.
    while (body->size() < (1u << 20) && (n = file->Read(chunk, sizeof chunk)) > 0) body->append(chunk, size_t(n));
    // Read returns 0 both at the end of the response and on a broken transfer; only Failed tells
    // them apart.
    if (file->Failed()) {
        *why = file->Error();
        return false;
    }
    return true;
}

// Elements that start on a line of their own and end it; Walk breaks the line before and after
// them. The parser's HTML names are compared without regard to case.
bool IsBlock(const char* name) {
    static const char* const kBlocks[] = {"p", "div", "br", "li", "ul", "ol", "h1", "h2", "h3", "h4", "h5", "h6",
                                          "tr", "table", "hr", "title", "center", "blockquote", "pre"};
    for (const char* b : kBlocks)
        if (strcasecmp(name, b) == 0) return true;
    return false;
}

// Elements whose whole subtree is left out, so that scripts, styles and the page's head do not
// appear as text.
bool IsHidden(const char* name) {
    return strcasecmp(name, "script") == 0 || strcasecmp(name, "style") == 0 || strcasecmp(name, "head") == 0;
}

// The state of one layout pass. The pen (penX, lineY) is the top left corner of the next word,
// relative to the text area, and runs are appended in reading order, so their y never decreases.
// Draw relies on that order.
struct Layout {
    HtmlPage page;
    WFont& font = LauncherFont();
    int width;
    int penX = 0;
    int lineY = 0;
    const int lineHeight = 18;

    void Break() {
        // An empty line is not broken again, so nested or adjacent block elements leave no blank
        // lines between them.
        if (penX > 0) {
            penX = 0;
            lineY += lineHeight;
        }
    }
    // Adds a word (GBK) at the pen, wrapping to a new line when it does not fit.
    void Word(const std::string& word, int link) {
        int w = TextWidth(font, word.c_str());
        // In a width of 100, a word of 30 at pen 80 would end at 110, so it moves to the next
        // line. At pen 0 there is no break: a word wider than the view stands on a line of its own
        // and runs over the edge.
        if (penX > 0 && penX + w > width) Break();
        // A word that follows directly on the same line with the same link joins the last run, so
        // a line of plain text is one run and one DrawText call instead of one for each word.
        if (!page.runs.empty() && page.runs.back().y == lineY && page.runs.back().link == link &&
            page.runs.back().x + page.runs.back().width == penX) {
            page.runs.back().text += word;
            page.runs.back().width += w;
        } else {
            page.runs.push_back({word, penX, lineY, w, link});
        }
        penX += w;
    }
    void Text(const char* utf8, int link) {
        std::string gbk = Utf8ToGbk(utf8);
        std::string word;
        for (size_t i = 0; i < gbk.size(); ++i) {
            unsigned char c = uint8_t(gbk[i]);
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                // The blank after a word is measured and stored with it. Further blanks find
                // `word` empty and add nothing, so a row of blanks shows as one.
                if (!word.empty()) Word(word + " ", link);
                word.clear();
            } else if (c >= 0x81 && i + 1 < gbk.size()) {
                // Each two-byte character may start a new line on its own.
                if (!word.empty()) Word(word, link);
                word.clear();
                Word(gbk.substr(i, 2), link);
                ++i;
            } else {
                word += char(c);
            }
        }
        if (!word.empty()) Word(word, link);
    }
};

// Visits a node, its children and its following siblings in document order. `link` is the index of
// the enclosing link, or -1, and is handed down so that text nested inside an anchor, in a bold
// element say, stays clickable.
void Walk(xmlNode* node, Layout& layout, const std::string& base, int link) {
    for (; node; node = node->next) {
        if (node->type == XML_TEXT_NODE && node->content) {
            layout.Text(reinterpret_cast<const char*>(node->content), link);
        } else if (node->type == XML_ELEMENT_NODE) {
            const char* name = reinterpret_cast<const char*>(node->name);
            if (IsHidden(name)) continue;
            int childLink = link;
            if (strcasecmp(name, "a") == 0) {
                xmlChar* href = xmlGetProp(node, BAD_CAST "href");
                if (href) {
                    // Makes a relative address absolute: with the base path /news/index.html,
                    // "a.html" becomes /news/a.html. When no address can be built, the href is
                    // kept as written. Both strings belong to libxml2 and are freed below, after
                    // the copy into `links`.
                    xmlChar* full = xmlBuildURI(href, BAD_CAST base.c_str());
                    layout.page.links.push_back(reinterpret_cast<const char*>(full ? full : href));
                    childLink = int(layout.page.links.size()) - 1;
                    if (full) xmlFree(full);
                    xmlFree(href);
                }
            }
            bool block = IsBlock(name);
            if (block) layout.Break();
            Walk(node->children, layout, base, childLink);
            if (block) layout.Break();
        }
    }
}
}  // namespace

HtmlPage LayoutHtml(const std::string& html, const std::string& base, int width) {
    Layout layout{HtmlPage{}, LauncherFont(), width};
    // The options let broken markup through as far as it can be read, silence the parser's
    // messages and keep it from opening network connections itself.
    htmlDocPtr doc = htmlReadMemory(html.data(), int(html.size()), base.c_str(), nullptr,
                                    HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER);
    if (doc) {
        Walk(xmlDocGetRootElement(doc), layout, base, -1);
        xmlFreeDoc(doc);
    }
    // Closes the last line so that its height counts: two lines of text give a height of 36.
    // Without text the height stays 0.
    layout.Break();
    layout.page.height = layout.lineY;
    return layout.page;
}

CHtmlCtrl::~CHtmlCtrl() { Destroy(); }

bool CHtmlCtrl::ReplaceStatic(int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_created = true;
    if (!m_shared) m_shared = std::make_shared<Shared>();
    return true;
}

bool CHtmlCtrl::OnBeforeNavigate(const std::string& url) {
    if (url.size() >= 4 && strncasecmp(url.c_str(), "app:", 4) == 0) {
        OnAppLink(url.substr(4));
        return true;
    }
    return false;
}

// The old page stays in view until the first try ends; then the new page or the notice replaces
// it. The fetch and the layout run without the lock, so drawing never waits for the network.
void CHtmlCtrl::Navigate(const std::string& url) {
    if (!m_created || OnBeforeNavigate(url)) return;
    m_scroll = 0;
    std::shared_ptr<Shared> shared = m_shared;
    int generation;
    {
        std::lock_guard<std::mutex> lock(shared->lock);
        shared->address = url;
        generation = ++shared->generation;
        ++shared->pending;
    }
    // Leaves a margin of 8 on each side, matching the offset of 8 that Draw and OnLButtonDown add.
    const int width = m_width - 16;
    StartWorker([shared, url, generation, width] {
        // Whether this load is still wanted: the view stands and no other address replaced it.
        auto wanted = [&] { return !shared->stopped && generation == shared->generation && !g_launcherStop; };
        int waitMs = kFirstRetryMs;
        for (int attempt = 1;; ++attempt) {
            std::string body, why;
            const bool fetched = FetchPage(url, &body, &why);
            HtmlPage page;
            if (fetched) page = LayoutHtml(body, url, width);
            std::unique_lock<std::mutex> lock(shared->lock);
            if (!wanted()) break;
            if (fetched) {
                shared->page = std::move(page);
                shared->notice.clear();
                shared->Changed();
                break;
            }
            const bool last = attempt >= kLoadTries;
            WriteLauncherLogF("The announcement %s could not be loaded (%s): try %d of %d\n", url.c_str(), why.c_str(),
                              attempt, kLoadTries);
            shared->page = HtmlPage{};
            shared->notice = last ? kNotLoaded : kRetrying;
            shared->Changed();
            if (last) break;
            // The wait ends early when the view goes, another page is asked for, or the launcher quits.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
            // Navigate raises the generation without signalling `changed`, so the wait is cut into
            // slices of 100 ms and the conditions are looked at after each. wait_for gives the
            // lock up meanwhile, which lets the view draw.
            while (wanted() && std::chrono::steady_clock::now() < until)
                shared->changed.wait_for(lock, std::chrono::milliseconds(100));
            if (!wanted()) break;
            waitMs *= 2;
        }
        // Every break out of the loop has released that round's lock, so taking it again here
        // cannot deadlock. This lowers the count that Navigate raised, whether the load succeeded,
        // failed or was replaced.
        std::lock_guard<std::mutex> lock(shared->lock);
        --shared->pending;
        shared->changed.notify_all();
        return 1;
    });
}

bool CHtmlCtrl::OnLButtonDown(int x, int y) {
    if (!Contains(x, y)) return false;
    std::string target;
    {
        std::lock_guard<std::mutex> lock(m_shared->lock);
        for (const HtmlRun& run : m_shared->page.runs) {
            int rx = m_x + 8 + run.x, ry = m_y + 8 + run.y - m_scroll;
            if (run.link >= 0 && x >= rx && x < rx + run.width && y >= ry && y < ry + 18)
                target = m_shared->page.links[size_t(run.link)];
        }
    }
    // Called after the lock is released, because Navigate takes the same lock. The target was
    // copied out for that reason.
    if (!target.empty()) Navigate(target);
    return true;
}

void CHtmlCtrl::Draw(CDib& target) {
    if (!m_created) return;
    target.Fill(m_x, m_y, m_width, m_height, Rgb565(255, 255, 255));
    std::lock_guard<std::mutex> lock(m_shared->lock);
    if (m_shared->page.runs.empty() && !m_shared->notice.empty())
        target.DrawText(LauncherFont(), m_shared->notice.c_str(), m_x + 8, m_y + 8, Rgb565(0, 0, 0));
    for (const HtmlRun& run : m_shared->page.runs) {
        int rx = m_x + 8 + run.x, ry = m_y + 8 + run.y - m_scroll;
        if (ry < m_y) continue;
        // Runs are ordered by y, so the first one that does not fit at the bottom ends the
        // drawing.
        if (ry + 16 > m_y + m_height) break;
        WPixel565 colour = run.link >= 0 ? Rgb565(0, 0, 200) : Rgb565(0, 0, 0);
        target.DrawText(LauncherFont(), run.text.c_str(), rx, ry, colour);
        if (run.link >= 0) target.Fill(rx, ry + 15, run.width, 1, colour);
    }
}

bool CHtmlCtrl::OnMouseWheel(int x, int y, int delta) {
    if (!Contains(x, y)) return false;
    int height;
    {
        std::lock_guard<std::mutex> lock(m_shared->lock);
        height = m_shared->page.height;
    }
    // A page of height 500 in a view 216 high shows 200 at a time and scrolls by at most 300. A
    // page that fits gives 0 and does not scroll.
    const int most = std::max(0, height - (m_height - 16));
    // One wheel step of 120 moves 54, three lines of 18; a positive delta moves towards the top.
    m_scroll = std::clamp(m_scroll - delta / 120 * 54, 0, most);
    return true;
}

// Does not wait for running workers: they see `stopped` at their next check and leave. The hook is
// dropped under the lock, so it is not called once this returns.
void CHtmlCtrl::Destroy() {
    if (!m_shared) return;
    {
        std::lock_guard<std::mutex> lock(m_shared->lock);
        m_shared->stopped = true;
        m_shared->page = HtmlPage{};
        m_shared->onChange = nullptr;
        m_shared->changed.notify_all();
    }
    m_created = false;
}

HtmlPage CHtmlCtrl::Page() {
    if (!m_shared) return {};
    std::lock_guard<std::mutex> lock(m_shared->lock);
    return m_shared->page;
}

void CHtmlCtrl::SetChangeHook(std::function<void()> hook) {
    if (!m_shared) m_shared = std::make_shared<Shared>();
    std::lock_guard<std::mutex> lock(m_shared->lock);
    m_shared->onChange = std::move(hook);
}

std::string CHtmlCtrl::Notice() {
    if (!m_shared) return {};
    std::lock_guard<std::mutex> lock(m_shared->lock);
    return m_shared->notice;
}

std::string CHtmlCtrl::Address() {
    if (!m_shared) return {};
    std::lock_guard<std::mutex> lock(m_shared->lock);
    return m_shared->address;
}

bool CHtmlCtrl::WaitLoaded(uint32_t ms) {
    if (!m_shared) return true;
    std::unique_lock<std::mutex> lock(m_shared->lock);
    return m_shared->changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_shared->pending == 0; });
}
