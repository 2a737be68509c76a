// The rest of the C library that FreeType, libpng and the C++ library's headers call.
#include <algorithm>
#include <string_view>

namespace {

int Compare(const char* a, const char* b, size_t limit) {
  for (; limit > 0; --limit, ++a, ++b) {
    if (*a != *b || *a == 0) return static_cast<unsigned char>(*a) - static_cast<unsigned char>(*b);
  }
  return 0;
}

char* At(const char* text, size_t position) {
  return position == std::string_view::npos ? nullptr : const_cast<char*>(text + position);
}

}  // namespace

extern "C" {

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

int strcmp(const char* a, const char* b) { return Compare(a, b, SIZE_MAX); }

int strncmp(const char* a, const char* b, size_t limit) { return Compare(a, b, limit); }

char* strcpy(char* to, const char* from) {
  std::copy_n(from, strlen(from) + 1, to);
  return to;
}

char* strncpy(char* to, const char* from, size_t size) {
  for (size_t i = 0; i < size; ++i) to[i] = *from != 0 ? *from++ : '\0';
  return to;
}

char* strcat(char* to, const char* from) {
  strcpy(to + strlen(to), from);
  return to;
}

char* strrchr(const char* text, int wanted) {
  return At(text, std::string_view(text, strlen(text) + 1).rfind(static_cast<char>(wanted)));
}

char* strstr(const char* text, const char* part) {
  return At(text, std::string_view(text).find(part));
}

// An insertion sort: the callers sort a handful of table entries.
void qsort(void* elements, size_t count, size_t size, int (*compare)(const void*, const void*)) {
  char* const first = static_cast<char*>(elements);
  for (size_t sorted = 1; sorted < count; ++sorted) {
    for (char* item = first + sorted * size; item > first && compare(item - size, item) > 0;
         item -= size) {
      std::swap_ranges(item - size, item, item);
    }
  }
}

// The maths library reports through these; nothing reads the report.
int* _errno() {
  static int last_error;
  return &last_error;
}

void __mingw_raise_matherr(int, const char*, double, double, double) {}

// Only a static object with a destructor would register one, and a driver never exits.
int atexit(void (*)()) { return 0; }

}  // extern "C"
