#include "client/actor/pack_scope.h"

namespace {
thread_local LazyPackScope* t_innermost = nullptr;
}  // namespace

LazyPackScope::LazyPackScope(const char* pack) : m_pack(pack ? pack : ""), m_outer(t_innermost) {
    t_innermost = this;
}

LazyPackScope::~LazyPackScope() {
    if (m_opened) WFile::CloseDataFile(m_pack.c_str());
    t_innermost = m_outer;
}

void LazyPackScope::OpenWanted() {
    // Outermost first. Scopes nest only a few deep (a body's pack, then a default part's).
    LazyPackScope* chain[16];
    int n = 0;
    for (LazyPackScope* s = t_innermost; s && n < 16; s = s->m_outer) chain[n++] = s;
    while (n > 0) {
        LazyPackScope& s = *chain[--n];
        if (s.m_tried) continue;
        s.m_tried = true;
        s.m_opened = !WFile::IsDataFileOpen(s.m_pack.c_str()) && WFile::OpenDataFile(s.m_pack.c_str()) == 0;
    }
}
