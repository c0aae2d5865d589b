// The command line with no server: the table of commands drives the parser and
// the help, so every command, option and exit code of the table shows in the
// help, and a command that takes no argument, options of its own and exit
// codes of its own (as a check for a monitoring system does) fits the same
// table. Every refusal is our own Portuguese, ending with the pointer to --help.
#include "cli/CommandLine.h"
#include "cli/CommandTable.h"
#include "core/Error.h"

#include <QtTest>

namespace {

// The program's table plus a command shaped like a monitoring check: no
// positional argument, a flag, a valued option, exit codes of its own.
std::vector<cli::Command> tableWithACheck()
{
    // A stand-in for the real "conferir", so that these cases follow the
    // table's shape and not that command's own texts.
    std::vector<cli::Command> table;
    // The file commands, whose options are shared, and no other.
    for (const cli::Command& command : cli::commandTable())
        if (command.name == QLatin1String("exportar") || command.name == QLatin1String("comparar") ||
            command.name == QLatin1String("importar"))
            table.push_back(command);
    cli::Command check;
    check.name = QStringLiteral("conferir");
    check.summary = QStringLiteral("confere o terminal");
    check.options = {
        {QStringLiteral("--json"), {}, QStringLiteral("o resultado em JSON")},
        {QStringLiteral("--certificados"), QStringLiteral("PASTA"), QStringLiteral("onde olhar")},
        {QStringLiteral("--servidor"), QStringLiteral("HOST"),
         QStringLiteral("procura o banco do terminal em HOST em vez de localhost")},
        {QStringLiteral("--tempo-limite"), QStringLiteral("SEGUNDOS"), QStringLiteral("o tempo-limite"),
         false, QStringLiteral("-t")}};
    check.exits = {{0, QStringLiteral("OK")}, {3, QStringLiteral("UNKNOWN")}};
    check.run = [](const cli::Invocation&, cli::Context&) { return 0; };
    table.push_back(check);
    return table;
}

// "command|argument|option=value,option=value", or the refusal's text.
QString parsed(const QStringList& arguments)
{
    static const std::vector<cli::Command> table = tableWithACheck(); // the invocation points into it
    try {
        const cli::Invocation invocation = cli::parseCommandLine(arguments, table);
        if (invocation.help || invocation.version)
            return invocation.help ? QStringLiteral("help") : QStringLiteral("version");
        QStringList options;
        for (auto it = invocation.options.cbegin(); it != invocation.options.cend(); ++it)
            options << it.key() + u'=' +
                           (invocation.repeated.contains(it.key()) ? invocation.values(it.key()).join(u';')
                                                                   : it.value());
        options.sort();
        return invocation.command->name + u'|' + invocation.argument + u'|' + options.join(u',');
    } catch (const pdv::Error& e) {
        return e.message();
    }
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void helpShowsTheWholeTable();
    void helpOfACommandWithItsOwnOptionsAndExits();
    void commandLineOrWindow_data();
    void commandLineOrWindow();
    void everyCommandSaysHowASignalEndsIt();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("result");
    const QString help = QStringLiteral(" Veja pdvconfig --help.");
    QTest::newRow("a file") << QStringList{"exportar", "loja.json"} << "exportar|loja.json|";
    QTest::newRow("\"-\" is a file") << QStringList{"importar", "-"} << "importar|-|";
    QTest::newRow("\"--\" ends the options")
        << QStringList{"comparar", "--", "--loja.json"} << "comparar|--loja.json|";
    QTest::newRow("--opt value") << QStringList{"exportar", "x", "--servidor", "caixa2"}
                                 << "exportar|x|--servidor=caixa2";
    QTest::newRow("--opt=value, before the command")
        << QStringList{"--modo=firebird", "exportar", "x"} << "exportar|x|--modo=firebird";
    QTest::newRow("a value that looks like an option")
        << QStringList{"exportar", "x", "--servidor", "-caixa"} << "exportar|x|--servidor=-caixa";
    QTest::newRow("help anywhere") << QStringList{"exportar", "--help"} << "help";
    QTest::newRow("version") << QStringList{"--version"} << "version";
    QTest::newRow("a command without argument, a flag")
        << QStringList{"conferir", "--json", "--certificados", "/etc/pdv"}
        << "conferir||--certificados=/etc/pdv,--json=";
    QTest::newRow("a repeatable option, in both forms")
        << QStringList{"importar", "x", "--definir", "NFCE_SERIE=2", "--definir=COD_CAIXA=3"}
        << "importar|x|--definir=NFCE_SERIE=2;COD_CAIXA=3";
    QTest::newRow("a short option, before the command")
        << QStringList{"-q", "importar", "x"} << "importar|x|--silencioso=";
    QTest::newRow("a short option, after")
        << QStringList{"exportar", "x", "-q"} << "exportar|x|--silencioso=";

    // A monitoring system's habits: options before or after the command, in any order.
    QTest::newRow("-t before the command")
        << QStringList{"-t", "10", "conferir"} << "conferir||--tempo-limite=10";
    QTest::newRow("-t after the command")
        << QStringList{"conferir", "-t", "3"} << "conferir||--tempo-limite=3";
    QTest::newRow("options on both sides")
        << QStringList{"--json", "-t", "5", "conferir", "--servidor=caixa1"}
        << "conferir||--json=,--servidor=caixa1,--tempo-limite=5";
    QTest::newRow("--tempo-limite=N")
        << QStringList{"conferir", "--tempo-limite=7"} << "conferir||--tempo-limite=7";
    QTest::newRow("-V before") << QStringList{"-V", "conferir"} << "version";
    QTest::newRow("-V after") << QStringList{"conferir", "-V"} << "version";
    QTest::newRow("-h before") << QStringList{"-h", "conferir"} << "help";
    QTest::newRow("-h after") << QStringList{"conferir", "-t", "3", "-h"} << "help";
    QTest::newRow("short and long of one option") << QStringList{"conferir", "-t", "3", "--tempo-limite", "4"}
                                                  << "A opção --tempo-limite aparece mais de uma vez." + help;
    QTest::newRow("a command's short option for another")
        << QStringList{"conferir", "-q"} << "A opção -q não vale para conferir." + help;

    QTest::newRow("no command") << QStringList{"--servidor", "caixa1"} << "Falta o comando." + help;
    QTest::newRow("unknown command") << QStringList{"exporta", "x"}
                                     << "Comando desconhecido: exporta." + help;
    QTest::newRow("missing argument")
        << QStringList{"exportar"} << "Falta o ARQUIVO depois de exportar." + help;
    QTest::newRow("argument too many") << QStringList{"exportar", "a", "b"} << "Argumento a mais: b." + help;
    QTest::newRow("an argument where none is taken")
        << QStringList{"conferir", "x"} << "Argumento a mais: x." + help;
    QTest::newRow("unknown option") << QStringList{"exportar", "x", "--host", "h"}
                                    << "Opção desconhecida: --host." + help;
    QTest::newRow("unknown short option")
        << QStringList{"exportar", "x", "-s"} << "Opção desconhecida: -s." + help;
    QTest::newRow("missing value") << QStringList{"exportar", "x", "--servidor"}
                                   << "Falta HOST depois de --servidor." + help;
    QTest::newRow("a value for a flag")
        << QStringList{"conferir", "--json=sim"} << "A opção --json não leva valor." + help;
    QTest::newRow("another command's option")
        << QStringList{"exportar", "x", "--json"} << "A opção --json não vale para exportar." + help;
    QTest::newRow("another command's option, given first")
        << QStringList{"--json", "exportar", "x"} << "A opção --json não vale para exportar." + help;
    QTest::newRow("a short option another command takes")
        << QStringList{"comparar", "x", "-q"} << "A opção -q não vale para comparar." + help;
    QTest::newRow("an option twice") << QStringList{"exportar", "x", "--servidor", "a", "--servidor=b"}
                                     << "A opção --servidor aparece mais de uma vez." + help;
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, result);
    QCOMPARE(parsed(arguments), result);
}

void TestCommandLine::helpShowsTheWholeTable()
{
    const QString help = cli::helpText(cli::commandTable());
    QVERIFY(!cli::commandTable().empty());
    for (const cli::Command& command : cli::commandTable()) {
        const QString line = QStringLiteral("\n  %1 %2").arg(command.name, command.argument);
        QVERIFY2(help.contains(line), qPrintable(line));
        QVERIFY2(help.contains(command.summary), qPrintable(command.summary));
        for (const cli::Option& option : command.options) {
            // "  --tempo-limite N, -t N", "  --json"
            QString entry = QStringLiteral("\n  ") + (option.name + u' ' + option.valueName).trimmed();
            if (!option.shortName.isEmpty())
                entry += QStringLiteral(", ") + (option.shortName + u' ' + option.valueName).trimmed();
            QVERIFY2(help.contains(entry), qPrintable(entry));
            QVERIFY2(help.contains(option.help), qPrintable(option.help));
        }
        for (const cli::ExitCode& exit : command.exits) {
            const QString code = QStringLiteral("\n  %1  %2\n").arg(exit.code).arg(exit.meaning);
            QVERIFY2(help.contains(code), qPrintable(code));
        }
    }
    // The window's own codes, too: 2 when there is no display.
    QVERIFY(help.contains("\n  2  não há tela gráfica para a janela\n"));
}

void TestCommandLine::helpOfACommandWithItsOwnOptionsAndExits()
{
    const QString help = cli::helpText(tableWithACheck());
    QVERIFY2(help.contains(QRegularExpression("\n  conferir +confere o terminal\n")), qPrintable(help));
    QVERIFY2(help.contains(QRegularExpression("\n  --json +o resultado em JSON \\(só em conferir\\)\n")),
             qPrintable(help));
    // Shared by every command: said once, with no restriction.
    QCOMPARE(help.count("--servidor HOST"), 1);
    QVERIFY(help.contains("em vez de localhost\n"));
    QVERIFY2(help.contains("\nCódigos de saída de exportar, comparar e importar:\n"), qPrintable(help));
    QVERIFY2(help.contains("\nCódigos de saída de conferir:\n  0  OK\n  3  UNKNOWN\n"), qPrintable(help));
}

// The window takes the toolkit's own single-dash options; the commands' short
// options make a command line wherever they stand.
void TestCommandLine::commandLineOrWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("commandLine");
    QTest::newRow("nothing: the window") << QStringList{} << false;
    QTest::newRow("-platform: the window") << QStringList{"-platform", "offscreen"} << false;
    QTest::newRow("a command") << QStringList{"conferir"} << true;
    QTest::newRow("-t first") << QStringList{"-t", "10", "conferir"} << true;
    QTest::newRow("-V") << QStringList{"-V"} << true;
    QTest::newRow("-h") << QStringList{"-h"} << true;
    QTest::newRow("--json first") << QStringList{"--json", "conferir"} << true;
}

void TestCommandLine::commandLineOrWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, commandLine);
    QCOMPARE(cli::isCommandLine(arguments), commandLine);
}

// A monitoring check ends UNKNOWN on a signal; the settings-file commands keep
// their codes (2, or 3 once written): every row says which.
void TestCommandLine::everyCommandSaysHowASignalEndsIt()
{
    for (const cli::Command& command : cli::commandTable())
        QVERIFY2(bool(command.interrupted), qPrintable(command.name));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
