/*
 * Builds and inspects NSS certificate databases for tests by running the certutil, pk12util and
 * openssl command-line tools through run(), which throws with the tool's merged output whenever
 * one fails. The store lives under a QTemporaryDir home at .pki/nssdb and is always addressed as
 * an "sql:" database, so create() must run before any add call. Certificates without a key, or
 * packed as PKCS #12, are first made in numbered side databases under the home's scratch folder
 * and then exported and imported into the store. addMade instead drives openssl ca to get exact
 * dates, and notAfter reads the expiry back from certutil's own listing.
 */
#include "support/NssTestStore.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <stdexcept>

// QTemporaryDir replaces the XXXXXX with random characters, so concurrent runs get separate homes,
// and the folder is removed along with the object.
NssTestStore::NssTestStore() : m_home(QDir::tempPath() + QStringLiteral("/pdv-cert-home-XXXXXX"))
{}

QString NssTestStore::folder() const
{
    return m_home.filePath(QStringLiteral(".pki/nssdb"));
}

QString NssTestStore::database() const
{
    return QStringLiteral("sql:") + folder();
}

// mkpath also succeeds when the folder already exists, so every call can make it and callers need
// no setup order; only the folder is created, never the file itself.
QString NssTestStore::scratch(const QString& name) const
{
    QDir(m_home.path()).mkpath(QStringLiteral("scratch"));
    return m_home.filePath(QStringLiteral("scratch/") + name);
}

QString NssTestStore::run(const QString& program, const QStringList& arguments, const QByteArray& input)
{
    QProcess process;
    // Merging stderr into stdout puts the tool's error text into the output that the failure
    // message quotes.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        throw std::runtime_error(QStringLiteral("%1 did not start").arg(program).toStdString());
    if (!input.isEmpty())
        process.write(input);
    // The write channel is closed even when there is no input, so a tool that reads stdin gets end
    // of file instead of waiting for more.
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(process.readAll());
    // A crash counts as a failure just like a nonzero exit code; the output is read first so that
    // it can go into the exception text.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(
            QStringLiteral("%1 %2 failed:\n%3").arg(program, arguments.join(u' '), output).toStdString());
    return output;
}

void NssTestStore::create()
{
    // The folder is made first so that certutil -N has a directory to create the database files
    // in; --empty-password leaves the store without a password, so later commands never prompt for
    // one.
    QDir().mkpath(folder());
    run(QStringLiteral("certutil"),
        {QStringLiteral("-N"), QStringLiteral("-d"), database(), QStringLiteral("--empty-password")});
}

namespace {

// certutil wants random bytes for the key from a file when it cannot ask.
QString noiseFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the noise file");
    // Each generate() gives 32 random bits and the cast keeps only the low byte, giving 256 random
    // bytes in all.
    QByteArray bytes(256, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::global()->generate());
    file.write(bytes);
    return path;
}

} // namespace

void NssTestStore::addWithKey(const QString& nickname, const QString& subject, quint32 serial,
                              int validMonths)
{
    // -S with -x makes a key pair and a self-signed certificate in one step, -v sets the validity
    // in months from now, and u,u,u marks it as a user certificate in all three trust fields; the
    // noise file is rewritten under the same scratch name on every call.
    run(QStringLiteral("certutil"),
        {QStringLiteral("-S"), QStringLiteral("-x"), QStringLiteral("-n"), nickname, QStringLiteral("-s"),
         subject, QStringLiteral("-m"), QString::number(serial), QStringLiteral("-v"),
         QString::number(validMonths), QStringLiteral("-t"), QStringLiteral("u,u,u"), QStringLiteral("-z"),
         noiseFile(scratch("noise")), QStringLiteral("-d"), database()});
}

// Builds a separate, passwordless database holding a self-signed certificate and its key; without
// -v, certutil's default validity applies.
void NssTestStore::makeOther(const QString& otherDb, const QString& nickname, const QString& subject,
                             quint32 serial)
{
    QDir().mkpath(otherDb);
    const QString other = QStringLiteral("sql:") + otherDb;
    run(QStringLiteral("certutil"),
        {QStringLiteral("-N"), QStringLiteral("-d"), other, QStringLiteral("--empty-password")});
    run(QStringLiteral("certutil"),
        {QStringLiteral("-S"), QStringLiteral("-x"), QStringLiteral("-n"), nickname, QStringLiteral("-s"),
         subject, QStringLiteral("-m"), QString::number(serial), QStringLiteral("-t"),
         QStringLiteral("u,u,u"), QStringLiteral("-z"), noiseFile(scratch("noise")), QStringLiteral("-d"),
         other});
}

void NssTestStore::addWithoutKey(const QString& nickname, const QString& subject, quint32 serial)
{
    // m_others is shared with importPkcs12 and addMade, so every call gets a fresh side folder
    // (other1, other2, ...) and side databases never collide.
    const QString otherDb = scratch(QStringLiteral("other%1").arg(++m_others));
    makeOther(otherDb, nickname, subject, serial);
    // certutil -L with -a prints the certificate as PEM, which is ASCII, so toLatin1 loses nothing
    // when it is written to the .pem file next to the side folder.
    const QString pem = run(QStringLiteral("certutil"),
                            {QStringLiteral("-L"), QStringLiteral("-n"), nickname, QStringLiteral("-a"),
                             QStringLiteral("-d"), QStringLiteral("sql:") + otherDb});
    const QString pemFile = otherDb + QStringLiteral(".pem");
    QFile file(pemFile);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the certificate file");
    file.write(pem.toLatin1());
    file.close();
    // -A with the trust ",," adds only the certificate, with no trust flags; its private key stays
    // in the side database.
    run(QStringLiteral("certutil"),
        {QStringLiteral("-A"), QStringLiteral("-n"), nickname, QStringLiteral("-t"), QStringLiteral(",,"),
         QStringLiteral("-a"), QStringLiteral("-i"), pemFile, QStringLiteral("-d"), database()});
}

void NssTestStore::importPkcs12(const QString& nickname, const QString& subject, quint32 serial)
{
    const QString otherDb = scratch(QStringLiteral("other%1").arg(++m_others));
    makeOther(otherDb, nickname, subject, serial);
    const QString p12 = otherDb + QStringLiteral(".pfx");
    // pk12util -o exports the certificate together with its key under the literal -W password, and
    // -i imports the file into the store with that same password.
    run(QStringLiteral("pk12util"),
        {QStringLiteral("-o"), p12, QStringLiteral("-n"), nickname, QStringLiteral("-d"),
         QStringLiteral("sql:") + otherDb, QStringLiteral("-W"), QStringLiteral("senha")});
    run(QStringLiteral("pk12util"), {QStringLiteral("-i"), p12, QStringLiteral("-d"), database(),
                                     QStringLiteral("-W"), QStringLiteral("senha")});
}

namespace {

QString asn1Time(const QDateTime& when)
{
    // openssl ca takes dates as YYYYMMDDHHMMSSZ; converting to UTC first makes the Z true, e.g.
    // 2027-03-01 01:00:01 UTC gives "20270301010001Z".
    return when.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + u'Z';
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure too; an empty array writes 0 bytes and matches its size,
    // which is how the empty index.txt gets made.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error(QStringLiteral("cannot write %1").arg(path).toStdString());
}

} // namespace

void NssTestStore::addMade(const Made& made)
{
    // `openssl ca` is the one openssl 3.0 command that takes explicit dates.
    const QString dir = scratch(QStringLiteral("made%1").arg(++m_others));
    QDir().mkpath(dir);
    const auto in = [&](const char* name) { return dir + u'/' + QLatin1String(name); };
    writeFile(in("index.txt"), {});
    // openssl ca reads the serial file as hex digits followed by a newline, e.g. serialHex "0A1B"
    // is written as "0A1B\n".
    writeFile(in("serial"), made.serialHex.toLatin1() + '\n');
    // The config gives openssl ca its empty index database, output folder and serial file; policy
    // "any" needs only a commonName. unique_subject = no allows repeated subjects, the [ext]
    // section is applied through -extensions ext, and the empty [req] distinguished_name section
    // satisfies openssl req when -subj supplies the name.
    QByteArray config = "[ca]\ndefault_ca = own\n[own]\ndatabase = " + QFile::encodeName(in("index.txt")) +
                        "\nnew_certs_dir = " + QFile::encodeName(dir) +
                        "\nserial = " + QFile::encodeName(in("serial")) +
                        "\ndefault_md = sha256\npolicy = any\nunique_subject = no\n"
                        "[any]\ncommonName = supplied\norganizationName = optional\n"
                        "[ext]\nbasicConstraints = CA:FALSE\n"
                        "keyUsage = digitalSignature, nonRepudiation, keyEncipherment\n";
    if (!made.sanCnpj.isEmpty())
        config += "subjectAltName = otherName:2.16.76.1.3.3;OCTETSTRING:" + made.sanCnpj.toLatin1() + "\n";
    config += "[req]\ndistinguished_name = dn\n[dn]\n";
    writeFile(in("ca.cnf"), config);
    const QString openssl = QStringLiteral("openssl");
    // Creates an unencrypted (-nodes) RSA 2048 key and a signing request with the given subject.
    run(openssl,
        {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
         QStringLiteral("-nodes"), QStringLiteral("-keyout"), in("key.pem"), QStringLiteral("-out"),
         in("req.csr"), QStringLiteral("-subj"), made.subject, QStringLiteral("-config"), in("ca.cnf")});
    // -selfsign signs the request with its own key, -batch skips the confirmation prompts, and
    // -notext leaves only the PEM block in cert.pem.
    run(openssl,
        {QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-selfsign"),
         QStringLiteral("-config"), in("ca.cnf"), QStringLiteral("-keyfile"), in("key.pem"),
         QStringLiteral("-in"), in("req.csr"), QStringLiteral("-startdate"), asn1Time(made.notBefore),
         QStringLiteral("-enddate"), asn1Time(made.notAfter), QStringLiteral("-extensions"),
         QStringLiteral("ext"), QStringLiteral("-notext"), QStringLiteral("-out"), in("cert.pem")});
    // With the key, the certificate and key are packed as PKCS #12 under the literal password and
    // imported with pk12util. Without it, only the certificate is added, with empty trust.
    if (made.withKey) {
        // Algorithms every NSS release reads, as an authority's A1 file has them.
        run(openssl, {QStringLiteral("pkcs12"), QStringLiteral("-export"), QStringLiteral("-inkey"),
                      in("key.pem"), QStringLiteral("-in"), in("cert.pem"), QStringLiteral("-name"),
                      made.nickname, QStringLiteral("-certpbe"), QStringLiteral("PBE-SHA1-3DES"),
                      QStringLiteral("-keypbe"), QStringLiteral("PBE-SHA1-3DES"), QStringLiteral("-macalg"),
                      QStringLiteral("sha1"), QStringLiteral("-passout"), QStringLiteral("pass:senha"),
                      QStringLiteral("-out"), in("cert.pfx")});
        run(QStringLiteral("pk12util"), {QStringLiteral("-i"), in("cert.pfx"), QStringLiteral("-d"),
                                         database(), QStringLiteral("-W"), QStringLiteral("senha")});
    } else {
        run(QStringLiteral("certutil"),
            {QStringLiteral("-A"), QStringLiteral("-n"), made.nickname, QStringLiteral("-t"),
             QStringLiteral(",,"), QStringLiteral("-a"), QStringLiteral("-i"), in("cert.pem"),
             QStringLiteral("-d"), database()});
    }
}

QDateTime NssTestStore::notAfter(const QString& nickname) const
{
    // certutil -L -n pretty-prints the one certificate, including its validity dates.
    const QString listing = run(QStringLiteral("certutil"), {QStringLiteral("-L"), QStringLiteral("-n"),
                                                             nickname, QStringLiteral("-d"), database()});
    // "Not After : Mon Mar 01 01:00:01 2027", always in UTC.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("Not After\\s*:\\s*(\\w{3} \\w{3} \\d{2} [\\d:]{8} \\d{4})"))
            .match(listing);
    if (!match.hasMatch())
        throw std::runtime_error(
            QStringLiteral("certutil -L gave no expiry date:\n%1").arg(listing).toStdString());
    const QDateTime when =
        QLocale::c().toDateTime(match.captured(1), QStringLiteral("ddd MMM dd HH:mm:ss yyyy"));
    if (!when.isValid())
        throw std::runtime_error(
            QStringLiteral("cannot read certutil's date %1").arg(match.captured(1)).toStdString());
    // toDateTime gives local time, so the same date and time are rebuilt as UTC, e.g. "Mon Mar 01
    // 01:00:01 2027" becomes 2027-03-01 01:00:01 UTC.
    return QDateTime(when.date(), when.time(), Qt::UTC);
}
