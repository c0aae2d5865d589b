// The "MSSQL" client: what FreeTDS is given for each terminal profile, and how
// far a connection gets on a machine without SQL Server (refused at the
// browser), or with a browser whose instance port hangs up on FreeTDS. Then,
// from columns as QODBC describes SQL Server's types: the text a CHAR gives,
// the statement that writes a row back, and which errors are lock conflicts.
#include "core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/MssqlDriver.h"
#include "store/ConnectionChain.h"
#include "store/ConnectionProfiles.h"
#include "store/SettingsSave.h"
#include "support/DbErrors.h"
#include "support/FakeSqlServer.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QtTest>

namespace {

// Turns a profile's name/value pairs into "name=value" lines, the same form the hand-written rows
// use and the form profilesRefusedAtOnce splits back for setParam.
QStringList lines(const store::Profile& profile)
{
    QStringList params;
    for (const auto& [name, value] : profile)
        params << name + u'=' + value;
    return params;
}

// Uses the same framing as answer() in the browser test: 0x05, the length's low byte, its high
// byte, then the text. This record has no Version pair, so tcp follows IsClustered.
QByteArray browserAnswer(const QByteArray& instance, quint16 port)
{
    const QByteArray text = "ServerName;PDV01;InstanceName;" + instance + ";IsClustered;No;tcp;" +
                            QByteArray::number(port) + ";;";
    QByteArray datagram("\x05", 1);
    datagram.append(char(text.size() & 0xFF));
    datagram.append(char(text.size() >> 8));
    return datagram + text;
}

// ODBC's type codes, as QODBC keeps them in QSqlField::typeID().
struct OdbcType
{
    const char* name;
    QMetaType::Type qtType;
    int sqlType;
    int length;
};

// Each row holds a SQL Server type name, the QMetaType QODBC maps it to, the ODBC type code and
// the length. odbcField finds a row by its first member.
constexpr OdbcType kOdbcTypes[] = {
    {"int", QMetaType::Int, 4, 10},          {"nvarchar", QMetaType::QString, -9, 40},
    {"varchar", QMetaType::QString, 12, 40}, {"nchar", QMetaType::QString, -8, 10},
    {"char", QMetaType::QString, 1, 10},     {"ntext", QMetaType::QString, -10, 1073741823},
    {"float", QMetaType::Double, 6, 15},     {"datetime", QMetaType::QDateTime, 93, 23},
    {"image", QMetaType::QByteArray, -4, 0},
};

// "NAME type" as QODBC describes a column of that SQL Server type.
QSqlField odbcField(const QString& declaration)
{
    // Splits at single spaces: "MODULO_TIPO nchar" gives the name MODULO_TIPO and the type nchar,
    // and any third word is ignored.
    const QString name = declaration.section(u' ', 0, 0);
    const QString type = declaration.section(u' ', 1, 1);
    for (const OdbcType& known : kOdbcTypes) {
        if (type == QLatin1String(known.name)) {
            QSqlField field(name, QMetaType(known.qtType), QStringLiteral("parametros"));
            field.setSqlType(known.sqlType);
            field.setLength(known.length);
            return field;
        }
    }
    // An unknown type aborts the run, so a misspelt declaration in a data row cannot yield a field
    // without a type code.
    qFatal("unknown type %s", qPrintable(type));
}

// A value of the column's kind, as a select would have read it; NULL for a
// column whose name starts with "NULO".
db::Value readValue(const db::ColumnInfo& column)
{
    // A NULL here is what makes rowStatement write "[NULO_UF] IS NULL" and bind no value for that
    // column.
    if (column.name.startsWith(QLatin1String("NULO")))
        return {};
    // Every other column gets a fixed non-null value of its kind, so each bind in
    // updateFindsItsRow can be matched exactly against write.original.
    switch (column.kind) {
    case db::ColumnKind::Integer:
        return qint64(7);
    case db::ColumnKind::Float:
        return 2.5;
    case db::ColumnKind::Timestamp:
        return QDateTime(QDate(2024, 5, 17), QTime(8, 30), Qt::UTC);
    case db::ColumnKind::Binary:
        return QByteArray("bytes");
    default:
        return QStringLiteral("texto");
    }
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
    void rowLock_data();
    void rowLock();
    void fixedLengthText_data();
    void fixedLengthText();
    void updateFindsItsRow_data();
    void updateFindsItsRow();
    void lockErrors_data();
    void lockErrors();
};

void TestMssqlDriver::connectionString_data()
{
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("expected");
    const store::ConnectionProfiles profiles = store::defaultProfiles();

    // Every row uses the same host from parseMssqlServer, port 49721 and driver path, so the rows
    // differ only in authentication, MARS, database and escaping. ClientCharset=UTF-8 closes each
    // expected string.
    QTest::newRow("profile 1: Windows authentication, MARS")
        << lines(profiles.namedInstance)
        << "Driver=/odbc/libtdsodbc.so;Server=LOCALHOST;Port=49721;Database=DATPDV;Trusted_Connection=Yes;"
           "MARS_Connection=Yes;ClientCharset=UTF-8";
    QTest::newRow("profile 2: Windows authentication, the user plays no part")
        << lines(profiles.express)
        << "Driver=/odbc/libtdsodbc.so;Server=LOCALHOST;Port=49721;Database=DATPDV;Trusted_Connection=Yes;"
           "ClientCharset=UTF-8";
    // Without Windows authentication, User_Name and Password become UID and PWD. The instance
    // after the backslash is dropped because a port is given directly.
    QTest::newRow("SQL Server login")
        << QStringList{"DriverID=MSSQL", "Server=srv\\INST", "Database=DATPDV", "User_Name=sa",
                       "Password=segredo"}
        << "Driver=/odbc/"
           "libtdsodbc.so;Server=srv;Port=49721;Database=DATPDV;UID=sa;PWD=segredo;ClientCharset=UTF-8";
    // OSAuthent=No is not Windows authentication, so UID stays. With no Password line, no PWD
    // attribute is written.
    QTest::newRow("OSAuthent other than Yes")
        << QStringList{"DriverID=MSSQL", "Server=srv", "Database=DATPDV", "User_Name=sa", "OSAuthent=No"}
        << "Driver=/odbc/libtdsodbc.so;Server=srv;Port=49721;Database=DATPDV;UID=sa;ClientCharset=UTF-8";
    // OSAuthent and MARS are matched in any case. Once Windows authentication is on, User_Name and
    // Password are left out.
    QTest::newRow("Yes in any case")
        << QStringList{"Server=srv", "OSAuthent=yes", "MARS=YES", "User_Name=sa", "Password=x"}
        << "Driver=/odbc/libtdsodbc.so;Server=srv;Port=49721;Trusted_Connection=Yes;MARS_Connection=Yes;"
           "ClientCharset=UTF-8";
    // A value holding ';', a leading blank or '}' is wrapped in braces, and each '}' inside is
    // doubled: "p}w{d=1" becomes "{p}}w{d=1}". A bare value such as srv stays unbraced.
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
    // Both parts are parsed from "srv\INST,1500": host srv, instance INST and port 1500.
    QTest::newRow("a port wins over the instance") << "srv\\INST,1500"
                                                   << "srv"
                                                   << "INST" << 1500;
    QTest::newRow("default instance") << "srv"
                                      << "srv"
                                      << "" << 0;
    // "(local)" and "." both name the local machine and are reported as "localhost".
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
    // value_or(0) turns an absent port into 0, so it can be compared with the int column.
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
    // section(u'=', 1) keeps everything after the first '=', so a value that itself holds '='
    // reaches setParam whole.
    for (const QString& line : params)
        connection.setParam(line.section(u'=', 0, 0), line.section(u'=', 1));
    // open() must throw exactly the browser's refusal, and isConnected must be false after that
    // failure.
    QCOMPARE(errorOf([&] { connection.open(); }), message);
    QVERIFY(!connection.isConnected());
}

// With a browser that knows the instance, FreeTDS is sent to the port it gave:
// the TDS pre-login packet (type 0x12) arrives there, and when the door is shut
// in its face, FreeTDS's own words are what the connection raises.
void TestMssqlDriver::resolvedPortReachesFreeTds()
{
    // The fake TDS listener's port is written into the browser's answer, so a correct lookup sends
    // FreeTDS there and to no fixed port.
    TdsDoorstep instancePort;
    FakeSqlBrowser browser(browserAnswer("VURAZOV", instancePort.port()));
    // The driver asks the fake browser's port in place of UDP 1434.
    db::MssqlDriver driver(browser.port());
    QStringList params = lines(store::defaultProfiles().namedInstance);
    // Only the host changes, to the loopback address where both fakes listen. The instance VURAZOV
    // stays, so the browser lookup still happens.
    params.replaceInStrings(QStringLiteral("Server=LOCALHOST\\VURAZOV"),
                            QStringLiteral("Server=127.0.0.1\\VURAZOV"));

    const QString message = errorOf([&] { driver.open(params); });
    // The "[FreeTDS]" tag shows that the error comes from the client library, not from the browser
    // lookup's own messages.
    QVERIFY2(message.startsWith(QStringLiteral("[FreeTDS]")), qPrintable(message));
    QVERIFY(!driver.isOpen());
    QVERIFY(!instancePort.firstPackets().isEmpty());
    // The first byte of the first packet received is compared with 0x12, the pre-login type, which
    // shows FreeTDS opened its conversation on the resolved port.
    QCOMPARE(instancePort.firstPackets().first().left(1), QByteArray("\x12"));
}

void TestMssqlDriver::singleTable_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("table");
    // singleTableOf returns the table as written, with case, schema and brackets kept, and drops
    // an alias and a lock hint. A join, a comma list or no FROM at all yields an empty string.
    QTest::newRow("saving") << "Select top 1 * from parametros"
                            << "parametros";
    QTest::newRow("saving, holding the row") << "Select top 1 * from parametros with (updlock, rowlock)"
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

// The statement a save and an import read their row with, holding it to the
// commit: the hint goes right after the table, whatever follows it.
void TestMssqlDriver::rowLock_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("locked"); // empty: refused
    // The SQL Server text from settingsRowStatement gets its hint right after the table, giving
    // the statement the save holds its row with.
    QTest::newRow("the save's") << store::settingsRowStatement(store::SqlServerMode)
                                << "Select top 1 * from parametros with (updlock, rowlock)";
    // The hint goes between the table and the WHERE clause, not at the end of the statement.
    QTest::newRow("with a condition")
        << "select * from [dbo].[parametros] where ID = :id"
        << "select * from [dbo].[parametros] with (updlock, rowlock) where ID = :id";
    QTest::newRow("two tables") << "select * from a join b on a.x = b.x"
                                << "";
}

void TestMssqlDriver::rowLock()
{
    QFETCH(QString, sql);
    QFETCH(QString, locked);
    const db::MssqlDriver driver;
    // An empty expectation means withRowLock must throw, and only the start of its message is
    // fixed.
    if (locked.isEmpty())
        QVERIFY(errorOf([&] { driver.withRowLock(sql); }).startsWith("A consulta não lê uma só tabela"));
    else
        QCOMPARE(driver.withRowLock(sql), locked);
}

void TestMssqlDriver::fixedLengthText_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QString>("read"); // what "murvanto  " becomes
    QTest::newRow("char") << "MODULO_TIPO char" << true << "murvanto";
    QTest::newRow("nchar") << "MODULO_TIPO nchar" << true << "murvanto";
    QTest::newRow("varchar") << "MODULO_TIPO varchar" << false << "murvanto  ";
    QTest::newRow("nvarchar") << "MODULO_TIPO nvarchar" << false << "murvanto  ";
    QTest::newRow("ntext") << "MODULO_TIPO ntext" << false << "murvanto  ";
}

// SQL Server pads a CHAR or NCHAR with blanks to its length; they are not part
// of the text. Variable-length texts keep their trailing blanks.
void TestMssqlDriver::fixedLengthText()
{
    QFETCH(QString, declaration);
    QFETCH(bool, fixed);
    QFETCH(QString, read);
    // describeColumn marks char and nchar as fixed. fromVariant then drops the two trailing blanks
    // of "murvanto  " only for such columns, while varchar, nvarchar and ntext keep them.
    const db::ColumnInfo column = db::MssqlDriver::describeColumn(odbcField(declaration));
    QCOMPARE(column.fixed, fixed);
    const db::Value value = db::QtSqlDriver::fromVariant(QVariant(QStringLiteral("murvanto  ")), column);
    QCOMPARE(std::get<QString>(value), read);
}

void TestMssqlDriver::updateFindsItsRow_data()
{
    QTest::addColumn<QStringList>("columns"); // "NAME type"; the first one is written
    QTest::addColumn<QStringList>("key");
    QTest::addColumn<QString>("sql");   // null when refused
    QTest::addColumn<QString>("error"); // null when sent

    // The refusal expected when the row cannot be pinned down. In those rows the expected sql is
    // null and nothing is bound.
    const QString refused = QStringLiteral(
        "A linha de PARAMETROS não pode ser identificada para a gravação: a tabela não tem chave "
        "primária e nenhuma coluna lida permite uma comparação exata. Nada foi gravado.");
    // ID is the key and was read, so the WHERE uses only the key. That gives two marks: the new
    // value and the ID as read.
    QTest::newRow("by the key") << QStringList{"NFCE_NUMERO nvarchar", "ID int", "TEXTO_RODAPE ntext"}
                                << QStringList{"ID"}
                                << "UPDATE [PARAMETROS] SET [NFCE_NUMERO] = ? WHERE [ID] = ?" << QString();
    // Without a key, every read column that compares exactly joins the WHERE: nvarchar, int, nchar
    // and char, but not ntext or float. The NULL NULO_UF becomes IS NULL with no mark, which
    // leaves four marks in all.
    QTest::newRow("no key: by the columns that compare exactly")
        << QStringList{"NFCE_NUMERO nvarchar", "COD_CAIXA int",     "TEXTO_RODAPE ntext",
                       "FATOR float",          "MODULO_TIPO nchar", "NULO_UF char"}
        << QStringList()
        << "UPDATE [PARAMETROS] SET [NFCE_NUMERO] = ? WHERE [NFCE_NUMERO] = ? AND [COD_CAIXA] = ? AND "
           "[MODULO_TIPO] = ? AND [NULO_UF] IS NULL"
        << QString();
    // A key the select did not read cannot be bound, so the statement falls back to the columns.
    // Of these only NFCE_NUMERO qualifies.
    QTest::newRow("key not in the result: by the columns")
        << QStringList{"NFCE_NUMERO nvarchar", "TEXTO_RODAPE ntext"} << QStringList{"ID"}
        << "UPDATE [PARAMETROS] SET [NFCE_NUMERO] = ? WHERE [NFCE_NUMERO] = ?" << QString();
    // ntext, float, datetime and image are all left out of the comparison. With no key there is
    // nothing to name the row by, and the write is refused.
    QTest::newRow("no key, nothing compares exactly")
        << QStringList{"TEXTO_RODAPE ntext", "FATOR float", "ULTIMA_SINCRONIA datetime", "LOGO image"}
        << QStringList() << QString() << refused;
    QTest::newRow("key not in the result, nothing compares exactly")
        << QStringList{"TEXTO_RODAPE ntext", "FATOR float"} << QStringList{"ID"} << QString() << refused;
}

// The statement SQL Server gets for a row read and written back: an UPDATE
// always names its row in a WHERE clause, or it is not sent at all.
void TestMssqlDriver::updateFindsItsRow()
{
    QFETCH(QStringList, columns);
    QFETCH(QStringList, key);
    QFETCH(QString, sql);
    QFETCH(QString, error);

    // Builds the row as read: columns as QODBC describes them, and original values from readValue
    // in the same order, so a bind's column index i refers to write.original[i].
    db::RowWrite write;
    write.table = QStringLiteral("PARAMETROS");
    for (const QString& declaration : columns) {
        write.columns.push_back(db::MssqlDriver::describeColumn(odbcField(declaration)));
        write.original.push_back(readValue(write.columns.back()));
    }
    // Only column 0, the first declared, is changed, which is why each expected SET names the
    // first column of its row.
    write.changes = {{0, QStringLiteral("novo")}};
    // Brackets every name and ignores the second argument.
    const db::QuoteName quote = [](const QString& name, bool) { return u'[' + name + u']'; };

    db::RowStatement statement;
    // errorOf gives an empty string when nothing is thrown. A refused row leaves the default-built
    // statement with a null sql.
    QCOMPARE(
        errorOf([&] { statement = db::rowStatement(write, write.table, key, quote, QStringLiteral("-")); }),
        error.isNull() ? QString() : error);
    QCOMPARE(statement.sql, sql);
    if (sql.isNull())
        return;
    // One value for each mark: the new value, then the row's values read.
    QCOMPARE(qsizetype(statement.binds.size()), sql.count(u'?'));
    // The first bind is the new value. Each later bind pairs a value with its column index, and
    // that value must equal the one read, so the WHERE matches the row as loaded.
    QCOMPARE(statement.binds.front().first, db::Value(QStringLiteral("novo")));
    for (std::size_t i = 1; i < statement.binds.size(); ++i) {
        const auto& [value, column] = statement.binds[i];
        QCOMPARE(value, write.original[std::size_t(column)]);
    }
}

void TestMssqlDriver::lockErrors_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("lock");
    QTest::newRow("lock request time out") << "1222" << true;
    QTest::newRow("deadlock victim") << "1205" << true;
    QTest::newRow("duplicate key") << "2627" << false;
    QTest::newRow("string or binary data would be truncated") << "8152" << false;
    QTest::newRow("no code") << "" << false;
}

// A row another program holds is told apart by SQL Server's error number.
void TestMssqlDriver::lockErrors()
{
    QFETCH(QString, code);
    QFETCH(bool, lock);
    // The fourth argument is the native error code. The driver and database texts are identical in
    // every row, so the outcome depends on the code alone: 1222 and 1205 are lock conflicts, while
    // other numbers and an empty code are not.
    const QSqlError error(QStringLiteral("QODBC: Unable to execute statement"),
                          QStringLiteral("[FreeTDS][SQL Server]texto do servidor"), QSqlError::StatementError,
                          code);
    QCOMPARE(db::MssqlDriver::isLockError(error), lock);
}

QTEST_GUILESS_MAIN(TestMssqlDriver)
#include "tst_mssql_driver.moc"
