// The copies kept before every write, and files that hold secrets, with no
// server: their folder (the effective user's own, even under sudo -E), names
// and modes whatever the umask, the newest 100 kept by the order of writing
// whatever the clock says, a write killed halfway leaving no copy's name
// behind, and a folder that cannot take the copy (read-only, a disk that
// fills, a symbolic link, another user's) refusing with a message that names
// it and leaving nothing behind.
#include "store/BackupCopies.h"
#include "store/PrivateFile.h"
#include "support/DbErrors.h"
#include "support/DiskFaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

int modeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

class Umask
{
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

const QDateTime kWhen(QDate(2026, 12, 12), QTime(19, 40, 5, 123));

// Sets an environment variable (unsets it for a null value) for a scope.
class Environment
{
public:
    Environment(const char* name, const QByteArray& value) : m_name(name), m_saved(qgetenv(name))
    {
        set(value);
    }
    ~Environment() { set(m_saved); }

private:
    void set(const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value);
    }
    const char* m_name;
    QByteArray m_saved;
};

// A folder of another user: as root, `path` made and given to nobody; as
// anybody else, the root folder, which is root's.
QString foreignFolder(const QString& path)
{
    if (::geteuid() != 0)
        return QStringLiteral("/");
    if (!QDir().mkpath(path) || ::chown(QFile::encodeName(path).constData(), 65534, 65534) != 0)
        qFatal("cannot give %s to nobody", qPrintable(path));
    return path;
}

QString ownDataHome()
{
    return QDir::cleanPath(QFile::decodeName(::getpwuid(::geteuid())->pw_dir)) +
           QStringLiteral("/.local/share/pdvconfig/copias");
}

QStringList visibleFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestBackupCopies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void folderFollowsXdgDataHome_data();
    void folderFollowsXdgDataHome();
    void modesWhateverTheUmask_data();
    void modesWhateverTheUmask();
    void exportReplacesAFileWhole();
    void anotherUsersHomeIsNotUsed_data();
    void anotherUsersHomeIsNotUsed();
    void newestHundredKept();
    void clockSetBackKeepsTheNewCopy();
    void writeKilledHalfwayLeavesNoCopy();
    void sameMillisecondTwice();
    void foldersOthersCouldSteer_data();
    void foldersOthersCouldSteer();
    void folderThatCannotTakeTheCopy_data();
    void folderThatCannotTakeTheCopy();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestBackupCopies::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestBackupCopies::folderFollowsXdgDataHome_data()
{
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("folder");
    QTest::newRow("set") << QByteArray("TMP/dados") << QStringLiteral("TMP/dados/pdvconfig/copias");
    QTest::newRow("unset") << QByteArray()
                           << QDir::homePath() + QStringLiteral("/.local/share/pdvconfig/copias");
    QTest::newRow("relative, which the standard ignores")
        << QByteArray("dados") << QDir::homePath() + QStringLiteral("/.local/share/pdvconfig/copias");
}

void TestBackupCopies::folderFollowsXdgDataHome()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QString, folder);
    xdg.replace("TMP", QFile::encodeName(m_dir->path()));
    folder.replace(QStringLiteral("TMP"), m_dir->path());
    const Environment data("XDG_DATA_HOME", xdg.isEmpty() ? QByteArray() : xdg);
    QCOMPARE(store::copiesFolder(), folder);
}

// sudo -E and su without "-" keep the user's HOME and XDG_DATA_HOME: root's
// copies go to root's own home, and nothing is made in the user's.
void TestBackupCopies::anotherUsersHomeIsNotUsed_data()
{
    QTest::addColumn<bool>("xdgSet");
    QTest::newRow("HOME of another user") << false;
    QTest::newRow("XDG_DATA_HOME of another user") << true;
}

void TestBackupCopies::anotherUsersHomeIsNotUsed()
{
    QFETCH(bool, xdgSet);
    const QString theirs = foreignFolder(m_dir->filePath(QStringLiteral("joao")));
    const Environment home("HOME", QFile::encodeName(theirs));
    const Environment data("XDG_DATA_HOME",
                           xdgSet ? QFile::encodeName(theirs + "/.local/share") : QByteArray());
    QCOMPARE(store::copiesFolder(), ownDataHome());
    QVERIFY(!QFileInfo::exists(theirs + QStringLiteral("/.local")));
}

void TestBackupCopies::modesWhateverTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 000") << 0;
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 277, which takes the owner's own bits") << 0277;
}

void TestBackupCopies::modesWhateverTheUmask()
{
    QFETCH(int, mask);
    const QString folder = m_dir->filePath(QStringLiteral("dados/pdvconfig/copias"));
    const QString exported = m_dir->filePath(QStringLiteral("loja.json"));
    QString copy;
    {
        const Umask umask(mode_t(mask & 0777));
        copy = store::keepCopy("{}\n", folder, kWhen);
        store::writePrivateFile(exported, "{}\n");
    }
    QCOMPARE(copy, folder + QStringLiteral("/000001_2026-12-12_19-40-05.123.json"));
    QCOMPARE(modeOf(copy), 0600);
    QCOMPARE(modeOf(folder), 0700);
    QCOMPARE(modeOf(m_dir->filePath(QStringLiteral("dados/pdvconfig"))), 0700);
    QCOMPARE(modeOf(exported), 0600);
}

void TestBackupCopies::exportReplacesAFileWhole()
{
    const QString path = m_dir->filePath(QStringLiteral("loja.json"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("a much longer older content that must not survive");
    old.close();
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    store::writePrivateFile(path, "{}\n");
    QCOMPARE(modeOf(path), 0600);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("{}\n"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList({"loja.json"}));
}

void TestBackupCopies::newestHundredKept()
{
    const QString folder = m_dir->filePath(QStringLiteral("copias"));
    QVERIFY(QDir().mkpath(folder));
    // 105 older copies named by their time alone, and a file of the
    // technician's own that is no copy.
    QStringList older;
    for (int i = 0; i < 105; ++i) {
        older << kWhen.addSecs(-3600 + i).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss.zzz")) + ".json";
        QVERIFY(store::createPrivateFile(folder + u'/' + older.last(), "{}\n"));
    }
    QVERIFY(store::createPrivateFile(folder + QStringLiteral("/leia-me.txt"), "minhas notas\n"));

    const QString copy = store::keepCopy("{\"novo\": 1}\n", folder, kWhen);
    const QStringList copies = QDir(folder).entryList({"*.json"}, QDir::Files, QDir::Name);
    QCOMPARE(copies.size(), store::kCopiesKept);
    // Numbered after them; the six oldest went.
    QCOMPARE(copy, folder + QStringLiteral("/000001_2026-12-12_19-40-05.123.json"));
    QCOMPARE(copies, QStringList({QFileInfo(copy).fileName()}) + older.mid(6));
    QVERIFY(QFile::exists(folder + QStringLiteral("/leia-me.txt")));
}

// A clock set back (a CMOS reset, a wrong NTP server) after 100 copies: the
// copy just written stays, and the first written goes.
void TestBackupCopies::clockSetBackKeepsTheNewCopy()
{
    const QString folder = m_dir->filePath(QStringLiteral("copias"));
    QStringList written;
    for (int i = 0; i < store::kCopiesKept; ++i)
        written << store::keepCopy("{}\n", folder, kWhen.addYears(4).addSecs(i));
    const QString copy = store::keepCopy("{\"novo\": 1}\n", folder, kWhen);
    QVERIFY(QFile::exists(copy));
    QVERIFY(!QFile::exists(written.first()));
    QCOMPARE(visibleFiles(folder).size(), store::kCopiesKept);
    QCOMPARE(visibleFiles(folder).last(), QFileInfo(copy).fileName()); // ls lists them as written
}

// The process is killed by the disk limit halfway through the copy: no file
// under a copy's name is left, empty or partial.
void TestBackupCopies::writeKilledHalfwayLeavesNoCopy()
{
    const QString folder = m_dir->filePath(QStringLiteral("copias"));
    QVERIFY(QDir().mkpath(folder));
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 8;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        store::keepCopy(QByteArray(4096, 'x'), folder, kWhen);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGXFSZ);
    QCOMPARE(visibleFiles(folder), QStringList());
}

void TestBackupCopies::sameMillisecondTwice()
{
    const QString folder = m_dir->filePath(QStringLiteral("copias"));
    const QString first = store::keepCopy("1\n", folder, kWhen);
    const QString second = store::keepCopy("2\n", folder, kWhen);
    QVERIFY(first != second);
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             QStringList({"000001_2026-12-12_19-40-05.123.json", "000002_2026-12-12_19-40-05.123.json"}));
    QFile file(second);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("2\n"));
}

// Somebody else could steer the copy through these: refused, naming the folder.
void TestBackupCopies::foldersOthersCouldSteer_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("copias is a symbolic link") << "copias link";
    QTest::newRow("pdvconfig is a symbolic link") << "pdvconfig link";
    QTest::newRow("copias belongs to another user") << "copias foreign";
}

void TestBackupCopies::foldersOthersCouldSteer()
{
    QFETCH(QString, how);
    const QString elsewhere = m_dir->filePath(QStringLiteral("outro"));
    QVERIFY(QDir().mkpath(elsewhere));
    QString folder = m_dir->filePath(QStringLiteral("dados/pdvconfig/copias"));
    QString named = folder;
    if (how == "copias link") {
        QVERIFY(QDir().mkpath(QFileInfo(folder).absolutePath()));
        QVERIFY(QFile::link(elsewhere, folder));
    } else if (how == "pdvconfig link") {
        named = QFileInfo(folder).absolutePath();
        QVERIFY(QDir().mkpath(QFileInfo(named).absolutePath()));
        QVERIFY(QFile::link(elsewhere, named));
    } else {
        folder = named = foreignFolder(folder);
    }
    const QString error = errorOf([&] { store::keepCopy("{}\n", folder, kWhen); });
    QVERIFY2(error.contains(QStringLiteral("A pasta %1 ").arg(named)), qPrintable(error));
    QVERIFY2(error.startsWith(QStringLiteral("A cópia de segurança das configurações não pôde ser gravada")),
             qPrintable(error));
    QCOMPARE(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

void TestBackupCopies::folderThatCannotTakeTheCopy_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only folder") << "read-only"
                                      << "sem permissão de escrita";
    QTest::newRow("the disk fills while writing") << "full"
                                                  << "o arquivo passa do tamanho permitido";
}

void TestBackupCopies::folderThatCannotTakeTheCopy()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    const QString folder = m_dir->filePath(QStringLiteral("copias"));
    QVERIFY(QDir().mkpath(folder));
    QString error;
    if (how == "read-only") {
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0500) == 0);
        const WithoutPermissionOverride asAnybody;
        error = errorOf([&] { store::keepCopy("{}\n", folder, kWhen); });
    } else {
        const FileSizeLimit full(8);
        error = errorOf([&] { store::keepCopy("{\"colunas\": {}}\n", folder, kWhen); });
    }
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    QCOMPARE(error,
             QStringLiteral("A cópia de segurança das configurações não pôde ser gravada na pasta %1, e "
                            "nada foi salvo no banco. Não foi possível gravar %1/"
                            "000001_2026-12-12_19-40-05.123.json: %2.")
                 .arg(folder, reason));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()); // no part of it left
}

QTEST_GUILESS_MAIN(TestBackupCopies)
#include "tst_backup_copies.moc"
