#pragma once
// A trace of the calls the stand-in screens receive, so that tests can check the order in which
// the shell offers input and drawing. Off unless a test switches it on.
#include <string>
#include <vector>

namespace stand_in {
void SetTracing(bool on);
bool Tracing();
void Trace(const std::string& line);
const std::vector<std::string>& TraceLines();
void ClearTrace();
}  // namespace stand_in
