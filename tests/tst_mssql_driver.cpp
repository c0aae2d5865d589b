// The "MSSQL" client: what FreeTDS is given for each terminal profile, and how
// far a connection gets on a machine without SQL Server (refused at the
// browser), or with a browser whose instance port hangs up on FreeTDS.
#include "platform/app/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/MssqlDriver.h"
#include "store/ConnectionProfiles.h"
#include "support/FakeSqlServer.h"

#include <QFileInfo>
#include <QtTest>

namespace {

QStringList lines(const store::Profile& profile)
{
    QStringList params;
    for (const auto& [name, value] : profile)
        params << name + u'=' + value;
    return params;
}

QString failureOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const pdv::Error& e) {
        return e.message();
    }
    return {};
}

QByteArray browserAnswer(const QByteArray& instance, quint16 port)
{
    const QByteArray text = "ServerName;PDV01;InstanceName;" + instance + ";IsClustered;No;tcp;" +
                            QByteArray::number(port) + ";;";
    QByteArray datagram("\x05", 1);
    datagram.append(char(text.size() & 0xFF));
    datagram.append(char(text.size() >> 8));
    return datagram + text;
}

} // namespace

class TestMssqlDriver : public QObject
{
    Q_OBJECT
private slots:
    void connectionString_data();
    void connectionString();
    void server_data();
    void server();
    void freeTdsFoundByPath();
    void profilesRefusedAtOnce_data();
    void profilesRefusedAtOnce();
    void resolvedPortReachesFreeTds();
    void singleTable_data();
    void singleTable();
};

void TestMssqlDriver::connectionString_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("expected");
    const store::ConnectionProfiles profiles = store::defaultProfiles();

    QTest::newRow("profile 1: Windows authentication, MARS")
        << lines(profiles.namedInstance)
        << "Driver=/odbc/libtdsodbc.so;Server=LOCALHOST;Port=49721;Database=DATPDV;Trusted_Connection=Yes;"
           "MARS_Connection=Yes;ClientCharset=UTF-8";
    QTest::newRow("profile 2: Windows authentication, the user plays no part")
        << lines(profiles.express)
        << "Driver=/odbc/libtdsodbc.so;Server=LOCALHOST;Port=49721;Database=DATPDV;Trusted_Connection=Yes;"
           "ClientCharset=UTF-8";
    QTest::newRow("SQL Server login")
        << QStringList{"DriverID=MSSQL", "Server=srv\\INST", "Database=DATPDV", "User_Name=sa",
                       "Password=segredo"}
        << "Driver=/odbc/"
           "libtdsodbc.so;Server=srv;Port=49721;Database=DATPDV;UID=sa;PWD=segredo;ClientCharset=UTF-8";
    QTest::newRow("OSAuthent other than Yes")
        << QStringList{"DriverID=MSSQL", "Server=srv", "Database=DATPDV", "User_Name=sa", "OSAuthent=No"}
        << "Driver=/odbc/libtdsodbc.so;Server=srv;Port=49721;Database=DATPDV;UID=sa;ClientCharset=UTF-8";
    QTest::newRow("Yes in any case")
        << QStringList{"Server=srv", "OSAuthent=yes", "MARS=YES", "User_Name=sa", "Password=x"}
        << "Driver=/odbc/libtdsodbc.so;Server=srv;Port=49721;Trusted_Connection=Yes;MARS_Connection=Yes;"
           "ClientCharset=UTF-8";
    QTest::newRow("values that would end an attribute are braced")
        << QStringList{"Server=srv", "Database=a;b", "User_Name= sa", "Password=p}w{d=1"}
        << "Driver=/odbc/libtdsodbc.so;Server=srv;Port=49721;Database={a;b};UID={ sa};PWD={p}}w{d=1};"
           "ClientCharset=UTF-8";
}

void TestMssqlDriver::connectionString()
{
    QFETCH(QStringList, params);
    QFETCH(QString, expected);
    QCOMPARE(db::mssqlConnectionString(params, db::parseMssqlServer(db::paramValue(params, "Server")).host,
                                       49721, QStringLiteral("/odbc/libtdsodbc.so")),
             expected);
}

void TestMssqlDriver::server_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("instance");
    QTest::addColumn<int>("port"); // 0: none given
    QTest::newRow("named instance") << "LOCALHOST\\VURAZOV"
                                    << "LOCALHOST"
                                    << "VURAZOV" << 0;
    QTest::newRow("express") << "LOCALHOST\\SQLEXPRESS"
                             << "LOCALHOST"
                             << "SQLEXPRESS" << 0;
    QTest::newRow("host and port") << "10.0.0.5,1500"
                                   << "10.0.0.5"
                                   << "" << 1500;
    QTest::newRow("a port wins over the instance") << "srv\\INST,1500"
                                                   << "srv"
                                                   << "INST" << 1500;
    QTest::newRow("default instance") << "srv"
                                      << "srv"
                                      << "" << 0;
    QTest::newRow("(local)") << "(local)\\SQLEXPRESS"
                             << "localhost"
                             << "SQLEXPRESS" << 0;
    QTest::newRow("dot") << ".\\SQLEXPRESS"
                         << "localhost"
                         << "SQLEXPRESS" << 0;
}

void TestMssqlDriver::server()
{
    QFETCH(QString, server);
    QFETCH(QString, host);
    QFETCH(QString, instance);
    QFETCH(int, port);
    const db::MssqlServer parsed = db::parseMssqlServer(server);
    QCOMPARE(parsed.host, host);
    QCOMPARE(parsed.instance, instance);
    QCOMPARE(int(parsed.port.value_or(0)), port);
}

// The driver is loaded by its path, so nothing has to be registered with unixODBC.
void TestMssqlDriver::freeTdsFoundByPath()
{
    const QString driver = db::freeTdsOdbcDriver();
    QVERIFY2(QFileInfo(driver).isAbsolute() && QFileInfo::exists(driver), qPrintable(driver));
}

void TestMssqlDriver::profilesRefusedAtOnce_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("message");
    const store::ConnectionProfiles profiles = store::defaultProfiles();
    QTest::newRow("profile 1")
        << lines(profiles.namedInstance)
        << "A instância \"VURAZOV\" do SQL Server em \"LOCALHOST\" não foi encontrada: "
           "o serviço SQL Server Browser (UDP 1434) recusou a consulta.";
    QTest::newRow("profile 2")
        << lines(profiles.express)
        << "A instância \"SQLEXPRESS\" do SQL Server em \"LOCALHOST\" não foi encontrada: "
           "o serviço SQL Server Browser (UDP 1434) recusou a consulta.";
}

// The terminal's own profiles through the program's driver factory, on this
// machine where no SQL Server runs: each stage fails with the refusal.
void TestMssqlDriver::profilesRefusedAtOnce()
{
    QFETCH(QStringList, params);
    QFETCH(QString, message);
    db::Connection connection(QStringLiteral("Conec"));
    for (const QString& line : params)
        connection.setParam(line.section(u'=', 0, 0), line.section(u'=', 1));
    QCOMPARE(failureOf([&] { connection.open(); }), message);
    QVERIFY(!connection.isConnected());
}

// With a browser that knows the instance, FreeTDS is sent to the port it gave:
// the TDS pre-login packet (type 0x12) arrives there, and when the door is shut
// in its face, FreeTDS's own words are what the connection raises.
void TestMssqlDriver::resolvedPortReachesFreeTds()
{
    TdsDoorstep instancePort;
    FakeSqlBrowser browser(browserAnswer("VURAZOV", instancePort.port()));
    db::MssqlDriver driver(browser.port());
    QStringList params = lines(store::defaultProfiles().namedInstance);
    params.replaceInStrings(QStringLiteral("Server=LOCALHOST\\VURAZOV"),
                            QStringLiteral("Server=127.0.0.1\\VURAZOV"));

    const QString message = failureOf([&] { driver.open(params); });
    QVERIFY2(message.startsWith(QStringLiteral("[FreeTDS]")), qPrintable(message));
    QVERIFY(!driver.isOpen());
    QVERIFY(!instancePort.firstPackets().isEmpty());
    QCOMPARE(instancePort.firstPackets().first().left(1), QByteArray("\x12"));
}

void TestMssqlDriver::singleTable_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    QTest::newRow("saving") << "Select top 1 * from parametros"
                            << "parametros";
    QTest::newRow("loading, two lines") << "SELECT *\nFROM PARAMETROS"
                                        << "PARAMETROS";
    QTest::newRow("payment methods") << "select * from formas order by tipo asc"
                                     << "formas";
    QTest::newRow("issuer") << "select codigo, filial from emitente where codigo=?"
                            << "emitente";
    QTest::newRow("alias") << "select p.* from dbo.parametros p"
                           << "dbo.parametros";
    QTest::newRow("bracketed") << "select * from [dbo].[parametros]"
                               << "[dbo].[parametros]";
    QTest::newRow("join") << "select * from a join b on a.x = b.x"
                          << "";
    QTest::newRow("comma") << "select * from a, b where a.x = b.x"
                           << "";
    QTest::newRow("no table") << "select 1"
                              << "";
}

void TestMssqlDriver::singleTable()
{
    QFETCH(QString, sql);
    QFETCH(QString, table);
    QCOMPARE(db::singleTableOf(sql), table);
}

QTEST_GUILESS_MAIN(TestMssqlDriver)
#include "tst_mssql_driver.moc"
