// SPDX-License-Identifier: GPL-3.0-or-later
// The record store and its pages on a real database: a SQLite file, and a
// throw-away PostgreSQL cluster. Two stores on one database stand for two
// servers sharing it.
#include "records/page_cache.h"
#include "records/record_store.h"
#include "tests/records/throwaway_postgres.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

namespace vortigo::records {
namespace {

using test::Backend;

class RecordStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        if (GetParam() == Backend::PostgreSQL) {
            m_postgres.emplace();
            ASSERT_TRUE(m_postgres->url.startsWith("postgresql://")) << m_postgres->problem;
            m_target = *DatabaseTarget::fromText(m_postgres->url);
        } else {
            m_target = *DatabaseTarget::fromText(m_dir.filePath("records.sqlite"));
        }
    }

    /// A connection of the test's own, beside the store's, to look at the tables directly.
    QSqlDatabase byHand(const QString& name)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(m_target.postgres ? "QPSQL" : "QSQLITE", name);
        db.setDatabaseName(m_target.postgres ? m_target.database : m_target.path);
        db.setHostName(m_target.host);
        db.setUserName(m_target.user);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        return db;
    }

    std::unique_ptr<RecordStore> openStore()
    {
        auto store = std::make_unique<RecordStore>(m_target);
        QString problem;
        EXPECT_TRUE(store->migrate(&problem)) << problem.toStdString();
        return store;
    }

    QTemporaryDir m_dir;
    std::optional<test::ThrowawayPostgres> m_postgres;
    DatabaseTarget m_target;
};

struct Played {
    int language;
    std::int32_t points;
    int year, month, day, hour, minute;
    int arrival;  // order of storing
    std::string name;

    auto rank() const { return std::tie(points, year, month, day, hour, minute, arrival); }
};

Submission submissionOf(const Played& p)
{
    return {"QRS", p.name, p.day, p.month, p.year, p.hour, p.minute, p.points, 3, "nota " + p.name, "x@y.it", p.language};
}

// One plus the records of its language ahead of it: more points, then a
// later day and time, then a later arrival.
int placeOf(const Played& record, const std::vector<Played>& all)
{
    int place = 1;
    for (const Played& other : all)
        place += other.language == record.language && other.rank() > record.rank();
    return place;
}

// A host names the database as a file or as a PostgreSQL address, in either
// of its two schemes; each part of the address lands where the driver wants
// it, and the start-up line names the place but never the password.
TEST(DatabaseTarget, ReadsEachPartOfAnAddress)
{
    const auto remote = DatabaseTarget::fromText("postgres://vortigo:p%40ss@db.example:5433/tabella?sslmode=require&connect_timeout=5");
    ASSERT_TRUE(remote);
    EXPECT_EQ(std::tuple(remote->postgres, remote->host, remote->port, remote->user, remote->password, remote->database,
                         remote->options),
              std::tuple(true, "db.example", 5433, "vortigo", "p@ss", "tabella", "sslmode=require;connect_timeout=5"));
    EXPECT_EQ(remote->description(), "PostgreSQL tabella su db.example:5433 come vortigo");
    const auto local = DatabaseTarget::fromText("postgresql:///vortigo?host=/run/postgresql");
    ASSERT_TRUE(local);
    EXPECT_EQ(std::tuple(local->host, local->port, local->user, local->database, local->options),
              std::tuple("/run/postgresql", -1, "", "vortigo", ""));
    EXPECT_EQ(DatabaseTarget::fromText("postgresql:///vortigo")->description(), "PostgreSQL vortigo su (predefinito)");
    const auto file = DatabaseTarget::fromText("records.sqlite");
    ASSERT_TRUE(file);
    EXPECT_EQ(std::tuple(file->postgres, file->path, file->description()),
              std::tuple(false, "records.sqlite", "SQLite records.sqlite"));
    // No database, a path for one, or an option that would smuggle in another.
    for (const char* refused : {"", "postgresql://db.example", "postgresql://db.example/a/b",
                                "postgresql://db.example/tabella?x;dbname=altra=1", "postgresql://db.example/tabella?sslmode=a;dbname=altra",
                                "postgresql://db.example:99999/tabella"})
        EXPECT_FALSE(DatabaseTarget::fromText(refused)) << refused;
}

TEST_P(RecordStoreTest, PlaceCountsEveryRecordAhead)
{
    // Values at the edges of the counts' groups, on every level, many of them equal.
    const std::int32_t points[] = {INT_MIN, INT_MIN + 1, -1000, -1, 0, 1, 50, 63, 64, 4095, 4096, 262143, 262144,
                                   INT_MAX - 1, INT_MAX};
    const int days[][3] = {{1900, 1, 1}, {1999, 12, 31}, {2000, 1, 1}, {2001, 3, 5}, {9999, 12, 31}};
    const int times[][2] = {{0, 0}, {9, 7}, {23, 59}};
    std::mt19937 draw(20011);
    std::vector<Played> played;
    const auto next = [&](int arrival) {
        const auto& d = days[draw() % std::size(days)];
        const auto& t = times[draw() % std::size(times)];
        return Played{int(draw() % 3) + 1, points[draw() % std::size(points)], d[0], d[1], d[2], t[0], t[1], arrival,
                      "N" + std::to_string(arrival)};
    };

    // An older database already holds records, without counts.
    std::vector<QString> older = {
        "CREATE TABLE vortigo_records (letters TEXT NOT NULL, name TEXT NOT NULL, played_on TEXT NOT NULL,"
        " played_at TEXT NOT NULL, points INTEGER NOT NULL, round INTEGER NOT NULL, note TEXT NOT NULL,"
        " email TEXT NOT NULL, language INTEGER NOT NULL, received_us BIGINT NOT NULL,"
        " PRIMARY KEY (letters, name, played_on, played_at, points))",
        "CREATE TABLE vortigo_schema (id INTEGER PRIMARY KEY, version INTEGER NOT NULL)",
        "INSERT INTO vortigo_schema VALUES (1, 1)"};
    for (int arrival = 1; arrival <= 60; ++arrival) {
        played.push_back(next(arrival));
        const Submission s = submissionOf(played.back());
        older.push_back(QString("INSERT INTO vortigo_records VALUES ('QRS', '%1', '%2', '%3', %4, 3, '%5', '', %6, %7)")
                            .arg(QString::fromStdString(s.name), QString::fromStdString(s.isoDate()),
                                 QString::fromStdString(s.clockTime()))
                            .arg(s.points)
                            .arg(QString::fromStdString(s.note))
                            .arg(s.language)
                            .arg(arrival));
    }
    {
        QSqlQuery query(byHand("by-hand"));
        for (const QString& statement : older)
            ASSERT_TRUE(query.exec(statement)) << statement.toStdString() << ": " << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("by-hand");

    std::unique_ptr<RecordStore> servers[] = {openStore(), openStore()};
    for (int arrival = 61; arrival <= 400; ++arrival) {
        played.push_back(next(arrival));
        QString problem;
        const auto outcome = servers[arrival % 2]->store(submissionOf(played.back()), &problem);
        ASSERT_TRUE(outcome) << problem.toStdString();
        EXPECT_TRUE(outcome->inserted);
        EXPECT_EQ(outcome->place, placeOf(played.back(), played)) << arrival;
    }

    // A reload stores nothing and tells the place of what is there, even
    // when it claims another language.
    for (int i = 0; i < 400; i += 13) {
        Submission again = submissionOf(played[i]);
        again.language = again.language % 3 + 1;
        again.note = "altro";
        QString problem;
        const auto outcome = servers[i % 2]->store(again, &problem);
        ASSERT_TRUE(outcome) << problem.toStdString();
        EXPECT_FALSE(outcome->inserted);
        EXPECT_EQ(outcome->stored.language, played[i].language);
        EXPECT_EQ(outcome->stored.note, "nota " + played[i].name);
        EXPECT_EQ(outcome->place, placeOf(played[i], played)) << i;
    }
    // Each table shows the 50 best of its language in the order of their
    // places, the last place included, each with its own day and time.
    for (int language = 1; language <= 3; ++language) {
        std::vector<std::pair<int, std::string>> best;  // place and row
        for (const Played& p : played)
            if (p.language == language)
                best.emplace_back(placeOf(p, played), p.name + " " + submissionOf(p).isoDate() + " " +
                                                          submissionOf(p).clockTime());
        std::sort(best.begin(), best.end());
        best.resize(50);
        std::vector<std::pair<int, std::string>> shown;
        QString problem;
        const auto rows = servers[0]->table(language, &problem);
        ASSERT_TRUE(rows) << problem.toStdString();
        for (const TableRow& row : *rows)
            shown.emplace_back(int(shown.size()) + 1, row.name + " " + row.isoDate + " " + row.clockTime);
        EXPECT_EQ(shown, best) << language;
    }
    // Each field of what the game sent lands in its own column.
    {
        QSqlQuery query(byHand("read-back"));
        ASSERT_TRUE(query.exec("SELECT letters, name, played_on, played_at, points, round, note, email, language"
                               " FROM vortigo_records WHERE name = 'N61'") && query.next());
        QStringList columns;
        for (int i = 0; i < 9; ++i)
            columns << query.value(i).toString();
        const Submission sent = submissionOf(played[60]);
        EXPECT_EQ(columns, (QStringList{"QRS", "N61", QString::fromStdString(sent.isoDate()),
                                        QString::fromStdString(sent.clockTime()), QString::number(sent.points), "3",
                                        "nota N61", "x@y.it", QString::number(sent.language)}));
    }
    QSqlDatabase::removeDatabase("read-back");
}

std::string namesOn(const std::shared_ptr<const std::string>& page)
{
    std::string names;
    for (const char* name : {"Primo", "Secondo", "Terzo", "Quarto"})
        if (page && page->find(std::string("<td>") + name + "</td>") != std::string::npos)
            names += std::string(names.empty() ? "" : " ") + name;
    return names;
}

TEST_P(RecordStoreTest, PagesShowOthersRecordsWithinASecond)
{
    auto here = openStore();
    auto there = openStore();
    PageCache::Clock::time_point now{};
    PageCache pages(*here, [&now] { return now; });
    const auto page = [&](int language) {
        QString problem;
        auto bytes = pages.tablePage(language, &problem);
        EXPECT_TRUE(bytes) << problem.toStdString();
        return namesOn(bytes);
    };
    const auto submit = [](RecordStore& store, const char* name, int language) {
        Submission s = submissionOf(Played{language, 500, 2001, 3, 5, 9, 7, 0, name});
        QString problem;
        ASSERT_TRUE(store.store(s, &problem)) << problem.toStdString();
    };

    submit(*here, "Primo", 1);
    EXPECT_EQ(page(1), "Primo");
    submit(*there, "Secondo", 1);
    EXPECT_EQ(page(1), "Primo");
    EXPECT_EQ(page(0), "Primo");
    now += std::chrono::milliseconds(1000);
    EXPECT_EQ(page(0), "Primo Secondo");
    EXPECT_EQ(page(1), "Primo Secondo");

    submit(*here, "Terzo", 2);
    EXPECT_EQ(page(2), "Terzo");
    EXPECT_EQ(page(0), "Primo Secondo Terzo");

    submit(*there, "Quarto", 3);
    now += std::chrono::milliseconds(600);
    EXPECT_EQ(page(0), "Primo Secondo Terzo");
    now += std::chrono::milliseconds(400);
    EXPECT_EQ(page(3), "Quarto");
    EXPECT_EQ(page(0), "Primo Secondo Terzo Quarto");

    // Two clicks on one result carry fresh letters each: both are stored in
    // a table this server made, and only a reload of one of them is not.
    Submission secondClick = submissionOf(Played{1, 500, 2001, 3, 5, 9, 7, 0, "Primo"});
    secondClick.letters = "ZZZ";
    for (const bool inserted : {true, false}) {
        QString problem;
        const auto outcome = there->store(secondClick, &problem);
        ASSERT_TRUE(outcome) << problem.toStdString();
        EXPECT_EQ(outcome->inserted, inserted);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordStoreTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         test::backendName);

}  // namespace
}  // namespace vortigo::records
