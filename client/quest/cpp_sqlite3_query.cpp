// The result set, the grid and the command of the SQLite layer.
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "client/quest/cpp_sqlite3.h"

namespace {
// Being noreturn, it lets FieldIndex and ColumnOf end in a failure without returning a value.
[[noreturn]] void Fail(const char* detail) { throw CppSQLite3Exception(kCppSqliteError, detail); }
}  // namespace

// ---- result set ----

CppSQLite3ResultSet::CppSQLite3ResultSet(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStatement)
    : m_db(db), m_stmt(stmt), m_eof(eof), m_columns(stmt ? sqlite3_column_count(stmt) : 0), m_ownsStatement(ownsStatement) {}

// Takes the statement and leaves null behind: the source's destructor then finalizes nothing, and
// its checked calls throw.
CppSQLite3ResultSet::CppSQLite3ResultSet(CppSQLite3ResultSet&& other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)), m_eof(other.m_eof), m_columns(other.m_columns),
      m_ownsStatement(other.m_ownsStatement) {}

CppSQLite3ResultSet& CppSQLite3ResultSet::operator=(CppSQLite3ResultSet&& other) noexcept {
    if (this != &other) {
        // The statement held so far has to go before its pointer is overwritten, or it would stay
        // open in the connection.
        Release();
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_eof = other.m_eof;
        m_columns = other.m_columns;
        m_ownsStatement = other.m_ownsStatement;
    }
    return *this;
}

CppSQLite3ResultSet::~CppSQLite3ResultSet() { Release(); }

// Finalizing can report the last step's failure once more. The destructor and the move assignment
// must not throw, so that report is dropped here; call Finalize directly to see it.
void CppSQLite3ResultSet::Release() noexcept {
    try {
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
}

void CppSQLite3ResultSet::CheckStatement() const {
    if (!m_stmt) Fail("Null Virtual Machine pointer");
}

// Checks the index, not the position: valid columns are 0 to m_columns - 1, and the caller tests
// IsEof before reading a value.
void CppSQLite3ResultSet::CheckColumn(int column) const {
    CheckStatement();
    if (column < 0 || column > m_columns - 1) Fail("Invalid field index requested");
}

int CppSQLite3ResultSet::FieldCount() const {
    CheckStatement();
    return m_columns;
}

// Compares exactly, case included, and the first of several equal names wins. The overloads taking
// a name repeat this scan on each call, so a loop over many rows can fetch the index once.
int CppSQLite3ResultSet::FieldIndex(const char* name) const {
    CheckStatement();
    if (name)
        for (int i = 0; i < m_columns; ++i) {
            const char* column = sqlite3_column_name(m_stmt, i);
            if (column && std::strcmp(column, name) == 0) return i;
        }
    Fail("Invalid field name requested");
}

const char* CppSQLite3ResultSet::FieldName(int column) const {
    CheckColumn(column);
    return sqlite3_column_name(m_stmt, column);
}

const char* CppSQLite3ResultSet::FieldDeclType(int column) const {
    CheckColumn(column);
    // Null for a column that is an expression, such as count(*), since only table columns have a
    // declared type.
    return sqlite3_column_decltype(m_stmt, column);
}

// The type of the value in the current row, which may differ from the declared one. Ask before
// reading the value in another form: after a conversion SQLite leaves the reported type undefined,
// which is why the readers with a nullValue call this first.
int CppSQLite3ResultSet::FieldType(int column) const {
    CheckColumn(column);
    return sqlite3_column_type(m_stmt, column);
}

// Null for SQL NULL. SQLite owns the text: it lasts until the next step, reset or finalize, or
// until the same column is converted, for example by FieldText16. Copy it to keep it longer.
const char* CppSQLite3ResultSet::FieldText(int column) const {
    CheckColumn(column);
    return reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
}

const char16_t* CppSQLite3ResultSet::FieldText16(int column) const {
    CheckColumn(column);
    return static_cast<const char16_t*>(sqlite3_column_text16(m_stmt, column));
}

// SQLite itself reads NULL as 0; the type test keeps the two apart. With nullValue -1, a NULL
// gives -1 and a stored 0 gives 0.
int CppSQLite3ResultSet::FieldInt(int column, int nullValue) const {
    if (FieldType(column) == SQLITE_NULL) return nullValue;
    return sqlite3_column_int(m_stmt, column);
}

double CppSQLite3ResultSet::FieldFloat(int column, double nullValue) const {
    if (FieldType(column) == SQLITE_NULL) return nullValue;
    return sqlite3_column_double(m_stmt, column);
}

const char* CppSQLite3ResultSet::FieldTextOr(int column, const char* nullValue) const {
    if (FieldType(column) == SQLITE_NULL) return nullValue;
    return FieldText(column);
}

const char16_t* CppSQLite3ResultSet::FieldText16Or(int column, const char16_t* nullValue) const {
    if (FieldType(column) == SQLITE_NULL) return nullValue;
    return FieldText16(column);
}

const unsigned char* CppSQLite3ResultSet::FieldBlob(int column, int& length) const {
    CheckColumn(column);
    const void* blob = sqlite3_column_blob(m_stmt, column);
    // Ask for the size after the blob: fetching the blob may convert the value, and the size must
    // match the converted form. An empty blob also comes back as a null pointer, so only
    // FieldIsNull tells it from NULL.
    length = sqlite3_column_bytes(m_stmt, column);
    return static_cast<const unsigned char*>(blob);
}

bool CppSQLite3ResultSet::FieldIsNull(int column) const { return FieldType(column) == SQLITE_NULL; }

bool CppSQLite3ResultSet::IsEof() const {
    CheckStatement();
    return m_eof;
}

// Not to be called once IsEof is true: stepping a finished statement can start it again, while
// m_eof stays set.
void CppSQLite3ResultSet::NextRow() {
    CheckStatement();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_DONE) {
        m_eof = true;
    } else if (rc != SQLITE_ROW) {
        // An owned statement is freed; a borrowed one is only reset, so its command can run it
        // again. Both calls return the code of the failed step.
        const int code = m_ownsStatement ? sqlite3_finalize(m_stmt) : sqlite3_reset(m_stmt);
        // The result set lets go in either case, so its destructor cannot finalize the statement a
        // second time.
        m_stmt = nullptr;
        throw CppSQLite3Exception(code, sqlite3_errmsg(m_db));
    }
}

// A borrowed statement is merely forgotten, not reset: the command stays in mid-query until its
// own Reset.
void CppSQLite3ResultSet::Finalize() {
    if (m_stmt && m_ownsStatement) {
        // The member is cleared before the check, so after a throw the destructor finds nothing
        // left to finalize.
        const int rc = sqlite3_finalize(std::exchange(m_stmt, nullptr));
        if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_db));
    }
    m_stmt = nullptr;
}

// ---- grid ----

CppSQLite3Grid::CppSQLite3Grid(char** results, int rows, int columns)
    : m_columns(columns), m_rows(rows), m_results(results) {}

// The source keeps its counts but loses the table, so its later reads fail in CheckResults.
CppSQLite3Grid::CppSQLite3Grid(CppSQLite3Grid&& other) noexcept
    : m_columns(other.m_columns), m_rows(other.m_rows), m_currentRow(other.m_currentRow),
      m_results(std::exchange(other.m_results, nullptr)) {}

CppSQLite3Grid& CppSQLite3Grid::operator=(CppSQLite3Grid&& other) noexcept {
    if (this != &other) {
        Finalize();
        m_columns = other.m_columns;
        m_rows = other.m_rows;
        m_currentRow = other.m_currentRow;
        m_results = std::exchange(other.m_results, nullptr);
    }
    return *this;
}

CppSQLite3Grid::~CppSQLite3Grid() { Finalize(); }

void CppSQLite3Grid::CheckResults() const {
    if (!m_results) Fail("Null Results pointer");
}

int CppSQLite3Grid::FieldCount() const {
    CheckResults();
    return m_columns;
}

int CppSQLite3Grid::RowCount() const {
    CheckResults();
    return m_rows;
}

const char* CppSQLite3Grid::FieldName(int column) const {
    CheckResults();
    if (column < 0 || column > m_columns - 1) Fail("Invalid field index requested");
    // The column names fill the first m_columns entries, ahead of row 0.
    return m_results[column];
}

const char* CppSQLite3Grid::Entry(int column) const {
    CheckResults();
    if (column < 0 || column > m_columns - 1) Fail("Invalid field index requested");
    // SetRow keeps m_currentRow inside the table and it starts at 0, so an empty grid is the one
    // case left to catch here.
    if (m_rows == 0) Fail("Invalid row index requested");  // no row to read
    // The + 1 skips the names. With 3 columns, row 1 and column 2 give (1 + 1) * 3 + 2 = 8, the
    // last entry of the second row.
    return m_results[(m_currentRow + 1) * m_columns + column];
}

int CppSQLite3Grid::ColumnOf(const char* name) const {
    CheckResults();
    if (name)
        for (int i = 0; i < m_columns; ++i)
            if (m_results[i] && std::strcmp(m_results[i], name) == 0) return i;
    Fail("Invalid field name requested");
}

const char* CppSQLite3Grid::FieldText(int column) const { return Entry(column); }
const char* CppSQLite3Grid::FieldText(const char* name) const { return Entry(ColumnOf(name)); }
// SQL NULL is stored as a null pointer, so an empty text does not count as NULL.
bool CppSQLite3Grid::FieldIsNull(int column) const { return Entry(column) == nullptr; }
bool CppSQLite3Grid::FieldIsNull(const char* name) const { return FieldIsNull(ColumnOf(name)); }

// The table holds text whatever the column's type, so numbers are parsed on each read: "12.7"
// gives 12, and text without leading digits gives 0, not nullValue.
int CppSQLite3Grid::FieldInt(int column, int nullValue) const {
    const char* text = Entry(column);
    return text ? std::atoi(text) : nullValue;
}
int CppSQLite3Grid::FieldInt(const char* name, int nullValue) const { return FieldInt(ColumnOf(name), nullValue); }

double CppSQLite3Grid::FieldFloat(int column, double nullValue) const {
    const char* text = Entry(column);
    return text ? std::atof(text) : nullValue;
}
double CppSQLite3Grid::FieldFloat(const char* name, double nullValue) const {
    return FieldFloat(ColumnOf(name), nullValue);
}

const char* CppSQLite3Grid::FieldTextOr(int column, const char* nullValue) const {
    const char* text = Entry(column);
    return text ? text : nullValue;
}
const char* CppSQLite3Grid::FieldTextOr(const char* name, const char* nullValue) const {
    return FieldTextOr(ColumnOf(name), nullValue);
}

// Picks the row that later field reads use. A bad index throws before the change, so the earlier
// row stays current.
void CppSQLite3Grid::SetRow(int row) {
    CheckResults();
    if (row < 0 || row > m_rows - 1) Fail("Invalid row index requested");
    m_currentRow = row;
}

void CppSQLite3Grid::Finalize() {
    // The table must go back through SQLite's own call, which frees the entries along with the
    // array. Texts handed out by the field readers end here.
    if (m_results) sqlite3_free_table(std::exchange(m_results, nullptr));
}

// ---- command ----

CppSQLite3Command::CppSQLite3Command(CppSQLite3Command&& other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)) {}

CppSQLite3Command& CppSQLite3Command::operator=(CppSQLite3Command&& other) noexcept {
    if (this != &other) {
        try {
            Finalize();  // the statement held before would otherwise be lost
        } catch (const CppSQLite3Exception&) {
        }
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

CppSQLite3Command::~CppSQLite3Command() {
    try {
        // An exception leaving a destructor would end the program, so a failure reported by
        // finalizing is dropped.
        Finalize();
    } catch (const CppSQLite3Exception&) {
    }
}

void CppSQLite3Command::CheckStatement() const {
    if (!m_stmt) Fail("Null Virtual Machine pointer");
}

void CppSQLite3Command::CheckDatabase() const {
    if (!m_db) Fail("Database not open");
}

// A statement that yields a row does not reach SQLITE_DONE on its first step and ends in the throw
// below; queries go through ExecQuery.
int CppSQLite3Command::ExecUpdate() {
    CheckStatement();
    CheckDatabase();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_DONE) {
        const int changes = sqlite3_changes(m_db);
        // The reset readies the statement for another run but keeps its bound values, so the next
        // run needs only the changed ones.
        const int reset = sqlite3_reset(m_stmt);
        if (reset != SQLITE_OK) throw CppSQLite3Exception(reset, sqlite3_errmsg(m_db));
        return changes;
    }
    // Resetting returns the code of the failed step and leaves the statement ready for another
    // try.
    const int reset = sqlite3_reset(m_stmt);
    throw CppSQLite3Exception(reset, sqlite3_errmsg(m_db));
}

// The command must outlive the result set, which steps the same statement. Call Reset before
// binding new values or running again: until then the statement is still in its earlier run.
CppSQLite3ResultSet CppSQLite3Command::ExecQuery() {
    CheckStatement();
    CheckDatabase();
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return CppSQLite3ResultSet(m_db, m_stmt, rc == SQLITE_DONE, false);
    const int reset = sqlite3_reset(m_stmt);
    throw CppSQLite3Exception(reset, sqlite3_errmsg(m_db));
}

// Fails with SQLITE_RANGE for a parameter the statement does not have, and with SQLITE_MISUSE
// while a query is still in progress.
void CppSQLite3Command::Bind(int param, int value) {
    CheckStatement();
    const int rc = sqlite3_bind_int(m_stmt, param, value);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding int param");
}

void CppSQLite3Command::Bind(int param, double value) {
    CheckStatement();
    const int rc = sqlite3_bind_double(m_stmt, param, value);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding double param");
}

void CppSQLite3Command::Bind(int param, const char* value) {
    CheckStatement();
    // The length -1 reads up to the terminator, and SQLITE_TRANSIENT makes SQLite copy the text,
    // so the caller's buffer may go at once. A null pointer binds SQL NULL.
    const int rc = sqlite3_bind_text(m_stmt, param, value, -1, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding string param");
}

void CppSQLite3Command::Bind(int param, const unsigned char* bytes, int length) {
    CheckStatement();
    const int rc = sqlite3_bind_blob(m_stmt, param, bytes, length, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding blob param");
}

// Parameters never bound are NULL already; this is for clearing a value left from an earlier run,
// as Reset keeps it.
void CppSQLite3Command::BindNull(int param) {
    CheckStatement();
    const int rc = sqlite3_bind_null(m_stmt, param);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, "Error binding NULL param");
}

void CppSQLite3Command::Reset() {
    if (!m_stmt) return;
    const int rc = sqlite3_reset(m_stmt);
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_db));
}

void CppSQLite3Command::Finalize() {
    if (!m_stmt) return;
    const int rc = sqlite3_finalize(std::exchange(m_stmt, nullptr));
    if (rc != SQLITE_OK) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_db));
}
