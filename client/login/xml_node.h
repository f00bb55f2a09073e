#pragma once
// A holder of one node of an XML document, with the operations the client reads documents by.
// Nodes belong to their document: a holder of a node that is part of a tree never frees it; an
// owning holder frees a node that stands on its own (one removed or never inserted).
// Texts handed out are in the client's code page (GBK); texts handed in are taken as GBK too.
#include <libxml/tree.h>

#include "client/login/heap_string.h"

class CXmlNodeList;

class CXmlNode {
public:
    CXmlNode();
    explicit CXmlNode(xmlNodePtr node, int owned = 1);
    virtual ~CXmlNode();
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    // Holds another node, letting go of the one held.
    void Attach(xmlNodePtr node, int owned = 1);
    // Hands the node over and holds none.
    xmlNodePtr Detach();
    bool IsValid() const { return m_node != nullptr; }
    xmlNodePtr Node() const { return m_node; }

    // The node type as text ("element", "text", "comment", ...); "" for an empty holder.
    void GetTypeString(CHeapString& out) const;
    // The name without its namespace prefix; "" for an empty holder.
    void GetName(CHeapString& out) const;
    // The text of the node and its descendants; "" for an empty holder.
    void GetText(CHeapString& out) const;
    // Name and text of the attribute at a position; "" when there is none.
    void GetAttrName(int index, CHeapString& out) const;
    void GetAttrText(int index, CHeapString& out) const;
    // The text of the named attribute; "" when the holder is empty or the attribute missing.
    void GetAttrValue(const char* name, CHeapString& out) const;
    int GetAttrCount() const;

    // Sets (or replaces) an attribute; the numbers are written "%ld", "%hd", "%f", "%f" and the
    // flag as "True" or "False". False for an empty holder or a node that takes no attributes.
    bool SetAttr(const char* name, const char* text);
    bool SetAttrLong(const char* name, long value);
    bool SetAttrShort(const char* name, short value);
    bool SetAttrFloat(const char* name, float value);
    bool SetAttrDouble(const char* name, double value);
    bool SetAttrBool(const char* name, bool value);

    // Replaces the node's content by the text, taken literally.
    bool SetText(const char* text);
    // The node's markup.
    void GetXml(CHeapString& out) const;

    int GetChildCount() const;
    // The child at a position; null for an empty holder or a position past the end.
    xmlNodePtr GetChild(int index) const;
    xmlNodePtr GetPrevSibling() const;
    xmlNodePtr GetNextSibling() const;
    xmlNodePtr GetParent() const;
    xmlDocPtr GetOwnerDocument() const;

    // A new element of that name, or a deep copy of a node, inserted before the child at the
    // position or appended when there is no such child. Returns the new node, null on failure.
    xmlNodePtr InsertElement(int position, const char* name);
    xmlNodePtr InsertCopy(int position, xmlNodePtr node);
    // Moves `node` (of this document) before or after one of this node's children.
    xmlNodePtr InsertBefore(xmlNodePtr node, xmlNodePtr child);
    xmlNodePtr InsertAfter(xmlNodePtr node, xmlNodePtr child);
    // Takes a child out of the tree and frees it.
    bool RemoveChild(xmlNodePtr child);
    // Puts `node` in the place of `child`, which is freed.
    bool ReplaceChild(xmlNodePtr node, xmlNodePtr child);

    // XPath queries from this node; a bad query gives nothing.
    xmlNodePtr FindNode(const char* query) const;
    bool FindNodes(const char* query, CXmlNodeList& out) const;
    // Removes (and frees) every node the query selects; returns how many.
    int RemoveNodes(const char* query);

private:
    void Release();

    int m_owned;
    xmlNodePtr m_node;
};

// Frees a node that is no longer part of any tree.
void FreeDetachedNode(xmlNodePtr node);
