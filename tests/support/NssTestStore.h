#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

// A personal certificate store made with NSS's own tools in a temporary home
// folder, laid out as the program expects it: <home>/.pki/nssdb. Any tool that
// fails throws std::runtime_error with its output.
class NssTestStore
{
public:
    NssTestStore();

    bool isValid() const { return m_home.isValid(); }
    QString home() const { return m_home.path(); }
    QString folder() const; // <home>/.pki/nssdb

    // Creates the empty store, without a password.
    void create();
    // A self-signed certificate with its private key in the store; serial is
    // the number certutil takes (decimal, up to 2^31-1).
    void addWithKey(const QString& nickname, const QString& subject, quint32 serial, int validMonths = 12);
    // A certificate made elsewhere, imported without its private key.
    void addWithoutKey(const QString& nickname, const QString& subject, quint32 serial);
    // A certificate with its key packed as a PKCS #12 file (an A1 certificate),
    // imported the way a technician installs one: pk12util -i.
    void importPkcs12(const QString& nickname, const QString& subject, quint32 serial);

    // A certificate made with openssl, with exactly these validity dates (UTC),
    // serial (hexadecimal) and subject; `sanCnpj` puts the ICP-Brasil otherName
    // 2.16.76.1.3.3 with that CNPJ in the subject alternative name. With its
    // private key, it is imported as a PKCS #12 file; without, as a bare
    // certificate.
    struct Made
    {
        QString nickname;
        QString subject; // openssl's form: "/O=ICP-Brasil/CN=LOJA:12345678000195"
        QString serialHex;
        QDateTime notBefore;
        QDateTime notAfter;
        QString sanCnpj;
        bool withKey = true;
    };
    void addMade(const Made& made);

    // The end of the certificate's validity as certutil itself reports it:
    // certutil counts months by its own calendar rules, so this is the date
    // the store holds, whatever day the test runs on.
    QDateTime notAfter(const QString& nickname) const;

    // Runs an NSS tool and returns its output; throws when it fails.
    static QString run(const QString& program, const QStringList& arguments, const QByteArray& input = {});

private:
    QString database() const; // "sql:<folder>"
    QString scratch(const QString& name) const;
    void makeOther(const QString& otherDb, const QString& nickname, const QString& subject, quint32 serial);

    QTemporaryDir m_home;
    int m_others = 0;
};
