// How long the window stays frozen while it loads the settings (the whole show
// sequence in Firebird mode: connect, read the row and the payment methods, fill
// 91 controls, look up the issuer) and while "&Salvar" writes the row back, and
// how many statements each sends.
//
//   bench_settings_window <database path on the local Firebird server> [rounds]
//
// The row is written back unchanged in content, so run it on a test database.
#include "app/UPrincipal.h"
#include "platform/app/Application.h"
#include "platform/app/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>

namespace {

// No window of its own: every box goes to the standard error.
class PrintedDialogs final : public pdv::Dialogs
{
public:
    int errors = 0;
    void showError(const QString&, const QString& text) override
    {
        ++errors;
        std::fprintf(stderr, "erro: %s\n", qPrintable(text));
    }
    void showInformation(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void showPlain(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    std::optional<QString> selectDirectory(const QString&, const QString&) override { return std::nullopt; }
    bool askYesNo(const QString&, const QString&) override { return false; }
    std::optional<QString> openFile(const QString&) override { return std::nullopt; }
    int selectCertificate(const QString&, const QString&, const QList<pdv::CertificateEntry>&) override
    {
        return -1;
    }
};

struct Figures
{
    QList<double> ms;
    quint64 statements = 0;

    void print(const char* what) const
    {
        QList<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        std::printf(
            "%-28s rounds %3lld  median %7.2f ms  min %7.2f ms  max %7.2f ms  statements/round %.1f\n", what,
            static_cast<long long>(sorted.size()), sorted[sorted.size() / 2], sorted.first(), sorted.last(),
            double(statements) / double(sorted.size()));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: %s <banco Firebird> [rodadas]\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 20;
    PrintedDialogs dialogs;
    pdv::Application app(dialogs);

    TForm1Setup setup;
    setup.profiles.firebird = {{"DriverID", "FB"},
                               {"Server", "localhost"},
                               {"Database", path},
                               {"User_Name", "SYSDBA"},
                               {"Password", qEnvironmentVariable("PDV_FB_PASSWORD", "plumbtide")}};
    TForm1 form(setup);

    QElapsedTimer timer;
    timer.start();
    form.rg_modo_conexao->button(1)->click(); // connect and load once, as the technician's pick does
    std::printf("%-28s %7.2f ms\n", "first connection and load", timer.nsecsElapsed() / 1e6);
    if (dialogs.errors)
        return 1;

    Figures load, save;
    for (int i = 0; i < rounds; ++i) {
        const quint64 before = form.Conec->statementCount();
        timer.restart();
        pdv::Application::guard([&] { form.FormShow(); });
        load.ms << timer.nsecsElapsed() / 1e6;
        load.statements += form.Conec->statementCount() - before;
    }
    for (int i = 0; i < rounds; ++i) {
        const quint64 before = form.Conec->statementCount();
        timer.restart();
        form.BtnOk1->click();
        save.ms << timer.nsecsElapsed() / 1e6;
        save.statements += form.Conec->statementCount() - before;
    }
    load.print("show sequence (reconnect+load)");
    save.print("save (read row, write, post)");
    return dialogs.errors ? 1 : 0;
}
