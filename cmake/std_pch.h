// The standard headers most of the code includes, compiled once per configuration into a
// precompiled header when TOVARIN_PCH is on (the ci preset): parsing them again for every source
// file was most of the time spent compiling. Only standard headers belong here, so that a file
// compiled with the header behaves exactly as one compiled without it.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>
