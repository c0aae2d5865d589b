// The copies kept before every write, and files that hold secrets, with no
// server: their folder, names and modes whatever the umask, the newest 100
// kept, and a folder that cannot take the copy (read-only, or a disk that
// fills) refusing with a message that names it and leaving nothing behind.
#include "store/BackupCopies.h"
#include "store/PrivateFile.h"
#include "support/DbErrors.h"
#include "support/DiskFaults.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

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
    void newestHundredKept();
    void sameMillisecondTwice();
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
    QTest::newRow("set") << QByteArray("/srv/dados") << QStringLiteral("/srv/dados/pdvconfig/copias");
    QTest::newRow("unset") << QByteArray()
                           << QDir::homePath() + QStringLiteral("/.local/share/pdvconfig/copias");
    QTest::newRow("relative, which the standard ignores")
        << QByteArray("dados") << QDir::homePath() + QStringLiteral("/.local/share/pdvconfig/copias");
}

void TestBackupCopies::folderFollowsXdgDataHome()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QString, folder);
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    if (xdg.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg);
    const QString found = store::copiesFolder();
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
    QCOMPARE(found, folder);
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
    QCOMPARE(copy, folder + QStringLiteral("/2026-12-12_19-40-05.123.json"));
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
    // 105 older copies, and a file of the technician's own that is no copy.
    for (int i = 0; i < 105; ++i) {
        const QString name = kWhen.addSecs(-3600 + i).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss.zzz"));
        QVERIFY(store::createPrivateFile(folder + u'/' + name + QStringLiteral(".json"), "{}\n"));
    }
    QVERIFY(store::createPrivateFile(folder + QStringLiteral("/leia-me.txt"), "minhas notas\n"));

    const QString copy = store::keepCopy("{\"novo\": 1}\n", folder, kWhen);
    QStringList copies = QDir(folder).entryList({"*.json"}, QDir::Files, QDir::Name);
    QCOMPARE(copies.size(), store::kCopiesKept);
    QCOMPARE(folder + u'/' + copies.last(), copy);
    // The six oldest went: the first left is the seventh written.
    QCOMPARE(copies.first(),
             kWhen.addSecs(-3600 + 6).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss.zzz")) + ".json");
    QVERIFY(QFile::exists(folder + QStringLiteral("/leia-me.txt")));
}

void TestBackupCopies::sameMillisecondTwice()
{
    const QString folder = m_dir->filePath(QStringLiteral("copias"));
    const QString first = store::keepCopy("1\n", folder, kWhen);
    const QString second = store::keepCopy("2\n", folder, kWhen);
    QVERIFY(first != second);
    QCOMPARE(QDir(folder).entryList(QDir::Files, QDir::Name),
             QStringList({"2026-12-12_19-40-05.123.json", "2026-12-12_19-40-05.123_2.json"}));
    QFile file(second);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("2\n"));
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
                            "2026-12-12_19-40-05.123.json: %2.")
                 .arg(folder, reason));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()); // no part of it left
}

QTEST_GUILESS_MAIN(TestBackupCopies)
#include "tst_backup_copies.moc"
