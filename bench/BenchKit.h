#pragma once

#include "platform/app/Error.h"
#include "platform/db/Connection.h"
#include "store/ConnectionProfiles.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

// What the benches share: a series of timings and the profile look-up.
namespace bench {

struct Sample
{
    QList<double> values;

    void add(double v) { values << v; }
    double median() const
    {
        QList<double> s = values;
        std::sort(s.begin(), s.end());
        const qsizetype n = s.size();
        return n % 2 ? s[n / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

// A connection parameter of a profile, its name matched case-blind as the
// access layer does.
inline QString profileValue(const store::Profile& profile, const QString& name)
{
    for (const auto& [key, value] : profile)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Opens `other` on the Firebird profile and keeps it open, as the till program
// does, so that the server keeps the database open between the rounds. A bench
// that cannot do it has nothing to measure: it says why and ends.
inline void holdDatabaseOpen(db::Connection& other, const store::Profile& firebird, const char* benchName)
{
    for (const auto& [name, value] : firebird)
        other.setParam(name, value);
    try {
        other.open();
    } catch (const pdv::Error& e) {
        std::fprintf(stderr, "%s: %s\n", benchName, qPrintable(e.message()));
        std::exit(1);
    }
}

} // namespace bench
