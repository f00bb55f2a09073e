/*
 * Builds a small quiz database from one fixed SQL script. The old file goes first, then SQLite
 * creates a new one, the whole script runs in a single call, and the handle is closed whether or
 * not it succeeded.
 */
#include "tools/mkgame/quiz_database.h"

#include <sqlite3.h>

#include <filesystem>

namespace mkgame {

bool WriteQuizDatabase(const std::string& path, std::string* error) {
    std::error_code ec;
    // CREATE TABLE would fail on a file that already holds the table. The error_code form doesn't
    // throw, and a missing file is no error.
    std::filesystem::remove(path, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        *error = "cannot create " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite usually hands back a handle even when opening fails, so it must be closed, but
        // only after its message has been copied.
        sqlite3_close(db);
        return false;
    }
    // Column 2 holds the correct answer; the client moves it to where the server says.
    static const char* const kSql =
        "CREATE TABLE questlist(quest_no INTEGER PRIMARY KEY, question TEXT, right_answer TEXT, answer2 TEXT,"
        " answer3 TEXT, answer4 TEXT);"
        "INSERT INTO questlist VALUES(1, 'Which colour is the clear sky at noon?', 'Blue', 'Red', 'Green', 'Grey');"
        "INSERT INTO questlist VALUES(2, 'How many legs has a spider?', 'Eight', 'Six', 'Ten', NULL);"
        "INSERT INTO questlist VALUES(3, 'Is water wet?', 'Yes', 'No', '', NULL);"
        "INSERT INTO questlist VALUES(5, '\xE5\xA4\xA9\xE7\xA9\xBA\xE6\x98\xAF\xE4\xBB\x80\xE4\xB9\x88"
        "\xE9\xA2\x9C\xE8\x89\xB2\xEF\xBC\x9F (What colour is the sky?)', '\xE8\x93\x9D\xE8\x89\xB2 blue',"
        " '\xE7\xBA\xA2\xE8\x89\xB2 red', '\xE7\xBB\xBF\xE8\x89\xB2 green', '\xE7\x81\xB0\xE8\x89\xB2 grey');"
        "INSERT INTO questlist VALUES(6, '\xE4\xB8\x80\xE5\x8A\xA0\xE4\xB8\x80\xE7\xAD\x89\xE4\xBA\x8E"
        "\xE4\xBA\x8C\xE5\x90\x97\xEF\xBC\x9F (Is one and one two?)', '\xE6\x98\xAF yes', '\xE4\xB8\x8D no', NULL, NULL);";
    char* message = nullptr;
    // Statements run in order and stop at the first error; with no enclosing transaction, earlier
    // rows stay in the file.
    const bool ok = sqlite3_exec(db, kSql, nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok) *error = "cannot fill " + path + ": " + (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
    return ok;
}

}  // namespace mkgame
