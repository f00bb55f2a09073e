#pragma once
// A holder of one XML document. Files and texts are read with network access, DTD loading and
// entity substitution off; a document that declares entities of its own is refused.
#include <libxml/tree.h>

#include "client/login/heap_string.h"

class CXmlDocument {
public:
    // Holds a new empty document; IsValid() is false when none could be made.
    CXmlDocument();
    virtual ~CXmlDocument();
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Holds this document from now on (freeing the one held); Detach hands it over.
    void Attach(xmlDocPtr document);
    xmlDocPtr Detach();
    bool IsValid() const { return m_document != nullptr; }
    xmlDocPtr Document() const { return m_document; }

    // Reads a file (name through ResolvePath); 1 on success, 0 when there is no document or the
    // file is missing or not well-formed (the document held stays as it was).
    int Load(const char* path);
    // Reads markup from a text in the client's code page (its own encoding declaration aside).
    int LoadXml(const char* text);
    // The document element (null for no document or an empty one).
    xmlNodePtr GetRoot() const;
    // Writes the document; an empty path writes it back where it was read from. 1 on success.
    int Save(const char* path);
    // A deep copy in a document of its own; null on failure. The caller deletes it.
    CXmlDocument* Copy() const;
    // The markup, and the place the document was read from.
    void GetXml(CHeapString& out) const;
    void GetUrl(CHeapString& out) const;

    // Read options for every document of the client.
    static int ParseOptions();
    // Prepares the XML library once per process; safe from any thread.
    static void InitLibrary();

private:
    int Take(xmlDocPtr parsed);

    xmlDocPtr m_document;
};
