#pragma once

#include <gtest/gtest.h>

// Fails the run when the locale the environment asks for (LC_ALL, as the
// suite sets it) is not generated on this machine: the C library would
// silently stay in "C", and a German run would test nothing German.
class RequestedLocale : public ::testing::Environment {
public:
    void SetUp() override;
};
