#include "records/SweepHistory.h"

#include "platform/IPv4Address.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <cstdio>
#include <string>

namespace {

const QByteArray kSqliteHeader("SQLite format 3\0", 16);

QString timeText(const QDateTime &t) { return t.toUTC().toString(Qt::ISODateWithMs); }
QDateTime timeOf(const QVariant &v)
{
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs).toLocalTime();
}

// The schema, step by step: step n brings version n-1 to version n.
const char *const kMigrations[] = {
    // 1: sweeps, their outcomes (the table is its own index by address), the changes
    // each sweep found, and each address's latest outcome.
    "CREATE TABLE sweep (id INTEGER PRIMARY KEY, started TEXT NOT NULL, ended TEXT,"
    " ranges TEXT NOT NULL, options TEXT NOT NULL, state TEXT NOT NULL);"
    "CREATE TABLE outcome (address INTEGER NOT NULL, sweep INTEGER NOT NULL, position INTEGER NOT NULL,"
    " verdict INTEGER NOT NULL, rtt_ms REAL, name TEXT, error TEXT,"
    " PRIMARY KEY (address, sweep, position)) WITHOUT ROWID;"
    "CREATE TABLE change (sweep INTEGER NOT NULL, position INTEGER NOT NULL, address INTEGER NOT NULL,"
    " kind INTEGER NOT NULL, PRIMARY KEY (sweep, position)) WITHOUT ROWID;"
    // Each address's latest outcome, kept with the outcomes in the same transaction, so
    // that judging a change is one look-up rather than a search of the address's past.
    "CREATE TABLE latest (address INTEGER PRIMARY KEY, sweep INTEGER NOT NULL, verdict INTEGER NOT NULL);",
};

} // namespace

SweepHistory::Change SweepHistory::Judge(std::optional<SweepOutcome::Verdict> previous, SweepOutcome::Verdict now)
{
    if (!previous) return Change::None;
    const bool before = *previous == SweepOutcome::Verdict::Answered;
    const bool after = now == SweepOutcome::Verdict::Answered;
    if (after && !before) return Change::New;
    if (before && !after) return Change::Gone;
    return Change::None;
}

SweepHistory::SweepHistory(const QString &fileName)
    : connection_(QStringLiteral("history-") + QUuid::createUuid().toString(QUuid::WithoutBraces)),
      fileName_(fileName)
{
    try {
        open(fileName);
    } catch (...) {
        QSqlDatabase::removeDatabase(connection_);
        throw;
    }
}

SweepHistory::~SweepHistory()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isOpen()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

void SweepHistory::fail(const QString &what) const
{
    throw Unusable(QStringLiteral("The sweep history %1 %2. It is left as it is, and sweeps are not recorded in it.")
                       .arg(fileName_, what));
}

void SweepHistory::open(const QString &fileName)
{
    // Everything that could make us change a file that is not ours is looked at first.
    const QFileInfo file(fileName);
    const bool existing = file.exists() && file.size() > 0;
    if (file.exists() && !file.isFile()) fail(QStringLiteral("is not a file"));
    if (!QFileInfo(file.absolutePath()).isWritable()) fail(QStringLiteral("lies in a folder that cannot be written"));
    if (file.exists() && !file.isWritable()) fail(QStringLiteral("cannot be written"));
    if (existing) {
        QFile f(fileName);
        if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot be read"));
        if (f.read(16) != kSqliteHeader) fail(QStringLiteral("is not a Kelvara history database"));
    }

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    if (!db.isValid()) fail(QStringLiteral("cannot be opened: the SQLite driver of Qt is missing"));
    db.setDatabaseName(fileName);
    if (!db.open()) fail(QStringLiteral("cannot be opened: ") + db.lastError().text());

    QSqlQuery q(db);
    auto value = [&](const QString &sql) -> QVariant {
        if (!q.exec(sql) || !q.next()) fail(QStringLiteral("cannot be read: ") + q.lastError().text());
        return q.value(0);
    };
    const qint64 applicationId = value(QStringLiteral("PRAGMA application_id")).toLongLong();
    const int version = value(QStringLiteral("PRAGMA user_version")).toInt();
    const qint64 objects = value(QStringLiteral("SELECT count(*) FROM sqlite_master")).toLongLong();
    const bool fresh = applicationId == 0 && version == 0 && objects == 0;
    if (!fresh && applicationId != kApplicationId) fail(QStringLiteral("is not a Kelvara history database"));
    if (version > kSchemaVersion) {
        fail(QStringLiteral("was written by a newer Kelvara (schema %1; this one knows %2)")
                 .arg(version)
                 .arg(kSchemaVersion));
    }

    if (value(QStringLiteral("PRAGMA journal_mode=WAL")).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        fail(QStringLiteral("cannot be switched to write-ahead logging"));
    q.finish();
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    if (version < kSchemaVersion) migrate(version);
}

void SweepHistory::exec(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(sql)) fail(QStringLiteral("cannot be written: ") + q.lastError().text());
    q.finish();
}

void SweepHistory::migrate(int from)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    db.transaction();
    for (int v = from; v < kSchemaVersion; ++v) {
        // Statements of the script, one at a time (the driver takes one per call).
        for (const QString &statement : QString::fromLatin1(kMigrations[v]).split(u';', Qt::SkipEmptyParts)) {
            exec(statement);
        }
    }
    exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId));
    exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion));
    if (!db.commit()) fail(QStringLiteral("cannot be written: ") + db.lastError().text());
}

qint64 SweepHistory::BeginSweep(const QDateTime &started, const QStringList &ranges, const QString &options)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("INSERT INTO sweep (started, ranges, options, state) VALUES (?, ?, ?, 'running')"));
    // A null text would be stored as NULL; these columns hold text, empty or not.
    q.addBindValue(timeText(started));
    q.addBindValue(ranges.join(u'\n') + QLatin1String(""));
    q.addBindValue(options + QLatin1String(""));
    if (!q.exec()) fail(QStringLiteral("cannot be written: ") + q.lastError().text());
    judgedSweep_ = q.lastInsertId().toLongLong();
    judged_.clear();
    return judgedSweep_;
}

namespace {

// A JSON string, for the batches below.
void appendJsonString(std::string &out, const QString &text)
{
    out += '"';
    for (const char c : text.toStdString()) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// A batch of outcomes as one JSON array of [address, position, verdict, rtt, name,
// error] rows. SQLite takes the batch apart itself (json_each), so the whole batch is
// one bound value: binding thousands of values one by one through the driver costs far
// more than the rows themselves.
QString batchJson(std::span<const SweepOutcome> outcomes)
{
    std::string json;
    json.reserve(outcomes.size() * 32 + 2);
    json += '[';
    for (const SweepOutcome &o : outcomes) {
        if (json.size() > 1) json += ',';
        json += '[' + std::to_string(o.Address) + ',' + std::to_string(o.Index) + ',' +
                std::to_string(int(o.Result)) + ',';
        if (o.Answered()) {
            char rtt[32];
            std::snprintf(rtt, sizeof rtt, "%.3f", o.RoundTripMs);
            json += rtt;
        } else {
            json += "null";
        }
        json += ',';
        if (o.Name.isEmpty()) json += "null";
        else appendJsonString(json, o.Name);
        json += ',';
        if (o.Error.isEmpty()) json += "null";
        else appendJsonString(json, o.Error);
        json += ']';
    }
    json += ']';
    return QString::fromStdString(json);
}

} // namespace

std::vector<SweepHistory::ChangeEntry> SweepHistory::Record(qint64 sweep, std::span<const SweepOutcome> outcomes)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (sweep != judgedSweep_) {
        judgedSweep_ = sweep;
        judged_.clear();
    }
    // The addresses met for the first time in this sweep: each is judged once.
    std::vector<const SweepOutcome *> firsts;
    for (const SweepOutcome &o : outcomes) {
        const auto at = std::lower_bound(judged_.begin(), judged_.end(), o.Address);
        if (at != judged_.end() && *at == o.Address) continue;
        judged_.insert(at, o.Address);
        firsts.push_back(&o);
    }
    const QString batch = batchJson(outcomes);

    std::vector<ChangeEntry> changes;
    db.transaction();
    {
        // Their latest outcomes, from earlier sweeps.
        QHash<std::uint32_t, int> before;
        before.reserve(qsizetype(firsts.size()));
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT address, verdict FROM latest WHERE sweep < ?"
                                 " AND address IN (SELECT value ->> 0 FROM json_each(?))"));
        q.addBindValue(sweep);
        q.addBindValue(batch);
        if (!q.exec()) fail(QStringLiteral("cannot be read: ") + q.lastError().text());
        while (q.next()) before.insert(std::uint32_t(q.value(0).toLongLong()), q.value(1).toInt());
        q.finish();
        for (const SweepOutcome *o : firsts) {
            const auto it = before.constFind(o->Address);
            const std::optional<SweepOutcome::Verdict> previous =
                it == before.cend() ? std::nullopt : std::optional(SweepOutcome::Verdict(*it));
            const Change change = Judge(previous, o->Result);
            if (change != Change::None) changes.push_back({o->Address, change, QDateTime(), o->Name});
        }

        // The outcomes, and each address's latest one (a later outcome of an address
        // listed twice wins).
        q.prepare(QStringLiteral(
            "INSERT INTO outcome (address, sweep, position, verdict, rtt_ms, name, error)"
            " SELECT value ->> 0, ?, value ->> 1, value ->> 2, value ->> 3, value ->> 4, value ->> 5"
            " FROM json_each(?)"));
        q.addBindValue(sweep);
        q.addBindValue(batch);
        if (!q.exec()) fail(QStringLiteral("cannot be written: ") + q.lastError().text());
        q.finish();
        q.prepare(QStringLiteral(
            "INSERT INTO latest (address, sweep, verdict) SELECT value ->> 0, ?, value ->> 2 FROM json_each(?)"
            " WHERE true ON CONFLICT (address) DO UPDATE SET sweep = excluded.sweep, verdict = excluded.verdict"));
        q.addBindValue(sweep);
        q.addBindValue(batch);
        if (!q.exec()) fail(QStringLiteral("cannot be written: ") + q.lastError().text());
        // SQLite commits only when no statement of the connection is still open.
        q.finish();
    }
    if (!db.commit()) fail(QStringLiteral("cannot be written: ") + db.lastError().text());
    return changes;
}

void SweepHistory::EndSweep(qint64 sweep, const QDateTime &ended, bool cancelled, std::span<const ChangeEntry> changes)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    db.transaction();
    {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("UPDATE sweep SET ended = ?, state = ? WHERE id = ?"));
    q.addBindValue(timeText(ended));
    q.addBindValue(cancelled ? QStringLiteral("cancelled") : QStringLiteral("done"));
    q.addBindValue(sweep);
    if (!q.exec()) fail(QStringLiteral("cannot be written: ") + q.lastError().text());
    q.prepare(QStringLiteral("INSERT INTO change (sweep, position, address, kind) VALUES (?, ?, ?, ?)"));
    qint64 position = 0;
    for (const ChangeEntry &c : changes) {
        q.addBindValue(sweep);
        q.addBindValue(position++);
        q.addBindValue(qint64(c.Address));
        q.addBindValue(int(c.Kind));
        if (!q.exec()) fail(QStringLiteral("cannot be written: ") + q.lastError().text());
    }
    q.finish();
    }
    if (!db.commit()) fail(QStringLiteral("cannot be written: ") + db.lastError().text());
}

void SweepHistory::Prune(int days, const QDateTime &now)
{
    if (days <= 0) return;
    const QString cutoff = timeText(now.addDays(-days));
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    {
        // Most sweeps prune nothing; only a real pruning pays for reading the outcomes.
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT count(*) FROM sweep WHERE started < ?"));
        q.addBindValue(cutoff);
        if (!q.exec() || !q.next()) fail(QStringLiteral("cannot be read: ") + q.lastError().text());
        const bool none = q.value(0).toLongLong() == 0;
        q.finish();
        if (none) return;
    }
    db.transaction();
    // An address whose latest outcome goes has no other left: all of its are older.
    for (const char *sql : {"DELETE FROM outcome WHERE sweep IN (SELECT id FROM sweep WHERE started < ?)",
                            "DELETE FROM change WHERE sweep IN (SELECT id FROM sweep WHERE started < ?)",
                            "DELETE FROM latest WHERE sweep IN (SELECT id FROM sweep WHERE started < ?)",
                            "DELETE FROM sweep WHERE started < ?"}) {
        QSqlQuery q(db);
        q.prepare(QString::fromLatin1(sql));
        q.addBindValue(cutoff);
        if (!q.exec()) fail(QStringLiteral("cannot be written: ") + q.lastError().text());
        q.finish();
    }
    if (!db.commit()) fail(QStringLiteral("cannot be written: ") + db.lastError().text());
}

std::vector<SweepHistory::ChangeEntry> SweepHistory::LastChanges()
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral(
        "SELECT c.address, c.kind, s.started, o.name FROM change c JOIN sweep s ON s.id = c.sweep"
        " LEFT JOIN outcome o ON o.address = c.address AND o.sweep = c.sweep"
        " WHERE c.sweep = (SELECT max(id) FROM sweep WHERE state <> 'running')"
        " GROUP BY c.position ORDER BY c.position"));
    if (!q.exec()) fail(QStringLiteral("cannot be read: ") + q.lastError().text());
    std::vector<ChangeEntry> out;
    while (q.next()) {
        out.push_back({std::uint32_t(q.value(0).toLongLong()), Change(q.value(1).toInt()), timeOf(q.value(2)),
                       q.value(3).toString()});
    }
    return out;
}

std::vector<SweepHistory::PastOutcome> SweepHistory::History(std::uint32_t address)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT o.sweep, s.started, o.verdict, o.rtt_ms, o.name, o.error FROM outcome o"
                             " JOIN sweep s ON s.id = o.sweep WHERE o.address = ?"
                             " ORDER BY o.sweep DESC, o.position DESC"));
    q.addBindValue(qint64(address));
    if (!q.exec()) fail(QStringLiteral("cannot be read: ") + q.lastError().text());
    std::vector<PastOutcome> out;
    while (q.next()) {
        out.push_back({q.value(0).toLongLong(), timeOf(q.value(1)), SweepOutcome::Verdict(q.value(2).toInt()),
                       q.value(3).toDouble(), q.value(4).toString(), q.value(5).toString()});
    }
    return out;
}

qint64 SweepHistory::SweepCount()
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    if (!q.exec(QStringLiteral("SELECT count(*) FROM sweep")) || !q.next())
        fail(QStringLiteral("cannot be read: ") + q.lastError().text());
    return q.value(0).toLongLong();
}
