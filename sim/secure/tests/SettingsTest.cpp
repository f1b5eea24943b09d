// The simulator's settings: options over the environment over the defaults.
#include "Settings.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <vector>

using namespace securesim;

namespace {

// `argv` points into the strings of `args`, so the program name has to be inserted before the
// pointers are taken; inserting later could move the strings. No null pointer follows the last
// entry, so the parser has to go by `argc`.
std::optional<Settings> parse(std::vector<std::string> args, std::string &error)
{
    args.insert(args.begin(), "securesimd");
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    return parseSettings(static_cast<int>(argv.size()), argv.data(), error);
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Variables from the calling shell, or set by an earlier test in this process, would
        // otherwise change the results.
        for (const char *v : {"SECURE_SIM_DIR", "SECURE_SIM_MEM", "SECURE_SIM_MBX", "SECURE_SIM_MMAP",
                              "SECURE_SIM_DEVICE_KEY", "SECURE_SIM_STORE_ROOT"})
            unsetenv(v);
    }
    std::string error;
};

// Giving only the folder must place all four files in it and leave the window at its default
// address in memory unit 0.
TEST_F(SettingsTest, DefaultsFollowTheFolder)
{
    auto s = parse({"--dir", "/d"}, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->memPath, "/d/mem");
    EXPECT_EQ(s->mbxPath, "/d/mbx.sock");
    EXPECT_EQ(s->mmapPath, "/d/mmap.ini");
    EXPECT_EQ(s->deviceKeyFile, "/d/device.key");
    EXPECT_EQ(s->windowPhys(), 0x09400000u);
}

// The mailbox path is set in both places and the option wins; the memory path is set only in the
// environment and is kept, though `--dir` alone would give "/d/mem".
TEST_F(SettingsTest, OptionsWinOverTheEnvironment)
{
    setenv("SECURE_SIM_MBX", "/env/mbx", 1);
    setenv("SECURE_SIM_MEM", "/env/mem", 1);
    setenv("SECURE_SIM_DEVICE_KEY", std::string(64, 'a').c_str(), 1);
    auto s = parse({"--dir", "/d", "--mbx", "/opt/mbx"}, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->mbxPath, "/opt/mbx");
    EXPECT_EQ(s->memPath, "/env/mem");
    // A key given directly leaves the file name empty, without falling back to "/d/device.key".
    EXPECT_TRUE(s->deviceKeyFile.empty()) << "the key from the environment is used";
}

// 0x100000 plus the unit's offset of 0x40000000 gives 0x40100000.
TEST_F(SettingsTest, MemoryUnitOneLiesHigher)
{
    auto s = parse({"--window-addr", "0x100000", "--miu", "1"}, error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->windowPhys(), 0x40100000u);
}

TEST_F(SettingsTest, BadValuesAreRefused)
{
    // Two of these fail only in combination: 0xFFFFF000 plus 0x2000 ends beyond 32 bits, and
    // 0xC0000000 in unit 1 becomes 0x100000000. The last has an option without its value.
    const std::vector<std::vector<std::string>> bad = {
        {"--miu", "2"},
        {"--window-len", "0"},
        {"--window-len", "12x"},
        {"--window-addr", "0xFFFFF000", "--window-len", "0x2000"},
        {"--window-addr", "0xC0000000", "--miu", "1"},
        {"--nonsense", "1"},
        {"--dir"},
    };
    for (const auto &args : bad) {
        EXPECT_FALSE(parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(SettingsTest, ErrorsSayWhatIsWrong)
{
    // The texts are compared in full. An unknown option is reported alone even when a value
    // follows, while a bad value is quoted with its option.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--nonsense"}, "unknown option --nonsense"},
        {{"--nonsense", "1"}, "unknown option --nonsense"},
        {{"--verbose", "--dir"}, "option --dir needs a value"},
        {{"--miu", "2"}, "bad option or value: --miu 2"},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

// A key file named by the user is not to be created silently, since a mistyped path would then
// yield a new key; the flag asks for it explicitly. Only the parsed setting is checked here, and
// no file is touched.
TEST_F(SettingsTest, OnlyTheDefaultKeyFileOrAFlagMakesAKey)
{
    const struct {
        std::vector<std::string> args;
        bool create;
    } cases[] = {
        {{"--dir", "/d"}, true},
        {{"--device-key-file", "/k"}, false},
        {{"--device-key-file", "/k", "--create-device-key"}, true},
    };
    for (const auto &c : cases) {
        auto s = parse(c.args, error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->createDeviceKey, c.create) << c.args.back();
    }
}

}  // namespace
