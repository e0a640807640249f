#pragma once
// Errors of the original runtime: a number, a source and a description.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace rt {

class Error : public std::exception {
  public:
    Error(long number, std::string source, std::string description);

    long Number() const noexcept { return number_; }
    const std::string& Source() const noexcept { return source_; }
    const std::string& Description() const noexcept { return description_; }

    // Appends " - " and classMethod ("Class.Method") to the source, as a class does
    // when it raises an error again; returns *this so it can be rethrown at once.
    Error& Extend(std::string_view classMethod);

    const char* what() const noexcept override { return what_.c_str(); }

  private:
    void Refresh();
    long number_;
    std::string source_;
    std::string description_;
    std::string what_;
};

[[noreturn]] void Raise(long number, std::string source, std::string description);

// Runs f; an error it raises is raised again with the source extended by classMethod
// (Error::Extend), as a class member does for the failures of what it calls.
template <class F>
decltype(auto) Extending(std::string_view classMethod, F&& f) {
    try {
        return std::forward<F>(f)();
    } catch (Error& e) {
        e.Extend(classMethod);
        throw;
    }
}

// Runs f; an error it raises is raised again with its number and description and
// `source` in place of its own, as a routine that names itself the error's source does.
template <class F>
decltype(auto) WithSource(std::string_view source, F&& f) {
    try {
        return std::forward<F>(f)();
    } catch (const Error& e) {
        throw Error(e.Number(), std::string(source), e.Description());
    }
}

// Error numbers of the original runtime that several modules raise.
namespace err {
inline constexpr long kTypeMismatch = 13;
inline constexpr long kOverflow = 6;
inline constexpr long kDivisionByZero = 11;
inline constexpr long kInvalidProcedureCall = 5;
inline constexpr long kSubscriptOutOfRange = 9;
inline constexpr long kInvalidUseOfNull = 94;
inline constexpr long kFileNotFound = 53;
inline constexpr long kPathNotFound = 76;
inline constexpr long kPermissionDenied = 70;
inline constexpr long kNotAvailable = 429;  // ActiveX component can't create object
}  // namespace err

}  // namespace rt
