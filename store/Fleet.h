#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

// A fleet of tills as their checks (pdvconfig conferir --json, one file per
// till, named after the till) tell it, and what no till can see alone: two
// tills of one issuer on the same NFC-e series, one till number twice in a
// store, answers too old to trust, certificates about to end.
namespace store {

// The monitoring states, gravest last but one: UNKNOWN is worse than OK and
// better than nothing to say.
enum class TillState { Ok = 0, Warning = 1, Critical = 2, Unknown = 3 };

// "OK", "WARNING", "CRITICAL", "UNKNOWN".
QString stateName(TillState state);

// A finding as the till's check wrote it.
struct TillFinding
{
    QString severity; // "critico", "aviso", "nao_conferido"
    QString column;
    QString caption;
    QString message;
};

// One till's answer.
struct TillAnswer
{
    QString name; // the file's name without ".json"
    TillState state = TillState::Unknown;
    QString error; // why the check could not run (UNKNOWN)
    QString cnpj, series, number, tillCode, mode, environment, machine, version;
    QDateTime checkedAt; // the answer's time, or else the file's
    std::optional<QDateTime> certificateEnd;
    std::vector<TillFinding> findings;
    bool stale = false;
};

struct FleetFinding
{
    bool critical = false;
    QString message; // Portuguese, naming the tills
    QStringList tills;
};

// Certificates ending on one day, for one issuer.
struct Expiry
{
    QDate date;
    int daysLeft = 0; // negative: already ended
    QString cnpj;
    QStringList tills;
};

struct FleetOptions
{
    QDateTime now = QDateTime::currentDateTimeUtc();
    double maxAgeHours = 24;
    int calendarDays = 90;
};

struct FleetReport
{
    std::vector<TillAnswer> tills;      // by name
    QStringList strangers;              // files that are no check's answer, each "name: why"
    std::vector<FleetFinding> findings; // the fleet's own, the critical first
    std::vector<Expiry> expiries;       // soonest first
    std::map<QString, int> versions;    // program version -> tills
    int counts[4] = {0, 0, 0, 0};       // by TillState
    TillState state = TillState::Ok;    // the gravest of the findings and the tills
};

// Reads one answer. Nothing, with `why` set, when the bytes are not a check's
// answer.
std::optional<TillAnswer> readAnswer(const QString& name, const QByteArray& bytes, QString* why);

// Reads every file of `folder` (hidden ones aside) and draws the fleet's
// findings. Raises pdv::Error when the folder cannot be read.
FleetReport readFleet(const QString& folder, const FleetOptions& options = {});

// The fleet's findings over answers already read (readFleet's second half).
FleetReport assessFleet(std::vector<TillAnswer> tills, QStringList strangers, const FleetOptions& options);

} // namespace store
