// The SQLite layer over a small question database made here.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "client/quest/cpp_sqlite3.h"
#include "tests/support/temp_dir.h"

namespace {

// Each test gets its own temporary directory and one-row database, built through the plain SQLite
// calls so that the set-up does not lean on the layer under test.
class QuizDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_dir / "quest_info";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
        // Columns count from 0: quest_no is 0, q is 1, a is 2, and c, the NULL one, is 4. A failed
        // assertion here keeps the test body from running.
        ASSERT_EQ(sqlite3_exec(db,
                               "create table questlist(quest_no integer, q text, a text, b text, c text, d text);"
                               "insert into questlist values(7, 'Sky?', 'blue', 'red', NULL, 'green');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    // The message of the exception `run` throws, or "" when it throws none.
    template <class F>
    static std::string Thrown(F run, int* code = nullptr) {
        try {
            run();
        } catch (const CppSQLite3Exception& e) {
            // The code is written only when something is thrown; after a run without an exception
            // it keeps its earlier value.
            if (code) *code = e.ErrorCode();
            return e.ErrorMessage();
        }
        return "";
    }

    test_support::TempDir m_dir;
    std::string m_path;
};

TEST_F(QuizDatabase, ReadsAQuestionThroughABoundNumber) {
    CppSQLite3Connection db(m_path.c_str());
    CppSQLite3Command command = db.CompileCommand("select * from questlist where quest_no=?");
    // Parameters count from 1, while the result columns read below count from 0.
    command.Bind(1, 7);
    CppSQLite3ResultSet q = command.ExecQuery();
    ASSERT_FALSE(q.IsEof());
    EXPECT_STREQ(q.FieldTextOr(1), "Sky?");
    EXPECT_STREQ(q.FieldTextOr("a"), "blue");
    EXPECT_STREQ(q.FieldTextOr(4, "none"), "none");
    EXPECT_TRUE(q.FieldIsNull("c"));
    EXPECT_EQ(q.FieldInt(0), 7);
    EXPECT_STREQ(q.FieldDeclType(0), "INTEGER");
    // One row matches, so a single step reaches the end.
    q.NextRow();
    EXPECT_TRUE(q.IsEof());

    // No row: at the end at once, the columns still counted, every text the default.
    CppSQLite3ResultSet none = db.ExecQueryFormat("select * from questlist where quest_no=%d", 8);
    EXPECT_TRUE(none.IsEof());
    EXPECT_EQ(none.FieldCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(none.FieldTextOr(i, "-"), "-");
    EXPECT_EQ(db.ExecScalar("select count(*) from questlist"), 1);
}

TEST_F(QuizDatabase, FailuresAreThrownWithTheirCodeAndMessage) {
    CppSQLite3Connection db(m_path.c_str());
    CppSQLite3ResultSet q = db.ExecQuery("select * from questlist");
    int code = 0;
    // Six columns give the valid indexes 0 to 5, so -1 and 6 test both edges.
    EXPECT_EQ(Thrown([&] { q.FieldText(-1); }, &code), "CPPSQLITE_ERROR[1000]: Invalid field index requested");
    EXPECT_EQ(code, 1000);
    EXPECT_EQ(Thrown([&] { q.FieldText(6); }), "CPPSQLITE_ERROR[1000]: Invalid field index requested");
    // The column is named q: the lookup by name is case-sensitive.
    EXPECT_EQ(Thrown([&] { q.FieldText("Q"); }), "CPPSQLITE_ERROR[1000]: Invalid field name requested");
    // The query is valid but yields no row, which leaves a scalar nothing to return.
    EXPECT_EQ(Thrown([&] { db.ExecScalar("select 1 where 0"); }), "CPPSQLITE_ERROR[1000]: Invalid scalar query");
    // A failed compile carries SQLite's code and no detail.
    EXPECT_EQ(Thrown([&] { db.ExecQuery("select nonsense from"); }, &code), "SQLITE_ERROR[1]: ");
    EXPECT_EQ(code, 1);
    // Opened read-only: nothing can be written.
    EXPECT_NE(Thrown([&] { db.ExecUpdate("delete from questlist"); }, &code), "");
    EXPECT_EQ(code, SQLITE_READONLY);
    EXPECT_EQ(db.ExecScalar("select count(*) from questlist"), 1);

    // The result set gives up its statement when moved: the source then throws, while the target
    // still stands on the first row, since nothing has advanced it.
    CppSQLite3ResultSet moved = std::move(q);
    EXPECT_EQ(Thrown([&] { q.IsEof(); }), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
    EXPECT_FALSE(moved.IsEof());

    CppSQLite3Connection closed;
    EXPECT_EQ(Thrown([&] { closed.ExecQuery("select 1"); }), "CPPSQLITE_ERROR[1000]: Database not open");
    EXPECT_EQ(CppSQLite3Exception::ErrorCodeAsString(26), std::string("UNKNOWN_ERROR"));
}

TEST_F(QuizDatabase, AMissingDatabaseIsNeverCreated) {
    // In a SQLite URI, mode=rwc asks for the file to be created; used as part of a name here, it
    // must not have that effect.
    for (std::string name : {std::string("nothing"), std::string("file:nothing?mode=rwc")}) {
        const std::string path = m_dir / name;
        int code = 0;
        EXPECT_NE(Thrown([&] { CppSQLite3Connection db(path.c_str()); }, &code), "") << name;
        EXPECT_EQ(code, SQLITE_CANTOPEN) << name;
        // Write access alone does not create a file either.
        EXPECT_EQ(Thrown([&] { CppSQLite3Connection db(path.c_str(), CppSQLite3Connection::Mode::ReadWrite); }, &code),
                  "SQLITE_CANTOPEN[14]: unable to open database file");
    }
    // Only the database made by the test is there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(QuizDatabase, WritableConnectionBindsCommandsAndReadsGrids) {
    CppSQLite3Connection db(m_path.c_str(), CppSQLite3Connection::Mode::ReadWrite);
    // A name with a quote is bound, not spliced into the query.
    EXPECT_TRUE(db.TableExists("questlist"));
    EXPECT_FALSE(db.TableExists("x' or '1'='1"));
    // One compiled command serves both passes, so ExecUpdate has to leave it ready for new values:
    // SQLite refuses to bind to a statement that is still mid-run.
    CppSQLite3Command insert = db.CompileCommand("insert into questlist(quest_no, q, a) values(?, ?, ?)");
    for (int i = 0; i < 2; ++i) {
        insert.Bind(1, 10 + i);
        insert.Bind(2, "it's");
        if (i == 0)
            insert.BindNull(3);
        else
            insert.Bind(3, 2.5);
        EXPECT_EQ(insert.ExecUpdate(), 1);
    }
    // quest_no is not the primary key, so SQLite numbers the rows itself: the fixture's row is 1
    // and the two inserted here are 2 and 3.
    EXPECT_EQ(db.LastRowId(), 3);
    CppSQLite3Grid grid = db.GetTable("select quest_no, q, a from questlist order by quest_no");
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.FieldCount(), 3);
    EXPECT_STREQ(grid.FieldName(1), "q");
    // Sorted by quest_no the rows are 7, 10 and 11, so row 1 is the one whose a was bound as null.
    grid.SetRow(1);
    EXPECT_EQ(grid.FieldInt("quest_no"), 10);
    EXPECT_STREQ(grid.FieldText(1), "it's");
    EXPECT_TRUE(grid.FieldIsNull(2));
    EXPECT_EQ(grid.FieldInt(2, -1), -1);
    grid.SetRow(2);
    // Column a is declared text, so SQLite stores the bound 2.5 as text and the grid reads it back
    // as a number.
    EXPECT_DOUBLE_EQ(grid.FieldFloat("a"), 2.5);
    EXPECT_EQ(Thrown([&] { grid.SetRow(3); }), "CPPSQLITE_ERROR[1000]: Invalid row index requested");
    CppSQLite3Grid other = std::move(grid);
    EXPECT_EQ(Thrown([&] { grid.RowCount(); }), "CPPSQLITE_ERROR[1000]: Null Results pointer");
    EXPECT_EQ(db.ExecUpdate("delete from questlist where quest_no >= 10"), 2);
}

TEST(BlobCodec, EncodedTextHasNoNulAndDecodesBack) {
    std::vector<std::vector<unsigned char>> inputs = {{0}, {0, 1, 39, 40, 255}, {}};
    std::vector<unsigned char> all;
    // The cast wraps at 256, so every byte value occurs twice.
    for (int i = 0; i < 512; ++i) all.push_back(static_cast<unsigned char>(i));
    inputs.push_back(all);
    for (const auto& in : inputs) {
        CppSQLite3BlobCodec codec;
        codec.SetBinary(in.data(), int(in.size()));
        const std::string text = codec.GetEncoded();
        EXPECT_EQ(text.find('\0'), std::string::npos);
        // The added 1 is for the terminator. For 512 bytes the limit is 3 + 131584 / 254 = 521;
        // for empty input it is 3.
        EXPECT_LE(text.size() + 1, 3 + (257 * in.size()) / 254);
        CppSQLite3BlobCodec back;
        back.SetEncoded(text.c_str());
        // The length is asserted first because the next line reads that many bytes from the
        // decoded buffer.
        ASSERT_EQ(back.GetBinaryLength(), int(in.size()));
        EXPECT_EQ(std::vector<unsigned char>(back.GetBinary(), back.GetBinary() + in.size()), in);
    }
    EXPECT_EQ(CppSQLite3BlobCodec::Encode(nullptr, 0), "x");
    CppSQLite3BlobCodec bad;
    // Setting malformed text is accepted; the pair 1, 4 is rejected only when the binary form is
    // asked for.
    bad.SetEncoded("a\x01\x04");
    EXPECT_THROW(bad.GetBinary(), CppSQLite3Exception);
    CppSQLite3FormatBuffer sql;
    // %Q adds the surrounding quotes and doubles the one inside.
    EXPECT_STREQ(sql.Format("name=%Q", "it's"), "name='it''s'");
}

}  // namespace
