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
    const Column* column;
    Severity severity;
    QString message; // Portuguese; never a secret's value, only a description of it

    QString columnName() const { return column->name(); }
    QString caption() const { return column->captionText(); }
    Page page() const { return column->page; }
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
};

struct CheckReport
{
    std::vector<Finding> findings;
    // Days from now to the certificate's end, where the certificate was found.
    std::optional<int> certificateDaysLeft;
    // The same certificate's end (UTC), for a fleet's calendar.
    std::optional<QDateTime> certificateNotAfter;
    QString certificateCnpj; // the holder's, where the certificate names one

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
};
using CheckTest = std::optional<Outcome> (*)(CheckContext& context, const Column& column);

// One row of the table of checks.
struct Check
{
    const char* id;
    const Column* column;
    Condition applies;
    Severity severity;
    const char* message; // Portuguese (UTF-8); %1 is the test's detail
    CheckTest test;
};

// Every check, in the order of the window's pages.
const std::vector<Check>& checkTable();

// Runs every check that applies to `row`. Raises pdv::Error when the row is
// missing or lacks a column of the catalogue.
CheckReport checkSettings(const SettingsRow& row, const IssuerFacts& issuer, TillEnvironment& till,
                          const CheckOptions& options = {});

} // namespace store
