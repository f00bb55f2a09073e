/*
 * Packs files into a cabinet through libgcab, holding their contents in memory until the end.
 * Create makes the cabinet and its one folder, AddFile reads a file whole into that folder, and
 * Flush writes the result to the path Create stored. Destroy resets the object after a flush or
 * after a file that could not be read or added; AddFile and Flush then return false until the next
 * Create.
 */
#include "platform/crash/cabinet.h"

#include <libgcab.h>
#include <sys/stat.h>

#include <cstring>

namespace {

// The part of a path after its last "\" or "/".
const char* BaseName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') name = p + 1;
    }
    // A path that ends in a separator gives an empty name, which Create and AddFile both refuse.
    return name;
}

}  // namespace

CCabinet::~CCabinet() { Destroy(); }

void CCabinet::Destroy() {
    if (m_folder != nullptr) g_object_unref(m_folder);
    if (m_cabinet != nullptr) g_object_unref(m_cabinet);
    m_folder = nullptr;
    m_cabinet = nullptr;
    m_totalBytes = 0;
}

bool CCabinet::Create(const char* cabPath) {
    Destroy();
    m_path.clear();
    if (cabPath == nullptr || *BaseName(cabPath) == '\0') return false;
    m_path = cabPath;
    for (char& c : m_path) {
        if (c == '\\') c = '/';
    }
    m_cabinet = gcab_cabinet_new();
    m_folder = gcab_folder_new(GCAB_COMPRESSION_MSZIP);
    GError* error = nullptr;
    // The cabinet keeps its own reference to the folder; ours is for adding files.
    if (!gcab_cabinet_add_folder(m_cabinet, m_folder, &error)) {
        g_clear_error(&error);
        Destroy();
        return false;
    }
    return true;
}

bool CCabinet::AddFile(const char* path) {
    if (m_cabinet == nullptr || path == nullptr) return false;
    const char* name = BaseName(path);
    std::string diskPath = path;
    for (char& c : diskPath) {
        if (c == '\\') c = '/';
    }
    struct stat st;
    // The running total never passes kMaxCabinetSize, so the unsigned subtraction cannot wrap.
    // With 999,999,000 bytes in, 1,000 are left, and a file of 1,001 is refused before it is read.
    if (*name == '\0' || stat(diskPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > kMaxCabinetSize - m_totalBytes) {
        Destroy();
        return false;
    }
    gchar* contents = nullptr;
    gsize length = 0;
    // The length really read is tested again, since the file may have grown after stat.
    if (!g_file_get_contents(diskPath.c_str(), &contents, &length, nullptr) ||
        length > kMaxCabinetSize - m_totalBytes) {
        g_free(contents);
        Destroy();
        return false;
    }

    // The GBytes takes over the buffer, so contents must not be freed from here on.
    GBytes* bytes = g_bytes_new_take(contents, length);
    GCabFile* file = gcab_file_new_with_bytes(name, bytes);
    g_bytes_unref(bytes);

    GDateTime* when = g_date_time_new_from_unix_local(static_cast<gint64>(st.st_mtime));
    if (when != nullptr) {
        gcab_file_set_date_time(file, when);
        g_date_time_unref(when);
    }
    // The archive mark, as on a freshly written file; read-only when the owner may not write it;
    // hidden for a dot-file.
    guint32 attributes = GCAB_FILE_ATTRIBUTE_ARCH;
    if ((st.st_mode & S_IWUSR) == 0) attributes |= GCAB_FILE_ATTRIBUTE_RDONLY;
    if (name[0] == '.') attributes |= GCAB_FILE_ATTRIBUTE_HIDDEN;
    gcab_file_set_attributes(file, attributes);

    GError* error = nullptr;
    bool ok = gcab_folder_add_file(m_folder, file, FALSE, nullptr, &error);
    g_clear_error(&error);
    g_object_unref(file);
    if (!ok) {
        Destroy();
        return false;
    }
    m_totalBytes += length;
    return true;
}

bool CCabinet::Flush() {
    if (m_cabinet == nullptr) return false;
    GFile* target = g_file_new_for_path(m_path.c_str());
    GError* error = nullptr;
    // Created, never replaced: a cabinet of an earlier report stays as it is.
    GFileOutputStream* out = g_file_create(target, G_FILE_CREATE_NONE, nullptr, &error);
    bool ok = false;
    if (out != nullptr) {
        ok = gcab_cabinet_write_simple(m_cabinet, G_OUTPUT_STREAM(out), nullptr, nullptr, nullptr, &error);
        GError* closeError = nullptr;
        // Closing can fail by itself. It gets its own GError because the write may already have
        // set the other one.
        if (!g_output_stream_close(G_OUTPUT_STREAM(out), nullptr, &closeError)) ok = false;
        g_clear_error(&closeError);
        g_object_unref(out);
        // This runs only when g_file_create made the file, so it removes a half-written cabinet
        // and never an earlier one.
        if (!ok) g_file_delete(target, nullptr, nullptr);
    }
    g_clear_error(&error);
    g_object_unref(target);
    Destroy();
    return ok;
}

bool CCabinet::CreateCab(const char* path, const char* cabName) {
    if (path == nullptr) return false;
    // Without a cabName, "logs/a.dmp" becomes "logs/a.dmp.cab", beside the packed file.
    std::string name = cabName != nullptr ? std::string(cabName) : std::string(path) + ".cab";
    return Create(name.c_str()) && AddFile(path) && Flush();
}
