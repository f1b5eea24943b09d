// The secure store through the mailbox: write then read back, re-encryption in
// place, tampering and foreign keys refused, and where files may be written.
#include "SimTest.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

using rawmbx::exchange;
using securefixture::SecureSim;
using securefixture::SimOptions;

namespace {

constexpr std::uint8_t kRead = 3;
constexpr std::uint8_t kWrite = 4;
constexpr std::uint8_t kReEncrypt = 15;
// 32 characters, exactly the width of the field; the terminating zero isn't part of it.
constexpr char kMagic[] = "KORAL_SECURE_STORE_FILE_MAGIC_ID";
// 64 hex digits make a key of 32 bytes.
const std::string kKeyA(64, 'a');
const std::string kKeyB(64, 'b');

std::vector<std::uint8_t> bytes(const std::string &s)
{
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// A file that can't be opened gives an empty vector, the same as an empty file.
std::vector<std::uint8_t> slurp(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void spit(const std::string &path, const std::vector<std::uint8_t> &data)
{
    // Replaces any earlier contents. The temporary stream is closed at the end of the statement,
    // so the simulator sees the complete file from the next line on.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(data.data()), data.size());
}

// One secure-file command with its parameter block in the window.
rawmbx::Reply sfileCommand(SecureSim &sim, std::uint8_t cmd, const std::string &path,
                           const std::vector<std::uint8_t> &data, const std::string &drmId = "")
{
    // The length sent covers the 272 bytes of parameters as well as the data: 3 bytes of data make
    // a request of 275.
    auto block = rawmbx::sfileBlock(drmId, path, data);
    EXPECT_TRUE(rawmbx::put(sim.windowPhys(), block));
    return exchange(rawmbx::classOf("secstore"), cmd, sim.windowPhys(), static_cast<std::uint32_t>(block.size()));
}

bool hasMagic(const std::vector<std::uint8_t> &file)
{
    // The size is tested first, which keeps the comparison of bytes 32 to 63 within the file.
    return file.size() >= 64 && std::equal(file.begin() + 32, file.begin() + 64, kMagic);
}

class SecureStore : public SimTest {
protected:
    // The key is fixed rather than left to the simulator's default, so that a second simulator can
    // be given a different one on purpose.
    explicit SecureStore(SimOptions o = keyed(kKeyA)) : SimTest(std::move(o)) {}

    static SimOptions keyed(const std::string &key)
    {
        SimOptions o;
        o.deviceKeyHex = key;
        return o;
    }

    rawmbx::Reply command(std::uint8_t cmd, const std::string &path, const std::vector<std::uint8_t> &data,
                          const std::string &drmId = "")
    {
        return sfileCommand(sim, cmd, path, data, drmId);
    }

    // Reads a secure file back: its contents go in, the plaintext comes out.
    std::optional<std::vector<std::uint8_t>> readBack(const std::string &path)
    {
        // The ID differs from those used for writing, so reading back also shows that a file isn't
        // tied to the ID it was written with. A refusal gives nullopt, which stays distinct from
        // the empty vector of a valid empty file.
        auto r = command(kRead, path, slurp(path), "Drm:12345678");
        if (r.rc != 0 || r.status != 1)
            return std::nullopt;
        return rawmbx::get(r.addr, r.len);
    }

    std::string file(const char *name) { return sim.dir() + "/" + name; }
};

TEST_F(SecureStore, WriteThenReadBackThePlaintext)
{
    const auto plain = bytes("the quick brown fox jumps over the lazy dog");
    auto r = command(kWrite, file("a.sec"), plain, "Drm:ABCDEFGH");
    ASSERT_EQ(r.rc, 0);
    ASSERT_EQ(r.status, 1);

    auto stored = slurp(file("a.sec"));
    EXPECT_TRUE(hasMagic(stored));
    EXPECT_EQ(std::search(stored.begin(), stored.end(), plain.begin(), plain.end()), stored.end())
        << "plaintext visible in the file";
    EXPECT_EQ(readBack(file("a.sec")), plain);
}

TEST_F(SecureStore, EveryFileGetsAFreshNonce)
{
    // Data and key are the same for both files, so sealed files that matched would mean a repeated
    // nonce.
    const auto plain = bytes("same data");
    ASSERT_EQ(command(kWrite, file("a.sec"), plain).status, 1);
    ASSERT_EQ(command(kWrite, file("b.sec"), plain).status, 1);
    EXPECT_NE(slurp(file("a.sec")), slurp(file("b.sec")));
}

TEST_F(SecureStore, TamperedFilesAreRefused)
{
    ASSERT_EQ(command(kWrite, file("t.sec"), bytes("secret payload")).status, 1);
    const auto good = slurp(file("t.sec"));
    struct Case {
        const char *what;
        // An offset inside the named part. The header takes 64 bytes, the tag follows at 64, and
        // 80 is the first byte of the sealed data.
        std::size_t at;
    } cases[] = {{"format", 0}, {"length", 4}, {"nonce", 8}, {"reserved", 20},
                 {"magic", 40}, {"tag", 64},   {"ciphertext", 80}};
    for (const Case &c : cases) {
        // Starts from the good file each time, so exactly one bit is wrong in each case and a
        // refusal can be put down to that part.
        auto bad = good;
        bad[c.at] ^= 0x01;
        spit(file("t.sec"), bad);
        EXPECT_EQ(readBack(file("t.sec")), std::nullopt) << c.what;
    }
    auto cut = good;
    cut.pop_back();
    spit(file("t.sec"), cut);
    EXPECT_EQ(readBack(file("t.sec")), std::nullopt) << "truncated";
}

TEST_F(SecureStore, ReEncryptionSealsAPlainFileInPlace)
{
    const auto plain = bytes("provisioned in the clear");
    spit(file("p.bin"), plain);
    // Set explicitly, as the mode of a newly created file depends on the umask.
    chmod(file("p.bin").c_str(), 0640);
    // The contents travel in the block while the path names the file to replace.
    auto r = command(kReEncrypt, file("p.bin"), plain, "ABCDEFGHIJ");
    ASSERT_EQ(r.status, 1);
    auto sealed = slurp(file("p.bin"));
    EXPECT_TRUE(hasMagic(sealed));
    struct stat st {};
    ASSERT_EQ(stat(file("p.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "mode kept";
    EXPECT_EQ(readBack(file("p.bin")), plain);
}

TEST_F(SecureStore, ReEncryptionOfASecureFileSealsItAnew)
{
    const auto plain = bytes("rotate me");
    ASSERT_EQ(command(kWrite, file("r.sec"), plain).status, 1);
    // The sealed contents go in as the data. They have to be opened before they are sealed again:
    // a second layer on top would make the read below return the old sealed file instead of the
    // plaintext.
    const auto before = slurp(file("r.sec"));
    ASSERT_EQ(command(kReEncrypt, file("r.sec"), before).status, 1);
    const auto after = slurp(file("r.sec"));
    EXPECT_TRUE(hasMagic(after));
    EXPECT_NE(after, before);
    EXPECT_EQ(readBack(file("r.sec")), plain);

    auto bad = after;
    // Damages the last byte of the sealed data. The refusal must come before the file is touched.
    bad.back() ^= 0x80;
    spit(file("r.sec"), bad);
    EXPECT_EQ(command(kReEncrypt, file("r.sec"), bad).status, 0);
    EXPECT_EQ(slurp(file("r.sec")), bad) << "a refused file stays as it was";
}

TEST_F(SecureStore, EmptyDataMakesAValidEmptyFile)
{
    spit(file("e.bin"), {});
    ASSERT_EQ(command(kReEncrypt, file("e.bin"), {}).status, 1);
    auto sealed = slurp(file("e.bin"));
    // Header and tag alone: 64 + 16 bytes, with nothing after them.
    EXPECT_EQ(sealed.size(), 80u);
    EXPECT_TRUE(hasMagic(sealed));
    EXPECT_EQ(readBack(file("e.bin")), std::vector<std::uint8_t>());
}

TEST_F(SecureStore, APathOfTheFullFieldWidthIsUsedWhole)
{
    std::string path = sim.dir() + "/";
    // Fills the path up to 256 characters with one long file name. In a directory path of 20
    // characters, 21 are taken with the slash and 235 are added. The field then has no terminating
    // zero, so a reader has to stop at its width and not run on into the length behind it.
    path += std::string(256 - path.size(), 'f');
    ASSERT_EQ(path.size(), 256u);
    ASSERT_EQ(command(kWrite, path, bytes("x")).status, 1);
    EXPECT_TRUE(hasMagic(slurp(path)));
}

TEST_F(SecureStore, BlocksShorterThanTheyClaimAreRefused)
{
    auto block = rawmbx::sfileBlock("", file("s.sec"), bytes("abc"));
    // The length is stored low byte first, so 3 becomes 255 while only 3 bytes follow the
    // parameters.
    block[268] = 0xFF;  // claims far more data than travels
    ASSERT_TRUE(rawmbx::put(sim.windowPhys(), block));
    auto r = exchange(cls("secstore"), kWrite, sim.windowPhys(), static_cast<std::uint32_t>(block.size()));
    EXPECT_EQ(r.status, 0);
    // The refusal comes before a file is created.
    EXPECT_EQ(access(file("s.sec").c_str(), F_OK), -1);
    // One byte less than the parameters alone need.
    auto tiny = exchange(cls("secstore"), kWrite, sim.windowPhys(), 271);
    EXPECT_EQ(tiny.status, 0);
}

TEST_F(SecureStore, RelativePathsAreTheClientsOwn)
{
    pid_t child = fork();
    // The child changes directory so that its own differs from the parent's. Test failures
    // recorded in a child don't reach the parent, so the outcome travels in the exit code: 2 for
    // the directory, 1 for a refused write. The parent then finds the file by its absolute path.
    if (child == 0) {
        if (chdir(sim.dir().c_str()) != 0)
            _exit(2);
        _exit(command(kWrite, "rel.sec", bytes("relative")).status == 1 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readBack(file("rel.sec")), bytes("relative"));
}

TEST_F(SecureStore, OnlyTheDeviceKeyOpensTheFile)
{
    ASSERT_EQ(command(kWrite, file("k.sec"), bytes("bound to key A")).status, 1);
    const auto sealed = slurp(file("k.sec"));
    {
        SecureSim other(keyed(kKeyB));
        spit(other.dir() + "/k.sec", sealed);
        auto block = rawmbx::sfileBlock("", other.dir() + "/k.sec", sealed);
        ASSERT_TRUE(rawmbx::put(other.windowPhys(), block));
        auto r = exchange(rawmbx::classOf("secstore"), kRead, other.windowPhys(), static_cast<std::uint32_t>(block.size()));
        EXPECT_EQ(r.status, 0) << "another device's key opened the file";
    }
    EXPECT_EQ(readBack(file("k.sec")), bytes("bound to key A"));
}

TEST(SecureStoreRoot, PathsOutsideTheRootAreRefused)
{
    char templ[] = "/tmp/securestore-root-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const std::string root = templ;
    ASSERT_EQ(mkdir((root + "/sub").c_str(), 0700), 0);
    SimOptions o;
    o.storeRoot = root;
    SecureSim sim(o);
    // One link stays within the root, the other leads to the simulator's own directory outside it.
    // The second needs the simulator to exist already.
    ASSERT_EQ(symlink((root + "/sub").c_str(), (root + "/alias").c_str()), 0);
    ASSERT_EQ(symlink(sim.dir().c_str(), (root + "/away").c_str()), 0);
    // What counts is where a path ends up, not how it is spelled: ".." and links are fine while
    // the target stays below the root. A missing folder isn't created, and the root itself is no
    // file to write.
    struct Case {
        std::string path;
        bool served;
    } cases[] = {
        {root + "/in.sec", true},
        {root + "/sub/../in.sec", true},
        {root + "/alias/linked.sec", true},
        {root + "/away/outside.sec", false},
        {root + "/../escaped.sec", false},
        {sim.dir() + "/outside.sec", false},
        {root + "/missing/x.sec", false},
        {root + "/", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sfileCommand(sim, kWrite, c.path, bytes("r")).status, c.served ? 1 : 0) << c.path;
    EXPECT_EQ(access((root + "/../escaped.sec").c_str(), F_OK), -1);
    EXPECT_EQ(access((sim.dir() + "/outside.sec").c_str(), F_OK), -1);
    // The file written through the alias is found in the folder the link points to.
    EXPECT_EQ(access((root + "/sub/linked.sec").c_str(), F_OK), 0);
    // Removes just what the test expects to exist; for the two links that means the links, not
    // their targets. The final rmdir works only on an empty directory, so an unexpected leftover
    // makes it fail.
    for (const char *made : {"/in.sec", "/sub/linked.sec", "/alias", "/away"})
        unlink((root + made).c_str());
    rmdir((root + "/sub").c_str());
    EXPECT_EQ(rmdir(root.c_str()), 0) << "nothing else was written there";
}

// A folder below the root swapped for a link to a folder outside it, over and over, while
// files are written into it: nothing may land outside, sealed or temporary.
TEST(SecureStoreRoot, FolderSwappedForALinkOutsideDuringWrites)
{
    namespace fs = std::filesystem;
    char templ[] = "/tmp/securestore-race-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const fs::path base = templ;
    const fs::path root = base / "root";
    const fs::path outside = base / "outside";
    const fs::path box = root / "box";
    fs::create_directories(box);
    fs::create_directories(outside);
    SimOptions o;
    o.storeRoot = root;
    SecureSim sim(o);
    std::atomic<bool> done {false};
    std::thread swapper([&] {
        const fs::path real = root / "box.real";
        // One round moves the real folder aside, puts the link in its place, removes the link and
        // moves the folder back. The error codes keep a failed step from throwing, which would end
        // the whole process from this thread.
        while (!done) {
            std::error_code ec;
            fs::rename(box, real, ec);
            fs::create_directory_symlink(outside, box, ec);
            fs::remove(box, ec);
            fs::rename(real, box, ec);
        }
    });
    // The status is ignored, because a write may be served or refused depending on which step it
    // meets. Only what turns up in the outer folder matters.
    for (int i = 0; i < 1000; i++)
        sfileCommand(sim, kWrite, (box / "f.sec").string(), bytes("raced"));
    // The thread has to be stopped and joined before the folders are examined and deleted. The
    // message below is built only on failure, when the outer folder has an entry to name.
    done = true;
    swapper.join();
    EXPECT_TRUE(fs::is_empty(outside)) << (*fs::directory_iterator(outside)).path();
    fs::remove_all(base);
}

// A simulator that died mid-write left its temporary file; the next write of that file clears
// it, and leaves the temporary file of a live writer alone.
TEST(SecureStoreRoot, StaleTemporaryFilesAreRemoved)
{
    namespace fs = std::filesystem;
    char templ[] = "/tmp/securestore-stale-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    const fs::path root = templ;
    // Yields a process number that was real but has no process any more: the child exits at once
    // and is reaped before the number is used.
    pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    // A temporary file is named after its target and its writer's process: for process 4242 it is
    // "f.sec.sstmp.4242". The test's own number serves as the live writer, as it runs throughout.
    const fs::path stale = root / ("f.sec.sstmp." + std::to_string(dead));
    const fs::path live = root / ("f.sec.sstmp." + std::to_string(getpid()));
    spit(stale, bytes("left over"));
    spit(live, bytes("in progress"));
    SimOptions o;
    o.storeRoot = root;
    SecureSim sim(o);
    EXPECT_EQ(sfileCommand(sim, kWrite, (root / "f.sec").string(), bytes("new")).status, 1);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(root / "f.sec"));
    fs::remove_all(root);
}

}  // namespace
