#pragma once

// Names for the cases of a parametrised test. Without one, GoogleTest numbers
// the cases and CTest lists each by its parameter as printed, which for a
// struct is its raw bytes ("144-byte object <CA-EA 74-2D ...>").
//
//   INSTANTIATE_TEST_SUITE_P(Table, Suite, ::testing::Values(...), CaseName());
//
// CaseName names a case by its parameter's description `what`; testName
// makes any text a name.

#include <gtest/gtest.h>

#include <string>

// The text as a test name: every run of characters other than ASCII letters
// and digits becomes one "_", none at the ends ("pushed from rest: 3500 *
// 0.01" -> "pushed_from_rest_3500_0_01").
inline std::string testName(const std::string& text)
{
    std::string name;
    for (const char c : text) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (kept)
            name += c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    return name.empty() ? std::string("unnamed") : name;
}

struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const
    {
        return testName(info.param.what);
    }
};
