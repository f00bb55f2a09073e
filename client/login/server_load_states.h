#pragma once
// The load state of every server, from zo.xml: downloaded from play.ini [URLLINK] ServerLoadAddr
// into the game folder and walked over a group table. The server list's load thread runs it over
// its own copy of the page's table and hands the states to the page.
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "client/login/server_group.h"

class CXmlDocument;
// The XML library's node; its headers stay with the files that read XML.
struct _xmlNode;

// The load file's name in the game folder, and the most it may weigh.
constexpr const char* kServerLoadFile = "zo.xml";
constexpr size_t kMaxServerLoadFileSize = 1024 * 1024;

// Fetches an http or https address into `path` (written whole or not at all), with no proxy, at
// most `maxBytes` bytes, and an end once `stop` is set. False on any failure: another scheme, a
// connection or HTTP error, a body too large.
bool DownloadServerLoadFile(const char* url, const char* path, size_t maxBytes = kMaxServerLoadFileSize,
                            const std::atomic<uint8_t>* stop = nullptr);

class CServerLoadStates {
public:
    CServerLoadStates() = default;
    CServerLoadStates(const CServerLoadStates&) = delete;
    CServerLoadStates& operator=(const CServerLoadStates&) = delete;

    // The group table the walk writes into (null and -1 when server.lst is missing).
    void SetGroups(ServerGroupEntry* groups, int32_t groupCount) {
        m_groups = groups;
        m_groupCount = groupCount;
    }
    // A flag that ends a download in progress (the server list's thread stop flag).
    void SetStopFlag(const std::atomic<uint8_t>* stop) { m_stop = stop; }

    // Downloads zo.xml, reads it and walks it from its document element. 1 when a document was
    // read and walked; 0 otherwise, the states keeping their values.
    int DownloadLoadStates();
    // The walk of one node and its children.
    void ParseLoadStates(_xmlNode* node);

    // Walk state: the current group and server.
    int32_t m_walkGroup = 0;
    int32_t m_walkServer = 0;
    // The document while a load runs.
    CXmlDocument* m_xmlDocument = nullptr;

private:
    ServerGroupEntry* m_groups = nullptr;
    int32_t m_groupCount = -1;
    const std::atomic<uint8_t>* m_stop = nullptr;
};
