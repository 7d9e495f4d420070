// The settings store: integers and strings by key, kept in a small SQLite
// database in the player's data folder. Every write reaches the disk on its
// own, or with the others of its transaction; a damaged database is moved
// aside and the game starts from defaults; a read-only one is read and kept
// as it was.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Used from the game's main thread; nothing here locks.
class SettingsStore final {
public:
    // Opens or creates folder/settings.db. Never fails: a database that is
    // damaged is moved aside and replaced by an empty one; one that can be
    // read but not written is read, and changes then last the session only;
    // a folder that cannot hold a database at all gives an in-memory store
    // (each logged once).
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& folder);
    // A store that lives and dies with the process; what tests use.
    static std::unique_ptr<SettingsStore> inMemory();
    // $XDG_DATA_HOME/aventura-andes, else ~/.local/share/aventura-andes,
    // else the current folder; in the browser /data/aventura-andes.
    static std::filesystem::path defaultFolder();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A missing key gives the fallback quietly; a key holding the other type
    // gives the fallback and a warning (once per key).
    [[nodiscard]] int getInt(std::string_view key, int fallback = 0) const;
    void setInt(std::string_view key, int value);
    [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = "") const;
    void setString(std::string_view key, std::string_view value);
    [[nodiscard]] bool hasKey(std::string_view key) const;
    // Every key held, in order.
    [[nodiscard]] std::vector<std::string> keys() const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Runs `writes` so that every set and delete in it reaches the disk
    // together or not at all: a process killed in the middle leaves none of
    // them. Gets inside see the new values at once. A transaction opened
    // inside another joins it. Should `writes` throw, its changes are undone
    // and the exception goes on.
    void transaction(const std::function<void()>& writes);

    // Folds the write-ahead log back into the database (without waiting on
    // anyone). Writes are already durable; this keeps the automatic
    // checkpoint, and its stall, out of the middle of play.
    void save();

    // No database behind the store at all.
    [[nodiscard]] bool inMemoryOnly() const;
    // Read from a database that cannot be written: changes are not kept.
    [[nodiscard]] bool readOnly() const;
    // Changes not on the disk yet: those of an open transaction, and those
    // another program's lock holds back (retried at every write and save).
    [[nodiscard]] std::size_t waitingChanges() const;
    // The database file, or an empty path for an in-memory store.
    [[nodiscard]] std::filesystem::path path() const;
    // Runs SQLite's integrity check on the open database now (true in memory).
    [[nodiscard]] bool checkIntegrity() const;

private:
    struct Impl;
    explicit SettingsStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
