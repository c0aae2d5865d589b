#pragma once

#include "store/SettingsCatalogue.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// The settings checked against the till: is each value one the till can sell
// with? How to use it:
//
//   store::IssuerFacts issuer = store::readIssuerFacts(issuers, idEmitente); // store/IssuerLookup.h
//   till::TillSystem till(certificateFolder);                              // or a fake in tests
//   store::CheckOptions options;
//   options.network = false;                                               // the window: "Testar" does it
//   store::CheckReport report = store::checkSettings(row, issuer, till, options);
//   for (const store::Finding& f : report.findings)
//       show(f.severity, f.page(), f.caption(), f.message);   // f.column->controlName finds the control
//
// `row` is the stored row (SettingsRow::fromQuery) or, in the window, what
// "Salvar" would write now (store/ControlsRow.h). Findings come as a list, so
// one bad value never hides another; checkSettings raises pdv::Error only when
// nothing can be checked at all (no settings row).
namespace store {

class SettingsRow;
class TillEnvironment;

enum class Severity {
    Critical,   // the till cannot sell, or sells without fiscal value
    Warning,    // the till sells, but something will fail or is left on
    NotChecked, // a value this till cannot check (a Windows path, COM1 on Linux)
};

// "critico", "aviso", "nao_conferido": as the command's --json writes it.
QString severityName(Severity severity);

struct Finding
{
    const char* checkId;
    const Column* column; // null for a fact of the till that no column holds (the clock)
    Severity severity;
    QString message; // Portuguese; never a secret's value, only a description of it

    QString columnName() const { return column ? column->name() : QStringLiteral("RELOGIO"); }
    QString caption() const { return column ? column->captionText() : QStringLiteral("Relógio do caixa"); }
    Page page() const { return column ? column->page : Page(0); }
};

// The issuer the settings name, as table `emitente` knows it.
struct IssuerFacts
{
    bool read = false; // the table could be read
    QString failure;   // why not, when it could not
    bool exists = false;
    bool hasCnpjColumn = false; // only then is the certificate's CNPJ compared
    QString cnpj;               // as stored
};

struct CheckOptions
{
    bool network = true; // the back-office server; the command's --sem-rede turns it off
    // The till's clock (its time service, and against the database server's
    // clock): only a command run on the till itself looks at it.
    bool clock = false;
    std::optional<QDateTime> databaseClock; // the database server's time, read with the row
};

struct CheckReport
{
    std::vector<Finding> findings;
    // Days from now to the certificate's end, where the certificate was found.
    std::optional<int> certificateDaysLeft;
    // The same certificate's end (UTC), for a fleet's calendar.
    std::optional<QDateTime> certificateNotAfter;
    QString certificateCnpj; // the holder's, where the certificate names one
    // Why part of the till could not be looked at at all (a certificate store
    // that this user cannot read): a monitoring system reads it as UNKNOWN,
    // never as a fault of the till. Empty when everything could be looked at.
    QString unknown;

    // The gravest severity among the findings that are faults; nothing when all is well.
    std::optional<Severity> worst() const;
};

// When a check applies: the value of another column of the row, compared as a
// whole number (a YesNo "Sim" is 0, NFCE_SAT 0 is NFC-e).
struct Condition
{
    enum Test { Always, Equals, Differs };
    Test test = Always;
    const Column* column = nullptr;
    qint64 value = 0;
};

class CheckContext;

// What a check's test says about the value: nothing (right), a fault whose
// detail fills the row's message, or a value this till cannot check.
struct Outcome
{
    enum Kind { Fault, NotChecked };
    Kind kind = Fault;
    QString detail;
    // A milder severity than the row's, where the row says when (a folder in SAT mode).
    std::optional<Severity> severity = std::nullopt;
};
using CheckTest = std::optional<Outcome> (*)(CheckContext& context, const Column& column);

// One row of the table of checks: one rule. A rule whose severity depends on
// the mode is still one row; its condition says how.
struct Check
{
    const char* id;
    const Column* column; // null: a fact of the till that no column holds
    Condition applies;
    Severity severity;     // the gravest it gives
    const char* rule;      // what it checks, for the listing (Portuguese, UTF-8)
    const char* condition; // when it applies and at what severity, in words
    const char* source;    // the rule, rejection code or act it follows; empty: the till's own
    const char* message;   // Portuguese (UTF-8); %1 is the test's detail
    CheckTest test;
};

// Every check, in the order of the window's pages.
const std::vector<Check>& checkTable();

// How many findings of each kind a report holds.
struct FindingCounts
{
    int critical = 0;
    int warnings = 0;
    int unchecked = 0;
};
FindingCounts countFindings(const CheckReport& report);

// Runs every check that applies to `row`. Raises pdv::Error when the row is
// missing or lacks a column of the catalogue.
CheckReport checkSettings(const SettingsRow& row, const IssuerFacts& issuer, TillEnvironment& till,
                          const CheckOptions& options = {});

} // namespace store
