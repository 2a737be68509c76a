// What std::shared_ptr needs of the C++ library.
#include <memory>

// Makes the counts atomic: a notify function can interrupt the main code anywhere.
extern "C" {
int _CRT_MT = 1;
}

// The library keeps this in one object file with code that throws, which cannot be linked. It only
// tells make_shared's own tag from a deleter's type, and without RTTI no deleter is asked for.
bool std::_Sp_make_shared_tag::_S_eq(const std::type_info&) noexcept { return false; }
