// Tests of the settings store: values by key in memory and on disk, damaged
// databases moved aside, unusable folders, and writes surviving a killed
// process.
#include "engine/store/settings_store.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer and not a literal; if it
    // fails, path_ stays empty.
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // The read-only cases take the write right off the folder, and without it the entries
        // inside cannot be deleted, so the owner's rights come back first. The error codes keep
        // both calls from throwing out of the destructor.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    // A copy would name the same folder, and the first of the two to go would delete it under the
    // other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Files in the folder whose name starts with the given text.
std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    // rfind with start position 0 can match only at the very beginning, which makes it a prefix
    // test that does not search the rest of the name.
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    return found;
}

// Each test of the suite below runs once per value, so both kinds of store are held to the same
// behaviour.
enum class Backend { Memory, Disk };

class SettingsStoreBackends : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        // The log is shared by the whole process, and the type mismatch test expects its line
        // exactly once in the Memory run and again in the Disk run, so what was already logged
        // once is forgotten before each test.
        eng::Log::get().resetOnce();
        store_ = GetParam() == Backend::Memory ? SettingsStore::inMemory() : SettingsStore::open(dir_.path());
        // A disk store that fell back to memory would still pass most value tests, so the kind of
        // store is checked before anything else.
        ASSERT_EQ(store_->inMemoryOnly(), GetParam() == Backend::Memory);
    }
    // Declared before the store so that it is destroyed after it: the database is closed before
    // its folder is removed.
    TempDir dir_;
    std::unique_ptr<SettingsStore> store_;
};

}  // namespace

TEST_P(SettingsStoreBackends, RoundTripsIntegersAndStrings) {
    // Both ends of the int range show that nothing is narrowed on the way, and the empty string
    // has to work as a key like the others.
    const std::vector<std::pair<std::string, int>> ints = {{"zero", 0},
                                                           {"negative", -1},
                                                           {"min", std::numeric_limits<int>::min()},
                                                           {"max", std::numeric_limits<int>::max()},
                                                           {"", 42}};
    // Keys and values that would break SQL pasted together by hand.
    const std::vector<std::pair<std::string, std::string>> strings = {{"empty", ""},
                                                                      {"spanish", "¡Hola, ñandú! ¿Qué tal?"},
                                                                      {"it's", "O'Brien"},
                                                                      {"x'); DROP TABLE settings; --", "still here"},
                                                                      {"nul", std::string("a\0b", 3)},
                                                                      {"long", std::string(20000, 'z')}};
    // Everything is written before anything is read, so a key that overwrote another one would
    // show up in the reads.
    for (const auto& [k, v] : ints) store_->setInt(k, v);
    for (const auto& [k, v] : strings) store_->setString(k, v);

    // The fallbacks, 7 and "fallback", are not among the stored values, so a lost key cannot pass
    // for a kept one.
    for (const auto& [k, v] : ints) EXPECT_EQ(store_->getInt(k, 7), v) << "key '" << k << "'";
    for (const auto& [k, v] : strings) EXPECT_EQ(store_->getString(k, "fallback"), v) << "key '" << k << "'";

    store_->setInt("zero", 5);
    EXPECT_EQ(store_->getInt("zero"), 5);
    // A set of the other type replaces the value and its type.
    store_->setString("max", "now text");
    EXPECT_EQ(store_->getString("max"), "now text");
}

// A missing key is an ordinary case, as on a first start, so it must not put anything in the log.
TEST_P(SettingsStoreBackends, MissingKeysGiveTheFallbackQuietly) {
    eng::LogCapture log;
    EXPECT_EQ(store_->getInt("nothing", -3), -3);
    EXPECT_EQ(store_->getInt("nothing"), 0);
    EXPECT_EQ(store_->getString("nothing", "por defecto"), "por defecto");
    EXPECT_EQ(store_->getString("nothing"), "");
    EXPECT_FALSE(store_->hasKey("nothing"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_P(SettingsStoreBackends, HasAndDelete) {
    store_->setInt("level", 3);
    store_->setString("name", "Ana");
    EXPECT_TRUE(store_->hasKey("level"));
    EXPECT_TRUE(store_->hasKey("name"));

    store_->deleteKey("level");
    // Deleting a key that was never set has to be accepted and must leave the other keys alone.
    store_->deleteKey("never there");
    EXPECT_FALSE(store_->hasKey("level"));
    EXPECT_EQ(store_->getInt("level", 9), 9);
    EXPECT_TRUE(store_->hasKey("name"));

    // Two keys, "name" and "a", are present when everything is deleted; the write that follows
    // shows that the emptied store still takes values.
    store_->setInt("a", 1);
    store_->deleteAll();
    EXPECT_FALSE(store_->hasKey("name"));
    EXPECT_FALSE(store_->hasKey("a"));
    store_->setInt("a", 2);
    EXPECT_EQ(store_->getInt("a"), 2);
}

TEST_P(SettingsStoreBackends, TypeMismatchGivesTheFallbackAndLogsOnce) {
    store_->setString("name", "Ana");
    store_->setInt("stars", 4);
    // The capture starts after the writes, so it holds only what the mismatched reads log.
    eng::LogCapture log;

    // The second read passes another fallback, 12 after 11, to show that each call returns its own
    // fallback even when the message is no longer repeated.
    EXPECT_EQ(store_->getInt("name", 11), 11);
    EXPECT_EQ(store_->getInt("name", 12), 12);
    EXPECT_EQ(store_->getString("stars", "none"), "none");
    EXPECT_EQ(store_->getString("stars", "none"), "none");

    // Four mismatched reads leave two lines, one for each key.
    EXPECT_EQ(log.count("'name' holds a string, not an integer"), 1u);
    EXPECT_EQ(log.count("'stars' holds an integer, not a string"), 1u);
    // The value itself is untouched.
    EXPECT_EQ(store_->getString("name"), "Ana");
    EXPECT_EQ(store_->getInt("stars"), 4);
}

// The parameters belong to the suite and not to a place in the source, so the transaction test
// further down, which uses the same fixture, runs on both backends too.
INSTANTIATE_TEST_SUITE_P(Backends, SettingsStoreBackends, ::testing::Values(Backend::Memory, Backend::Disk),
                         [](const auto& p) { return p.param == Backend::Memory ? "Memory" : "Disk"; });

TEST(SettingsStoreDisk, CreatesMissingFoldersAndPersistsAcrossReopen) {
    TempDir dir;
    // Two levels are missing, so creating just the last folder would not be enough.
    const fs::path folder = dir.path() / "deep" / "er";
    {
        // This store closes at the end of the inner scope, so the checks after it can only see
        // what reached the disk.
        auto store = SettingsStore::open(folder);
        EXPECT_FALSE(store->inMemoryOnly());
        EXPECT_EQ(store->path(), folder / "settings.db");
        store->setInt("level", 4);
        store->setString("name", "Tomás");
        // A key deleted and a key that changed type test that the last state is what persists:
        // "gone" must not come back, and "retyped" must return as text.
        store->setInt("gone", 1);
        store->deleteKey("gone");
        store->setInt("retyped", 1);
        store->setString("retyped", "text");
    }
    EXPECT_TRUE(fs::exists(folder / "settings.db"));
    auto store = SettingsStore::open(folder);
    EXPECT_EQ(store->getInt("level"), 4);
    EXPECT_EQ(store->getString("name"), "Tomás");
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_EQ(store->getString("retyped"), "text");
    EXPECT_TRUE(store->checkIntegrity());

    // The deletion has to persist as well, so the store is closed and a new one is opened to look
    // for the key.
    store->deleteAll();
    store.reset();
    EXPECT_FALSE(SettingsStore::open(folder)->hasKey("level"));
}

// Another connection sees each write at once, while the first store is still
// open: nothing waits for a save or for the store to close.
TEST(SettingsStoreDisk, EachWriteReachesTheDatabaseAtOnce) {
    TempDir dir;
    auto writer = SettingsStore::open(dir.path());
    writer->setInt("coins", 12);
    // The second store is a temporary that closes at the end of the statement, while the writer
    // stays open throughout.
    EXPECT_EQ(SettingsStore::open(dir.path())->getInt("coins"), 12);
    writer->deleteKey("coins");
    EXPECT_FALSE(SettingsStore::open(dir.path())->hasKey("coins"));
}

// A copy of the main file alone holds a write only once the log has been
// folded back into it.
TEST(SettingsStoreDisk, SaveCheckpointsTheLogIntoTheMainFile) {
    TempDir dir;
    // This store stays open for the whole test: SQLite folds the log into the main file when the
    // last connection closes, which would hide whether save() did it.
    auto store = SettingsStore::open(dir.path());
    store->setInt("checkpointed", 1);
    // Copies only settings.db, without its log, into a folder of its own. Opening the copy there
    // cannot pick up the original's log or change the original.
    auto copyHasKey = [&](const char* name) {
        const fs::path copy = dir.path() / name;
        fs::create_directories(copy);
        fs::copy_file(store->path(), copy / "settings.db");
        return SettingsStore::open(copy)->hasKey("checkpointed");
    };
    // This check gives the next one its meaning: the write is still only in the log, so finding it
    // in the later copy must be the work of save().
    EXPECT_FALSE(copyHasKey("before"));
    store->save();
    EXPECT_TRUE(copyHasKey("after"));
}

namespace {

// One way of spoiling a folder's database. The test calls make on a fresh folder before the store
// under test is opened; name becomes part of the test's name.
struct Damage {
    const char* name;
    void (*make)(const fs::path& folder);
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of Damage;
// without it a failure would print the struct's raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

void garbageFile(const fs::path& folder) {
    writeFile(folder / "settings.db", "this is not a database, only words and more words");
    // A log beside the database makes the test also check that the two are moved together.
    writeFile(folder / "settings.db-wal", "nor is this a log");
}

void truncatedDatabase(const fs::path& folder) {
    {
        // The store closes before the cut, so the values are in the main file. 200 values of 500
        // characters make about 100,000 bytes over many pages, and half the file leaves out pages
        // the database still counts on. The letters go round the alphabet: key 27 holds 'b' again.
        auto store = SettingsStore::open(folder);
        for (int i = 0; i < 200; ++i) store->setString("key" + std::to_string(i), std::string(500, 'a' + i % 26));
    }
    const fs::path file = folder / "settings.db";
    fs::resize_file(file, fs::file_size(file) / 2);
}

// The folder has something inside, so it cannot be cleared away as an empty one could.
void folderInItsPlace(const fs::path& folder) { fs::create_directories(folder / "settings.db" / "inside"); }

}  // namespace

class SettingsStoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(SettingsStoreDamage, IsMovedAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    GetParam().make(dir.path());
    const fs::path file = dir.path() / "settings.db";
    // Noted before the open, because opening moves the old log away and may create a new one.
    const bool hadLog = fs::exists(dir.path() / "settings.db-wal");

    eng::LogCapture log;
    auto store = SettingsStore::open(dir.path());
    EXPECT_FALSE(store->inMemoryOnly());
    // The truncated database did hold key0, so finding it here would mean that damaged content was
    // read as good.
    EXPECT_FALSE(store->hasKey("key0"));

    const auto aside = filesStartingWith(dir.path(), "settings.db.corrupt-");
    ASSERT_FALSE(aside.empty());
    // The log's name is the database's new name plus "-wal", and a text sorts before any longer
    // text that begins with it. The smallest match is therefore the database itself, even when its
    // log was moved along.
    const fs::path moved = *std::min_element(aside.begin(), aside.end());
    EXPECT_EQ(log.count("moved it aside"), 1u);
    EXPECT_TRUE(log.contains(file.string()));
    EXPECT_TRUE(log.contains(moved.string()));
    if (hadLog) {
        EXPECT_TRUE(fs::exists(moved.string() + "-wal"));
    }

    // The fresh store is a working one that keeps what it is given.
    store->setInt("fresh", 1);
    store.reset();
    // Drops the message of the first opening, so that the last check speaks only of the second.
    log.clear();
    EXPECT_EQ(SettingsStore::open(dir.path())->getInt("fresh"), 1);
    EXPECT_FALSE(log.contains("moved it aside"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsStoreDamage,
                         ::testing::Values(Damage{"GarbageFile", garbageFile},
                                           Damage{"TruncatedDatabase", truncatedDatabase},
                                           Damage{"FolderInItsPlace", folderInItsPlace}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(SettingsStoreFallback, FolderThatCannotBeCreatedGivesAWorkingMemoryStore) {
    TempDir dir;
    // A plain file stands where a parent folder is needed. Creating a folder under it fails for
    // the superuser too, so this test needs no change of user.
    writeFile(dir.path() / "plain-file", "x");
    eng::LogCapture log;
    auto store = SettingsStore::open(dir.path() / "plain-file" / "game");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->inMemoryOnly());
    // A memory store has no file, which it reports as an empty path.
    EXPECT_EQ(store->path(), fs::path());
    EXPECT_TRUE(log.contains("settings will last only this session"));
    store->setInt("level", 2);
    EXPECT_EQ(store->getInt("level"), 2);
    // Callers save without asking which kind of store they have, so the call must also be accepted
    // here.
    store->save();
}

namespace {

// The user the read-only cases run as when the tests run as the superuser,
// whom permission bits do not bind.
constexpr uid_t kUnprivilegedId = 65534;

// Runs `body` where permissions bind: here for an ordinary user; for the
// superuser in a child that has given up its rights, after handing it the
// folders. A failed expectation in the child prints there and fails the test
// through its exit code.
void whereRightsBind(const std::vector<const TempDir*>& dirs, const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    // Ownership is handed over while this process still has the right to do so. A failed ASSERT
    // returns from this helper only, before anything is forked.
    for (const TempDir* d : dirs) ASSERT_EQ(chown(d->path().c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    // Text still in the buffer would be copied by fork and printed by both processes.
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is no longer the superuser, the process may not
        // change its group.
        if (setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0) _exit(3);
        body();
        std::fflush(stdout);
        // _exit ends the child here, so it never returns into the test to run the rest of the
        // suite a second time. It does not flush stdio, hence the flush just before it.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child that died from a signal has no exit code to read, so that case is told apart first.
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged child died: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged child's checks failed (see above)";
}

// Read and execute let the owner list and enter the folder, but without write no file can be
// created in it, including the ones SQLite puts beside a database.
const fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;
const fs::perms kReadOnlyFile = fs::perms::owner_read;

}  // namespace

TEST(SettingsStoreFallback, ReadOnlyEmptyFolderGivesAWorkingMemoryStore) {
    TempDir empty;
    whereRightsBind({&empty}, [&] {
        // Set inside the body, by the user who owns the folder by then and for whom the missing
        // write right counts.
        fs::permissions(empty.path(), kReadOnlyFolder);
        eng::LogCapture log;
        auto store = SettingsStore::open(empty.path());
        EXPECT_TRUE(store->inMemoryOnly());
        EXPECT_TRUE(log.contains("settings will last only this session"));
        // An unwritable folder must not be taken for a damaged database, which would be moved
        // aside.
        EXPECT_FALSE(log.contains("damaged"));
        store->setString("name", "Ana");
        EXPECT_EQ(store->getString("name"), "Ana");
        EXPECT_FALSE(fs::exists(empty.path() / "settings.db"));
    });
}

// A store the game may read but not write still shows the child's progress:
// it is read, changes last the session, one line says so, and the file is
// left exactly as it was.
TEST(SettingsStoreFallback, ReadOnlyDatabaseIsReadAndKeptAsItWas) {
    struct Case {
        const char* name;
        bool folderReadOnly;
        bool fileReadOnly;
    };
    const Case cases[] = {
        {"read-only file", false, true}, {"read-only folder", true, false}, {"both read-only", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "settings.db";
        // The folder is handed over while still empty; the database is created inside the body and
        // so belongs to the user whose rights are then taken away.
        whereRightsBind({&dir}, [&] {
            {
                // The inner scope closes this store while it can still write, so the values are on
                // disk before any right is removed.
                auto store = SettingsStore::open(dir.path());
                store->setInt("levelStar_5", 3);
                store->setString("name", "Ana");
            }
            if (c.fileReadOnly) fs::permissions(file, kReadOnlyFile);
            if (c.folderReadOnly) fs::permissions(dir.path(), kReadOnlyFolder);

            eng::LogCapture log;
            auto store = SettingsStore::open(dir.path());
            EXPECT_TRUE(store->readOnly());
            EXPECT_FALSE(store->inMemoryOnly());
            EXPECT_EQ(store->getInt("levelStar_5"), 3);
            EXPECT_EQ(store->getString("name"), "Ana");
            // A new key, a deletion, a transaction and a save each try to change the store. Reads
            // in this session must follow them, yet together they may log only one line.
            store->setInt("levelStar_6", 2);
            store->deleteKey("name");
            store->transaction([&] { store->setInt("coin", 40); });
            store->save();
            EXPECT_EQ(store->getInt("levelStar_6"), 2);
            EXPECT_FALSE(store->hasKey("name"));
            EXPECT_EQ(log.count("will not be kept"), 1u) << ::testing::PrintToString(log.lines());
            EXPECT_FALSE(log.contains("damaged"));
            EXPECT_FALSE(log.contains("could not save"));
            // Closed before the rights return, so that closing cannot write the session's changes
            // into the file after all.
            store.reset();

            fs::permissions(dir.path(), fs::perms::owner_all);
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_TRUE(filesStartingWith(dir.path(), "settings.db.corrupt-").empty());
            // With the rights back, a normal opening shows the stored state: "name" is still there
            // although the session deleted it, and the two keys the session added are not.
            auto again = SettingsStore::open(dir.path());
            EXPECT_FALSE(again->readOnly());
            EXPECT_EQ(again->getInt("levelStar_5"), 3);
            EXPECT_EQ(again->getString("name"), "Ana");
            EXPECT_FALSE(again->hasKey("levelStar_6"));
            EXPECT_FALSE(again->hasKey("coin"));
        });
    }
}

namespace {

constexpr int kChildWrites = 100000;  // far more than it gets to make
constexpr int kKillAfterWrites = 300;
constexpr int kChildSaveEvery = 64;  // so some kills land in a checkpoint

// Key and value both follow from the index, so the parent can work out what the child wrote: index
// 2 is key "n2" with value 7. The values start at 1 and grow, so the fallback -1 used in the check
// cannot match one.
std::string crashKey(int i) { return "n" + std::to_string(i); }
int crashValue(int i) { return i * 3 + 1; }

[[noreturn]] void writeUntilKilled(const fs::path& folder, int reportFd) {
    auto store = SettingsStore::open(folder);
    // A memory store would report writes that no file holds, so the child stops with its own exit
    // code.
    if (store->inMemoryOnly()) _exit(2);
    for (int i = 0; i < kChildWrites; ++i) {
        store->setInt(crashKey(i), crashValue(i));
        store->setString("s" + crashKey(i), std::to_string(i));
        if (i % kChildSaveEvery == 0) store->save();
        // The report goes out only after both writes have returned, so index i in the pipe
        // promises that its integer and its string are stored.
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
}

// Reads reports of completed writes until the pipe is empty and closed, or
// until enough have arrived when a stop is given.
int readReports(int fd, int last, std::optional<int> stopAt) {
    // Indexes start at 0, so a stop at 300 is reached with the 301st report; a last of -1 means
    // that none came. A closed pipe or a short read also ends the loop, so callers check how far
    // it got.
    int i = 0;
    while ((!stopAt || last < *stopAt) && read(fd, &i, sizeof i) == static_cast<ssize_t>(sizeof i)) last = i;
    return last;
}

}  // namespace

TEST(SettingsStoreCrash, EveryReportedWriteSurvivesAKill) {
    TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        writeUntilKilled(dir.path(), fds[1]);
    }
    // The parent's copy of the write end must go, or the read after the kill would never see the
    // end of the pipe.
    close(fds[1]);
    int last = readReports(fds[0], -1, kKillAfterWrites);
    kill(child, SIGKILL);
    // The child went on writing until the kill took effect, and reports left in the pipe count as
    // promises too. The child's death closes its end, which stops this read.
    last = readReports(fds[0], last, std::nullopt);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Had the child finished or failed by itself, the rest would test an orderly end and not a
    // kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
    ASSERT_GE(last, kKillAfterWrites);

    eng::LogCapture log;
    auto store = SettingsStore::open(dir.path());
    EXPECT_FALSE(store->inMemoryOnly());
    EXPECT_TRUE(store->checkIntegrity());
    EXPECT_FALSE(log.contains("moved it aside"));
    int lost = 0;
    // Index `last` was reported, so it is included, which makes last + 1 pairs to check.
    for (int i = 0; i <= last; ++i) {
        if (store->getInt(crashKey(i), -1) != crashValue(i) || store->getString("s" + crashKey(i)) != std::to_string(i))
            ++lost;
    }
    EXPECT_EQ(lost, 0) << "of " << last + 1 << " reported writes";
    // At most the write in flight when the kill came lands beyond the last report.
    int beyond = 0;
    while (store->hasKey(crashKey(last + 1 + beyond))) ++beyond;
    EXPECT_LE(beyond, 1);
}

namespace {

constexpr int kTransactionKeys = 50;

// Commits one transaction whole, then dies in the middle of a second one
// (blocked, after reporting each of its writes) when the parent kills it.
[[noreturn]] void dieInsideATransaction(const fs::path& folder, int reportFd, int neverFd) {
    auto store = SettingsStore::open(folder);
    if (store->inMemoryOnly()) _exit(2);
    store->transaction([&] {
        for (int i = 0; i < kTransactionKeys; ++i) store->setInt("a" + std::to_string(i), i);
    });
    store->transaction([&] {
        for (int i = 0; i < kTransactionKeys; ++i) {
            store->setInt("b" + std::to_string(i), i);
            // The second transaction removes the first one's keys as it adds its own, so undoing
            // it has to bring back deletions as well as drop new values.
            store->deleteKey("a" + std::to_string(i));
            if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
        char c = 0;
        // Nothing is ever written to this pipe, so the read blocks and keeps the transaction open
        // until the kill. It returns 0 only if every write end is closed.
        while (read(neverFd, &c, 1) != 0) {
        }
    });
    _exit(4);
}

}  // namespace

TEST(SettingsStoreCrash, AKilledTransactionLeavesNoneOfItsWrites) {
    TempDir dir;
    int reports[2];
    int never[2];
    ASSERT_EQ(pipe(reports), 0);
    ASSERT_EQ(pipe(never), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(reports[0]);
        // The child gives up its own copy of the write end; otherwise it would hold the pipe open
        // itself and wait for ever if the parent died.
        close(never[1]);
        dieInsideATransaction(dir.path(), reports[1], never[0]);
    }
    close(reports[1]);
    close(never[0]);
    // Stops at index 49, the last of the fifty, so the kill comes when every write of the second
    // transaction is made but not committed.
    const int last = readReports(reports[0], -1, kTransactionKeys - 1);
    kill(child, SIGKILL);
    close(reports[0]);
    // Closed only after the kill: an earlier close would end the child's read and let the
    // transaction commit.
    close(never[1]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own: " << status;
    ASSERT_EQ(last, kTransactionKeys - 1);

    auto store = SettingsStore::open(dir.path());
    EXPECT_TRUE(store->checkIntegrity());
    int firstKept = 0;
    int secondLanded = 0;
    for (int i = 0; i < kTransactionKeys; ++i) {
        // The fallback -1 equals no index, so a missing key is not counted as kept.
        firstKept += store->getInt("a" + std::to_string(i), -1) == i ? 1 : 0;
        secondLanded += store->hasKey("b" + std::to_string(i)) ? 1 : 0;
    }
    EXPECT_EQ(firstKept, kTransactionKeys);
    EXPECT_EQ(secondLanded, 0);
}

TEST_P(SettingsStoreBackends, ATransactionIsSeenAtOnceAndUndoneWhenItThrows) {
    store_->setInt("kept", 1);
    store_->transaction([&] {
        store_->setInt("levelScore_5", 1337);
        // Reads inside see the writes, and a transaction inside joins this one.
        EXPECT_EQ(store_->getInt("levelScore_5"), 1337);
        store_->transaction([&] { store_->setInt("levelStar_5", 3); });
    });
    EXPECT_EQ(store_->getInt("levelStar_5"), 3);
    // Zero means that no change is held back in memory for a later write.
    EXPECT_EQ(store_->waitingChanges(), 0u);

    // The body overwrites, deletes, clears and adds before it throws, so "kept" goes from 1 to 2
    // to gone and must come back as 1. The exception has to reach the caller and not be swallowed
    // by the rollback.
    EXPECT_THROW(store_->transaction([&] {
        store_->setInt("kept", 2);
        store_->deleteKey("levelStar_5");
        store_->deleteAll();
        store_->setInt("new", 1);
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(store_->getInt("kept"), 1);
    EXPECT_EQ(store_->getInt("levelStar_5"), 3);
    EXPECT_FALSE(store_->hasKey("new"));
    EXPECT_EQ(store_->waitingChanges(), 0u);
    if (GetParam() == Backend::Disk) {
        // A second connection checks that the file agrees with what the first store answers from
        // its own side.
        auto other = SettingsStore::open(dir_.path());
        EXPECT_EQ(other->getInt("levelScore_5"), 1337);
        EXPECT_EQ(other->getInt("kept"), 1);
        EXPECT_FALSE(other->hasKey("new"));
    }
}

namespace {

// Another program's connection, holding the database's write lock.
class ForeignLock {
public:
    explicit ForeignLock(const fs::path& file) {
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the
        // first write. If either call fails, held() stays false, which the tests check before
        // relying on the lock.
        if (sqlite3_open(file.c_str(), &db_) == SQLITE_OK)
            held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ForeignLock() {
        release();
        // SQLite usually hands out a connection even when opening fails, and closing a null one
        // does nothing, so this needs no condition.
        sqlite3_close(db_);
    }
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;
    bool held() const { return held_; }
    void release() {
        // The transaction is empty, so committing it changes no data and only gives the lock back.
        // Clearing held_ makes a second call, such as the destructor's, do nothing.
        if (held_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        held_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

// Far below the seconds each write stalled for when it waited out the lock.
constexpr double kLockedWritesMaxSeconds = 1.0;
// With the deletion and the save that follow, twelve calls share the one second, about 80
// milliseconds each on average.
constexpr int kLockedWrites = 10;

}  // namespace

TEST(SettingsStoreDisk, ALockedDatabaseDoesNotStallWritesAndGetsThemLater) {
    TempDir dir;
    auto store = SettingsStore::open(dir.path());
    store->setInt("before", 1);
    ForeignLock lock(store->path());
    ASSERT_TRUE(lock.held());

    eng::LogCapture log;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kLockedWrites; ++i) store->setInt("locked" + std::to_string(i), i);
    store->deleteKey("before");
    store->save();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent.count(), kLockedWritesMaxSeconds);
    // Reads must already show changes that are still waiting for the lock.
    EXPECT_EQ(store->getInt("locked3"), 3);
    // Ten sets and one deletion make 11; the save adds no change of its own.
    EXPECT_EQ(store->waitingChanges(), std::size_t(kLockedWrites + 1));
    EXPECT_EQ(log.count("locked by another program"), 1u);
    // Another copy of the game starting meanwhile reads what is committed.
    {
        auto starting = SettingsStore::open(dir.path());
        EXPECT_FALSE(starting->inMemoryOnly());
        EXPECT_FALSE(starting->readOnly());
        // The deletion of "before" is one of the waiting changes, so other connections still see
        // its committed value.
        EXPECT_EQ(starting->getInt("before"), 1);
        EXPECT_FALSE(starting->hasKey("locked3"));
    }
    EXPECT_FALSE(log.contains("damaged"));

    // Once the lock goes, the next write takes everything that waited.
    lock.release();
    store->setInt("after", 1);
    // One write has emptied the whole queue, and the fresh connection below checks that the values
    // are really in the file.
    EXPECT_EQ(store->waitingChanges(), 0u);
    auto other = SettingsStore::open(dir.path());
    for (int i = 0; i < kLockedWrites; ++i) EXPECT_EQ(other->getInt("locked" + std::to_string(i), -1), i);
    EXPECT_FALSE(other->hasKey("before"));
    EXPECT_EQ(other->getInt("after"), 1);
}

// Changes still held back when the store closes get one longer wait.
TEST(SettingsStoreDisk, ClosingWritesWhatALockHeldBack) {
    TempDir dir;
    auto store = SettingsStore::open(dir.path());
    {
        ForeignLock lock(store->path());
        ASSERT_TRUE(lock.held());
        store->setInt("late", 7);
        // Shows that the write really was held back; without this the test could pass with a value
        // written at once.
        EXPECT_EQ(store->waitingChanges(), 1u);
    }
    // The inner scope has released the lock by now, so closing finds the database free.
    store.reset();
    EXPECT_EQ(SettingsStore::open(dir.path())->getInt("late"), 7);
}

namespace {

// For the two variables, none means unset, which is a different case from an empty string, meaning
// set to nothing.
struct FolderCase {
    const char* name;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::optional<fs::path> expected;  // none: the current folder
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string, because the pointer from getenv may stop being valid once the
        // variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that did not exist before is removed again and not left behind empty.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the test passes literals.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

class SettingsStoreDefaultFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SettingsStoreDefaultFolder, FollowsTheEnvironment) {
    const FolderCase& c = GetParam();
    // Both variables are set for each case, so the outcome does not depend on the user's own
    // environment, and both are restored when the test ends.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(SettingsStore::defaultFolder(), c.expected ? *c.expected : fs::current_path());
}

// An absolute XDG_DATA_HOME wins and gets the game's folder added, so /data/xdg becomes
// /data/xdg/aventura-andes. Empty, relative or unset, it gives way to .local/share under HOME, and
// with neither variable the current folder is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreDefaultFolder,
    ::testing::Values(
        FolderCase{"XdgFirst", "/data/xdg", "/home/ana", fs::path("/data/xdg/aventura-andes")},
        FolderCase{"EmptyXdgFallsToHome", "", "/home/ana", fs::path("/home/ana/.local/share/aventura-andes")},
        FolderCase{"RelativeXdgIsIgnored", "rel/xdg", "/home/ana", fs::path("/home/ana/.local/share/aventura-andes")},
        FolderCase{"NoXdgUsesHome", std::nullopt, "/home/ana", fs::path("/home/ana/.local/share/aventura-andes")},
        FolderCase{"NeitherUsesTheCurrentFolder", std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });
