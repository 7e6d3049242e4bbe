// The readings store on its own: the --store URL and what it refuses, the readings taken
// from a block, and a SQLite store that keeps a block it already holds without a second
// row, refuses a schema newer than its own and writes each run's row.
#include "store/block_readings.h"
#include "store/reading_store.h"
#include "store_contents.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class StoreTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString sqliteUrl(const QString& name) const { return QStringLiteral("sqlite:") + dir.filePath(name); }

private slots:
    void urls_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parsed");  // kind|path|host|port|user|password|database|options, or the reason
        QTest::newRow("sqlite") << "sqlite:/var/lib/quorvel/readings.db" << "sqlite|/var/lib/quorvel/readings.db||-1||||";
        QTest::newRow("sqlite cleaned") << "sqlite:///var//x/../readings.db" << "sqlite|/var/readings.db||-1||||";
        QTest::newRow("full") << "postgresql://collector:s%40cret@db.office:5433/readings?sslmode=require"
                              << "postgresql||db.office|5433|collector|s@cret|readings|sslmode=require";
        QTest::newRow("socket") << "postgres://quorvel@/readings?host=/run/postgresql"
                                << "postgresql||/run/postgresql|-1|quorvel||readings|";
        QTest::newRow("v6") << "postgresql://[::1]:5432/r" << "postgresql||::1|5432|||r|";
        QTest::newRow("defaults") << "postgresql://" << "postgresql|||-1||||";
        QTest::newRow("relative sqlite") << "sqlite:readings.db" << "sqlite:PATH needs the database file as an absolute path";
        QTest::newRow("other scheme") << "mysql://db/readings"
                                      << "\"mysql://db/readings\" is not a store: give it as sqlite:PATH or "
                                         "postgresql://USER@HOST:PORT/DATABASE";
        QTest::newRow("port 0") << "postgresql://db:0/r" << "\"db:0\" is not a HOST:PORT (a port is 1 to 65535)";
        QTest::newRow("port text") << "postgresql://db:x/r" << "\"db:x\" is not a HOST:PORT (a port is 1 to 65535)";
        QTest::newRow("empty port") << "postgresql://db:/r" << "\"db:\" is not a HOST:PORT (a port is 1 to 65535)";
        QTest::newRow("slash in name") << "postgresql://db/a/b" << "the database name \"a/b\" holds a \"/\"";
        // A value with a blank or a quote could end libpq's key and start another.
        QTest::newRow("blank in value") << "postgresql://db/r?options=-c%20x=1"
                                        << "\"options=-c%20x=1\" is not a KEY=VALUE (VALUE without blanks, quotes, "
                                           "backslashes or \";\")";
        QTest::newRow("quote in value") << "postgresql://db/r?sslmode=a'b"
                                        << "\"sslmode=a'b\" is not a KEY=VALUE (VALUE without blanks, quotes, "
                                           "backslashes or \";\")";
        QTest::newRow("no key") << "postgresql://db/r?=1"
                                << "\"=1\" is not a KEY=VALUE (VALUE without blanks, quotes, backslashes or \";\")";
    }
    void urls()
    {
        QFETCH(QString, text);
        QFETCH(QString, parsed);
        QString why;
        const std::optional<StoreUrl> url = parseStoreUrl(text, &why);
        if (!url) {
            QCOMPARE(why, parsed);
            return;
        }
        QStringList options;
        for (const auto& [k, v] : url->options)
            options << k + '=' + v;
        const QString fields = QStringList{url->kind == StoreUrl::Kind::Sqlite ? "sqlite" : "postgresql", url->path,
                                           url->host, QString::number(url->port), url->user, url->password,
                                           url->database, options.join('&')}
                                   .join('|');
        QCOMPARE(fields, parsed);
        QVERIFY2(!url->shown().contains("s@cret") && !url->shown().contains("cret"), qPrintable(url->shown()));
    }

    void readingsOfABlock()
    {
        QString why;
        const QList<Reading> r =
            blockReadings("01/02/2026 03:04:05,1234.5,,-7E2,\r\n 1/2/2026 13:04, 2 ,\r\n", &why);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(r.size(), 3);  // the blank value is no reading
        QCOMPARE(r[0].time, QStringLiteral("2026-02-01 03:04:05"));
        QCOMPARE(r[0].channel, 0);
        QCOMPARE(r[0].value, 1234.5);
        QCOMPARE(r[1].channel, 2);
        QCOMPARE(r[1].value, -700.0);
        QCOMPARE(r[2].time, QStringLiteral("2026-02-01 13:04:00"));
        QCOMPARE(r[2].value, 2.0);

        QVERIFY(blockReadings("2026.13.45 10:00:00,1,\r\n", &why).isEmpty());
        QCOMPARE(why, QStringLiteral("the reading time \"2026.13.45 10:00:00\" is not a day/month/year date"));
        QVERIFY(blockReadings("01/02/2026 03:04:05,1E999,\r\n", &why).isEmpty());
        QCOMPARE(why, QStringLiteral("the value \"1E999\" of 2026-02-01 03:04:05 is not a number the store can hold"));
    }

    // The collector died after the commit and before "]": the block comes again, with
    // the records recorded since, and only those add rows.
    void aBlockKeptTwiceAddsNoRowTwice()
    {
        const QString url = sqliteUrl("twice/readings.db");  // its folder is made
        ReadingStore store(*parseStoreUrl(url, nullptr), 5000);
        QCOMPARE(store.open(), QString());
        const QByteArray first = "01/02/2026 10:00:00,1.5,2.5,\r\n01/02/2026 10:10:00,1.6,2.6,";
        QCOMPARE(store.keep("Dam", first), QString());
        QCOMPARE(store.keep("Dam", first + "\r\n01/02/2026 10:20:00,1.7,2.7,"), QString());
        QCOMPARE(store.keep("Lake", "01/02/2026 10:00:00,9,"), QString());  // same time, another station
        const StoreContents c = storeContents(url);
        QCOMPARE(c.error, QString());
        QCOMPARE(c.readings, (QStringList{"Dam|2026-02-01 10:00:00|0|1.5", "Dam|2026-02-01 10:00:00|1|2.5",
                                          "Dam|2026-02-01 10:10:00|0|1.6", "Dam|2026-02-01 10:10:00|1|2.6",
                                          "Dam|2026-02-01 10:20:00|0|1.7", "Dam|2026-02-01 10:20:00|1|2.7",
                                          "Lake|2026-02-01 10:00:00|0|9"}));

        // A block the store cannot read is refused whole: nothing of it is kept.
        const QString refused = store.keep("Dam", "01/02/2026 11:00:00,1,\r\n99/99/2026 11:10:00,2,");
        QCOMPARE(refused, QStringLiteral("The store %1 cannot take the block (the reading time \"99/99/2026 11:10:00\" "
                                         "is not a day/month/year date)").arg(url));
        QCOMPARE(storeContents(url).readings.size(), 7);
    }

    // Five hundred records of four channels: more rows than one INSERT carries.
    void aLargeBlockInOneTransaction()
    {
        const QString url = sqliteUrl("large.db");
        ReadingStore store(*parseStoreUrl(url, nullptr), 5000);
        QCOMPARE(store.open(), QString());
        QByteArray block;
        for (int i = 0; i < 500; ++i)
            block += QStringLiteral("02/03/2026 %1:%2:00,%3,1,2,3,\r\n")
                         .arg(i / 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')).arg(i).toLatin1();
        QCOMPARE(store.keep("Dam", block.trimmed()), QString());
        QCOMPARE(storeContents(url).readings.size(), 2000);
    }

    void runsAndTheSchemaVersion()
    {
        const QString url = sqliteUrl("runs.db");
        {
            ReadingStore store(*parseStoreUrl(url, nullptr), 5000);
            QCOMPARE(store.open(), QString());
            RunRecord ok{"Dam", QDateTime::currentDateTimeUtc(), 1.5, true, 3, "01/02/2026 10:20:00", QString()};
            RunRecord failed{"Lake", QDateTime::currentDateTimeUtc(), 0.2, false, 0, QString(), "No answer."};
            QCOMPARE(store.recordRun(ok), QString());
            QCOMPARE(store.recordRun(failed), QString());
        }
        QCOMPARE(storeContents(url).runs, (QStringList{"Dam|ok|3", "Lake|failed|0"}));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "look");
            db.setDatabaseName(dir.filePath("runs.db"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT last_reading, message FROM runs ORDER BY id"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("2026-02-01 10:20:00"));
            QVERIFY(q.value(1).isNull());
            QVERIFY(q.next());
            QVERIFY(q.value(0).isNull());
            QCOMPARE(q.value(1).toString(), QStringLiteral("No answer."));
            QVERIFY(q.exec("SELECT version FROM schema_version"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
            QVERIFY(!q.next());
            // A newer collector has moved the store on: this one leaves it alone.
            QVERIFY(q.exec("UPDATE schema_version SET version = 2"));
        }
        QSqlDatabase::removeDatabase("look");
        ReadingStore store(*parseStoreUrl(url, nullptr), 5000);
        QCOMPARE(store.open(), QStringLiteral("The store %1 cannot be used: its schema is version 2, newer than this "
                                              "collector's 1; use a collector as new as the store").arg(url));
    }

    void aStoreThatCannotBeOpened()
    {
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        const QString url = sqliteUrl("file/readings.db");  // a file where the folder should be
        ReadingStore store(*parseStoreUrl(url, nullptr), 5000);
        QCOMPARE(store.open(), QStringLiteral("The store %1 cannot be opened (its folder could not be created)").arg(url));
    }
};

QTEST_GUILESS_MAIN(StoreTest)
#include "tst_store.moc"
