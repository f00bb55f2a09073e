#include "client/login/xml_document.h"

#include <libxml/parser.h>

#include <mutex>
#include <string>

#include "client/login/xml_node.h"
#include "client/login/xml_text.h"
#include "platform/win32/path.h"

namespace {
void IgnoreMessage(void*, const char*, ...) {}
void IgnoreError(void*, xmlErrorPtr) {}
}  // namespace

void CXmlDocument::InitLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
    // The library reports to stderr by default, and keeps its handlers per thread: a missing or
    // broken file is told by the result here, never by a message on the console.
    thread_local bool quiet = false;
    if (!quiet) {
        xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
        xmlSetStructuredErrorFunc(nullptr, IgnoreError);
        quiet = true;
    }
}

int CXmlDocument::ParseOptions() {
    // Never the network, never an outside DTD, never entity substitution; errors stay quiet
    // (a bad file is reported by the result). Blank-only text between elements is dropped.
    return XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS;
}

CXmlDocument::CXmlDocument() : m_document(nullptr) {
    InitLibrary();
    m_document = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
}

CXmlDocument::~CXmlDocument() {
    if (m_document) xmlFreeDoc(m_document);
}

void CXmlDocument::Attach(xmlDocPtr document) {
    if (document == m_document) return;
    if (m_document) xmlFreeDoc(m_document);
    m_document = document;
}

xmlDocPtr CXmlDocument::Detach() {
    xmlDocPtr document = m_document;
    m_document = nullptr;
    return document;
}

int CXmlDocument::Take(xmlDocPtr parsed) {
    if (!parsed) return 0;
    // Entity declarations are a way to make a small file expand without bound; no file the
    // client reads needs them.
    if (parsed->intSubset && (parsed->intSubset->entities || parsed->intSubset->pentities)) {
        xmlFreeDoc(parsed);
        return 0;
    }
    Attach(parsed);
    return 1;
}

int CXmlDocument::Load(const char* path) {
    InitLibrary();
    if (!m_document || !path) return 0;
    std::string resolved = ResolvePath(path);
    return Take(xmlReadFile(resolved.c_str(), nullptr, ParseOptions()));
}

int CXmlDocument::LoadXml(const char* text) {
    InitLibrary();
    if (!m_document || !text) return 0;
    std::string utf8 = ClientTextToUtf8(text);
    if (utf8.size() > 0x7FFFFFFF) return 0;
    return Take(xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", ParseOptions()));
}

xmlNodePtr CXmlDocument::GetRoot() const { return m_document ? xmlDocGetRootElement(m_document) : nullptr; }

int CXmlDocument::Save(const char* path) {
    InitLibrary();
    if (!m_document) return 0;
    std::string target;
    if (path && *path) {
        target = ResolvePath(path);
    } else if (m_document->URL) {
        target = reinterpret_cast<const char*>(m_document->URL);
    } else {
        return 0;
    }
    return xmlSaveFile(target.c_str(), m_document) >= 0 ? 1 : 0;
}

CXmlDocument* CXmlDocument::Copy() const {
    if (!m_document) return nullptr;
    xmlDocPtr copy = xmlCopyDoc(m_document, 1);
    if (!copy) return nullptr;
    auto* document = new CXmlDocument();
    document->Attach(copy);
    return document;
}

void CXmlDocument::GetXml(CHeapString& out) const {
    CXmlNode node(reinterpret_cast<xmlNodePtr>(m_document), 0);
    node.GetXml(out);
}

void CXmlDocument::GetUrl(CHeapString& out) const {
    out = m_document && m_document->URL ? Utf8ToClientText(reinterpret_cast<const char*>(m_document->URL)).c_str()
                                        : "";
}
