/*
 * Keeps a list of XML node pointers with a forward cursor, filled in one of two ways. Attach
 * stores pointers into a document owned elsewhere, while BuildFromNodes makes deep copies under
 * the root of a private holder document and lists those. Either way the list is cleared first, so
 * pointers to earlier copies dangle once it is refilled or destroyed.
 */
#include "client/login/xml_node_list.h"

#include <libxml/parser.h>

#include <cstring>

#include "client/login/xml_document.h"

CXmlNodeList::CXmlNodeList() : m_cursor(0), m_valid(false), m_holder(nullptr) {}

CXmlNodeList::CXmlNodeList(const std::vector<xmlNodePtr>& nodes) : CXmlNodeList() { Attach(nodes); }

CXmlNodeList::~CXmlNodeList() { Clear(); }

void CXmlNodeList::Clear() {
    m_nodes.clear();
    m_cursor = 0;
    m_valid = false;
    // Attached nodes leave the holder null, so nothing of theirs is freed here; copies hang in the
    // holder's tree and go with it.
    if (m_holder) {
        xmlFreeDoc(m_holder);
        m_holder = nullptr;
    }
}

void CXmlNodeList::Attach(const std::vector<xmlNodePtr>& nodes) {
    Clear();
    m_nodes = nodes;
    m_valid = true;
}

xmlNodePtr CXmlNodeList::GetItem(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_nodes.size()) return nullptr;
    return m_nodes[static_cast<size_t>(index)];
}

xmlNodePtr CXmlNodeList::NextNode() {
    if (m_cursor >= m_nodes.size()) return nullptr;
    return m_nodes[m_cursor++];
}

bool CXmlNodeList::BuildFromNodes(const std::vector<xmlNodePtr>& nodes) {
    Clear();
    CXmlDocument::InitLibrary();
    static const char kHolder[] = "<NodeList></NodeList>";
    m_holder = xmlReadMemory(kHolder, static_cast<int>(std::strlen(kHolder)), nullptr, "UTF-8",
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlNodePtr root = m_holder ? xmlDocGetRootElement(m_holder) : nullptr;
    if (!root) {
        Clear();
        return false;
    }
    for (xmlNodePtr node : nodes) {
        if (!node) continue;
        // Only what can stand as an element's child is copied.
        switch (node->type) {
            case XML_ELEMENT_NODE:
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
            case XML_COMMENT_NODE:
            case XML_PI_NODE:
                break;
            default:
                continue;
        }
        xmlNodePtr copy = xmlDocCopyNode(node, m_holder, 1);
        if (!copy) continue;
        // Adjacent texts merge into one child, as they would in a document read back.
        if (!xmlAddChild(root, copy)) xmlFreeNode(copy);
    }
    // Collected after the loop because xmlAddChild frees a text it merges: "a" then "b" leave one
    // child "ab", and the second copy's pointer is dead.
    for (xmlNodePtr child = root->children; child; child = child->next) m_nodes.push_back(child);
    m_valid = true;
    return true;
}
