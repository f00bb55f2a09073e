#pragma once
// A small layer over SQLite 3: it owns the library's handles (an open database, a compiled
// statement, a stepped query, a whole result table) and reports every failure, of SQLite or of
// misuse of these objects, as one exception type. Two helpers come with it: a text formatted
// through SQLite's printf and a codec that stores binary data as NUL-free text.
//
// Databases are opened read-only unless asked otherwise, and a missing file is never created.
// Values from outside the program go into statements through CompileCommand and Bind, never
// by formatting them into the SQL text.
#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The code of every error raised by the layer itself (SQLite's own codes are 0 to 101).
constexpr int kCppSqliteError = 1000;

class CppSQLite3Exception {
public:
    // The message is "<code name>[<code>]: <detail>". With freeDetail the detail text was
    // allocated by SQLite and is freed here.
    CppSQLite3Exception(int code, const char* detail, bool freeDetail = false);
    CppSQLite3Exception(const CppSQLite3Exception& other);
    CppSQLite3Exception& operator=(const CppSQLite3Exception& other);
    virtual ~CppSQLite3Exception();

    int ErrorCode() const { return m_code; }
    const char* ErrorMessage() const { return m_message ? m_message : ""; }
    // The name of a result code as shown in messages ("SQLITE_ERROR", "CPPSQLITE_ERROR", ...).
    static const char* ErrorCodeAsString(int code);

private:
    int m_code;
    char* m_message;  // from SQLite's printf, released with SQLite's free
};

// A stepped query. It moves, never copies: the destination takes the statement.
class CppSQLite3ResultSet {
public:
    CppSQLite3ResultSet() = default;
    CppSQLite3ResultSet(sqlite3* db, sqlite3_stmt* stmt, bool eof, bool ownsStatement);
    CppSQLite3ResultSet(CppSQLite3ResultSet&& other) noexcept;
    CppSQLite3ResultSet& operator=(CppSQLite3ResultSet&& other) noexcept;
    virtual ~CppSQLite3ResultSet();

    int FieldCount() const;
    int FieldIndex(const char* name) const;
    const char* FieldName(int column) const;
    const char* FieldDeclType(int column) const;
    int FieldType(int column) const;

    const char* FieldText(int column) const;
    const char* FieldText(const char* name) const { return FieldText(FieldIndex(name)); }
    const char16_t* FieldText16(int column) const;
    const char16_t* FieldText16(const char* name) const { return FieldText16(FieldIndex(name)); }
    int FieldInt(int column, int nullValue = 0) const;
    int FieldInt(const char* name, int nullValue = 0) const { return FieldInt(FieldIndex(name), nullValue); }
    double FieldFloat(int column, double nullValue = 0.0) const;
    double FieldFloat(const char* name, double nullValue = 0.0) const { return FieldFloat(FieldIndex(name), nullValue); }
    const char* FieldTextOr(int column, const char* nullValue = "") const;
    const char* FieldTextOr(const char* name, const char* nullValue = "") const {
        return FieldTextOr(FieldIndex(name), nullValue);
    }
    const char16_t* FieldText16Or(int column, const char16_t* nullValue = u"") const;
    const char16_t* FieldText16Or(const char* name, const char16_t* nullValue = u"") const {
        return FieldText16Or(FieldIndex(name), nullValue);
    }
    const unsigned char* FieldBlob(int column, int& length) const;
    const unsigned char* FieldBlob(const char* name, int& length) const { return FieldBlob(FieldIndex(name), length); }
    bool FieldIsNull(int column) const;
    bool FieldIsNull(const char* name) const { return FieldIsNull(FieldIndex(name)); }

    bool IsEof() const;
    void NextRow();
    void Finalize();

private:
    void CheckStatement() const;
    void CheckColumn(int column) const;
    void Release() noexcept;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_eof = true;
    int m_columns = 0;
    bool m_ownsStatement = false;
};

// A whole result table read at once. It moves, never copies.
class CppSQLite3Grid {
public:
    CppSQLite3Grid() = default;
    CppSQLite3Grid(char** results, int rows, int columns);
    CppSQLite3Grid(CppSQLite3Grid&& other) noexcept;
    CppSQLite3Grid& operator=(CppSQLite3Grid&& other) noexcept;
    virtual ~CppSQLite3Grid();

    int FieldCount() const;
    int RowCount() const;
    const char* FieldName(int column) const;
    const char* FieldText(int column) const;
    const char* FieldText(const char* name) const;
    bool FieldIsNull(int column) const;
    bool FieldIsNull(const char* name) const;
    int FieldInt(int column, int nullValue = 0) const;
    int FieldInt(const char* name, int nullValue = 0) const;
    double FieldFloat(int column, double nullValue = 0.0) const;
    double FieldFloat(const char* name, double nullValue = 0.0) const;
    const char* FieldTextOr(int column, const char* nullValue = "") const;
    const char* FieldTextOr(const char* name, const char* nullValue = "") const;
    void SetRow(int row);
    void Finalize();

private:
    void CheckResults() const;
    int ColumnOf(const char* name) const;
    const char* Entry(int column) const;

    int m_columns = 0;
    int m_rows = 0;
    int m_currentRow = 0;
    char** m_results = nullptr;  // column names, then the rows; from SQLite's get_table
};

// A compiled statement with parameters. It moves, never copies.
class CppSQLite3Command {
public:
    CppSQLite3Command() = default;
    CppSQLite3Command(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}
    CppSQLite3Command(CppSQLite3Command&& other) noexcept;
    CppSQLite3Command& operator=(CppSQLite3Command&& other) noexcept;
    virtual ~CppSQLite3Command();

    // Runs the statement to its end and makes it ready to run again; the changed-row count.
    int ExecUpdate();
    // Steps the statement once; the result set reads it but does not own it.
    CppSQLite3ResultSet ExecQuery();

    // Parameters count from 1.
    void Bind(int param, int value);
    void Bind(int param, double value);
    void Bind(int param, const char* value);
    void Bind(int param, const unsigned char* bytes, int length);
    void BindNull(int param);
    void Reset();
    void Finalize();

private:
    void CheckStatement() const;
    void CheckDatabase() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

class CppSQLite3Connection {
public:
    enum class Mode { ReadOnly, ReadWrite };  // neither creates a missing file
    static constexpr int kDefaultBusyTimeout = 60000;

    CppSQLite3Connection() = default;
    explicit CppSQLite3Connection(const char* path, Mode mode = Mode::ReadOnly) { Open(path, mode); }
    // A connection owns its handle: one copy closing it would leave the other dangling.
    CppSQLite3Connection(const CppSQLite3Connection&) = delete;
    CppSQLite3Connection& operator=(const CppSQLite3Connection&) = delete;
    virtual ~CppSQLite3Connection();

    // Opens an existing database file (the game's path form, through ResolvePath). A connection
    // that is already open is closed first.
    void Open(const char* path, Mode mode = Mode::ReadOnly);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    void SetBusyTimeout(int milliseconds);
    int BusyTimeout() const { return m_busyTimeout; }

    CppSQLite3ResultSet ExecQuery(const char* sql);
    // printf-formatted SQL: only for values the program itself made (numbers, fixed words).
    CppSQLite3ResultSet ExecQueryFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    int ExecScalar(const char* sql);
    int ExecUpdate(const char* sql);
    bool TableExists(const char* name);
    CppSQLite3Command CompileCommand(const char* sql);
    CppSQLite3Grid GetTable(const char* sql);
    int64_t LastRowId() const;

private:
    void CheckDatabase() const;
    sqlite3_stmt* Compile(const char* sql);

    sqlite3* m_db = nullptr;
    int m_busyTimeout = kDefaultBusyTimeout;
};

// A text formatted through SQLite's printf (its %q and %Q quote a text for SQL).
class CppSQLite3FormatBuffer {
public:
    CppSQLite3FormatBuffer() = default;
    CppSQLite3FormatBuffer(const CppSQLite3FormatBuffer&) = delete;
    CppSQLite3FormatBuffer& operator=(const CppSQLite3FormatBuffer&) = delete;
    ~CppSQLite3FormatBuffer() { Clear(); }

    const char* Format(const char* format, ...);
    void Clear();
    const char* Text() const { return m_text; }
    operator const char*() const { return m_text; }

private:
    char* m_text = nullptr;
};

// Binary data as NUL-free text: byte 0 is an offset e, each data byte b is written as
// (b - e) mod 256, and the three values that would be 0, 1 or an apostrophe are escaped after
// a byte 1. The offset is chosen so that as few bytes as possible need escapes.
class CppSQLite3BlobCodec {
public:
    void SetBinary(const unsigned char* bytes, int length);
    void SetEncoded(const char* text);
    const char* GetEncoded();
    const unsigned char* GetBinary();
    int GetBinaryLength();
    void Clear();

    // The plain codec: Encode returns the text's length, Decode the bytes written or -1.
    static std::string Encode(const unsigned char* bytes, int length);
    static int Decode(const char* text, std::vector<unsigned char>& out);

private:
    std::vector<unsigned char> m_buffer;
    int m_binaryLength = 0;
    int m_encodedLength = 0;
    bool m_encoded = false;
    bool m_set = false;
};
