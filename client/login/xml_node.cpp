/*
 * Wraps a single libxml2 node and offers reading, editing and XPath search on it in the client's
 * text encoding. Text coming in is turned into UTF-8 before the library sees it, and results are
 * turned back on the way out. The wrapper frees its node just when it holds the owned mark and the
 * node has no parent; a node in a tree belongs to its document. Node pointers returned by the
 * child, sibling and search methods are borrowed from that tree, and removing or replacing a node
 * makes pointers into it invalid.
 */
#include "client/login/xml_node.h"

#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "client/login/xml_node_list.h"
#include "client/login/xml_text.h"

namespace {

// The pointer lives no longer than the string, so callers keep the converted text in a named local
// until the library call is done.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }

// A null text becomes an empty string, so callers can hand over a library result unchecked.
void Store(const xmlChar* utf8, CHeapString& out) {
    out = utf8 ? Utf8ToClientText(reinterpret_cast<const char*>(utf8)).c_str() : "";
}

// Only elements carry attributes (other node kinds do not even have the field).
xmlAttrPtr FirstAttr(xmlNodePtr node) {
    return node && node->type == XML_ELEMENT_NODE ? node->properties : nullptr;
}

// Counts down along the linked list: index 2 takes two steps and gives the third attribute. An
// index past the end runs off the list and gives null.
xmlAttrPtr AttrAt(xmlNodePtr node, int index) {
    if (index < 0) return nullptr;
    xmlAttrPtr a = FirstAttr(node);
    for (; a && index > 0; a = a->next) --index;
    return a;
}

// The children the client sees: an entity reference shows none, so that no walk or count goes
// through the entity's shared content.
xmlNodePtr FirstChild(xmlNodePtr node) {
    if (!node || node->type == XML_ENTITY_REF_NODE || node->type == XML_ATTRIBUTE_NODE) return nullptr;
    return node->children;
}

bool IsAncestorOrSelf(xmlNodePtr candidate, xmlNodePtr node) {
    for (xmlNodePtr n = node; n; n = n->parent)
        if (n == candidate) return true;
    return false;
}

// Kinds of node that may be inserted as a child.
bool Insertable(xmlNodePtr node) {
    // Attributes, documents, fragments, entity references and DTD nodes are refused.
    if (!node) return false;
    switch (node->type) {
        case XML_ELEMENT_NODE:
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            return true;
        default:
            return false;
    }
}

bool TakesChildren(xmlNodePtr node) {
    return node && (node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_FRAG_NODE ||
                    node->type == XML_DOCUMENT_NODE);
}

// Set on the query's own context, so a malformed expression shows up as a null result without a
// message.
void IgnoreXPathError(void*, xmlErrorPtr) {}

// Evaluates a query from a node; the caller frees the result.
xmlXPathObjectPtr Query(xmlNodePtr node, const char* query) {
    // The node is the starting point: "item" looks among its children, while "/a/item" starts at
    // the top of the document. No namespace prefixes are registered, so a query using one such as
    // "p:item" fails.
    if (!node || !node->doc || !query) return nullptr;
    xmlXPathContextPtr context = xmlXPathNewContext(node->doc);
    if (!context) return nullptr;
    context->error = IgnoreXPathError;
    context->node = node;
    std::string expression = ClientTextToUtf8(query);
    xmlXPathObjectPtr result = xmlXPathEvalExpression(X(expression), context);
    xmlXPathFreeContext(context);
    // An expression may well succeed with another kind of value, as count(item) gives a number.
    // That is freed here, so callers can read nodesetval without a check.
    if (result && (result->type != XPATH_NODESET || !result->nodesetval)) {
        xmlXPathFreeObject(result);
        return nullptr;
    }
    return result;
}

// The tree nodes of a query result (namespace entries are copies, not tree nodes); false when
// the query is bad or gives no node set.
bool QueryNodes(xmlNodePtr node, const char* query, std::vector<xmlNodePtr>& nodes) {
    // Cleared before the query, so after a failure the vector is empty and not left with old
    // nodes.
    nodes.clear();
    xmlXPathObjectPtr result = Query(node, query);
    if (!result) return false;
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
        xmlNodePtr n = result->nodesetval->nodeTab[i];
        if (n && n->type != XML_NAMESPACE_DECL) nodes.push_back(n);
    }
    // This frees the result object and its table; the tree nodes it pointed to live on, so the
    // collected pointers stay good.
    xmlXPathFreeObject(result);
    return true;
}

}  // namespace

// The node must be unlinked first, because the library's free calls do not take it out of its
// neighbours' links. Attributes need their own free call. Documents and namespace entries are left
// alone, and other kinds go with their whole subtree.
void FreeDetachedNode(xmlNodePtr node) {
    if (!node) return;
    switch (node->type) {
        case XML_ATTRIBUTE_NODE:
            xmlFreeProp(reinterpret_cast<xmlAttrPtr>(node));
            break;
        case XML_DOCUMENT_NODE:
        case XML_HTML_DOCUMENT_NODE:
        case XML_NAMESPACE_DECL:
            break;
        default:
            xmlFreeNode(node);
    }
}

CXmlNode::CXmlNode() : m_owned(0), m_node(nullptr) {}

CXmlNode::CXmlNode(xmlNodePtr node, int owned) : m_owned(owned), m_node(node) {}

CXmlNode::~CXmlNode() { Release(); }

void CXmlNode::Release() {
    // A node in a tree belongs to its document; only a node on its own is ours to free.
    if (m_owned && m_node && !m_node->parent && m_node->type != XML_DOCUMENT_NODE &&
        m_node->type != XML_HTML_DOCUMENT_NODE)
        FreeDetachedNode(m_node);
    // Clearing both fields makes a second call harmless.
    m_node = nullptr;
    m_owned = 0;
}

void CXmlNode::Attach(xmlNodePtr node, int owned) {
    // Attaching the node already held just changes the ownership mark. Going through Release could
    // free the very node being attached.
    if (node == m_node) {
        m_owned = owned;
        return;
    }
    Release();
    m_node = node;
    m_owned = owned;
}

// Ownership passes to the caller along with the pointer: the destructor then has nothing to free.
xmlNodePtr CXmlNode::Detach() {
    xmlNodePtr node = m_node;
    m_node = nullptr;
    m_owned = 0;
    return node;
}

void CXmlNode::GetTypeString(CHeapString& out) const {
    const char* text = "";
    if (m_node) {
        switch (m_node->type) {
            case XML_ELEMENT_NODE: text = "element"; break;
            case XML_ATTRIBUTE_NODE: text = "attribute"; break;
            case XML_TEXT_NODE: text = "text"; break;
            case XML_CDATA_SECTION_NODE: text = "cdatasection"; break;
            case XML_ENTITY_REF_NODE: text = "entityreference"; break;
            case XML_ENTITY_NODE:
            case XML_ENTITY_DECL: text = "entity"; break;
            case XML_PI_NODE: text = "processinginstruction"; break;
            case XML_COMMENT_NODE: text = "comment"; break;
            case XML_DOCUMENT_NODE:
            case XML_HTML_DOCUMENT_NODE: text = "document"; break;
            case XML_DOCUMENT_TYPE_NODE:
            case XML_DTD_NODE: text = "documenttype"; break;
            case XML_DOCUMENT_FRAG_NODE: text = "documentfragment"; break;
            case XML_NOTATION_NODE: text = "notation"; break;
            default: break;
        }
    }
    out = text;
}

void CXmlNode::GetName(CHeapString& out) const {
    // libxml2 gives text and comment nodes internal names such as "text", so kinds without a name
    // of their own in the markup report an empty one.
    if (m_node && (m_node->type == XML_ELEMENT_NODE || m_node->type == XML_ATTRIBUTE_NODE ||
                   m_node->type == XML_PI_NODE || m_node->type == XML_ENTITY_REF_NODE)) {
        Store(m_node->name, out);
    } else {
        out = "";
    }
}

void CXmlNode::GetText(CHeapString& out) const {
    if (!m_node) {
        out = "";
        return;
    }
    // Joins the text of the whole subtree: for <a>x<b>y</b></a> it is "xy". The library allocates
    // the result, so it is freed after conversion.
    xmlChar* content = xmlNodeGetContent(m_node);
    Store(content, out);
    xmlFree(content);
}

void CXmlNode::GetAttrName(int index, CHeapString& out) const {
    xmlAttrPtr a = AttrAt(m_node, index);
    Store(a ? a->name : nullptr, out);
}

void CXmlNode::GetAttrText(int index, CHeapString& out) const {
    xmlAttrPtr a = AttrAt(m_node, index);
    if (!a) {
        out = "";
        return;
    }
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
    Store(value, out);
    xmlFree(value);
}

void CXmlNode::GetAttrValue(const char* name, CHeapString& out) const {
    if (!name || !FirstAttr(m_node)) {
        out = "";
        return;
    }
    std::string utf8 = ClientTextToUtf8(name);
    // A missing attribute gives null and so an empty string, the same as an attribute with an
    // empty value.
    xmlChar* value = xmlGetProp(m_node, X(utf8));
    Store(value, out);
    xmlFree(value);
}

int CXmlNode::GetAttrCount() const {
    int n = 0;
    for (xmlAttrPtr a = FirstAttr(m_node); a; a = a->next) ++n;
    return n;
}

bool CXmlNode::SetAttr(const char* name, const char* text) {
    if (!m_node || m_node->type != XML_ELEMENT_NODE || !name || !*name || !text) return false;
    std::string utf8Name = ClientTextToUtf8(name);
    std::string utf8Text = ClientTextToUtf8(text);
    // Refuses what is not an XML name, such as "1st" or "a b", before it could produce markup that
    // cannot be read back. An existing attribute of the same name gets the new value.
    if (xmlValidateNameValue(X(utf8Name)) == 0) return false;
    // The value is stored literally (no entity parsing).
    return xmlSetProp(m_node, X(utf8Name), X(utf8Text)) != nullptr;
}

bool CXmlNode::SetAttrLong(const char* name, long value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters and the NUL.
    char text[32];
    std::snprintf(text, sizeof text, "%ld", value);
    return SetAttr(name, text);
}

bool CXmlNode::SetAttrShort(const char* name, short value) {
    char text[16];
    std::snprintf(text, sizeof text, "%hd", value);
    return SetAttr(name, text);
}

bool CXmlNode::SetAttrFloat(const char* name, float value) { return SetAttrDouble(name, value); }

bool CXmlNode::SetAttrDouble(const char* name, double value) {
    // %f writes large values out in full: the greatest double has 309 digits before the point,
    // which with sign, point and six decimals makes 317 characters. Small values lose precision,
    // so 0.0000001 is stored as "0.000000".
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return SetAttr(name, text);
}

bool CXmlNode::SetAttrBool(const char* name, bool value) { return SetAttr(name, value ? "True" : "False"); }

// On an element the old children are freed, so pointers to them become invalid.
bool CXmlNode::SetText(const char* text) {
    if (!m_node || !text) return false;
    std::string utf8 = ClientTextToUtf8(text);
    switch (m_node->type) {
        case XML_ELEMENT_NODE:
        case XML_DOCUMENT_FRAG_NODE:
            // Drop the children, then add the text as one literal text node.
            xmlNodeSetContent(m_node, nullptr);
            // xmlNodeSetContent would read entity references in an element's text, while this call
            // takes it raw: "&lt;" stays those four characters and is written out as "&amp;lt;".
            xmlNodeAddContent(m_node, X(utf8));
            return true;
        case XML_ATTRIBUTE_NODE: {
            auto* attr = reinterpret_cast<xmlAttrPtr>(m_node);
            // The value is set through the owning element, so a detached attribute cannot be
            // changed.
            if (!attr->parent) return false;
            return xmlSetNsProp(attr->parent, attr->ns, attr->name, X(utf8)) != nullptr;
        }
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            // These keep their content as it is given.
            xmlNodeSetContent(m_node, X(utf8));
            return true;
        default:
            return false;
    }
}

void CXmlNode::GetXml(CHeapString& out) const {
    out = "";
    if (!m_node) return;
    // A document is dumped whole, with its XML declaration. Other nodes give their own markup
    // without added indentation, and a failure leaves the empty string set at the start.
    if (m_node->type == XML_DOCUMENT_NODE) {
        xmlChar* memory = nullptr;
        int size = 0;
        xmlDocDumpMemoryEnc(reinterpret_cast<xmlDocPtr>(m_node), &memory, &size, "UTF-8");
        Store(memory, out);
        xmlFree(memory);
        return;
    }
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer) return;
    if (xmlNodeDump(buffer, m_node->doc, m_node, 0, 0) >= 0) Store(xmlBufferContent(buffer), out);
    xmlBufferFree(buffer);
}

int CXmlNode::GetChildCount() const {
    int n = 0;
    for (xmlNodePtr c = FirstChild(m_node); c; c = c->next) ++n;
    return n;
}

// Walks from the first child on each call, so going through many children is cheaper with
// GetNextSibling. The null for an index out of range is what makes the insert methods append.
xmlNodePtr CXmlNode::GetChild(int index) const {
    if (index < 0) return nullptr;
    xmlNodePtr c = FirstChild(m_node);
    for (; c && index > 0; c = c->next) --index;
    return c;
}

// libxml2 chains attributes through the same prev and next links, but here they count as having no
// siblings.
xmlNodePtr CXmlNode::GetPrevSibling() const {
    return m_node && m_node->type != XML_ATTRIBUTE_NODE ? m_node->prev : nullptr;
}

xmlNodePtr CXmlNode::GetNextSibling() const {
    return m_node && m_node->type != XML_ATTRIBUTE_NODE ? m_node->next : nullptr;
}

xmlNodePtr CXmlNode::GetParent() const {
    // An attribute has no parent in the DOM; its element is where it is held.
    return m_node && m_node->type != XML_ATTRIBUTE_NODE ? m_node->parent : nullptr;
}

xmlDocPtr CXmlNode::GetOwnerDocument() const { return m_node ? m_node->doc : nullptr; }

namespace {
// A document holds one element: no second one goes in beside it.
bool CanLink(xmlNodePtr parent, xmlNodePtr node) {
    if (parent->type != XML_DOCUMENT_NODE || node->type != XML_ELEMENT_NODE) return true;
    xmlNodePtr root = xmlDocGetRootElement(reinterpret_cast<xmlDocPtr>(parent));
    // The present root itself is let through, so it can be moved within its document.
    return root == nullptr || root == node;
}

// Links `node` before `before`, or as the last child of `parent` when there is none. Returns the
// node now in the tree (text merged into a neighbouring text comes back as that neighbour).
xmlNodePtr Link(xmlNodePtr parent, xmlNodePtr node, xmlNodePtr before) {
    return before ? xmlAddPrevSibling(before, node) : xmlAddChild(parent, node);
}
}  // namespace

xmlNodePtr CXmlNode::InsertElement(int position, const char* name) {
    if (!TakesChildren(m_node) || !name) return nullptr;
    std::string utf8 = ClientTextToUtf8(name);
    if (xmlValidateNameValue(X(utf8)) == 0) return nullptr;
    xmlNodePtr element = xmlNewDocNode(m_node->doc, nullptr, X(utf8), nullptr);
    if (!element) return nullptr;
    if (!CanLink(m_node, element)) {
        xmlFreeNode(element);
        return nullptr;
    }
    // With three children, position 1 puts the element before the second one; -1, 3 or more put it
    // last.
    xmlNodePtr linked = Link(m_node, element, GetChild(position));
    if (!linked) xmlFreeNode(element);
    return linked;
}

xmlNodePtr CXmlNode::InsertCopy(int position, xmlNodePtr node) {
    if (!TakesChildren(m_node) || !Insertable(node)) return nullptr;
    // The deep copy is made for this node's document, so the source may come from another one and
    // stays untouched.
    xmlNodePtr copy = xmlDocCopyNode(node, m_node->doc, 1);
    if (!copy) return nullptr;
    if (!CanLink(m_node, copy)) {
        xmlFreeNode(copy);
        return nullptr;
    }
    // Adjoining text may be merged and the copy freed by the library, so use the returned pointer
    // and not the copy.
    xmlNodePtr linked = Link(m_node, copy, GetChild(position));
    if (!linked) xmlFreeNode(copy);
    return linked;
}

// Moves an existing node within its document; a null child means last place. The checks come
// before the unlink, so a node they refuse stays where it was.
xmlNodePtr CXmlNode::InsertBefore(xmlNodePtr node, xmlNodePtr child) {
    if (!TakesChildren(m_node) || !Insertable(node) || node->doc != m_node->doc) return nullptr;
    // The child marks the place, and unlinking it as the node to move would lose that place.
    if (child && (child->parent != m_node || child == node)) return nullptr;
    if (IsAncestorOrSelf(node, m_node) || !CanLink(m_node, node)) return nullptr;  // a node cannot hold itself
    xmlUnlinkNode(node);
    return Link(m_node, node, child);
}

xmlNodePtr CXmlNode::InsertAfter(xmlNodePtr node, xmlNodePtr child) {
    if (!child) return InsertBefore(node, nullptr);
    if (child->parent != m_node || child == node) return nullptr;
    // After the last child next is null, which InsertBefore takes as a request to append.
    return InsertBefore(node, child->next);
}

bool CXmlNode::RemoveChild(xmlNodePtr child) {
    // An attribute's parent is its element too, so the parent test alone would let one through.
    if (!m_node || !child || child->parent != m_node || child->type == XML_ATTRIBUTE_NODE) return false;
    xmlUnlinkNode(child);
    FreeDetachedNode(child);
    return true;
}

bool CXmlNode::ReplaceChild(xmlNodePtr node, xmlNodePtr child) {
    if (!m_node || !child || child->parent != m_node || child->type == XML_ATTRIBUTE_NODE) return false;
    if (node == child) return true;
    if (!Insertable(node) || node->doc != m_node->doc || IsAncestorOrSelf(node, m_node)) return false;
    // Replacing the root element with another keeps the count at one and is allowed. Putting an
    // element in place of a comment would add a second root, so that is refused unless the node is
    // the root already.
    if (m_node->type == XML_DOCUMENT_NODE && node->type == XML_ELEMENT_NODE && child->type != XML_ELEMENT_NODE &&
        !CanLink(m_node, node))
        return false;
    // The node may come from inside the child being replaced; taking it out first keeps it alive
    // when the child is freed.
    xmlUnlinkNode(node);
    xmlNodePtr old = xmlReplaceNode(child, node);
    if (old) FreeDetachedNode(old);
    return true;
}

xmlNodePtr CXmlNode::FindNode(const char* query) const {
    std::vector<xmlNodePtr> nodes;
    // The result can be ignored, since a bad query leaves the vector empty: it gives null just
    // like a query without a match.
    QueryNodes(m_node, query, nodes);
    return nodes.empty() ? nullptr : nodes.front();
}

bool CXmlNode::FindNodes(const char* query, CXmlNodeList& out) const {
    std::vector<xmlNodePtr> nodes;
    // Unlike FindNode, this tells the two cases apart: no match is true with no nodes, while a bad
    // query is false and leaves out unchanged.
    if (!QueryNodes(m_node, query, nodes)) return false;
    out.Attach(nodes);
    return true;
}

// Returns the number of subtrees removed, not of nodes matched. A query such as "//item" searches
// the whole document, so nodes outside the held one can go too.
int CXmlNode::RemoveNodes(const char* query) {
    std::vector<xmlNodePtr> found;
    QueryNodes(m_node, query, found);
    // The held node and what holds it stay.
    std::vector<xmlNodePtr> nodes;
    // Freeing the held node or one above it would leave m_node pointing at freed memory.
    for (xmlNodePtr n : found)
        if (n->type != XML_DOCUMENT_NODE && n->type != XML_HTML_DOCUMENT_NODE && n->parent &&
            !IsAncestorOrSelf(n, m_node))
            nodes.push_back(n);
    std::set<xmlNodePtr> selected(nodes.begin(), nodes.end());
    // First the outermost selected nodes, while every node is still alive: a node inside another
    // selected one goes with it.
    std::vector<xmlNodePtr> outermost;
    for (xmlNodePtr n : nodes) {
        bool inside = false;
        // For <a><a/></a> and "//a" both are selected; the inner one finds the outer among its
        // parents and is left out, so one subtree is removed and 1 returned. Freeing both would
        // free the inner one twice.
        for (xmlNodePtr p = n->parent; p && !inside; p = p->parent) inside = selected.count(p) != 0;
        if (!inside) outermost.push_back(n);
    }
    for (xmlNodePtr n : outermost) {
        xmlUnlinkNode(n);
        FreeDetachedNode(n);
    }
    return static_cast<int>(outermost.size());
}
