#pragma once
// The enums and the list-column record of the entry control library.
#include <cstdint>
#include <string>

namespace dorquin {

// Result codes of the library's routines.
inline constexpr int16_t kExito = -1;
inline constexpr int16_t kFallo = -3;

// Kind of mask.
enum class CK_TIPOS : int32_t {
    TText = 0,
    TIntCero = 1,
    TInteger = 2,
    TLong = 3,
    TDouble = 4,
    TDate = 5,
    TCurrency = 6,
    TDecimal = 7,
};

// Usage state.
enum class CK_TypeUse : int32_t {
    TObligatory = 0,
    TObligatoryAtEnd = 1,
    TOptional = 2,
    TStriking = 3,
    TForbidden = 4,
};

// Kind of list behind the list button.
enum class CK_List : int32_t {
    TWithoutList = 0,
    TValuesOfDB = 1,
    TValuesWithoutDB = 2,
    TAlmanac = 3,
    TButton = 4,
};

// One list column, described by the hosting window in BeforeList.
struct HFColList {
    std::string ColCaption;
    int32_t ColWidth = 0;  // twips
    int32_t ColAlign = 0;  // 0 left, 1 right, 2 centred
    std::string ColDescription;
};

// The kinds whose text is a number with range and digit-count checks.
inline bool EsNumerico(CK_TIPOS t) {
    return t == CK_TIPOS::TInteger || t == CK_TIPOS::TLong || t == CK_TIPOS::TDouble ||
           t == CK_TIPOS::TCurrency || t == CK_TIPOS::TDecimal;
}
// The numeric kinds with decimals.
inline bool EsDecimal(CK_TIPOS t) {
    return t == CK_TIPOS::TDouble || t == CK_TIPOS::TCurrency || t == CK_TIPOS::TDecimal;
}

}  // namespace dorquin
