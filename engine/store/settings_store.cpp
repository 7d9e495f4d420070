// The settings store on SQLite. All values are read into a map when the store
// opens, so gets never touch the database. Every set and delete is written
// through at once, in a transaction of its own or of the caller's (WAL,
// synchronous=NORMAL; a rollback journal in the browser), which keeps each
// commit whole through a killed process (a power cut may cost the last few,
// never the file). Changes the disk
// cannot take yet (another program holds the lock) wait in a small list and
// go with the next commit, so a lock costs the frame a few milliseconds, not
// seconds.
#include "engine/store/settings_store.h"

#include "engine/core/log.h"
#include "engine/store/browser_storage.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include <unistd.h>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDatabaseName = "settings.db";
constexpr const char* kGameFolderName = "aventura-andes";
// Long enough to ride out another copy of the game checkpointing, short
// enough that a stuck lock does not freeze the start-up for the child. Used
// when opening and for the last commit when closing.
constexpr int kOpenBusyTimeoutMs = 2000;
// During play a commit waits this long for a lock, then leaves its changes
// waiting for the next one: well inside a frame.
constexpr int kWriteBusyTimeoutMs = 4;
#ifdef __EMSCRIPTEN__
// In the browser the file lives in memory and is copied into IndexedDB after
// each commit. WAL needs the shared-memory index that emscripten's file
// system cannot map, and would leave the commit in a side file; the rollback
// journal is gone once a commit ends, so each copy is the whole database.
constexpr const char* kJournalMode = "delete";
constexpr const char* kDataRoot = "/data";  // mounted over IndexedDB by the page
#else
constexpr const char* kJournalMode = "wal";
#endif
// How many problems the integrity check reports; the first is all we log.
constexpr int kIntegrityMessagesMax = 5;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " int_value INTEGER,"
    " text_value TEXT"
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type,"
    " int_value = excluded.int_value, text_value = excluded.text_value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";
constexpr const char* kSelectAll = "SELECT key, type, int_value, text_value FROM settings";
constexpr const char* kBegin = "BEGIN IMMEDIATE";
constexpr const char* kCommit = "COMMIT";
constexpr const char* kRollback = "ROLLBACK";

// The type tag stored with each row.
enum class ValueType : int { Integer = 1, Text = 2 };

struct Value {
    ValueType type = ValueType::Integer;
    int number = 0;
    std::string text;
};

using ValueMap = std::map<std::string, Value, std::less<>>;

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

struct DatabaseDeleter {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseDeleter>;

// One open database and the statements every write reuses. The database is
// declared first so the statements are finalised before it closes.
struct Connection {
    Database db;
    Statement upsert;
    Statement erase;
    Statement eraseAll;
    Statement begin;
    Statement commit;
    Statement rollback;
};

// Why a database could not be used. A damaged one is moved aside; one that is
// merely out of reach (locked, read-only, no such folder) is left alone.
enum class Health { Ready, Damaged, Unavailable };

struct Attempt {
    Health health = Health::Ready;
    std::string reason;
};

const char* typeName(ValueType t) { return t == ValueType::Integer ? "an integer" : "a string"; }

std::string errorText(sqlite3* db, int rc) {
    if (db && sqlite3_errcode(db) == rc) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

Attempt failure(sqlite3* db, int rc, const fs::path& file) {
    Attempt a;
    a.reason = errorText(db, rc);
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // our own SQL failing means the table is not ours
            a.health = Health::Damaged;
            break;
        case SQLITE_CANTOPEN: {
            // Something that is there but cannot be opened is damaged; in a
            // folder we may not write to, the folder is what stops us.
            std::error_code ec;
            const bool there = fs::exists(fs::symlink_status(file, ec));
            const bool folderWritable = ::access(file.parent_path().c_str(), W_OK | X_OK) == 0;
            a.health = there && folderWritable ? Health::Damaged : Health::Unavailable;
            break;
        }
        default:
            a.health = Health::Unavailable;
            break;
    }
    return a;
}

// Steps a one-shot statement to its end and readies it for the next use.
int runToEnd(sqlite3_stmt* s) {
    int rc = sqlite3_step(s);
    while (rc == SQLITE_ROW) rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}

int prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    out.reset(s);
    return rc;
}

// Runs a statement whose first row's first column is the answer
// (pragmas); an empty result gives an empty string.
int firstText(sqlite3* db, const char* sql, std::string& out) {
    Statement s;
    int rc = prepare(db, sql, s);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(s.get(), 0);
        out = text ? reinterpret_cast<const char*>(text) : "";
        return SQLITE_OK;
    }
    out.clear();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Empty when the check passes, else the first problem it found (or the error
// that stopped it).
std::optional<std::string> integrityProblem(sqlite3* db, int& rc) {
    std::string result;
    const std::string sql = fmt::format("PRAGMA integrity_check({})", kIntegrityMessagesMax);
    rc = firstText(db, sql.c_str(), result);
    if (rc != SQLITE_OK) return errorText(db, rc);
    if (result != "ok") return result.empty() ? std::string("no answer from the check") : result;
    return std::nullopt;
}

Attempt openDatabase(const fs::path& file, Database& db) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) return failure(raw, rc, file);
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
    if (sqlite3_db_readonly(raw, "main") == 1) return {Health::Unavailable, "the file is read-only"};
    return {};
}

// Opens an existing database for reading only. Without write access to the
// folder SQLite cannot make the log's index beside it, so the last try reads
// the file as immutable (what a checkpoint left in it, which every scene
// change makes).
Attempt openForReading(const fs::path& file, bool immutable, Database& db) {
    sqlite3* raw = nullptr;
    const std::string name = immutable ? "file:" + file.string() + "?immutable=1" : file.string();
    const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) return {Health::Unavailable, errorText(raw, rc)};
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);
    return {};
}

Attempt configure(sqlite3* db, const fs::path& file) {
    int rc = SQLITE_OK;
    if (auto problem = integrityProblem(db, rc)) {
        if (rc != SQLITE_OK) return failure(db, rc, file);
        return {Health::Damaged, "integrity check: " + *problem};
    }
    std::string mode;
    rc = firstText(db, fmt::format("PRAGMA journal_mode={}", kJournalMode).c_str(), mode);
    if (rc != SQLITE_OK) return failure(db, rc, file);
    if (mode != kJournalMode)
        logWarning("settings: '{}' runs in journal mode '{}', not {}", file.string(), mode, kJournalMode);
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, file);
    return {};
}

Attempt prepareStatements(Connection& c, const fs::path& file) {
    sqlite3* db = c.db.get();
    int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = prepare(db, kUpsert, c.upsert);
    if (rc == SQLITE_OK) rc = prepare(db, kDelete, c.erase);
    if (rc == SQLITE_OK) rc = prepare(db, kDeleteAll, c.eraseAll);
    if (rc == SQLITE_OK) rc = prepare(db, kBegin, c.begin);
    if (rc == SQLITE_OK) rc = prepare(db, kCommit, c.commit);
    if (rc == SQLITE_OK) rc = prepare(db, kRollback, c.rollback);
    return rc == SQLITE_OK ? Attempt{} : failure(db, rc, file);
}

void loadRow(sqlite3_stmt* s, ValueMap& values, const fs::path& file) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    Value v;
    switch (sqlite3_column_int(s, 1)) {
        case static_cast<int>(ValueType::Integer): {
            const sqlite3_int64 n = sqlite3_column_int64(s, 2);
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
                logWarning("settings: '{}' in '{}' holds {}, too large for an integer; ignoring it", key, file.string(),
                           n);
                return;
            }
            v.type = ValueType::Integer;
            v.number = static_cast<int>(n);
            break;
        }
        case static_cast<int>(ValueType::Text): {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 3));
            v.type = ValueType::Text;
            v.text.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 3)));
            break;
        }
        default:
            logWarning("settings: '{}' in '{}' has an unknown type; ignoring it", key, file.string());
            return;
    }
    values.insert_or_assign(std::move(key), std::move(v));
}

Attempt loadValues(sqlite3* db, ValueMap& values, const fs::path& file) {
    Statement s;
    int rc = prepare(db, kSelectAll, s);
    if (rc != SQLITE_OK) return failure(db, rc, file);
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) loadRow(s.get(), values, file);
    if (rc != SQLITE_DONE) return failure(db, rc, file);
    return {};
}

Attempt connect(const fs::path& file, Connection& c, ValueMap& values) {
    Attempt a = openDatabase(file, c.db);
    if (a.health == Health::Ready) a = configure(c.db.get(), file);
    if (a.health == Health::Ready) a = prepareStatements(c, file);
    if (a.health == Health::Ready) a = loadValues(c.db.get(), values, file);
    if (a.health == Health::Ready) sqlite3_busy_timeout(c.db.get(), kWriteBusyTimeoutMs);
    return a;
}

// Reads what a database that cannot be written holds; the connection is
// closed again, since nothing will be written through it.
Attempt readOnlyValues(const fs::path& file, ValueMap& values) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return {Health::Unavailable, "there is no database to read"};
    Attempt a;
    for (bool immutable : {false, true}) {
        Database db;
        ValueMap read;
        a = openForReading(file, immutable, db);
        int rc = SQLITE_OK;
        if (a.health == Health::Ready) {
            if (auto problem = integrityProblem(db.get(), rc))
                a = {rc == SQLITE_OK ? Health::Damaged : Health::Unavailable, "integrity check: " + *problem};
        }
        if (a.health == Health::Ready) a = loadValues(db.get(), read, file);
        if (a.health == Health::Ready) {
            values = std::move(read);
            return a;
        }
    }
    return a;
}

std::int64_t unixTime() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

fs::path asideName(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + std::to_string(unixTime());
    fs::path name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(fs::symlink_status(name, ec)); ++n) name = base + "." + std::to_string(n);
    return name;
}

// Moves the database and its companions aside. A write-ahead log left next
// to a fresh database would be replayed into it, so one that cannot be moved
// is deleted, and one that cannot be deleted stops us.
std::optional<fs::path> moveAside(const fs::path& file) {
    const fs::path aside = asideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        logError("settings: '{}' is damaged but cannot be moved aside to '{}' ({})", file.string(), aside.string(),
                 ec.message());
        return std::nullopt;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path from = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, aside.string() + suffix, ec);
        if (ec) fs::remove(from, ec);
        if (ec) {
            logError("settings: cannot move or delete '{}' ({})", from.string(), ec.message());
            return std::nullopt;
        }
    }
    return aside;
}

// SQLite deletes the write-ahead log when the last connection closes; a
// damaged database keeps it, so that what is moved aside is all there was.
void keepLogOnClose(sqlite3* db) {
    int keep = 1;
    if (db) sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
}

void logSessionOnly(const fs::path& file, const std::string& reason) {
    logError("settings: cannot use '{}' ({}); settings will last only this session", file.string(), reason);
}

// A change on its way to the disk: a value, or none for a deleted key.
using Change = std::optional<Value>;
using ChangeMap = std::map<std::string, Change, std::less<>>;

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

}  // namespace

struct SettingsStore::Impl {
    Connection conn;
    fs::path file;
    bool readOnly = false;
    ValueMap values;
    // Changes not yet on the disk: those of an open transaction, and those
    // a lock held back. A delete of everything comes before them.
    ChangeMap changes;
    bool eraseEverything = false;
    int transactionDepth = 0;

    const Value* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
    void logMismatch(std::string_view key, const Value& held, ValueType wanted) const {
        logOnce(LogLevel::Warning, fmt::format("settings: '{}' holds {}, not {}; using the fallback", key,
                                               typeName(held.type), typeName(wanted)));
    }
    bool writesToDisk() const { return conn.db != nullptr; }

    // The session keeps every value even when the disk refuses it.
    void write(std::string_view key, Value v) {
        if (writesToDisk()) changes.insert_or_assign(std::string(key), Change(v));
        values.insert_or_assign(std::string(key), std::move(v));
        if (transactionDepth == 0) commitChanges();
    }

    void erase(std::string_view key) {
        if (writesToDisk()) changes.insert_or_assign(std::string(key), Change());
        if (auto it = values.find(key); it != values.end()) values.erase(it);
        if (transactionDepth == 0) commitChanges();
    }

    void eraseAll() {
        if (writesToDisk()) {
            changes.clear();
            eraseEverything = true;
        }
        values.clear();
        if (transactionDepth == 0) commitChanges();
    }

    int runChange(const std::string& key, const Change& change) {
        sqlite3_stmt* s = change ? conn.upsert.get() : conn.erase.get();
        sqlite3_bind_text(s, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (change) {
            sqlite3_bind_int(s, 2, static_cast<int>(change->type));
            if (change->type == ValueType::Integer) {
                sqlite3_bind_int(s, 3, change->number);
            } else {
                sqlite3_bind_text(s, 4, change->text.c_str(), static_cast<int>(change->text.size()), SQLITE_STATIC);
            }
        }
        return runToEnd(s);
    }

    // Writes every waiting change in one transaction. On any failure nothing
    // of it lands and the changes wait for the next commit.
    void commitChanges() {
        if (!writesToDisk() || (changes.empty() && !eraseEverything)) return;
        int rc = runToEnd(conn.begin.get());
        if (rc == SQLITE_DONE && eraseEverything) rc = runToEnd(conn.eraseAll.get());
        for (auto it = changes.begin(); rc == SQLITE_DONE && it != changes.end(); ++it)
            rc = runChange(it->first, it->second);
        if (rc == SQLITE_DONE) rc = runToEnd(conn.commit.get());
        if (rc == SQLITE_DONE) {
            changes.clear();
            eraseEverything = false;
            syncBrowserStorage();
            return;
        }
        const std::string why = errorText(conn.db.get(), rc);
        if (!sqlite3_get_autocommit(conn.db.get())) runToEnd(conn.rollback.get());
        if (isBusy(rc)) {
            logOnce(LogLevel::Warning,
                    fmt::format("settings: '{}' is locked by another program; changes wait and are written "
                                "once it is free",
                                file.string()));
        } else {
            logOnce(LogLevel::Error, fmt::format("settings: could not save to '{}' ({}); changes wait and are "
                                                 "tried again",
                                                 file.string(), why));
        }
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SettingsStore::~SettingsStore() {
    // The last chance for changes a lock held back: wait as long as at start-up.
    if (impl_->writesToDisk() && (!impl_->changes.empty() || impl_->eraseEverything)) {
        sqlite3_busy_timeout(impl_->conn.db.get(), kOpenBusyTimeoutMs);
        impl_->commitChanges();
        if (!impl_->changes.empty() || impl_->eraseEverything)
            logError("settings: {} changes could not be written to '{}' and are lost", impl_->changes.size(),
                     impl_->file.string());
    }
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    return std::unique_ptr<SettingsStore>(new SettingsStore(std::make_unique<Impl>()));
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& folder) {
    try {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            logSessionOnly(folder / kDatabaseName, "cannot create the folder: " + ec.message());
            return inMemory();
        }
        const fs::path file = folder / kDatabaseName;
        auto impl = std::make_unique<Impl>();
        impl->file = file;
        Attempt first = connect(file, impl->conn, impl->values);
        if (first.health == Health::Ready) return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
        if (first.health == Health::Damaged) keepLogOnClose(impl->conn.db.get());
        impl.reset();  // closes the database before it is moved
        if (first.health == Health::Unavailable) {
            impl = std::make_unique<Impl>();
            impl->file = file;
            Attempt read = readOnlyValues(file, impl->values);
            if (read.health != Health::Ready) {
                // A damaged file we may not write stays where it is.
                logSessionOnly(file, read.health == Health::Damaged ? first.reason + "; " + read.reason : first.reason);
                return inMemory();
            }
            impl->readOnly = true;
            logWarning("settings: '{}' can be read but not written ({}); changes in this session will not be kept",
                       file.string(), first.reason);
            return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
        }
        const auto aside = moveAside(file);
        if (!aside) return inMemory();
        logError("settings: '{}' is damaged ({}); moved it aside to '{}' and starting from empty settings",
                 file.string(), first.reason, aside->string());
        impl = std::make_unique<Impl>();
        impl->file = file;
        Attempt second = connect(file, impl->conn, impl->values);
        if (second.health == Health::Ready) return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(impl)));
        logSessionOnly(file, second.reason);
    } catch (const std::exception& e) {
        logError("settings: cannot open the store in '{}' ({}); settings will last only this session", folder.string(),
                 e.what());
    }
    return inMemory();
}

fs::path SettingsStore::defaultFolder() {
#ifdef __EMSCRIPTEN__
    return fs::path(kDataRoot) / kGameFolderName;
#else
    // Relative values are to be ignored, as the XDG rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kGameFolderName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / kGameFolderName;
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? fs::path(".") : here;
#endif
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    const Value* v = impl_->find(key);
    if (!v) return fallback;
    if (v->type != ValueType::Integer) {
        impl_->logMismatch(key, *v, ValueType::Integer);
        return fallback;
    }
    return v->number;
}

void SettingsStore::setInt(std::string_view key, int value) {
    Value v;
    v.type = ValueType::Integer;
    v.number = value;
    impl_->write(key, std::move(v));
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    const Value* v = impl_->find(key);
    if (!v) return std::string(fallback);
    if (v->type != ValueType::Text) {
        impl_->logMismatch(key, *v, ValueType::Text);
        return std::string(fallback);
    }
    return v->text;
}

void SettingsStore::setString(std::string_view key, std::string_view value) {
    Value v;
    v.type = ValueType::Text;
    v.text = std::string(value);
    impl_->write(key, std::move(v));
}

bool SettingsStore::hasKey(std::string_view key) const { return impl_->find(key) != nullptr; }

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) out.push_back(key);
    return out;
}

void SettingsStore::deleteKey(std::string_view key) { impl_->erase(key); }

void SettingsStore::deleteAll() { impl_->eraseAll(); }

void SettingsStore::transaction(const std::function<void()>& writes) {
    Impl& d = *impl_;
    if (d.transactionDepth > 0) {
        writes();
        return;
    }
    // What to go back to should the writes throw.
    const ValueMap values = d.values;
    const ChangeMap changes = d.changes;
    const bool eraseEverything = d.eraseEverything;
    d.transactionDepth = 1;
    try {
        writes();
    } catch (...) {
        d.values = values;
        d.changes = changes;
        d.eraseEverything = eraseEverything;
        d.transactionDepth = 0;
        throw;
    }
    d.transactionDepth = 0;
    d.commitChanges();
}

void SettingsStore::save() {
    sqlite3* db = impl_->conn.db.get();
    if (!db) return;
    if (impl_->transactionDepth == 0) impl_->commitChanges();
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
        logWarning("settings: checkpoint of '{}' failed ({})", impl_->file.string(), errorText(db, rc));
}

bool SettingsStore::inMemoryOnly() const { return !impl_->writesToDisk() && !impl_->readOnly; }

bool SettingsStore::readOnly() const { return impl_->readOnly; }

std::size_t SettingsStore::waitingChanges() const { return impl_->changes.size() + (impl_->eraseEverything ? 1 : 0); }

fs::path SettingsStore::path() const { return inMemoryOnly() ? fs::path() : impl_->file; }

bool SettingsStore::checkIntegrity() const {
    sqlite3* db = impl_->conn.db.get();
    if (!db) return true;
    int rc = SQLITE_OK;
    if (auto problem = integrityProblem(db, rc)) {
        logError("settings: '{}' fails its integrity check ({})", impl_->file.string(), *problem);
        return false;
    }
    return true;
}

}  // namespace eng
