#include "client/login/server_load_states.h"

#include <curl/curl.h>
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "client/login/xml_document.h"
#include "client/login/xml_node.h"
#include "client/shell/log.h"
#include "client/shell/settings.h"
#include "platform/win32/path.h"
#include "platform/win32/profile.h"

namespace {

constexpr const char* kPlayIni = ".\\play.ini";

struct Transfer {
    std::string body;
    size_t maxBytes;
    const std::atomic<uint8_t>* stop;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t n = size * count;
    // A body over the bound (also one sent without a length) ends the transfer.
    if (n > transfer->maxBytes - transfer->body.size()) return 0;
    transfer->body.append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->stop && transfer->stop->load() ? 1 : 0;
}

bool IsWebAddress(const char* url) {
    return url && (strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0);
}

// "%d"-like reading: leading blanks, a sign, digits; anything else ends it; no number is 0.
int ReadNumber(const char* text) {
    int value = 0;
    return ParseSettingInt(text, &value) ? value : 0;
}

}  // namespace

bool DownloadServerLoadFile(const char* url, const char* path, size_t maxBytes, const std::atomic<uint8_t>* stop) {
    if (!IsWebAddress(url) || !path) return false;
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    Transfer transfer{std::string(), maxBytes, stop};
    curl_easy_setopt(curl, CURLOPT_URL, url);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A server that never answers must not hold the load thread (and the page's destruction).
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) return false;

    // Written beside the old file and moved over it, so that a reader never sees half a file.
    std::string target = ResolvePath(path);
    std::string part = target + ".part";
    FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(transfer.body.data(), 1, transfer.body.size(), file) == transfer.body.size();
    written = std::fclose(file) == 0 && written;
    if (!written || std::rename(part.c_str(), target.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

int CServerLoadStates::DownloadLoadStates() {
    char url[261] = {};
    GetPrivateProfileString("URLLINK", "ServerLoadAddr", "http://", url, sizeof url, kPlayIni);
    if (!IsWebAddress(url)) {
        // Said once: the thread tries again every 20 seconds.
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            AppendLog("kverror.txt", "%s\n", "play.ini ServerLoadAddr is not an http or https address");
        return 0;
    }
    if (!DownloadServerLoadFile(url, kServerLoadFile, kMaxServerLoadFileSize, m_stop)) return 0;

    m_xmlDocument = new CXmlDocument();
    if (!m_xmlDocument->IsValid() || !m_xmlDocument->Load(kServerLoadFile)) {
        delete m_xmlDocument;
        m_xmlDocument = nullptr;
        return 0;
    }
    m_walkGroup = 0;
    m_walkServer = 0;
    ParseLoadStates(m_xmlDocument->GetRoot());
    delete m_xmlDocument;
    m_xmlDocument = nullptr;
    return 1;
}

void CServerLoadStates::ParseLoadStates(xmlNodePtr domNode) {
    CXmlNode node(domNode, 1);
    CHeapString type;
    node.GetTypeString(type);
    if (type.Equals("element")) {
        CHeapString name;
        CHeapString attrName;
        CHeapString attrText;
        node.GetName(name);
        if (std::strncmp(name.Text(), "Area", 4) == 0) {
            m_walkGroup = m_groupCount;  // no group until the id names one
            node.GetAttrName(0, attrName);
            if (std::strncmp(attrName.Text(), "id", 2) == 0 && m_groups) {
                node.GetAttrText(0, attrText);
                int id = ReadNumber(attrText.Text());
                for (int32_t g = 0; g < m_groupCount; ++g) {
                    if (m_groups[g].id == id) {
                        m_walkGroup = g;
                        break;
                    }
                }
            }
        } else if (std::strncmp(name.Text(), "Server", 6) == 0) {
            // A server of no known group is skipped with everything inside it.
            if (!m_groups || m_walkGroup < 0 || m_walkGroup >= m_groupCount) return;
            ServerGroupEntry& group = m_groups[m_walkGroup];
            int32_t serverCount = group.serverCount < 0                  ? 0
                                  : group.serverCount > kMaxGroupServers ? kMaxGroupServers
                                                                         : group.serverCount;
            node.GetAttrName(0, attrName);
            if (std::strncmp(attrName.Text(), "id", 2) == 0) {
                node.GetAttrText(0, attrText);
                int id = ReadNumber(attrText.Text());
                m_walkServer = serverCount;
                for (int32_t s = 0; s < serverCount; ++s) {
                    if (group.serverIds[s] == id) {
                        m_walkServer = s;
                        break;
                    }
                }
            }
            // Without an id the server of the previous "Server" element is meant.
            if (m_walkServer < 0 || m_walkServer >= serverCount) return;
            node.GetAttrName(1, attrName);
            if (std::strncmp(attrName.Text(), "state", 5) == 0) {
                node.GetAttrText(1, attrText);
                int state = ReadNumber(attrText.Text());
                // The file counts from 1; out-of-range numbers stay out of range.
                int32_t stored = state == INT32_MIN ? INT32_MIN : state - 1;
                group.loadStates[m_walkServer] = stored;
            }
        }
    }
    // Every node's children, in order (a text's content is not needed).
    for (xmlNodePtr child = node.GetChild(0); child;) {
        ParseLoadStates(child);
        CXmlNode current(child, 0);
        child = current.GetNextSibling();
    }
}
