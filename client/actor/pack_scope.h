#pragma once
// A data pack held open for the loads of one scope; closed afterwards only when this opened it,
// so that a pack somebody else keeps open stays open.
#include <string>

#include "platform/engine/file.h"

class PackScope {
public:
    explicit PackScope(const char* pack) : m_pack(pack) {
        m_opened = !WFile::IsDataFileOpen(pack) && WFile::OpenDataFile(pack) == 0;
    }
    ~PackScope() {
        if (m_opened) WFile::CloseDataFile(m_pack.c_str());
    }
    PackScope(const PackScope&) = delete;
    PackScope& operator=(const PackScope&) = delete;

private:
    std::string m_pack;
    bool m_opened = false;
};

// The same for loads that the animation cache mostly answers: the pack is only named here and
// opened when a load really reads a file (OpenWanted, called by the cache before it reads), so a
// figure that changes to an animation it has shown before opens no pack at all. Scopes nest; the
// packs of the scopes alive on this thread open in the order the scopes began, so a file is found
// in the same pack as if each had been opened at the start of its scope.
class LazyPackScope {
public:
    explicit LazyPackScope(const char* pack);
    ~LazyPackScope();
    LazyPackScope(const LazyPackScope&) = delete;
    LazyPackScope& operator=(const LazyPackScope&) = delete;

    // Opens the packs of this thread's live scopes that are not open yet.
    static void OpenWanted();

private:
    std::string m_pack;
    LazyPackScope* m_outer;
    bool m_tried = false;
    bool m_opened = false;
};
