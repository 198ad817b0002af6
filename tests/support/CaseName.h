#pragma once

#include <cctype>
#include <string>

// A readable case name for GoogleTest out of a phrase: "own request looped back"
// becomes "OwnRequestLoopedBack" (GoogleTest allows only letters, digits and '_').
inline std::string CaseName(const char *phrase)
{
    std::string name;
    bool upper = true;
    for (const char *p = phrase; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c)) {
            name += upper ? char(std::toupper(c)) : char(c);
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

// Name generator for INSTANTIATE_TEST_SUITE_P over cases with a `name` member.
struct ByCaseName {
    template <class Info>
    std::string operator()(const Info &info) const
    {
        return CaseName(info.param.name);
    }
};
