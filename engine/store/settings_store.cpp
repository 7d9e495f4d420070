// The settings store on SQLite. All values are read into a map when the store
// opens, so gets never touch the database; every set and delete is written
// through at once in autocommit mode (WAL, synchronous=NORMAL), which
// keeps each write on its own through a killed process (a power cut may cost
// the last few writes, never the file).
#include "engine/store/settings_store.h"

#include "engine/core/log.h"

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
// enough that a stuck lock does not freeze the start-up for the child.
constexpr int kBusyTimeoutMs = 2000;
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
};

// Why a database could not be used. A damaged one is moved aside; one that is
// merely out of reach (locked, read-only, no such folder) is left alone.
enum class Health { Ready, Damaged, Unavailable };

struct Attempt {
    Health health = Health::Ready;
    std::string reason;
};

const char* typeName(ValueType t) { return t == ValueType::Integer ? "an integer" : "a string"; }

// A string_view may hold a null pointer when empty, which SQLite would bind
// as NULL rather than as an empty text.
const char* textPointer(std::string_view s) { return s.data() ? s.data() : ""; }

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
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (sqlite3_db_readonly(raw, "main") == 1) return {Health::Unavailable, "the file is read-only"};
    return {};
}

Attempt configure(sqlite3* db, const fs::path& file) {
    int rc = SQLITE_OK;
    if (auto problem = integrityProblem(db, rc)) {
        if (rc != SQLITE_OK) return failure(db, rc, file);
        return {Health::Damaged, "integrity check: " + *problem};
    }
    std::string mode;
    rc = firstText(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return failure(db, rc, file);
    if (mode != "wal") logWarning("settings: '{}' runs in journal mode '{}', not WAL", file.string(), mode);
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
                logWarning("settings: '{}' in '{}' holds {}, too large for an integer; ignoring it", key,
                           file.string(), n);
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

}  // namespace

struct SettingsStore::Impl {
    Connection conn;
    fs::path file;
    ValueMap values;

    const Value* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
    void logMismatch(std::string_view key, const Value& held, ValueType wanted) const {
        logOnce(LogLevel::Warning, fmt::format("settings: '{}' holds {}, not {}; using the fallback", key,
                                               typeName(held.type), typeName(wanted)));
    }
    void reportWriteFailure(std::string_view key, int rc) const {
        logOnce(LogLevel::Error, fmt::format("settings: could not save '{}' to '{}' ({})", key, file.string(),
                                             errorText(conn.db.get(), rc)));
    }

    void write(std::string_view key, Value v) {
        if (sqlite3_stmt* s = conn.upsert.get()) {
            sqlite3_bind_text(s, 1, textPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_int(s, 2, static_cast<int>(v.type));
            if (v.type == ValueType::Integer) {
                sqlite3_bind_int(s, 3, v.number);
            } else {
                sqlite3_bind_text(s, 4, v.text.c_str(), static_cast<int>(v.text.size()), SQLITE_STATIC);
            }
            const int rc = runToEnd(s);
            // The session keeps the value even when the disk refuses it.
            if (rc != SQLITE_DONE) reportWriteFailure(key, rc);
        }
        auto it = values.find(key);
        if (it == values.end()) {
            values.emplace(std::string(key), std::move(v));
        } else {
            it->second = std::move(v);
        }
    }

    void erase(std::string_view key) {
        if (sqlite3_stmt* s = conn.erase.get()) {
            sqlite3_bind_text(s, 1, textPointer(key), static_cast<int>(key.size()), SQLITE_STATIC);
            const int rc = runToEnd(s);
            if (rc != SQLITE_DONE) reportWriteFailure(key, rc);
        }
        if (auto it = values.find(key); it != values.end()) values.erase(it);
    }

    void eraseAll() {
        if (sqlite3_stmt* s = conn.eraseAll.get()) {
            const int rc = runToEnd(s);
            if (rc != SQLITE_DONE) reportWriteFailure("*", rc);
        }
        values.clear();
    }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::~SettingsStore() = default;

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
            logSessionOnly(file, first.reason);
            return inMemory();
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
        logError("settings: cannot open the store in '{}' ({}); settings will last only this session",
                 folder.string(), e.what());
    }
    return inMemory();
}

fs::path SettingsStore::defaultFolder() {
    // Relative values are to be ignored, as the XDG rules ask.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / kGameFolderName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / kGameFolderName;
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? fs::path(".") : here;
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

void SettingsStore::deleteKey(std::string_view key) { impl_->erase(key); }

void SettingsStore::deleteAll() { impl_->eraseAll(); }

void SettingsStore::save() {
    sqlite3* db = impl_->conn.db.get();
    if (!db) return;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY)
        logWarning("settings: checkpoint of '{}' failed ({})", impl_->file.string(), errorText(db, rc));
}

bool SettingsStore::inMemoryOnly() const { return impl_->conn.db == nullptr; }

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
