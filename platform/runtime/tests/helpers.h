#pragma once
#include "rt/error.h"
#include "rt/regional.h"

// The number of the rt::Error that f raises, 0 when it raises none.
template <typename F>
long ErrorNumberOf(F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        return e.Number();
    }
    return 0;
}

// Installs regional settings for one test and puts the previous ones back.
class ScopedRegional {
  public:
    explicit ScopedRegional(const rt::RegionalSettings& s) : saved_(rt::Regional()) {
        rt::SetRegional(s);
    }
    ~ScopedRegional() { rt::SetRegional(saved_); }

  private:
    rt::RegionalSettings saved_;
};

inline rt::RegionalSettings EnglishSettings() {
    rt::RegionalSettings s;
    s.decimalSeparator = ".";
    s.thousandsSeparator = ",";
    return s;
}
