#include "records/SweepHistory.h"

#include "platform/IPv4Address.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <algorithm>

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
    // each sweep found.
    "CREATE TABLE sweep (id INTEGER PRIMARY KEY, started TEXT NOT NULL, ended TEXT,"
    " ranges TEXT NOT NULL, options TEXT NOT NULL, state TEXT NOT NULL);"
    "CREATE TABLE outcome (address INTEGER NOT NULL, sweep INTEGER NOT NULL, position INTEGER NOT NULL,"
    " verdict INTEGER NOT NULL, rtt_ms REAL, name TEXT, error TEXT,"
    " PRIMARY KEY (address, sweep, position)) WITHOUT ROWID;"
    "CREATE INDEX outcome_by_sweep ON outcome (sweep);"
    "CREATE TABLE change (sweep INTEGER NOT NULL, position INTEGER NOT NULL, address INTEGER NOT NULL,"
    " kind INTEGER NOT NULL, PRIMARY KEY (sweep, position)) WITHOUT ROWID;",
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
    q.addBindValue(timeText(started));
    q.addBindValue(ranges.join(u'\n'));
    q.addBindValue(options);
    if (!q.exec()) fail(QStringLiteral("cannot be written: ") + q.lastError().text());
    judgedSweep_ = q.lastInsertId().toLongLong();
    judged_.clear();
    return judgedSweep_;
}

std::vector<SweepHistory::ChangeEntry> SweepHistory::Record(qint64 sweep, std::span<const SweepOutcome> outcomes)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (sweep != judgedSweep_) {
        judgedSweep_ = sweep;
        judged_.clear();
    }
    std::vector<ChangeEntry> changes;
    db.transaction();
    {
    QSqlQuery previous(db), insert(db);
    previous.prepare(QStringLiteral(
        "SELECT verdict FROM outcome WHERE address = ? AND sweep < ? ORDER BY sweep DESC LIMIT 1"));
    insert.prepare(QStringLiteral("INSERT INTO outcome (address, sweep, position, verdict, rtt_ms, name, error)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (const SweepOutcome &o : outcomes) {
        const auto at = std::lower_bound(judged_.begin(), judged_.end(), o.Address);
        if (at == judged_.end() || *at != o.Address) {
            judged_.insert(at, o.Address);
            previous.addBindValue(qint64(o.Address));
            previous.addBindValue(sweep);
            if (!previous.exec()) fail(QStringLiteral("cannot be read: ") + previous.lastError().text());
            std::optional<SweepOutcome::Verdict> before;
            if (previous.next()) before = SweepOutcome::Verdict(previous.value(0).toInt());
            previous.finish();
            const Change change = Judge(before, o.Result);
            if (change != Change::None) changes.push_back({o.Address, change, QDateTime(), o.Name});
        }
        insert.addBindValue(qint64(o.Address));
        insert.addBindValue(sweep);
        insert.addBindValue(qint64(o.Index));
        insert.addBindValue(int(o.Result));
        insert.addBindValue(o.Answered() ? QVariant(o.RoundTripMs) : QVariant());
        insert.addBindValue(o.Name.isEmpty() ? QVariant() : QVariant(o.Name));
        insert.addBindValue(o.Error.isEmpty() ? QVariant() : QVariant(o.Error));
        if (!insert.exec()) fail(QStringLiteral("cannot be written: ") + insert.lastError().text());
    }
    // SQLite commits only when no statement of the connection is still open.
    previous.finish();
    insert.finish();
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
    db.transaction();
    for (const char *sql : {"DELETE FROM outcome WHERE sweep IN (SELECT id FROM sweep WHERE started < ?)",
                            "DELETE FROM change WHERE sweep IN (SELECT id FROM sweep WHERE started < ?)",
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
