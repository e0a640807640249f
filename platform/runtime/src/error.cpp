/*
 * Builds the exception that Raise throws and rebuilds its message text whenever Extend lengthens
 * the source, so the two stay in step.
 */
#include "rt/error.h"

namespace rt {

Error::Error(long number, std::string source, std::string description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {
    Refresh();
}

// Extending "A" with "B" gives "A - B".
Error& Error::Extend(std::string_view classMethod) {
    source_ += " - ";
    source_ += classMethod;
    Refresh();
    return *this;
}

void Error::Refresh() {
    what_ = "Error " + std::to_string(number_) + " (" + description_ + ") in " + source_;
}

void Raise(long number, std::string source, std::string description) {
    throw Error(number, std::move(source), std::move(description));
}

}  // namespace rt
