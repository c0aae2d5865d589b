// Prints what the access layer costs against the local Firebird server, on a
// copy of the terminal schema with its sample row: connecting, reading the
// settings row, the issuer lookup, and reading, editing and posting the whole
// settings row, with the statements each sends to the server.
#include "core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {

// The SYSDBA password, used both in the isql-fb script that creates the database and in the access
// layer's profile.
const char* const kPassword = "plumbtide";

// Ends the program through qFatal when the file cannot be opened; otherwise returns the whole
// content decoded as UTF-8.
QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

// Writes the script to a temporary file and runs isql-fb on it with -bail, so the first failing
// statement stops the script; the process gets up to 120 s. The channels are merged, so the
// "Statement failed" text is searched in both. Either that text or a non-zero exit code ends the
// program.
void isql(const QString& script)
{
    QTemporaryFile file;
    if (!file.open())
        qFatal("cannot write a temporary file");
    file.write(script.toUtf8());
    // The flush puts the whole script on disk before isql-fb reads it. The temporary file exists
    // until the function returns.
    file.flush();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("isql-fb"), {"-q", "-ch", "UTF8", "-bail", "-i", file.fileName()});
    process.waitForFinished(120000);
    const QString output = QString::fromUtf8(process.readAll());
    if (process.exitCode() != 0 || output.contains(QLatin1String("Statement failed")))
        qFatal("isql-fb failed: %s", qPrintable(output));
}

// statements is an average per run, so it can have a fraction.
struct Figures
{
    double medianMs = 0;
    double maxMs = 0;
    double statements = 0;
};

// Times each call of run separately on one connection. The connection's statement count is read
// once before and once after all runs, so statements is the total divided by runs, e.g. 90
// statements over 30 runs gives 3.0.
template <class F> Figures measure(db::Connection& connection, int runs, F&& run)
{
    std::vector<double> times;
    const quint64 before = connection.statementCount();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With 30 sorted times the median is index 15, the upper of the two middle values; the maximum
    // is the last element.
    return {times[times.size() / 2], times.back(), double(connection.statementCount() - before) / runs};
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString folder =
        qEnvironmentVariable("PDV_TEST_FBDIR", "/var/lib/firebird/3.0/data/pdvconfig-tests");
    // tests/sql is found relative to the folder of this source file, so the scripts are read from
    // the source tree whatever the working directory is.
    const QString sqlDir = QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../tests/sql"));
    const QString path = folder + QStringLiteral("/db_bench.fdb");
    // Removes a database left by an earlier run, so that create database does not find an existing
    // file.
    QFile::remove(path);
    // One script creates the database with WIN1252 as its character set, then runs the schema and
    // then the sample row, committing after each.
    isql(QStringLiteral(
             "create database 'localhost:%1' user 'SYSDBA' password '%2' default character set WIN1252;\n"
             "%3\ncommit;\n%4\ncommit;\n")
             .arg(path, kPassword, readFile(sqlDir + "/terminal_schema.sql"),
                  readFile(sqlDir + "/terminal_sample.sql")));

    db::Connection connection(QStringLiteral("Conec"));
    // Sets the Firebird profile from scratch. Clearing first keeps repeated calls from adding
    // parameters on top of earlier ones.
    const auto setProfile = [&] {
        connection.clearParams();
        connection.setParam("DriverID", "FB");
        connection.setParam("Server", "localhost");
        connection.setParam("Database", path);
        connection.setParam("User_Name", "SYSDBA");
        connection.setParam("Password", kPassword);
    };
    const int runs = 30;
    try {
        // Each timed connect sets the profile again and opens the same connection object.
        const Figures connect = measure(connection, runs, [&] {
            setProfile();
            connection.open();
        });

        db::Query settings(connection, QStringLiteral("QBuscaPara"));
        settings.setSql(QStringLiteral("SELECT *\nFROM PARAMETROS"));
        const Figures read = measure(connection, runs, [&] {
            // Closing before opening makes every run send the select again rather than keep the
            // open result.
            settings.close();
            settings.open();
        });

        db::Query issuer(connection, QStringLiteral("qr_emitente"));
        // Each run rebuilds the SQL, binds COD as text and reads FILIAL from the result, so the
        // lookup's whole path is timed.
        const Figures lookup = measure(connection, runs, [&] {
            issuer.close();
            issuer.clearSql();
            issuer.addSqlLine(QStringLiteral("select codigo, filial from emitente where codigo=:cod"));
            issuer.setParamText(QStringLiteral("COD"), QStringLiteral("1"));
            issuer.open();
            issuer.field(QStringLiteral("FILIAL")).asString();
        });

        // Saving writes every settings column: here each is read as text and written back.
        db::Query catalogue(connection, QStringLiteral("catalogue"));
        // Lists the PARAMETROS column names from the system table in their table order, leaving
        // out ID, ULTIMA_ALTERACAO and OBSERVACAO. trim removes the trailing blanks the system
        // table keeps in its fixed-width names.
        catalogue.setSql(QStringLiteral("select trim(rdb$field_name) as name from rdb$relation_fields "
                                        "where rdb$relation_name = 'PARAMETROS' "
                                        "and rdb$field_name not in ('ID', 'ULTIMA_ALTERACAO', 'OBSERVACAO') "
                                        "order by rdb$field_position"));
        catalogue.open();
        QStringList columns;
        for (; !catalogue.eof(); catalogue.next())
            columns.append(catalogue.field(QStringLiteral("NAME")).asString());

        db::Query config(connection, QStringLiteral("qr_config"));
        // Each run reopens the first settings row, switches it to edit, writes every listed column
        // back with its own text value and posts. The content stays the same, but every column is
        // written.
        const Figures save = measure(connection, runs, [&] {
            config.close();
            config.setSql(QStringLiteral("Select first 1 * from parametros"));
            config.open();
            config.edit();
            for (const QString& column : columns) {
                db::Field field = config.field(column);
                field.setAsString(field.asString());
            }
            config.post();
        });

        out << "Firebird access layer, " << runs << " runs each (median / max, statements per run)\n";
        // Prints one aligned line: the label padded to 34 characters, the times with two decimals
        // and the statements per run with one.
        const auto line = [&](const char* what, const Figures& f) {
            out << QStringLiteral("  %1 %2 ms / %3 ms, %4 statements\n")
                       .arg(QString::fromLatin1(what).leftJustified(34), QString::number(f.medianMs, 'f', 2),
                            QString::number(f.maxMs, 'f', 2), QString::number(f.statements, 'f', 1));
        };
        line("connect", connect);
        line("read the settings row (SELECT *)", read);
        line("issuer lookup", lookup);
        // The label carries columns.size(), so it shows how many columns each save wrote.
        line(qPrintable(QStringLiteral("read, write %1 columns, post").arg(columns.size())), save);
    } catch (const pdv::Error& e) {
        out << "failed: " << e.message() << "\n";
        return 1;
    }
    return 0;
}
