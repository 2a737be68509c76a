// The C++ library's headers take longer to read than most of our sources, so they are precompiled.
#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#ifdef __linux__
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#if __has_include(<gmock/gmock.h>)
#include <gmock/gmock.h>
#endif
#endif
