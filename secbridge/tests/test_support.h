// Shared helpers of the library's unit tests: a private IPC namespace per test process (the
// session table has a fixed key), private temporary directories, captured standard output.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fake_secure.h"
#include "secbridge.h"

namespace sbtest {

// A directory of its own, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    std::string write(const std::string &name, const std::string &content) const;

private:
    std::string path_;
};

// Standard output of the library while the object lives.
class Stdout {
public:
    Stdout();
    ~Stdout();
    std::string take();

private:
    bool active_;
};

constexpr uint32_t kWindowPa = 0x10000000;
constexpr uint32_t kWindowLen = 0x2000;

// The library initialised against the fakes, with a window and an empty session table.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a session with the fake secure side answering 1.
    uint32_t openSession(const char *name = "commonTA");
    TeecSessionInfo *slots() { return reinterpret_cast<TeecSessionInfo *>(gSharedMemory); }

    TempDir dir_;
};

}  // namespace sbtest
