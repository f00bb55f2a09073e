// Stand-ins in client/stubs must never share a class or function name with real client code:
// linked into the one client library, a same-named stand-in breaks silently (its calls vanish,
// or the two classes' inline members and virtual tables mix). This test reads the sources,
// lists the classes and free functions each side defines, and fails on any name both define.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The source with comments, string and character literals and preprocessor lines blanked
// (newlines kept), so that only code is left to scan.
std::string CodeOnly(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    bool lineStart = true;
    while (i < in.size()) {
        const char c = in[i];
        const char next = i + 1 < in.size() ? in[i + 1] : '\0';
        if (lineStart && c == '#') {
            // A preprocessor line, with its continuations (X-macro lists among them).
            while (i < in.size() && in[i] != '\n') {
                if (in[i] == '\\' && i + 1 < in.size() && in[i + 1] == '\n') {
                    out += '\n';
                    i += 2;
                    continue;
                }
                ++i;
            }
            continue;
        }
        if (c == '/' && next == '/') {
            while (i < in.size() && in[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && next == '*') {
            i += 2;
            while (i < in.size() && !(in[i] == '*' && i + 1 < in.size() && in[i + 1] == '/')) {
                if (in[i] == '\n') out += '\n';
                ++i;
            }
            i += 2;
            continue;
        }
        if (c == 'R' && next == '"') {
            // A raw string: R"delim( ... )delim".
            const size_t open = in.find('(', i + 2);
            if (open != std::string::npos) {
                const std::string end = ")" + in.substr(i + 2, open - i - 2) + "\"";
                const size_t close = in.find(end, open);
                const size_t stop = close == std::string::npos ? in.size() : close + end.size();
                out += std::string(size_t(std::count(in.begin() + long(i), in.begin() + long(stop), '\n')), '\n');
                out += "\"\"";
                i = stop;
                continue;
            }
        }
        if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(in[i - 1]))))) {
            // A literal (a quote after a digit is a digit separator, not a literal).
            ++i;
            while (i < in.size() && in[i] != c && in[i] != '\n') i += in[i] == '\\' ? 2 : 1;
            ++i;
            out += c;
            out += c;
            continue;
        }
        if (c == '\n') lineStart = true;
        else if (c != ' ' && c != '\t') lineStart = false;
        out += c;
        ++i;
    }
    return out;
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Names a file defines at namespace scope, outside unnamed namespaces: classes, structs,
// unions and enums with a body, and free functions with a body that are not static.
// Members defined out of their class ("CFoo::Bar") are not names of their own.
void DefinedNames(const std::string& source, std::set<std::string>* names) {
    static const std::regex kType(R"(\b(class|struct|union|enum)\s+(?:(?:class|struct)\s+)?(\w+))");
    static const std::regex kTypeTail(R"(^\s*(final\s*)?(:(?!:)[\s\S]*)?$)");
    static const std::regex kFunction(R"(([\w:~]+)\s*$)");
    static const std::regex kNamespaceHead(R"((inline\s+)?namespace\s*([\w:]*))");
    static const std::regex kStatic(R"(^(template\s*<[^>]*>\s*)?static\b)");
    static const std::set<std::string> kNotNames = {"if", "for", "while", "switch", "return", "sizeof", "decltype",
                                                    "alignas", "noexcept", "requires", "operator"};
    enum Kind { kNamespace, kHidden, kOther };
    struct Scope {
        Kind kind;
        std::string name;
    };
    std::vector<Scope> stack;
    const std::string code = CodeOnly(source);
    std::string header;
    auto atNamespaceScope = [&] {
        return std::all_of(stack.begin(), stack.end(), [](const Scope& s) { return s.kind == kNamespace; });
    };
    auto qualified = [&](const std::string& name) {
        std::string out;
        for (const Scope& s : stack)
            if (!s.name.empty()) out += s.name + "::";
        return out + name;
    };
    for (char c : code) {
        if (c == ';') {
            header.clear();
            continue;
        }
        if (c == '}') {
            if (!stack.empty()) stack.pop_back();
            header.clear();
            continue;
        }
        if (c != '{') {
            header += c;
            continue;
        }
        const std::string h = Trim(header);
        header.clear();
        std::smatch m;
        if (std::regex_match(h, m, kNamespaceHead) || h == "extern" ||
            h == "extern \"\"") {
            const std::string name = m.size() > 2 ? m[2].str() : "";
            stack.push_back({name.empty() && h.find("namespace") != std::string::npos ? kHidden : kNamespace, name});
            continue;
        }
        std::string type;
        for (auto it = std::sregex_iterator(h.begin(), h.end(), kType); it != std::sregex_iterator(); ++it) {
            const std::string tail = h.substr(size_t(it->position() + it->length()));
            if (std::regex_match(tail, kTypeTail)) type = (*it)[2].str();
        }
        const bool namespaceScope = atNamespaceScope();
        if (!type.empty()) {
            if (namespaceScope) names->insert(qualified(type));
            stack.push_back({kOther, ""});
            continue;
        }
        // A function body: the name just before the first parenthesis, unqualified, at
        // namespace scope, neither static nor a variable's initialiser.
        const size_t paren = h.find('(');
        if (namespaceScope && paren != std::string::npos && h[0] != ',' && h[0] != ':' &&
            h.find('=') > paren && !std::regex_search(h, kStatic)) {
            const std::string before = h.substr(0, paren);
            if (std::regex_search(before, m, kFunction)) {
                const std::string name = m[1].str();
                if (name.find("::") == std::string::npos && !kNotNames.count(name) && before != name)
                    names->insert(qualified(name));
            }
        }
        stack.push_back({kOther, ""});
    }
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".cpp";
}

// Name → the first file that defines it, over every source below `dir` except `skip`.
std::map<std::string, std::string> NamesBelow(const fs::path& dir, const fs::path& skip = {}) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        if (!skip.empty() && it->path() == skip) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !IsSource(it->path())) continue;
        std::set<std::string> names;
        DefinedNames(ReadFile(it->path()), &names);
        for (const std::string& n : names) out.emplace(n, fs::relative(it->path(), dir).string());
    }
    return out;
}

// "Name: stub file / real file" for every name the stand-ins and the real client both define.
std::vector<std::string> SharedNames(const fs::path& stubs, const fs::path& client) {
    const auto stubNames = NamesBelow(stubs);
    const auto realNames = NamesBelow(client, stubs);
    std::vector<std::string> shared;
    for (const auto& [name, file] : stubNames) {
        auto real = realNames.find(name);
        if (real != realNames.end()) shared.push_back(name + ": stubs/" + file + " and " + real->second);
    }
    return shared;
}

fs::path SourceRoot() { return fs::path(TOVARIN_TEST_SOURCE_DIR).parent_path().parent_path().parent_path(); }

TEST(StubNames, TheScannerFindsClassesAndFreeFunctionsOnly) {
    std::set<std::string> names;
    DefinedNames(R"(#pragma once
#define LIST(X) X(a) \
    X(b)
class CForward;
struct CStandIn : public CBase, private ns::Other {
    void Member() { int x = 1; }
};
enum class Mode : uint8_t { A, B };
namespace outer {
inline int Helper(int a) { return a; }
template <class T> T Pick(T a) { return a; }
}
namespace {
void Hidden() {}
class CHidden {};
}
static void Local() {}
void CReal::Method() const { "class CString {"; }
CReal::CReal() : m_a(1), m_b{2}, m_c(3) {}
int g_value = [] { return 1; }();
bool operator==(const A&, const A&) { return true; }
void OnChatMessage(const char* text) { if (text) {} }
// class CCommented {};
)",
                 &names);
    EXPECT_EQ(names, (std::set<std::string>{"CStandIn", "Mode", "outer::Helper", "outer::Pick", "OnChatMessage"}));
}

// The tree as it stands: no stand-in shares a name with real client code.
TEST(StubNames, NoStandInSharesANameWithRealClientCode) {
    const fs::path client = SourceRoot() / "client";
    ASSERT_TRUE(fs::is_directory(client / "stubs")) << client;
    const std::vector<std::string> shared = SharedNames(client / "stubs", client);
    EXPECT_TRUE(shared.empty()) << [&] {
        std::string all;
        for (const std::string& s : shared) all += s + "\n";
        return all;
    }();
    // The scan sees the stand-ins and the real classes and functions.
    const auto stubs = NamesBelow(client / "stubs");
    EXPECT_TRUE(stubs.count("stub_log::Record"));
    const auto real = NamesBelow(client, client / "stubs");
    EXPECT_TRUE(real.count("CImageButton"));
    EXPECT_TRUE(real.count("CWinGame"));
    EXPECT_TRUE(real.count("ParseSkillCostTable"));
    EXPECT_TRUE(real.count("OnChatMessage"));
}

// A stand-in header planted beside the real ones that defines a class of the toolkit fails
// the check, and so does a stand-in function of a real one.
TEST(StubNames, APlantedStandInOfARealClassFails) {
    const fs::path client = SourceRoot() / "client";
    test_support::TempDir dir;
    const fs::path copy = fs::path(dir.Path()) / "client";
    fs::create_directories(copy);
    fs::copy(client / "ui", copy / "ui", fs::copy_options::recursive);
    fs::copy(client / "stubs", copy / "stubs", fs::copy_options::recursive);
    EXPECT_TRUE(SharedNames(copy / "stubs", copy).empty());

    dir.Write("client/stubs/planted_button.h",
              "#pragma once\n// A stand-in that must not be.\nclass CImageButton {\npublic:\n    int m_x = 0;\n};\n");
    dir.Write("client/stubs/planted_focus.cpp", "void ClearInputFocus() {}\n");
    const std::vector<std::string> shared = SharedNames(copy / "stubs", copy);
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].rfind("CImageButton: stubs/planted_button.h and ui/", 0), 0u) << shared[0];
    EXPECT_EQ(shared[1].rfind("ClearInputFocus: stubs/planted_focus.cpp and ui/", 0), 0u) << shared[1];
}

}  // namespace
