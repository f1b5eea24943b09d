/*
 * Puts the library into a known state for each test and catches what it prints. A static object
 * moves the process into its own IPC namespace before main runs. SetUp then resets the fakes,
 * points the library at a generated mmap.ini, initialises it and clears the session table;
 * TearDown finalises it and checks the lock. One Stdout must be taken or destroyed before the next
 * is made, because gtest allows a single capture of standard output at a time.
 */
#include "test_support.h"

#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace sbtest {
namespace {

// Every test process gets its own System V namespace, so key 7878 is private to it and
// vanishes with it. Runs before any thread exists, as unshare requires.
struct PrivateIpc {
    PrivateIpc()
    {
        // Creating an IPC namespace alone needs privileges; the second attempt adds a user
        // namespace, which grants them to an ordinary user where the system permits it.
        if (unshare(CLONE_NEWIPC) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWIPC) != 0) {
            perror("unshare");
            _exit(2);
        }
    }
} privateIpc;

}  // namespace

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "secbridge-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's writable buffer.
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir()
{
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::write(const std::string &name, const std::string &content) const
{
    std::string p = file(name);
    // The temporary stream closes at the end of this statement, so the content is on file before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << content;
    return p;
}

Stdout::Stdout() : active_(true)
{
    // Text buffered earlier must go out first, or it would land in the capture.
    fflush(stdout);
    ::testing::internal::CaptureStdout();
}

Stdout::~Stdout()
{
    if (active_)
        take();
}

std::string Stdout::take()
{
    fflush(stdout);
    // Keeps the destructor from ending the same capture twice.
    active_ = false;
    return ::testing::internal::GetCapturedStdout();
}

void LibraryTest::SetUp()
{
    fake::reset();
    teecDbgLevel = 2;
    char ini[160];
    snprintf(ini, sizeof(ini), "E_SECURE_SHM_ADR 0x%x\nE_SECURE_SHM_LEN 0x%x\nE_SECURE_SHM_MEMORY_TYPE MIU0\n",
             kWindowPa, kWindowLen);
    std::string path = dir_.write("mmap.ini", ini);
    snprintf(TeecMmapIniArray[0], sizeof(TeecMmapIniArray[0]), "%s", path.c_str());
    snprintf(TeecMmapIniArray[1], sizeof(TeecMmapIniArray[1]), "%s", dir_.file("none.ini").c_str());
    Stdout quiet;
    ASSERT_EQ(TEEC_Initialize(), 1);
    // A System V segment outlives its detachment, so sessions from an earlier test in this process
    // could still be in it.
    std::memset(gSharedMemory, 0, sizeof(TeecSessionInfo) * TEEC_SESSION_SLOTS);
}

void LibraryTest::TearDown()
{
    Stdout quiet;
    TEEC_Finalize();
    EXPECT_EQ(fake::lock().holders, 0) << "the lock is released after every call";
    EXPECT_FALSE(fake::lock().nested) << "nobody waits for the lock while holding it";
}

uint32_t LibraryTest::openSession(const char *name)
{
    uint32_t n = 0;
    EXPECT_EQ(TEEC_OpenSession(&n, name), 1);
    return n;
}

}  // namespace sbtest
