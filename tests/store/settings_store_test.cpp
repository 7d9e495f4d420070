// Tests of the settings store: values by key in memory and on disk, damaged
// databases moved aside, unusable folders, and writes surviving a killed
// process.
#include "engine/store/settings_store.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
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
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
    return found;
}

enum class Backend { Memory, Disk };

class SettingsStoreBackends : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        eng::Log::get().resetOnce();
        store_ = GetParam() == Backend::Memory ? SettingsStore::inMemory() : SettingsStore::open(dir_.path());
        ASSERT_EQ(store_->inMemoryOnly(), GetParam() == Backend::Memory);
    }
    TempDir dir_;
    std::unique_ptr<SettingsStore> store_;
};

}  // namespace

TEST_P(SettingsStoreBackends, RoundTripsIntegersAndStrings) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"negative", -1}, {"min", std::numeric_limits<int>::min()},
        {"max", std::numeric_limits<int>::max()}, {"", 42}};
    // Keys and values that would break SQL pasted together by hand.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"spanish", "¡Hola, ñandú! ¿Qué tal?"},
        {"it's", "O'Brien"},
        {"x'); DROP TABLE settings; --", "still here"},
        {"nul", std::string("a\0b", 3)},
        {"long", std::string(20000, 'z')}};
    for (const auto& [k, v] : ints) store_->setInt(k, v);
    for (const auto& [k, v] : strings) store_->setString(k, v);

    for (const auto& [k, v] : ints) EXPECT_EQ(store_->getInt(k, 7), v) << "key '" << k << "'";
    for (const auto& [k, v] : strings) EXPECT_EQ(store_->getString(k, "fallback"), v) << "key '" << k << "'";

    store_->setInt("zero", 5);
    EXPECT_EQ(store_->getInt("zero"), 5);
    // A set of the other type replaces the value and its type.
    store_->setString("max", "now text");
    EXPECT_EQ(store_->getString("max"), "now text");
}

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
    store_->deleteKey("never there");
    EXPECT_FALSE(store_->hasKey("level"));
    EXPECT_EQ(store_->getInt("level", 9), 9);
    EXPECT_TRUE(store_->hasKey("name"));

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
    eng::LogCapture log;

    EXPECT_EQ(store_->getInt("name", 11), 11);
    EXPECT_EQ(store_->getInt("name", 12), 12);
    EXPECT_EQ(store_->getString("stars", "none"), "none");
    EXPECT_EQ(store_->getString("stars", "none"), "none");

    EXPECT_EQ(log.count("'name' holds a string, not an integer"), 1u);
    EXPECT_EQ(log.count("'stars' holds an integer, not a string"), 1u);
    // The value itself is untouched.
    EXPECT_EQ(store_->getString("name"), "Ana");
    EXPECT_EQ(store_->getInt("stars"), 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, SettingsStoreBackends, ::testing::Values(Backend::Memory, Backend::Disk),
                         [](const auto& p) { return p.param == Backend::Memory ? "Memory" : "Disk"; });

TEST(SettingsStoreDisk, CreatesMissingFoldersAndPersistsAcrossReopen) {
    TempDir dir;
    const fs::path folder = dir.path() / "deep" / "er";
    {
        auto store = SettingsStore::open(folder);
        EXPECT_FALSE(store->inMemoryOnly());
        EXPECT_EQ(store->path(), folder / "settings.db");
        store->setInt("level", 4);
        store->setString("name", "Tomás");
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
    EXPECT_EQ(SettingsStore::open(dir.path())->getInt("coins"), 12);
    writer->deleteKey("coins");
    EXPECT_FALSE(SettingsStore::open(dir.path())->hasKey("coins"));
}

// A copy of the main file alone holds a write only once the log has been
// folded back into it.
TEST(SettingsStoreDisk, SaveCheckpointsTheLogIntoTheMainFile) {
    TempDir dir;
    auto store = SettingsStore::open(dir.path());
    store->setInt("checkpointed", 1);
    auto copyHasKey = [&](const char* name) {
        const fs::path copy = dir.path() / name;
        fs::create_directories(copy);
        fs::copy_file(store->path(), copy / "settings.db");
        return SettingsStore::open(copy)->hasKey("checkpointed");
    };
    EXPECT_FALSE(copyHasKey("before"));
    store->save();
    EXPECT_TRUE(copyHasKey("after"));
}

namespace {

struct Damage {
    const char* name;
    void (*make)(const fs::path& folder);
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

void garbageFile(const fs::path& folder) {
    writeFile(folder / "settings.db", "this is not a database, only words and more words");
    writeFile(folder / "settings.db-wal", "nor is this a log");
}

void truncatedDatabase(const fs::path& folder) {
    {
        auto store = SettingsStore::open(folder);
        for (int i = 0; i < 200; ++i) store->setString("key" + std::to_string(i), std::string(500, 'a' + i % 26));
    }
    const fs::path file = folder / "settings.db";
    fs::resize_file(file, fs::file_size(file) / 2);
}

void folderInItsPlace(const fs::path& folder) { fs::create_directories(folder / "settings.db" / "inside"); }

}  // namespace

class SettingsStoreDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(SettingsStoreDamage, IsMovedAsideAndTheStoreStartsEmpty) {
    TempDir dir;
    GetParam().make(dir.path());
    const fs::path file = dir.path() / "settings.db";
    const bool hadLog = fs::exists(dir.path() / "settings.db-wal");

    eng::LogCapture log;
    auto store = SettingsStore::open(dir.path());
    EXPECT_FALSE(store->inMemoryOnly());
    EXPECT_FALSE(store->hasKey("key0"));

    const auto aside = filesStartingWith(dir.path(), "settings.db.corrupt-");
    ASSERT_FALSE(aside.empty());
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
    writeFile(dir.path() / "plain-file", "x");
    eng::LogCapture log;
    auto store = SettingsStore::open(dir.path() / "plain-file" / "game");
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->inMemoryOnly());
    EXPECT_EQ(store->path(), fs::path());
    EXPECT_TRUE(log.contains("settings will last only this session"));
    store->setInt("level", 2);
    EXPECT_EQ(store->getInt("level"), 2);
    store->save();
}

TEST(SettingsStoreFallback, ReadOnlyFolderGivesAWorkingMemoryStoreAndKeepsTheFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TempDir empty;
    TempDir kept;
    SettingsStore::open(kept.path())->setInt("level", 5);
    for (const TempDir* dir : {&empty, &kept})
        fs::permissions(dir->path(), fs::perms::owner_read | fs::perms::owner_exec);

    for (const TempDir* dir : {&empty, &kept}) {
        eng::LogCapture log;
        auto store = SettingsStore::open(dir->path());
        EXPECT_TRUE(store->inMemoryOnly());
        EXPECT_TRUE(log.contains("settings will last only this session"));
        EXPECT_FALSE(log.contains("damaged"));
        store->setString("name", "Ana");
        EXPECT_EQ(store->getString("name"), "Ana");
    }
    // Nothing was moved or lost: once writable again, the old value is back.
    fs::permissions(kept.path(), fs::perms::owner_all);
    EXPECT_TRUE(filesStartingWith(kept.path(), "settings.db.corrupt-").empty());
    EXPECT_EQ(SettingsStore::open(kept.path())->getInt("level"), 5);
}

namespace {

constexpr int kChildWrites = 100000;  // far more than it gets to make
constexpr int kKillAfterWrites = 300;
constexpr int kChildSaveEvery = 64;  // so some kills land in a checkpoint

std::string crashKey(int i) { return "n" + std::to_string(i); }
int crashValue(int i) { return i * 3 + 1; }

[[noreturn]] void writeUntilKilled(const fs::path& folder, int reportFd) {
    auto store = SettingsStore::open(folder);
    if (store->inMemoryOnly()) _exit(2);
    for (int i = 0; i < kChildWrites; ++i) {
        store->setInt(crashKey(i), crashValue(i));
        store->setString("s" + crashKey(i), std::to_string(i));
        if (i % kChildSaveEvery == 0) store->save();
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(0);
}

// Reads reports of completed writes until the pipe is empty and closed, or
// until enough have arrived when a stop is given.
int readReports(int fd, int last, std::optional<int> stopAt) {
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
    close(fds[1]);
    int last = readReports(fds[0], -1, kKillAfterWrites);
    kill(child, SIGKILL);
    last = readReports(fds[0], last, std::nullopt);
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
    ASSERT_GE(last, kKillAfterWrites);

    eng::LogCapture log;
    auto store = SettingsStore::open(dir.path());
    EXPECT_FALSE(store->inMemoryOnly());
    EXPECT_TRUE(store->checkIntegrity());
    EXPECT_FALSE(log.contains("moved it aside"));
    int lost = 0;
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
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

class SettingsStoreDefaultFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SettingsStoreDefaultFolder, FollowsTheEnvironment) {
    const FolderCase& c = GetParam();
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(SettingsStore::defaultFolder(), c.expected ? *c.expected : fs::current_path());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreDefaultFolder,
    ::testing::Values(
        FolderCase{"XdgFirst", "/data/xdg", "/home/ana", fs::path("/data/xdg/aventura-andes")},
        FolderCase{"EmptyXdgFallsToHome", "", "/home/ana", fs::path("/home/ana/.local/share/aventura-andes")},
        FolderCase{"RelativeXdgIsIgnored", "rel/xdg", "/home/ana", fs::path("/home/ana/.local/share/aventura-andes")},
        FolderCase{"NoXdgUsesHome", std::nullopt, "/home/ana", fs::path("/home/ana/.local/share/aventura-andes")},
        FolderCase{"NeitherUsesTheCurrentFolder", std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });
