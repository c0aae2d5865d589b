#pragma once

#include "store/ConnectionProfiles.h"

#include <QList>
#include <QString>
#include <algorithm>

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

} // namespace bench
