#pragma once
// Call recording for tests: the operations that the dispatcher's tables check append one line
// "Class::Operation(arguments)" each, so that a test can compare what a record did with a table.
// The running client turns it off.
#include <cstdint>
#include <string>
#include <vector>

class CRecordReader;

namespace stub_log {
void Record(const std::string& line);
const std::vector<std::string>& Calls();
void Clear();
// Turns recording off (the fuzz target runs millions of records).
void SetEnabled(bool on);
bool Enabled();

// Argument renderers.
std::string Ptr(const CRecordReader& view);  // "p+N": the view's offset from the record base
// Tests name the buffer that holds the record so that views render as offsets into it.
void SetRecordBase(const uint8_t* base, size_t size);
std::string Str(const char* text);          // quoted, bytes outside printable ASCII as \xNN
std::string Int(long long value);
}  // namespace stub_log

// Records "Name(args...)" where every argument is already rendered.
#define STUB_CALL(name, ...) ::stub_log::Record(::stub_log::Join(name, {__VA_ARGS__}))
namespace stub_log {
std::string Join(const char* name, std::initializer_list<std::string> args);
}
