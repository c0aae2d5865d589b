// Finding a named SQL Server instance's TCP port through the SQL Server
// Browser: the request, the reading of answers, and what the technician's
// machine answers when there is no browser at all.
#include "core/Error.h"
#include "platform/db/SqlServerBrowser.h"
#include "support/DbErrors.h"
#include "support/FakeSqlServer.h"

#include <QtTest>
#include <optional>

using namespace db::sqlbrowser;

// Registers std::optional<quint16> with Qt's meta-type system so that answers_data can store it in
// a QTest column and answers can QFETCH it. A row that expects no port carries an empty optional.
Q_DECLARE_METATYPE(std::optional<quint16>)

namespace {

// 0x05, the 2-byte little-endian length, then the text.
QByteArray answer(const QByteArray& text)
{
    // Builds the frame a browser sends. A 300-byte text gets the header 0x05, 0x2C, 0x01, because
    // 300 is 0x012C and the low byte comes first.
    QByteArray datagram;
    datagram.append(char(0x05));
    datagram.append(char(text.size() & 0xFF));
    datagram.append(char((text.size() >> 8) & 0xFF));
    return datagram + text;
}

// Each record is a run of name;value pairs closed by an extra semicolon. Express + Vurazov
// therefore lists two instances, the first on port 1500 and the second on 49721.
const QByteArray Vurazov =
    "ServerName;PDV01;InstanceName;VURAZOV;IsClustered;No;Version;15.0.2000.5;tcp;49721;;";
const QByteArray Express =
    "ServerName;PDV01;InstanceName;SQLEXPRESS;IsClustered;No;Version;16.0.1000.6;tcp;1500;;";

} // namespace

class TestMssqlBrowser : public QObject
{
    Q_OBJECT
private slots:
    void request_data();
    void request();
    void answers_data();
    void answers();
    void refusedOnThisMachine();
    void portFromBrowser();
    void browserWithoutTheInstance();
    void silentBrowser();
    void unknownHost();
};

void TestMssqlBrowser::request_data()
{
    QTest::addColumn<QString>("instance");
    QTest::addColumn<QByteArray>("bytes");
    // The request is the byte 0x04, the instance name and a zero byte: 1 + 7 + 1 = 9 bytes here,
    // and 1 + 10 + 1 = 12 for SQLEXPRESS. The size is given explicitly because the literal holds a
    // zero byte, where a plain char* constructor would stop.
    QTest::newRow("profile 1") << "VURAZOV" << QByteArray("\x04VURAZOV\0", 9);
    QTest::newRow("profile 2") << "SQLEXPRESS" << QByteArray("\x04SQLEXPRESS\0", 12);
}

void TestMssqlBrowser::request()
{
    QFETCH(QString, instance);
    QFETCH(QByteArray, bytes);
    QCOMPARE(instanceRequest(instance), bytes);
}

void TestMssqlBrowser::answers_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<std::optional<quint16>>("port");
    const std::optional<quint16> none;

    QTest::newRow("normal") << answer(Vurazov) << "VURAZOV" << std::optional<quint16>(49721);
    QTest::newRow("instance name in another case")
        << answer(Vurazov) << "vurazov" << std::optional<quint16>(49721);
    QTest::newRow("several instances, the first")
        << answer(Express + Vurazov) << "SQLEXPRESS" << std::optional<quint16>(1500);
    QTest::newRow("several instances, the second")
        << answer(Express + Vurazov) << "VURAZOV" << std::optional<quint16>(49721);
    QTest::newRow("several instances, not the one asked") << answer(Express + Vurazov) << "OUTRA" << none;
    // Version has an empty value, so ";;" occurs inside the record. The expected 49721 requires
    // that this does not end the record before tcp is reached.
    QTest::newRow("empty value before tcp")
        << answer("ServerName;PDV01;InstanceName;VURAZOV;IsClustered;No;Version;;tcp;49721;;") << "VURAZOV"
        << std::optional<quint16>(49721);
    QTest::newRow("named pipes only, no tcp")
        << answer("ServerName;PDV01;InstanceName;VURAZOV;IsClustered;No;Version;15.0;np;"
                  "\\\\PDV01\\pipe\\MSSQL$VURAZOV\\sql\\query;;")
        << "VURAZOV" << none;
    // OUTRA's record carries tcp 1500, while VURAZOV's has only np. A port counts only when it is
    // in the asked instance's own record.
    QTest::newRow("another instance's tcp does not count")
        << answer(
               "ServerName;PDV01;InstanceName;OUTRA;tcp;1500;;ServerName;PDV01;InstanceName;VURAZOV;np;x;;")
        << "VURAZOV" << none;
    QTest::newRow("port not a number") << answer("InstanceName;VURAZOV;tcp;abc;;") << "VURAZOV" << none;
    QTest::newRow("port zero") << answer("InstanceName;VURAZOV;tcp;0;;") << "VURAZOV" << none;
    // Only ports from 1 to 65535 are accepted: 0 is refused, and 70000 would not fit a quint16.
    QTest::newRow("port too big") << answer("InstanceName;VURAZOV;tcp;70000;;") << "VURAZOV" << none;
    QTest::newRow("not an answer (request byte)") << [] {
        QByteArray datagram = answer(Vurazov);
        datagram[0] = 0x04;
        return datagram;
    }() << "VURAZOV" << none;
    // The header declares 0x7FFF (32767) text bytes while far fewer follow. Such an answer yields
    // no port.
    QTest::newRow("length beyond the datagram") << QByteArray("\x05\xff\x7f" + Vurazov) << "VURAZOV" << none;
    QTest::newRow("too short") << QByteArray("\x05\x01", 2) << "VURAZOV" << none;
    QTest::newRow("empty") << QByteArray() << "VURAZOV" << none;
    // The declared 0x10 matches the 16 bytes that follow (3 + 16 = 19). The framing passes, and
    // the answer fails only on content that holds no InstanceName pair.
    QTest::newRow("garbage") << QByteArray("\x05\x10\x00\xde\xad\xbe\xef;;;;\x01\x02\x03\x04\x05\x06\x07\x08",
                                           19)
                             << "VURAZOV" << none;
}

void TestMssqlBrowser::answers()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, instance);
    QFETCH(std::optional<quint16>, port);
    QCOMPARE(tcpPortFromAnswer(datagram, instance), port);
}

// No SQL Server and so no browser here: UDP 1434 on this machine refuses, and
// the refusal must be taken as the answer instead of being waited out.
void TestMssqlBrowser::refusedOnThisMachine()
{
    // No port argument is passed, so the lookup goes to UDP 1434, the port the expected message
    // names.
    const QString message =
        errorOf([] { resolveInstancePort(QStringLiteral("LOCALHOST"), QStringLiteral("VURAZOV")); });
    QCOMPARE(message,
             QStringLiteral("A instância \"VURAZOV\" do SQL Server em \"LOCALHOST\" não foi encontrada: "
                            "o serviço SQL Server Browser (UDP 1434) recusou a consulta."));
}

void TestMssqlBrowser::portFromBrowser()
{
    FakeSqlBrowser browser(answer(Express + Vurazov));
    QCOMPARE(resolveInstancePort(QStringLiteral("127.0.0.1"), QStringLiteral("VURAZOV"), browser.port()),
             49721);
    // Exactly one request, for the asked instance, is recorded: an answer that arrives ends the
    // lookup with no second request.
    QCOMPARE(browser.requests(), QList<QByteArray>{instanceRequest(QStringLiteral("VURAZOV"))});
}

void TestMssqlBrowser::browserWithoutTheInstance()
{
    FakeSqlBrowser browser(answer(Express));
    const QString message = errorOf(
        [&] { resolveInstancePort(QStringLiteral("127.0.0.1"), QStringLiteral("VURAZOV"), browser.port()); });
    QCOMPARE(message,
             QStringLiteral("A instância \"VURAZOV\" do SQL Server em \"127.0.0.1\" não foi encontrada: "
                            "a resposta não traz a porta TCP da instância."));
}

// A browser that hears but never answers (a lost packet, a firewall that drops
// replies): one more request halfway, then the lookup gives up.
void TestMssqlBrowser::silentBrowser()
{
    // With std::nullopt the fake takes requests but never replies. The fourth argument is the wait
    // in milliseconds, and it reappears in the message as 400 ms.
    FakeSqlBrowser browser(std::nullopt);
    const QString message = errorOf([&] {
        resolveInstancePort(QStringLiteral("127.0.0.1"), QStringLiteral("VURAZOV"), browser.port(), 400);
    });
    QCOMPARE(message,
             QStringLiteral("A instância \"VURAZOV\" do SQL Server em \"127.0.0.1\" não foi encontrada: "
                            "o serviço SQL Server Browser (UDP %1) não respondeu em 400 ms.")
                 .arg(browser.port()));
    // QTRY_COMPARE keeps polling until the fake has recorded both requests, the one at the start
    // and the one sent halfway through the wait.
    QTRY_COMPARE(browser.requests().size(), 2);
    QCOMPARE(browser.requests().first(), instanceRequest(QStringLiteral("VURAZOV")));
}

void TestMssqlBrowser::unknownHost()
{
    const QString message = errorOf([] {
        // A name under .invalid never resolves. Only the start of the message is compared; the
        // text after "servidor desconhecido" is not fixed by this test.
        resolveInstancePort(QStringLiteral("servidor-inexistente.invalid"), QStringLiteral("VURAZOV"));
    });
    QVERIFY2(message.startsWith(QStringLiteral(
                 "A instância \"VURAZOV\" do SQL Server em "
                 "\"servidor-inexistente.invalid\" não foi encontrada: servidor desconhecido")),
             qPrintable(message));
}

QTEST_GUILESS_MAIN(TestMssqlBrowser)
#include "tst_mssql_browser.moc"
