#pragma once
// A list of nodes with a cursor, as XML queries hand them out.
#include <libxml/tree.h>

#include <vector>

class CXmlNodeList {
public:
    CXmlNodeList();
    explicit CXmlNodeList(const std::vector<xmlNodePtr>& nodes);
    virtual ~CXmlNodeList();
    CXmlNodeList(const CXmlNodeList&) = delete;
    CXmlNodeList& operator=(const CXmlNodeList&) = delete;

    // Holds these nodes (of a document that outlives the list), letting go of any held before.
    void Attach(const std::vector<xmlNodePtr>& nodes);
    bool IsValid() const { return m_valid; }
    int GetCount() const { return static_cast<int>(m_nodes.size()); }
    // The node at a position; null past the end.
    xmlNodePtr GetItem(int index) const;
    // The node at the cursor, which then moves on; null at the end.
    xmlNodePtr NextNode();
    void Reset() { m_cursor = 0; }

    // Copies the nodes into a holder document of this list ("<NodeList></NodeList>") and holds
    // the copies, which live as long as the list. False when nothing could be copied.
    bool BuildFromNodes(const std::vector<xmlNodePtr>& nodes);

private:
    void Clear();

    std::vector<xmlNodePtr> m_nodes;
    size_t m_cursor;
    bool m_valid;
    xmlDocPtr m_holder;
};
