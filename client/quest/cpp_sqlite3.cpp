/*
 * Opens SQLite databases, runs statements on them and turns SQLite's error codes into exceptions.
 * Query text goes through one compile step; the statement is then either stepped once and handed
 * out in a result set that owns it, or handed out unrun as a command for binding. Plain updates
 * and whole-table reads skip that step and let SQLite run the text itself. Result sets and
 * commands keep the raw connection handle for their error texts, so finish them before closing the
 * connection.
 */
#include "client/quest/cpp_sqlite3.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

#include "platform/win32/path.h"

namespace {
// Raises misuse of the layer under its own code, so a handler can tell it from a SQLite result
// code.
[[noreturn]] void Fail(const char* detail) { throw CppSQLite3Exception(kCppSqliteError, detail); }
}  // namespace

// ---- exception ----

CppSQLite3Exception::CppSQLite3Exception(int code, const char* detail, bool freeDetail) : m_code(code) {
    // Code 5 with the detail "database is locked" gives "SQLITE_BUSY[5]: database is locked".
    m_message = sqlite3_mprintf("%s[%d]: %s", ErrorCodeAsString(code), code, detail ? detail : "");
    // The message holds its own copy of the detail by now; freeing any earlier would format
    // released memory.
    if (freeDetail && detail) sqlite3_free(const_cast<char*>(detail));
}

// A deep copy: both objects free their message on destruction, so a shared pointer would be freed
// twice.
CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& other) : m_code(other.m_code) {
    m_message = other.m_message ? sqlite3_mprintf("%s", other.m_message) : nullptr;
}

CppSQLite3Exception& CppSQLite3Exception::operator=(const CppSQLite3Exception& other) {
    if (this != &other) {
        // The self-assignment test above keeps this from freeing the very text that is copied
        // next.
        sqlite3_free(m_message);
        m_code = other.m_code;
        m_message = other.m_message ? sqlite3_mprintf("%s", other.m_message) : nullptr;
    }
    return *this;
}

CppSQLite3Exception::~CppSQLite3Exception() { sqlite3_free(m_message); }

const char* CppSQLite3Exception::ErrorCodeAsString(int code) {
    static const char* const kNames[] = {
        "SQLITE_OK",       "SQLITE_ERROR",    "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
        "SQLITE_BUSY",     "SQLITE_LOCKED",   "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
        "SQLITE_IOERR",    "SQLITE_CORRUPT",  "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
        "SQLITE_PROTOCOL", "SQLITE_EMPTY",    "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE",   "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
        "SQLITE_RANGE"};
    // The names stand in code order, so the code is the index. Code 26 is already past the table
    // and ends as UNKNOWN_ERROR.
    if (code >= 0 && code <= 25) return kNames[code];
    if (code == 100) return "SQLITE_ROW";
    if (code == 101) return "SQLITE_DONE";
    if (code == kCppSqliteError) return "CPPSQLITE_ERROR";
    return "UNKNOWN_ERROR";
}

// ---- connection ----

CppSQLite3Connection::~CppSQLite3Connection() { Close(); }

void CppSQLite3Connection::Open(const char* path, Mode mode) {
    Close();
    std::string resolved = ResolvePath(path ? path : "");
    // SQLite here reads names beginning "file:" as URIs, which could ask for a writable or
    // created database: such a name is made a plain relative path.
    if (resolved.compare(0, 5, "file:") == 0) resolved.insert(0, "./");
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(resolved.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails, and the error text lives in
        // it: copy the text first, then close.
        CppSQLite3Exception error(rc, db ? sqlite3_errmsg(db) : "cannot open");
        sqlite3_close(db);
        throw error;
    }
    m_db = db;
    // The timeout belongs to the handle, so the remembered value, even one set before opening,
    // must be applied to the new handle.
    SetBusyTimeout(m_busyTimeout);
}

void CppSQLite3Connection::Close() {
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

void CppSQLite3Connection::SetBusyTimeout(int milliseconds) {
    m_busyTimeout = milliseconds;
    if (m_db) sqlite3_busy_timeout(m_db, milliseconds);
}

void CppSQLite3Connection::CheckDatabase() const {
    if (!m_db) Fail("Database not open");
}

sqlite3_stmt* CppSQLite3Connection::Compile(const char* sql) {
    CheckDatabase();
    sqlite3_stmt* stmt = nullptr;
    // No tail pointer is asked for, so "select 1; select 2" compiles the first statement and
    // ignores the rest.
    const int rc = sqlite3_prepare_v2(m_db, sql ? sql : "", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, nullptr);
    if (!stmt) Fail("Null Virtual Machine pointer");  // an empty statement
    return stmt;
}

// Steps once before returning, so the result set already stands on its first row or at its end:
// test IsEof before reading, and call NextRow after each row.
CppSQLite3ResultSet CppSQLite3Connection::ExecQuery(const char* sql) {
    sqlite3_stmt* stmt = Compile(sql);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return CppSQLite3ResultSet(m_db, stmt, rc == SQLITE_DONE, true);
    // Finalizing returns the code of the failed step and frees a statement that no result set has
    // taken over.
    const int code = sqlite3_finalize(stmt);
    throw CppSQLite3Exception(code, sqlite3_errmsg(m_db));
}

CppSQLite3ResultSet CppSQLite3Connection::ExecQueryFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures, on a copy because vsnprintf uses up its argument list. "select
    // %d" with 42 gives n = 9; the second pass then writes 9 characters and the terminator.
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string sql(n > 0 ? size_t(n) : 0, '\0');
    if (n > 0) std::vsnprintf(sql.data(), sql.size() + 1, format, args);
    va_end(args);
    return ExecQuery(sql.c_str());
}

int CppSQLite3Connection::ExecScalar(const char* sql) {
    CppSQLite3ResultSet q = ExecQuery(sql);
    if (q.IsEof() || q.FieldCount() < 1) Fail("Invalid scalar query");
    // The value is read as text: SQL NULL gives 0 and "12abc" gives 12. A query without rows has
    // already thrown.
    const char* text = q.FieldText(0);
    return text ? std::atoi(text) : 0;
}

int CppSQLite3Connection::ExecUpdate(const char* sql) {
    CheckDatabase();
    char* error = nullptr;
    const int rc = sqlite3_exec(m_db, sql ? sql : "", nullptr, nullptr, &error);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, error, true);
    // Counts the rows of the last completed INSERT, UPDATE or DELETE; a CREATE TABLE leaves the
    // earlier count standing.
    return sqlite3_changes(m_db);
}

bool CppSQLite3Connection::TableExists(const char* name) {
    // The name is bound, never formatted into the query.
    CppSQLite3Command command = CompileCommand("select count(*) from sqlite_master where type='table' and name=?");
    command.Bind(1, name ? name : "");
    // Borrows the command's statement; declared after the command, it is destroyed before it.
    CppSQLite3ResultSet q = command.ExecQuery();
    return !q.IsEof() && q.FieldInt(0) > 0;
}

CppSQLite3Command CppSQLite3Connection::CompileCommand(const char* sql) { return CppSQLite3Command(m_db, Compile(sql)); }

CppSQLite3Grid CppSQLite3Connection::GetTable(const char* sql) {
    CheckDatabase();
    char** results = nullptr;
    int rows = 0;
    int columns = 0;
    char* error = nullptr;
    const int rc = sqlite3_get_table(m_db, sql ? sql : "", &results, &rows, &columns, &error);
    if (rc != SQLITE_OK) {
        sqlite3_free_table(results);
        throw CppSQLite3Exception(rc, error, true);
    }
    return CppSQLite3Grid(results, rows, columns);
}

int64_t CppSQLite3Connection::LastRowId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }
