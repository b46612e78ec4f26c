// SPDX-License-Identifier: GPL-3.0-or-later
// The world tables in a database through Qt SQL: a SQLite file for a single
// server, PostgreSQL for a shared one that several servers use at once. The
// schema and every query are the same on both. A submission is identified by
// the table's primary key, so a reload or a second server can never store it
// twice: the database decides, not this process.
//
// A record's place is read from counts kept beside the table, so it costs
// the same at a million records as at ten; each language has a change
// counter that every stored record raises, from which a server learns that
// another one has changed the tables.
#pragma once

#include "record_query.h"
#include "world_table.h"

#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vortigo::records {

class StoreConnection;

/// Where the tables live.
struct DatabaseTarget {
    bool postgres = false;
    QString path;          ///< SQLite: the file
    QString host;          ///< PostgreSQL: host name or socket folder; empty for libpq's default
    int port = -1;         ///< -1 for the default
    QString user, password, database;
    QString options;       ///< "key=value;..." passed on to the driver (sslmode, connect_timeout ...)

    /// "postgresql://user:password@host:port/database?sslmode=require" (or
    /// "postgres://"; "host=" in the query names a socket folder), or else a
    /// SQLite file path. Nothing when a PostgreSQL URL is malformed.
    static std::optional<DatabaseTarget> fromText(const QString& text);

    /// For the start-up line: never the password.
    QString description() const;
};

class RecordStore {
public:
    explicit RecordStore(DatabaseTarget target);
    /// Closes this thread's connection; the other threads close theirs as they end.
    ~RecordStore();
    RecordStore(const RecordStore&) = delete;
    RecordStore& operator=(const RecordStore&) = delete;

    /// Creates the tables, or brings an older schema up to date. Several
    /// servers starting together on one PostgreSQL database may all call it.
    bool migrate(QString* error);

    struct Outcome {
        Submission stored;  ///< as the table holds it (a reload shows the first submission)
        int place = 0;      ///< 1 = best of its language
        bool inserted = false;
    };
    /// Stores the submission unless it is there already; nothing on a database failure.
    std::optional<Outcome> store(const Submission& submission, QString* error);

    /// The best kTableRows rows of one language (1 to 3).
    std::optional<std::vector<TableRow>> table(int language, QString* error);

    /// Each language's change counter (index 0 is language 1), as far as
    /// this store knows it: raised at once by the records it stores, and by
    /// readChanges for those that other servers store.
    using Changes = std::array<std::int64_t, 3>;
    Changes knownChanges() const;
    /// Reads the counters from the database.
    bool readChanges(QString* error);

private:
    StoreConnection* connection();
    void learn(int language, std::int64_t serial);

    DatabaseTarget m_target;
    QString m_prefix;
    std::mutex m_sqliteWriter;
    std::array<std::atomic<std::int64_t>, 3> m_known{};
};

}  // namespace vortigo::records
