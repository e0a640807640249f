// Lists of texts of fixed capacity whose vector always ends with a null pointer.
#include <cstring>
#include <string>

#include "internal.h"

extern "C" {

ArgList* ArgCreate(int32_t capacity) {
    if (capacity < 0) capacity = 0;
    auto* l = static_cast<ArgList*>(DmmAlloc(sizeof(ArgList)));
    l->capacity = capacity;
    l->count = 0;
    l->vector = static_cast<char**>(DmmAlloc((static_cast<size_t>(capacity) + 1) * sizeof(char*)));
    return l;
}

int32_t ArgSet(ArgList* l, int32_t index, const char* text) {
    if (l == nullptr || index < 0 || index >= l->capacity) return 0;
    const char* t = text ? text : "";
    DmmFree(l->vector[index]);
    l->vector[index] = vostrin::HeapCopy(t, std::strlen(t));
    if (index >= l->count) ++l->count;
    return 1;
}

char* ArgGet(const ArgList* l, int32_t index) {
    if (l == nullptr || index < 0 || index >= l->capacity) return nullptr;
    return l->vector[index];
}

char** ArgGetPtr(ArgList* l) {
    return l ? l->vector : nullptr;
}

void ArgFree(ArgList* l) {
    if (l == nullptr) return;
    // Every text set is freed, also one set beyond the count.
    for (int32_t i = 0; i < l->capacity; ++i) DmmFree(l->vector[i]);
    DmmFree(l->vector);
    DmmFree(l);
}

ArgList* EnvCreate(int32_t capacity) {
    return ArgCreate(capacity);
}

int32_t EnvSet(ArgList* l, int32_t index, const char* name, const char* value) {
    std::string text = std::string(name ? name : "") + "=" + (value ? value : "");
    return ArgSet(l, index, text.c_str());
}

char* EnvGet(const ArgList* l, int32_t index) {
    return ArgGet(l, index);
}
char** EnvGetPtr(ArgList* l) {
    return ArgGetPtr(l);
}
int32_t EnvCount(const ArgList* l) {
    return l ? l->count : 0;
}
void EnvFree(ArgList* l) {
    ArgFree(l);
}

}  // extern "C"
