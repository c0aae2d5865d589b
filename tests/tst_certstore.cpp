// The certificate picker against real NSS stores made with certutil and
// pk12util in temporary home folders.
#include "platform/app/Application.h"
#include "platform/cert/NssCertificateStore.h"
#include "platform/dialogs/CertificateDialog.h"
#include "platform/dialogs/CertificateSelector.h"
#include "platform/dialogs/QtDialogs.h"
#include "support/FakeDialogs.h"
#include "support/NssTestStore.h"
#include "ui/Pickers.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Answers the chooser by picking the entry with the given friendly name.
int chooseByName(const QList<pdv::CertificateEntry>& entries, const QString& friendlyName)
{
    // Returns the first entry whose friendly name matches, so duplicates resolve to the earliest.
    // It returns -1 when none matches, which is also what the fake chooser returns for a cancel.
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].friendlyName == friendlyName)
            return i;
    return -1;
}

// Sorted so that comparisons do not depend on the order in which the store lists its certificates.
QStringList friendlyNames(const QList<pdv::StoredCertificate>& certificates)
{
    QStringList names;
    for (const pdv::StoredCertificate& certificate : certificates)
        names << certificate.friendlyName;
    names.sort();
    return names;
}

// Swaps HOME for the life of the object: the constructor saves the current value and sets the
// given folder, and the destructor puts the saved value back. Tests open a block around it so HOME
// names a test store only while one pick runs.
class HomeOverride
{
public:
    explicit HomeOverride(const QString& home) : m_saved(qgetenv("HOME"))
    {
        qputenv("HOME", home.toLocal8Bit());
    }
    ~HomeOverride() { qputenv("HOME", m_saved); }

private:
    // HOME as it was before construction, written back by the destructor.
    QByteArray m_saved;
};

} // namespace

class TestCertStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsOnlyCertificatesWithTheirKey();
    void chosenCertificateGivesItsSerial_data();
    void chosenCertificateGivesItsSerial();
    void cancelEmptiesTheInput();
    void defaultStoreFollowsHome();
    void storeThatCannotBeOpened_data();
    void storeThatCannotBeOpened();
    void realChooserFillsTheInput();
    void realChooserCancelAndEmptyStore();

private:
    // One store shared by every test, filled once in initTestCase.
    NssTestStore m_store;
};

void TestCertStore::initTestCase()
{
    // The temporary folder must exist before create() and the certutil/pk12util calls. Those throw
    // std::exception on failure, and the catch below turns that into a test failure.
    QVERIFY(m_store.isValid());
    try {
        m_store.create();
        // Four certificates get a private key, one of them installed from a PKCS #12 file, and
        // their serials are 40000, 1, 2147483647 and 154. "Sem Chave" (serial 77) gets none and
        // must be left out of every listing.
        m_store.addWithKey(QStringLiteral("Loja Teste"),
                           QStringLiteral("CN=LOJA TESTE LTDA:12345678000199,O=Teste"), 40000, 24);
        m_store.addWithKey(QStringLiteral("Um"), QStringLiteral("CN=Serial Um"), 1, 6);
        m_store.addWithKey(QStringLiteral("Maior"), QStringLiteral("CN=Serial Maior"), 2147483647, 12);
        m_store.addWithoutKey(QStringLiteral("Sem Chave"), QStringLiteral("CN=Sem Chave"), 77);
        m_store.importPkcs12(QStringLiteral("A1 Importado"),
                             QStringLiteral("CN=Certificado A1:98765432000110"), 154);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

void TestCertStore::listsOnlyCertificatesWithTheirKey()
{
    pdv::NssCertificateStore store(m_store.folder());
    // Only certificates with their key are expected: the four keyed ones, sorted by friendlyNames,
    // without "Sem Chave".
    const QList<pdv::StoredCertificate> found = store.personalCertificates();
    QCOMPARE(friendlyNames(found), QStringList({QStringLiteral("A1 Importado"), QStringLiteral("Loja Teste"),
                                                QStringLiteral("Maior"), QStringLiteral("Um")}));
}

void TestCertStore::chosenCertificateGivesItsSerial_data()
{
    QTest::addColumn<QString>("nickname");
    QTest::addColumn<QString>("issuedTo");
    QTest::addColumn<QString>("serial");

    // DER keeps a zero byte before a first byte with its high bit set: 40000 is 00 9C 40.
    QTest::newRow("leading zero byte") << "Loja Teste"
                                       << "LOJA TESTE LTDA:12345678000199"
                                       << "009C40";
    // Serial 1 is the single byte 01; the high bit is clear, so no zero byte is added.
    QTest::newRow("one byte") << "Um"
                              << "Serial Um"
                              << "01";
    // 2147483647 is 7F FF FF FF; the first byte's high bit is clear, so the serial stays four
    // bytes.
    QTest::newRow("four bytes") << "Maior"
                                << "Serial Maior"
                                << "7FFFFFFF";
    // 154 is 9A, whose high bit is set, so DER adds a zero byte: 00 9A.
    QTest::newRow("installed from a PKCS #12 file") << "A1 Importado"
                                                    << "Certificado A1:98765432000110"
                                                    << "009A";
}

void TestCertStore::chosenCertificateGivesItsSerial()
{
    QFETCH(QString, nickname);
    QFETCH(QString, issuedTo);
    QFETCH(QString, serial);

    FakeDialogs dialogs;
    QString title;
    QString text;
    pdv::CertificateEntry shown;
    // The fake chooser records the title and prompt it was given and keeps the entry it picks. It
    // returns that entry's index, or -1 when the nickname is missing.
    dialogs.onSelectCertificate = [&](const QString& t, const QString& x,
                                      const QList<pdv::CertificateEntry>& entries) {
        title = t;
        text = x;
        const int index = chooseByName(entries, nickname);
        if (index >= 0)
            shown = entries[index];
        return index;
    };
    // The store folder is passed in directly, so HOME plays no part here.
    CertificateSelector selector(std::make_unique<pdv::NssCertificateStore>(m_store.folder()));
    // The input starts with text, so the checks below prove that the pick overwrites it.
    QLineEdit input(QStringLiteral("anterior"));
    pickers::pickCertificate(dialogs, selector, &input);

    QCOMPARE(title, QStringLiteral("Selecione um Certificado"));
    QCOMPARE(text, QStringLiteral("Selecione o Certificado que deseja utilizar:"));
    QCOMPARE(shown.issuedTo, issuedTo);
    QCOMPARE(input.text(), serial);
    QCOMPARE(selector.numeroSerie(), serial);
    // The date the chooser shows is the certificate's own, in local time.
    QDateTime notAfter;
    try {
        notAfter = m_store.notAfter(nickname);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    // Only the date is compared, after converting the store's expiry time to local time.
    QCOMPARE(shown.expires, notAfter.toLocalTime().date());
}

void TestCertStore::cancelEmptiesTheInput()
{
    FakeDialogs dialogs;
    // Starts at -1 so that a chooser never called cannot pass the check for 4 entries.
    int listed = -1;
    dialogs.onSelectCertificate = [&](const QString&, const QString&,
                                      const QList<pdv::CertificateEntry>& entries) {
        listed = entries.size();
        return -1;
    };
    CertificateSelector selector(std::make_unique<pdv::NssCertificateStore>(m_store.folder()));
    QLineEdit input(QStringLiteral("009C40"));
    pickers::pickCertificate(dialogs, selector, &input);
    // Four: the keyed certificates only.
    QCOMPARE(listed, 4);
    QCOMPARE(input.text(), QString());
}

// The program's selector reads the store of whoever HOME names at each use:
// NSS must be fully closed between two uses for the second store to be seen.
void TestCertStore::defaultStoreFollowsHome()
{
    NssTestStore other;
    try {
        other.create();
        // Serial 5, which the chooser should report as "05".
        other.addWithKey(QStringLiteral("Outra Loja"), QStringLiteral("CN=Outra Loja"), 5);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }

    FakeDialogs dialogs;
    QList<QStringList> seen;
    dialogs.onSelectCertificate = [&](const QString&, const QString&,
                                      const QList<pdv::CertificateEntry>& entries) {
        QStringList names;
        for (const pdv::CertificateEntry& entry : entries)
            names << entry.friendlyName;
        names.sort();
        seen << names;
        return chooseByName(entries, QStringLiteral("Outra Loja"));
    };
    // No store is given, so each pick opens the store found under the current HOME.
    CertificateSelector selector;
    QLineEdit input;
    {
        HomeOverride home(m_store.home());
        // "Outra Loja" is not in the first store, so the chooser returns -1 and the input is
        // emptied, as on a cancel.
        pickers::pickCertificate(dialogs, selector, &input);
        QCOMPARE(input.text(), QString());
    }
    {
        HomeOverride home(other.home());
        pickers::pickCertificate(dialogs, selector, &input);
        QCOMPARE(input.text(), QStringLiteral("05"));
    }
    {
        HomeOverride home(m_store.home());
        pickers::pickCertificate(dialogs, selector, &input);
    }
    // The third list equals the first, so returning HOME to the first store shows it again rather
    // than a store left open.
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen[0].size(), 4);
    QCOMPARE(seen[1], QStringList{QStringLiteral("Outra Loja")});
    QCOMPARE(seen[2], seen[0]);
}

void TestCertStore::storeThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("no store folder") << "missing";
    QTest::newRow("store folder is a file") << "file";
    QTest::newRow("empty store folder") << "empty";
    QTest::newRow("corrupt database files") << "corrupt";
}

void TestCertStore::storeThatCannotBeOpened()
{
    QFETCH(QString, damage);
    // A fresh home for each row; the selector looks for .pki/nssdb under it, the folder named in
    // the expected error.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString folder = home.filePath(QStringLiteral(".pki/nssdb"));
    if (damage == QLatin1String("file")) {
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral(".pki"))));
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a folder");
    } else if (damage != QLatin1String("missing")) {
        QVERIFY(QDir().mkpath(folder));
        if (damage == QLatin1String("corrupt")) {
            // Each file is filled with 4096 copies of one byte, so the names exist but the
            // contents are not valid databases.
            for (const char* name : {"cert9.db", "key4.db", "pkcs11.txt"}) {
                QFile file(folder + u'/' + QLatin1String(name));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(QByteArray(4096, '\x5a'));
            }
        }
    }

    FakeDialogs dialogs;
    bool chooserShown = false;
    dialogs.onSelectCertificate = [&](const QString&, const QString&, const QList<pdv::CertificateEntry>&) {
        chooserShown = true;
        return -1;
    };
    // The Application is given the fake dialogs, so the error that guard catches below is shown as
    // one box there instead of escaping the test.
    pdv::Application app(dialogs);
    CertificateSelector selector;
    QLineEdit input(QStringLiteral("009C40"));
    {
        HomeOverride override(home.path());
        pdv::Application::guard([&] { pickers::pickCertificate(dialogs, selector, &input); });
    }

    // Exactly one box, no chooser, and the input keeps its text; a cancel, by contrast, empties
    // it.
    QCOMPARE(dialogs.errors().size(), 1);
    QVERIFY2(dialogs.errors().first().startsWith(
                 QStringLiteral("Não foi possível abrir o repositório de certificados \"%1\"").arg(folder)),
             qPrintable(dialogs.errors().first()));
    QVERIFY(!chooserShown);
    QCOMPARE(input.text(), QStringLiteral("009C40"));

    // The store opens again once it is back: nothing was left half-open.
    CertificateSelector healthy(std::make_unique<pdv::NssCertificateStore>(m_store.folder()));
    dialogs.onSelectCertificate = [](const QString&, const QString&,
                                     const QList<pdv::CertificateEntry>& entries) {
        return chooseByName(entries, QStringLiteral("Um"));
    };
    pickers::pickCertificate(dialogs, healthy, &input);
    QCOMPARE(input.text(), QStringLiteral("01"));
}

namespace {

// Runs `act` on the chooser once it is up.
void whenChooserOpens(const std::function<void(CertificateDialog*)>& act)
{
    // The zero-delay timer fires only once the event loop runs, which is inside the modal chooser
    // that pickCertificate opens. The macro waits until that chooser is the active modal widget
    // before acting on it.
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(qobject_cast<CertificateDialog*>(QApplication::activeModalWidget()));
        act(qobject_cast<CertificateDialog*>(QApplication::activeModalWidget()));
    });
}

QPushButton* chooserButton(CertificateDialog* dialog, QDialogButtonBox::StandardButton which)
{
    // Finds the chooser's button box by its object name "buttons".
    return dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->button(which);
}

} // namespace

void TestCertStore::realChooserFillsTheInput()
{
    QtDialogs dialogs;
    pdv::Application app(dialogs);
    CertificateSelector selector(std::make_unique<pdv::NssCertificateStore>(m_store.folder()));
    QLineEdit input;

    QString title;
    QString label;
    QStringList rows;
    whenChooserOpens([&](CertificateDialog* dialog) {
        title = dialog->windowTitle();
        label = dialog->findChild<QLabel*>()->text();
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("certificateList"));
        QTreeWidgetItem* wanted = nullptr;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            // Each row is recorded as column 0, the subject name, and column 1, the friendly name,
            // joined by '|'.
            rows << item->text(0) + u'|' + item->text(1);
            if (item->text(1) == QLatin1String("Loja Teste"))
                wanted = item;
        }
        // Selecting "Loja Teste" and pressing OK should put its serial 009C40 in the input.
        list->setCurrentItem(wanted);
        chooserButton(dialog, QDialogButtonBox::Ok)->click();
    });
    pickers::pickCertificate(dialogs, selector, &input);

    QCOMPARE(title, QStringLiteral("Selecione um Certificado"));
    QCOMPARE(label, QStringLiteral("Selecione o Certificado que deseja utilizar:"));
    // Sorted, because row order in the list is not part of what is checked.
    rows.sort();
    QCOMPARE(rows, QStringList({QStringLiteral("Certificado A1:98765432000110|A1 Importado"),
                                QStringLiteral("LOJA TESTE LTDA:12345678000199|Loja Teste"),
                                QStringLiteral("Serial Maior|Maior"), QStringLiteral("Serial Um|Um")}));
    QCOMPARE(input.text(), QStringLiteral("009C40"));
}

void TestCertStore::realChooserCancelAndEmptyStore()
{
    NssTestStore empty;
    try {
        empty.create();
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QtDialogs dialogs;
    pdv::Application app(dialogs);
    CertificateSelector selector(std::make_unique<pdv::NssCertificateStore>(empty.folder()));
    QLineEdit input(QStringLiteral("009C40"));

    // The starting values would fail the checks below, so they pass only if the lambda ran on an
    // open chooser.
    bool okEnabled = true;
    int rowCount = -1;
    whenChooserOpens([&](CertificateDialog* dialog) {
        rowCount = dialog->findChild<QTreeWidget*>(QStringLiteral("certificateList"))->topLevelItemCount();
        okEnabled = chooserButton(dialog, QDialogButtonBox::Ok)->isEnabled();
        chooserButton(dialog, QDialogButtonBox::Cancel)->click();
    });
    // With no certificates the chooser still opens with zero rows and OK disabled; Cancel then
    // empties the input.
    pickers::pickCertificate(dialogs, selector, &input);
    QCOMPARE(rowCount, 0);
    QVERIFY(!okEnabled);
    QCOMPARE(input.text(), QString());
}

// QTEST_MAIN creates the QApplication that the widgets and modal dialogs above need.
QTEST_MAIN(TestCertStore)
#include "tst_certstore.moc"
