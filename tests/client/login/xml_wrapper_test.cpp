/*
 * Exercises the string, document, node and node list wrappers over libxml2 together: markup is
 * loaded into a CXmlDocument, CXmlNode objects are put around the raw node pointers it hands out,
 * and answers come back through a CHeapString that the tests reuse from call to call. Texts go in
 * and come out as GBK bytes. Failures show as 0, false, a null pointer or an empty string, and
 * many checks pin down exactly which of these a call gives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/login/heap_string.h"
#include "client/login/xml_document.h"
#include "client/login/xml_node.h"
#include "client/login/xml_node_list.h"
#include "tests/support/temp_dir.h"

namespace {

// "服务器" and "区" in GBK, as the client holds them.
const std::string kServerGbk = "\xB7\xFE\xCE\xF1\xC6\xF7";
const std::string kAreaGbk = "\xC7\xF8";

std::string Text(const CHeapString& s) { return s.Text(); }

TEST(HeapString, CopiesAssignsComparesAndGrows) {
    CHeapString empty;
    EXPECT_STREQ(empty.Text(), "");
    EXPECT_EQ(empty.Equals(""), 1);
    // Capacity 0 means no buffer is held, yet Text still gives a valid empty string.
    EXPECT_EQ(empty.Capacity(), 0);
    empty.Format("%d", 5);  // no buffer: nothing happens
    EXPECT_STREQ(empty.Text(), "");

    CHeapString a("Area");
    // Capacity counts the terminating NUL: 4 characters + 1.
    EXPECT_EQ(a.Capacity(), 5);
    CHeapString b(a);
    EXPECT_EQ(b.Equals("Area"), 1);
    EXPECT_EQ(b.Equals("Are"), 0);
    EXPECT_EQ(b.Equals("Areas"), 0);
    CHeapString& same = b;  // assigning a string to itself keeps it
    b = same;
    b.Append("s");
    b.Append(a);
    EXPECT_STREQ(b.Text(), "AreasArea");
    EXPECT_EQ(b.Length(), 9);
    // The source lies in the buffer being grown, so Append must not lose it before copying; 9
    // characters become 18.
    b.Append(b.Text());  // its own text
    EXPECT_STREQ(b.Text(), "AreasAreaAreasArea");
    // Skips the first "Areas". Source and target overlap here, so the old text must survive until
    // it has been copied.
    b = b.Text() + 5;  // a part of its own text
    EXPECT_STREQ(b.Text(), "AreaAreasArea");

    // Reserve keeps the text; below the capacity it does nothing.
    a.Reserve(100);
    EXPECT_EQ(a.Capacity(), 101);
    EXPECT_STREQ(a.Text(), "Area");
    a.Reserve(3);
    EXPECT_EQ(a.Capacity(), 101);

    // Formatting prints into the buffer it has, cut to it.
    CHeapString one('x');
    EXPECT_EQ(one.Capacity(), 1024);
    EXPECT_STREQ(one.Text(), "x");
    one.Format("%s", std::string(2000, 'y').c_str());
    // The 2000 characters are cut to the 1024-byte buffer less its NUL; Format does not grow it.
    EXPECT_EQ(one.Length(), 1023);
    a.Format("%d ms", 12);
    EXPECT_STREQ(a.Text(), "12 ms");
}

TEST(XmlDocument, ReadsGbkDocumentsAndHandsOutGbkTexts) {
    CXmlDocument document;
    std::string markup = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<List>\n  <" + kAreaGbk + " name=\"" + kServerGbk +
                         "\">" + kServerGbk + "<!--c--></" + kAreaGbk + ">\n</List>";
    test_support::TempDir dir;
    std::string path = dir.Write("zo.xml", markup);
    ASSERT_EQ(document.Load(path.c_str()), 1);
    CXmlNode root(document.GetRoot());
    CHeapString s;
    root.GetName(s);
    EXPECT_EQ(Text(s), "List");
    // Blank text between elements is not a node.
    ASSERT_EQ(root.GetChildCount(), 1);
    CXmlNode area(root.GetChild(0));
    area.GetName(s);
    EXPECT_EQ(Text(s), kAreaGbk);
    area.GetAttrName(0, s);
    EXPECT_EQ(Text(s), "name");
    area.GetAttrText(0, s);
    EXPECT_EQ(Text(s), kServerGbk);
    area.GetAttrValue("name", s);
    EXPECT_EQ(Text(s), kServerGbk);
    area.GetText(s);
    EXPECT_EQ(Text(s), kServerGbk);

    // The comment splits off from the text before it, giving area two children. The document
    // pointer can be cast to a node pointer because libxml2 lays out both structs with the same
    // leading fields, the type among them.
    struct {
        xmlNodePtr node;
        const char* type;
    } kinds[] = {{area.Node(), "element"}, {area.GetChild(0), "text"}, {area.GetChild(1), "comment"},
                 {reinterpret_cast<xmlNodePtr>(document.Document()), "document"}};
    for (const auto& k : kinds) {
        CXmlNode n(k.node, 0);
        n.GetTypeString(s);
        EXPECT_EQ(Text(s), k.type);
    }

    // Past the end and empty holders give empty answers.
    area.GetAttrName(1, s);
    // The string held "document" before the call, so an index out of range has to clear it, not
    // just leave it alone.
    EXPECT_EQ(Text(s), "");
    area.GetAttrText(-1, s);
    EXPECT_EQ(Text(s), "");
    EXPECT_EQ(area.GetChild(5), nullptr);
    CXmlNode none;
    none.GetTypeString(s);
    EXPECT_EQ(Text(s), "");
    none.GetName(s);
    EXPECT_EQ(Text(s), "");
    EXPECT_EQ(none.GetChildCount(), 0);
    EXPECT_EQ(none.GetChild(0), nullptr);
    EXPECT_EQ(none.GetAttrCount(), 0);
}

TEST(XmlDocument, RefusesBrokenFilesAndEntityDeclarations) {
    test_support::TempDir dir;
    // The entity case is well formed and would expand to only "xxxx", so it is the declaration
    // that gets it refused, not its size.
    struct {
        const char* name;
        const char* bytes;
    } bad[] = {
        {"truncated", "<Area id=\"1\"><Server"},
        {"entities", "<!DOCTYPE R [<!ENTITY a \"xx\"><!ENTITY b \"&a;&a;\">]><R>&b;</R>"},
        {"empty", ""},
    };
    for (const auto& b : bad) {
        CXmlDocument document;
        EXPECT_EQ(document.Load(dir.Write(std::string(b.name) + ".xml", b.bytes).c_str()), 0) << b.name;
        // A failed load leaves no partial tree behind: there is no root to work on.
        EXPECT_EQ(document.GetRoot(), nullptr) << b.name;
    }
    CXmlDocument document;
    EXPECT_EQ(document.Load((dir / "missing.xml").c_str()), 0);
    EXPECT_EQ(document.LoadXml("<a>"), 0);
    EXPECT_EQ(document.LoadXml(nullptr), 0);
}

TEST(XmlDocument, SavesCopiesAndReportsItsMarkup) {
    test_support::TempDir dir;
    std::string path = dir.Write("doc.xml", "<R><A x=\"1\"/></R>");
    CXmlDocument document;
    ASSERT_EQ(document.Load(path.c_str()), 1);
    CHeapString s;
    document.GetUrl(s);
    EXPECT_EQ(Text(s), path);

    // Copy returns a new object that the caller has to delete.
    std::unique_ptr<CXmlDocument> copy(document.Copy());
    ASSERT_TRUE(copy && copy->IsValid());
    CXmlNode copyRoot(copy->GetRoot());
    copyRoot.SetAttr("changed", "yes");
    CXmlNode root(document.GetRoot());
    EXPECT_EQ(root.GetAttrCount(), 0);  // the copy stands apart

    // An empty path writes back where the document came from.
    root.SetAttrLong("n", -5);
    // The check is made by loading the file again, so it covers what reached the disk and not just
    // the tree in memory.
    EXPECT_EQ(document.Save(""), 1);
    CXmlDocument again;
    ASSERT_EQ(again.Load(path.c_str()), 1);
    CXmlNode againRoot(again.GetRoot());
    againRoot.GetAttrValue("n", s);
    EXPECT_EQ(Text(s), "-5");
    EXPECT_EQ(again.Save((dir / "no/such/folder/x.xml").c_str()), 0);

    CXmlDocument fresh;
    EXPECT_EQ(fresh.Save(""), 0);  // read from nowhere: nowhere to write back
    // This markup declares no encoding, and its GBK bytes are still accepted.
    ASSERT_EQ(fresh.LoadXml(("<" + kAreaGbk + "/>").c_str()), 1);
    fresh.GetXml(s);
    // Searches for the element instead of comparing the whole text, so anything GetXml puts around
    // it does not matter.
    EXPECT_NE(Text(s).find("<" + kAreaGbk + "/>"), std::string::npos);
}

TEST(XmlNode, EditsAttributesTextAndChildren) {
    CXmlDocument document;
    ASSERT_EQ(document.LoadXml("<R><A/><B/></R>"), 1);
    CXmlNode root(document.GetRoot());
    CHeapString s;

    EXPECT_TRUE(root.SetAttr("t", "a<&\"b"));
    EXPECT_TRUE(root.SetAttrShort("s", -3));
    EXPECT_TRUE(root.SetAttrDouble("d", 1.5));
    EXPECT_TRUE(root.SetAttrFloat("f", 0.25f));
    EXPECT_TRUE(root.SetAttrBool("b", true));
    EXPECT_TRUE(root.SetAttr("t", "again"));  // replaces, keeps the place
    // A space is not allowed in an XML name, so the attribute is refused and the count below stays
    // at five.
    EXPECT_FALSE(root.SetAttr("bad name", "x"));
    EXPECT_EQ(root.GetAttrCount(), 5);
    // Floating values are stored with six decimals and true as "True"; "t" is still first although
    // it was set again last.
    const char* expected[][2] = {{"t", "again"}, {"s", "-3"}, {"d", "1.500000"}, {"f", "0.250000"}, {"b", "True"}};
    for (int i = 0; i < 5; ++i) {
        root.GetAttrName(i, s);
        EXPECT_EQ(Text(s), expected[i][0]);
        root.GetAttrText(i, s);
        EXPECT_EQ(Text(s), expected[i][1]);
    }
    root.GetAttrValue("missing", s);
    EXPECT_EQ(Text(s), "");

    // Children: insert at a position, append past the end, copy, move, replace, remove.
    xmlNodePtr c = root.InsertElement(1, "C");
    ASSERT_NE(c, nullptr);
    ASSERT_NE(root.InsertElement(99, "D"), nullptr);
    CXmlNode a(root.GetChild(0), 0);
    ASSERT_NE(root.InsertCopy(0, a.Node()), nullptr);
    auto names = [&] {
        std::string all;
        for (int i = 0; i < root.GetChildCount(); ++i) {
            CXmlNode n(root.GetChild(i), 0);
            n.GetName(s);
            all += Text(s);
        }
        return all;
    };
    EXPECT_EQ(names(), "AACBD");
    // An inserted node that already has a place is moved, not copied: C leaves index 2 and follows
    // D, the child at index 4.
    EXPECT_NE(root.InsertAfter(c, root.GetChild(4)), nullptr);
    EXPECT_EQ(names(), "AABDC");
    EXPECT_EQ(root.InsertBefore(root.Node(), nullptr), nullptr);  // a node cannot hold itself
    CXmlNode cNode(c, 0);
    // Allowing this would tie the tree into a loop, with root below its own child.
    EXPECT_EQ(cNode.InsertBefore(root.Node(), nullptr), nullptr);  // nor its own ancestor
    // The first argument takes the place of the second: C moves from the end to the front and the
    // first A is gone, so AABDC becomes CABD.
    EXPECT_TRUE(root.ReplaceChild(c, root.GetChild(0)));
    EXPECT_EQ(names(), "CABD");
    EXPECT_TRUE(root.RemoveChild(root.GetChild(3)));
    EXPECT_FALSE(root.RemoveChild(cNode.GetChild(0)));  // not a child of root
    EXPECT_EQ(names(), "CAB");

    // A document holds one element.
    CXmlNode docNode(reinterpret_cast<xmlNodePtr>(document.Document()), 0);
    EXPECT_EQ(docNode.InsertElement(0, "Second"), nullptr);

    // Text is taken literally and escaped in the markup.
    std::string literal = "1 < 2 & " + kServerGbk;
    EXPECT_TRUE(cNode.SetText(literal.c_str()));
    cNode.GetText(s);
    EXPECT_EQ(Text(s), "1 < 2 & " + kServerGbk);
    cNode.GetXml(s);
    // Only the markup shows the escapes; GetText above gave the plain characters back.
    EXPECT_EQ(Text(s), "<C>1 &lt; 2 &amp; " + kServerGbk + "</C>");
    EXPECT_EQ(cNode.GetParent(), root.Node());
    EXPECT_EQ(cNode.GetOwnerDocument(), document.Document());
    EXPECT_EQ(cNode.GetPrevSibling(), nullptr);
    EXPECT_EQ(cNode.GetNextSibling(), root.GetChild(1));
}

TEST(XmlNode, QueriesFindAndRemoveNodes) {
    CXmlDocument document;
    ASSERT_EQ(document.LoadXml("<R><S id=\"1\"><S id=\"2\"/></S><T/><S id=\"3\" x=\"y\"/></R>"), 1);
    CXmlNode root(document.GetRoot());
    CHeapString s;
    // The query is relative to root, so a bare S looks only among its direct children.
    CXmlNode found(root.FindNode("S[@id='3']"), 0);
    found.GetAttrValue("x", s);
    EXPECT_EQ(Text(s), "y");
    EXPECT_EQ(root.FindNode("S[@id='9']"), nullptr);
    EXPECT_EQ(root.FindNode("((("), nullptr);  // a bad query finds nothing

    CXmlNodeList list;
    // The double slash reaches every depth, so the S with id 2 inside the first one is found as
    // well, making three.
    ASSERT_TRUE(root.FindNodes("//S", list));
    EXPECT_TRUE(list.IsValid());
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetItem(3), nullptr);
    int seen = 0;
    while (list.NextNode()) ++seen;
    EXPECT_EQ(seen, 3);
    // The loop left the list's cursor at the end; without Reset, NextNode would have nothing more
    // to give.
    list.Reset();
    EXPECT_EQ(list.NextNode(), list.GetItem(0));
    // count() yields a number, which cannot fill a node list.
    EXPECT_FALSE(root.FindNodes("count(//S)", list));  // no node set

    // A selected node inside another selected one goes with it; the context node stays.
    EXPECT_EQ(root.RemoveNodes("//S | //@x | /R"), 2);
    EXPECT_EQ(root.GetChildCount(), 1);
    CXmlNode t(root.GetChild(0), 0);
    t.GetName(s);
    EXPECT_EQ(Text(s), "T");
}

TEST(XmlNodeList, CopiesOutliveTheirSource) {
    CXmlNodeList list;
    EXPECT_FALSE(list.IsValid());
    EXPECT_EQ(list.NextNode(), nullptr);
    {
        CXmlDocument document;
        ASSERT_EQ(document.LoadXml("<R><A n=\"1\"/>text<B/></R>"), 1);
        CXmlNode root(document.GetRoot());
        // The document pointer and the null are left out without failing the call, so three of the
        // five entries are kept.
        ASSERT_TRUE(list.BuildFromNodes({root.GetChild(0), root.GetChild(1), root.GetChild(2),
                                         reinterpret_cast<xmlNodePtr>(document.Document()), nullptr}));
    }
    // The source document is destroyed by now, so these items can be read only because the list
    // holds copies of its own.
    ASSERT_EQ(list.GetCount(), 3);
    CHeapString s;
    CXmlNode a(list.GetItem(0), 0);
    a.GetAttrValue("n", s);
    EXPECT_EQ(Text(s), "1");
    CXmlNode text(list.GetItem(1), 0);
    text.GetText(s);
    EXPECT_EQ(Text(s), "text");
}

}  // namespace
